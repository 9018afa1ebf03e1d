#include "platform/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
bool hasGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void MousePointer::setHourglass()
{
    if (m_hourglass)
        return;
    m_hourglass = true;
    if (hasGui())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void MousePointer::setDefault()
{
    if (!m_hourglass)
        return;
    m_hourglass = false;
    if (hasGui())
        QGuiApplication::restoreOverrideCursor();
}

MousePointer &mousePointer()
{
    static MousePointer instance;
    return instance;
}

} // namespace platform
