#pragma once

#include "corvana/records/StatusLine.h"
#include "corvana/settings/Settings.h"
#include "platform/WindowBuilder.h"

#include <QColor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QObject>
#include <QToolButton>

class QAction;
class QMenu;

// The control kinds of Corvana's own, beside the platform's generic ones.
namespace CorvanaKind {
inline constexpr platform::ControlKind FieldBox{"FieldBox"};           // a text box of Corvana
inline constexpr platform::ControlKind AutoSizeLabel{"AutoSizeLabel"}; // a label of Corvana
inline constexpr platform::ControlKind PictureButton{"PictureButton"}; // large button with a picture
inline constexpr platform::ControlKind StatusPanel{"StatusPanel"};     // the status bar
inline constexpr platform::ControlKind NameList{"NameList"};           // the name list's view
} // namespace CorvanaKind

// The text of a control that is switched off. The style's own grey all but
// vanishes on the light grey face of Corvana's windows; this one stays
// readable and still looks unavailable.
inline const QColor DisabledTextColour(112, 112, 112);

// Makes the generic kinds and Corvana's own; every window of Corvana is
// built with it.
const platform::ControlFactory &corvanaControls();

// A label that sizes itself to its caption and font, like the design's
// auto-sizing labels. Given a room, it never grows past it: a caption too
// long for the room is cut with an ellipsis and shown whole as its tooltip.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);
    void setCaption(const QString &caption);
    // The whole caption, also when the label shows it cut.
    QString caption() const { return m_caption; }
    // The widest the label may be, in pixels; negative: no limit.
    void setRoom(int width);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();

    QString m_caption;
    int m_room = -1;
};

// A large button with a picture above its caption; a caption too long for
// one line wraps instead of being cut.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One field of the contact panel. The length limit holds for what the user
// types (and pastes); text the program places is never cut. A field never
// holds TAB, CR or LF, which separate the fields and records of a rolodex
// file: however text comes in (typed, pasted, dropped or set by the
// program), each of them becomes a space.
class FieldBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldBox(QWidget *parent = nullptr);
    void setTypingLimit(int limit);
    int typingLimit() const { return m_limit; }
    void setFieldText(const QString &text);

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_limit = 32767;
};

// The name list's view. Only the left button chooses an entry; the focus
// arriving in the list chooses none.
//
// It looks and works as QListView in its list mode does with uniform item
// sizes, but places its rows by arithmetic: row r lies at r times the row
// height. QListView instead records the place of every row in a layout pass
// after each insert, removal, move or change of a row, and at a million
// names that pass alone takes several frames. So every geometry QListView
// takes from its layout (row rectangles, the rows under a point or an area,
// the scroll offsets and ranges, the moves of the keys, painting) is worked
// out here the way QListView works it out, without one.
//
// Like QListView with uniform item sizes, every row has the size the last
// row asks for, and a row is never narrower than the viewport. Only what
// the name list uses is covered: one column of rows from top to bottom, no
// spacing, no grid, no wrapping, no hidden rows, left to right, no drag and
// drop and no rubber band.
class NameListView : public QListView {
    Q_OBJECT
public:
    explicit NameListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;
    void setRootIndex(const QModelIndex &index) override;

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void updateGeometries() override;

protected:
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int rowCount() const;
    // The size of every row: the last row's size hint, asked again at each
    // layout, as QListView does with uniform item sizes.
    QSize itemSize() const;
    QSize contentsExtent() const;
    // A row's rectangle in contents coordinates (before scrolling).
    QRect rowRect(int row) const;
    QRect rowRect(const QModelIndex &index) const;
    // The rows a rectangle in contents coordinates meets, top to bottom.
    QList<QModelIndex> rowsMeeting(const QRect &area, bool layoutFirst = true) const;
    QModelIndex closestIndex(const QRect &target, const QList<QModelIndex> &candidates) const;
    QItemSelection selectionMeeting(const QRect &area) const;
    bool isEnabledRow(int row) const;
    int rowHeight() const { return itemSize().height(); }
    int verticalScrollValueFor(int row, const QRect &rect, ScrollHint hint) const;
    void setHoverIndex(const QModelIndex &index);

    mutable QSize m_itemSize;
    QPersistentModelIndex m_hover;
};

// The main window's status bar: one line of text.
// The status bar. A text to be shown at once is painted at once, but not
// more often than the eye can follow: a load that reports every hundred
// contacts of a million would otherwise spend its time painting.
class StatusPanel : public QLabel, public StatusLine {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);
    void setStatusText(const QString &text, bool repaintNow = false) override;
    QString statusText() const override;

    // While set, each repaint of the bar also lets the whole program paint
    // what is waiting (a window uncovered or resized) and run its timers;
    // what the user types or clicks waits until it is cleared.
    void setKeepProgramPainting(bool keep) { m_keepProgramPainting = keep; }

private:
    static constexpr int RepaintIntervalMs = 40;

    QElapsedTimer m_sinceRepaint;
    bool m_keepProgramPainting = false;
};

// The Associate menu's control array mnuProgram: element 0 always exists,
// the others come and go with the registered programs.
class ProgramMenuArray : public QObject, public ProgramMenu {
    Q_OBJECT
public:
    ProgramMenuArray(QMenu *menu, const QString &designCaption);

    void setCaption(int index, const QString &caption) override;
    void addElement(int index, const QString &caption) override;
    // Removes elements 1 and up.
    void removeAddedElements();

    int count() const { return int(m_elements.size()); }
    QAction *element(int index) const { return m_elements.value(index); }

signals:
    void elementTriggered(int index);

private:
    QAction *createElement(int index, const QString &caption);

    QMenu *m_menu;
    QList<QAction *> m_elements;
};
