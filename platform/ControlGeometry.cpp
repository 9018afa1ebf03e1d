/*
 * Records each control's design geometry in twips once, then rescales every control from that
 * record on each resize. m_records runs parallel to m_members, so index i in one list matches
 * index i in the other. InitResize fills both lists, ActiveResize reads them, and
 * setRecordedFontSize changes one record's font size. ActiveResize does nothing until InitResize
 * has recorded members.
 */
#include "platform/ControlGeometry.h"

#include "platform/Twips.h"

#include <QAction>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {

qint16 toRecord(double value)
{
    // Rounds to the nearest whole number and clamps to the qint16 range: 40000.4 becomes 32767 and
    // -2.6 becomes -3.
    return static_cast<qint16>(std::clamp(std::lround(value), -32768L, 32767L));
}

qint16 twips(int pixels)
{
    return toRecord(pixelsToTwips(pixels));
}

} // namespace

void ControlGeometry::InitResize(const QList<QObject *> &members, QSize scale, const QString &fontName,
                                 const QSet<QObject *> &docked)
{
    m_members.clear();
    // Sized up front so indexes match members; non-widgets and docked widgets keep all-zero
    // records.
    m_records = QList<GeometryRecord>(members.size());
    m_docked = docked;
    for (QObject *member : members)
        m_members << member;

    for (qsizetype i = members.size() - 1; i >= 0; --i) {
        auto *widget = qobject_cast<QWidget *>(members[i]);
        if (!widget)
            continue;
        GeometryRecord &r = m_records[i];
        if (!docked.contains(widget)) {
            r.Top = twips(widget->y());
            r.Left = twips(widget->x());
            r.Width = twips(widget->width());
            r.Height = twips(widget->height());
            r.ScaleHeight = twips(scale.height());
            r.ScaleWidth = twips(scale.width());
            // Stored in whole points, so an 8.25-point font is recorded as 8.
            r.FontSize = toRecord(widget->font().pointSizeF());
        }
        // The family is set on every widget, docked ones included.
        QFont font = widget->font();
        font.setFamily(fontName);
        widget->setFont(font);
    }
}

void ControlGeometry::ActiveResize(QSize scale) const
{
    const double scaleHeight = pixelsToTwips(scale.height());
    const double scaleWidth = pixelsToTwips(scale.width());

    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        QObject *member = m_members[i];
        // A QPointer turns null once its member is destroyed, so a deleted control is skipped.
        if (!member)
            continue;
        // Actions have no geometry; they are only made visible.
        if (auto *action = qobject_cast<QAction *>(member)) {
            action->setVisible(true);
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(member);
        if (!widget || m_docked.contains(widget))
            continue;
        const GeometryRecord &r = m_records[i];
        // A record without a scale cannot be divided by; such a member keeps
        // what it has.
        if (r.ScaleHeight == 0 || r.ScaleWidth == 0)
            continue;
        // Example: a recorded ScaleWidth of 6000 twips and a current width of 9000 give
        // widthFactor 1.5, so a Left of 300 becomes 450 twips.
        const double heightFactor = scaleHeight / r.ScaleHeight;
        const double widthFactor = scaleWidth / r.ScaleWidth;
        widget->setGeometry(twipsToPixels(r.Left * widthFactor), twipsToPixels(r.Top * heightFactor),
                            twipsToPixels(r.Width * widthFactor), twipsToPixels(r.Height * heightFactor));
        if (r.FontSize > 0) {
            QFont font = widget->font();
            // Fonts scale with the height factor only: a recorded 10 points with factor 0.5 gives
            // 5, which is raised to 8.
            font.setPointSizeF(std::max(r.FontSize * heightFactor, MinimumFontSize));
            widget->setFont(font);
        }
    }
}

void ControlGeometry::setRecordedFontSize(const QObject *member, double points)
{
    const qsizetype index = indexOf(member);
    // A zero FontSize stays zero, so a member recorded without a font, including a docked one,
    // never gets a size here.
    if (index < 0 || m_records[index].FontSize <= 0)
        return;
    m_records[index].FontSize = toRecord(points);
}

// A linear search that returns -1 when the member is not recorded.
qsizetype ControlGeometry::indexOf(const QObject *member) const
{
    for (qsizetype i = 0; i < m_members.size(); ++i)
        if (m_members[i] == member)
            return i;
    return -1;
}

} // namespace platform
