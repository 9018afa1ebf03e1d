#include "platform/FocusRing.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPointer>

namespace platform {

namespace {

// Follows the focus from control to control. The frame lives among the
// focused control's siblings, so it goes when that window goes; a new one
// is made for the next window.
class FocusRing : public QObject {
public:
    explicit FocusRing(QObject *parent)
        : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
        follow(QApplication::focusWidget());
    }

    QWidget *target() const { return m_frame && m_frame->isVisible() ? m_frame->widget() : nullptr; }

private:
    void follow(QWidget *now)
    {
        // A window itself (a menu, a dialog without controls) needs no ring.
        if (!now || now->isWindow()) {
            if (m_frame)
                m_frame->setWidget(nullptr);
            return;
        }
        if (!m_frame)
            m_frame = new QFocusFrame(now->window());
        m_frame->setWidget(now);
    }

    QPointer<QFocusFrame> m_frame;
};

// The one ring of the application; it ends with the application.
QPointer<FocusRing> &ring()
{
    static QPointer<FocusRing> installed;
    return installed;
}

} // namespace

void keepFocusVisible()
{
    if (qApp && !ring())
        ring() = new FocusRing(qApp);
}

QWidget *focusRingTarget()
{
    return ring() ? ring()->target() : nullptr;
}

FocusReturn::FocusReturn()
    : m_control(QApplication::focusWidget())
{
}

FocusReturn::~FocusReturn()
{
    if (!m_control || !m_control->isVisible() || !m_control->isEnabled())
        return;
    m_control->window()->activateWindow();
    m_control->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
