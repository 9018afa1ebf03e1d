#pragma once

#include <QList>
#include <QUrl>

namespace platform {

// Hands links to the desktop, which opens each in the application the
// user chose for its kind (a tel: link in the telephone application).
// Like the dialogs, the one installed instance is the Qt one in the
// programs and a recording one in tests.
class DesktopLinks {
public:
    virtual ~DesktopLinks() = default;
    // False when the desktop has no application for the link.
    virtual bool openLink(const QUrl &link) = 0;
};

// The installed instance; asking with none installed ends the program with
// a message.
DesktopLinks &desktopLinks();
// Installs `instance` (not owned) and returns the previous one.
DesktopLinks *installDesktopLinks(DesktopLinks *instance);

// Keeps every link handed over and answers with `answer`.
class RecordingDesktopLinks : public DesktopLinks {
public:
    RecordingDesktopLinks();           // installs itself
    ~RecordingDesktopLinks() override; // restores the previous instance
    Q_DISABLE_COPY_MOVE(RecordingDesktopLinks)

    bool openLink(const QUrl &link) override;

    QList<QUrl> opened;
    bool answer = true;

private:
    DesktopLinks *m_previous = nullptr;
};

} // namespace platform
