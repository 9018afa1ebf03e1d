#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

namespace platform {

// The recorded design layout of one member of a window's control collection,
// in twips and whole points. A member that lacks a property (a menu entry
// has no position, a timer no font) keeps 0 there.
struct GeometryRecord {
    qint16 Top = 0;
    qint16 Left = 0;
    qint16 Width = 0;
    qint16 Height = 0;
    qint16 ScaleHeight = 0;
    qint16 ScaleWidth = 0;
    qint16 FontSize = 0;
};

// Keeps a window's layout proportional to its inner size; any window built
// from a control table can use it. The layout is
// recorded once; every later pass scales from that record and never from
// the current geometry, so shrinking and growing again restores the design
// exactly.
class ControlGeometry {
public:
    // Records every member (widgets, menu entries, timers...) with the inner
    // size `scale` (in pixels) the layout was made for, then gives each
    // member with a font the font family `fontName`. Members in `docked`
    // follow the window's edges by themselves; only their font name is set.
    void InitResize(const QList<QObject *> &members, QSize scale, const QString &fontName,
                    const QSet<QObject *> &docked = {});

    // Scales positions and widths with the inner width, tops, heights and
    // font sizes with the inner height (fonts never below 8 points), and
    // shows every member, menus included.
    void ActiveResize(QSize scale) const;

    // Makes `points` the recorded font size of `member`, so that the next
    // pass scales a font the program changed since the layout was recorded
    // (a new default size) instead of putting the old one back. A member
    // that is not recorded, or has no font, is left alone.
    void setRecordedFontSize(const QObject *member, double points);

    bool isRecorded() const { return !m_records.isEmpty(); }
    qsizetype count() const { return m_records.size(); }
    const GeometryRecord &record(qsizetype index) const { return m_records.at(index); }
    QObject *member(qsizetype index) const { return m_members.at(index); }
    qsizetype indexOf(const QObject *member) const;

    static constexpr double MinimumFontSize = 8.0;

private:
    QList<QPointer<QObject>> m_members;
    QList<GeometryRecord> m_records;
    QSet<QObject *> m_docked;
};

} // namespace platform
