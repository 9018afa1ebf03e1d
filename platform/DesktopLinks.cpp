/*
 * Holds the one process-wide DesktopLinks pointer and the test double that installs itself for its
 * own lifetime.
 */
#include "platform/DesktopLinks.h"

namespace platform {

namespace {
DesktopLinks *g_installed = nullptr;
}

DesktopLinks &desktopLinks()
{
    if (!g_installed)
        qFatal("platform::desktopLinks(): none installed; main() installs the Qt one, a test RecordingDesktopLinks");
    return *g_installed;
}

DesktopLinks *installDesktopLinks(DesktopLinks *instance)
{
    DesktopLinks *previous = g_installed;
    g_installed = instance;
    return previous;
}

// Saves the previous instance so the destructor can put it back; nested recorders unwind in
// reverse order.
RecordingDesktopLinks::RecordingDesktopLinks()
    : m_previous(installDesktopLinks(this))
{
}

RecordingDesktopLinks::~RecordingDesktopLinks()
{
    installDesktopLinks(m_previous);
}

bool RecordingDesktopLinks::openLink(const QUrl &link)
{
    // The link is recorded even when `answer` is false.
    opened << link;
    return answer;
}

} // namespace platform
