/*
 * Holds the widget kinds the rolodex windows add to Qt's own, created by name through
 * corvanaControls(). AutoSizeLabel sizes itself to its caption and cuts it to a given width.
 * FieldBox turns separators into spaces. NameListView is a one-column list laid out by hand from a
 * single cached row size, with both pixel and per-row scrolling. StatusPanel throttles forced
 * repaints, and ProgramMenuArray keeps indexed menu actions that report the index they were
 * triggered with.
 */
#include "corvana/controls/CorvanaControls.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStyleOptionViewItem>
#include <QStylePainter>
#include <QValidator>
#include <algorithm>
#include <climits>

AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{
    // Captions come from the settings file: shown as written, never as markup.
    setTextFormat(Qt::PlainText);
}

void AutoSizeLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    fitCaption();
}

void AutoSizeLabel::setRoom(int width)
{
    m_room = width;
    fitCaption();
}

// With no room (m_room < 0) the full caption is shown. Otherwise the frame is the hint width minus
// the current text's width, and the caption is elided to the room left. Example: room 100, frame
// 6: the text is cut to 94 px, and the tooltip then shows the full caption.
void AutoSizeLabel::fitCaption()
{
    QString shown = m_caption;
    if (m_room >= 0) {
        const int frame = sizeHint().width() - fontMetrics().horizontalAdvance(text());
        shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, qMax(0, m_room - frame));
    }
    setText(shown);
    setToolTip(shown == m_caption ? QString() : m_caption);
    // The label takes its own hinted size, never wider than the room.
    QSize size = sizeHint();
    if (m_room >= 0)
        size.setWidth(qMin(size.width(), m_room));
    resize(size);
}

void AutoSizeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A new font changes every width, so the caption is fitted again.
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

PictureButton::PictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setIconSize(QSize(22, 22));
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame and the pressed look from the style; picture and caption here.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // The picture is centred horizontally near the top of the inset area. The caption starts 2 px
    // below it, wraps, and shows a mnemonic underline.
    const QRect area = rect().adjusted(3, 2, -3, -1);
    const QPixmap picture = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QPoint pictureAt(area.center().x() - iconSize().width() / 2, area.top() + 1);
    painter.drawPixmap(pictureAt, picture);
    const QRect textArea(area.left(), pictureAt.y() + iconSize().height() + 2, area.width(),
                         area.bottom() - (pictureAt.y() + iconSize().height() + 2));
    style()->drawItemText(&painter, textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
}

namespace {

// Turns the separators of a rolodex file into spaces in whatever a field
// box is given: QLineEdit runs its validator on every change, typed,
// pasted, dropped or set by the program, and takes the text it returns.
class FieldTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Always Acceptable. The text is changed in place without changing its length, so the cursor
    // position needs no adjustment.
    State validate(QString &input, int &) const override
    {
        const auto isSeparator = [](QChar character) {
            return character == u'\t' || character == u'\r' || character == u'\n';
        };
        // Looking first spares a very long text a copy on every key.
        if (std::any_of(input.cbegin(), input.cend(), isSeparator))
            std::replace_if(input.begin(), input.end(), isSeparator, QChar(u' '));
        return Acceptable;
    }
};

} // namespace

FieldBox::FieldBox(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FieldTextValidator(this));
}

void FieldBox::setTypingLimit(int limit)
{
    m_limit = limit;
    // The limit never cuts text already in the box. Example: limit 10 with a 15-character text
    // gives maxLength 15 until the text is set again.
    setMaxLength(qMax(limit, int(text().size())));
}

void FieldBox::setFieldText(const QString &text)
{
    // QLineEdit's own limit also cuts text set by the program; it is raised
    // to a longer text before the text goes in, so nothing is lost.
    setMaxLength(qMax(m_limit, int(text.size())));
    setText(text);
}

void FieldBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Emitted after QLineEdit has taken the focus.
    emit gotFocus();
}

NameListView::NameListView(QWidget *parent)
    : QListView(parent)
{
}

// Zero with no model, or with no columns under the root index.
int NameListView::rowCount() const
{
    const QAbstractItemModel *items = model();
    return items && items->columnCount(rootIndex()) > 0 ? items->rowCount(rootIndex()) : 0;
}

// Every row is taken to be the size of the last row. The size is cached until a layout, reset,
// root change, insert or removal clears it; the empty size for no rows is not cached.
QSize NameListView::itemSize() const
{
    if (!m_itemSize.isValid()) {
        const int rows = rowCount();
        if (rows <= 0)
            return QSize();
        // The last row is probably the widest: QListView asks it too.
        const QModelIndex sample = model()->index(rows - 1, modelColumn(), rootIndex());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QAbstractItemDelegate *delegate = itemDelegateForIndex(sample);
        m_itemSize = delegate ? delegate->sizeHint(option, sample) : QSize();
    }
    return m_itemSize;
}

QSize NameListView::contentsExtent() const
{
    const int rows = rowCount();
    if (rows <= 0)
        return QSize();
    const QSize size = itemSize();
    return QSize(size.width(), rows * size.height());
}

// Example: a row height of 18 puts row 3 at y 54. The row is as wide as the widest item or the
// viewport, whichever is more.
QRect NameListView::rowRect(int row) const
{
    const QSize size = itemSize();
    // A row spans the viewport's width at least.
    return QRect(0, row * size.height(), qMax(size.width(), viewport()->width()), size.height());
}

QRect NameListView::rowRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()
        || index.column() != modelColumn())
        return QRect();
    // A pending layout is applied first, so the row count and size are current.
    const_cast<NameListView *>(this)->executeDelayedItemsLayout();
    if (index.row() >= rowCount())
        return QRect();
    return rowRect(index.row());
}

QRect NameListView::visualRect(const QModelIndex &index) const
{
    const QRect rect = rowRect(index);
    if (!rect.isValid())
        return rect;
    // Content coordinates become viewport coordinates by taking off the scroll offsets.
    return rect.translated(-horizontalOffset(), -verticalOffset());
}

// Works in content coordinates. The first row is top / height, clamped; rows follow while their
// top is at or above the area's bottom. Example: height 20 and area y 45 to 70 give rows 2 and 3.
QList<QModelIndex> NameListView::rowsMeeting(const QRect &area, bool layoutFirst) const
{
    if (layoutFirst)
        const_cast<NameListView *>(this)->executeDelayedItemsLayout();
    QList<QModelIndex> rows;
    const QRect wanted = area.normalized();
    const int count = rowCount();
    const int height = rowHeight();
    // The column starts at x 0 and reaches to the right without end.
    if (count <= 0 || height <= 0 || wanted.right() < 0 || wanted.top() > count * height)
        return rows;
    int row = wanted.top() < 0 ? 0 : qMin(wanted.top() / height, count - 1);
    for (; row < count && row * height <= wanted.bottom(); ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        if (index.isValid())
            rows.append(index);
    }
    return rows;
}

QModelIndex NameListView::indexAt(const QPoint &point) const
{
    const QList<QModelIndex> rows = rowsMeeting(
        QRect(point.x() + horizontalOffset(), point.y() + verticalOffset(), 1, 1));
    // Example: a point at y = count × height still yields the last row from rowsMeeting(), so the
    // visualRect() check is what rejects it.
    const QModelIndex index = rows.isEmpty() ? QModelIndex() : rows.constLast();
    if (index.isValid() && visualRect(index).contains(point))
        return index;
    return QModelIndex();
}

int NameListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int NameListView::verticalOffset() const
{
    // Scrolled by rows, the scroll bar counts rows.
    if (verticalScrollMode() == ScrollPerItem && rowCount() > 0) {
        const int value = verticalScrollBar()->value();
        if (value > rowCount() + 1)
            return 0;
        return value * rowHeight();
    }
    return verticalScrollBar()->value();
}

void NameListView::scrollContentsBy(int dx, int dy)
{
    // QListView's own stops the delayed scroll to a clicked row, which the
    // user's scrolling cancels; by nothing it moves nothing.
    QListView::scrollContentsBy(0, 0);
    if (verticalScrollMode() == ScrollPerItem && dy != 0) {
        const int rows = rowCount();
        if (rows <= 0)
            return;
        // In per-row mode dy comes in rows and is clamped to the row range, then turned into
        // pixels. Example: value 5 and dy 2 give (7 − 5) × row height.
        const int current = qBound(0, verticalScrollBar()->value(), rows);
        const int previous = qBound(0, current + dy, rows);
        dy = (previous - current) * rowHeight();
    }
    QAbstractItemView::scrollContentsBy(dx, dy);
}

void NameListView::updateGeometries()
{
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    const int rows = rowCount();
    // With nothing to show, both bars get an empty range.
    if (geometry().isEmpty() || rows <= 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        const QSize step = itemSize();
        const QSize contents = contentsExtent();
        // Both bars showing only as needed could each make room for the
        // other for ever; like QListView, a bar shows only for contents
        // that do not fit beside the other bar.
        const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
                                  && horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        // The room inside the frame and viewport margins, with no bar subtracted yet.
        const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();

        horizontal->setSingleStep(step.width());
        horizontal->setPageStep(viewport()->width());
        const bool verticalWanted = contents.height() > room.height();
        const bool horizontalWanted = verticalWanted ? contents.width() > room.width() - vertical->width()
                                                     : contents.width() > room.width();
        if (bothAsNeeded && !horizontalWanted)
            horizontal->setRange(0, 0);
        else
            horizontal->setRange(0, contents.width() - viewport()->width());

        if (verticalScrollMode() == ScrollPerItem) {
            // One step a row; a page as many whole rows as the viewport shows.
            int pageRows = rows + 1;
            if (contents.height() > viewport()->height())
                pageRows = step.height() > 0 ? viewport()->height() / step.height() : 0;
            vertical->setSingleStep(1);
            vertical->setPageStep(pageRows);
            vertical->setRange(0, rows - pageRows);
        } else {
            vertical->setSingleStep(step.height());
            vertical->setPageStep(viewport()->height());
            const bool horizontalShows = contents.width() > room.width();
            const bool verticalShows = horizontalShows ? contents.height() > room.height() - horizontal->height()
                                                       : contents.height() > room.height();
            if (bothAsNeeded && !verticalShows)
                vertical->setRange(0, 0);
            else
                vertical->setRange(0, contents.height() - viewport()->height());
        }
    }
    QAbstractItemView::updateGeometries();
    // Like QListView, the viewport takes the room the scroll bars leave it
    // now, not when the queued notice of their new ranges arrives: a scroll
    // to a row right after a change sees the viewport as it will be shown.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&layoutRequest);
}

void NameListView::doItemsLayout()
{
    // Showing a scroll bar resizes the viewport; the state keeps that from
    // asking for another layout.
    const State before = state();
    setState(ExpandingState);
    // The cached size is cleared before the base layout, so the new row size is measured.
    m_itemSize = QSize();
    QAbstractItemView::doItemsLayout();
    setState(before);
}

void NameListView::reset()
{
    // Each model change below clears the cached row size before Qt's view reacts to it.
    m_itemSize = QSize();
    QListView::reset();
}

void NameListView::setRootIndex(const QModelIndex &index)
{
    m_itemSize = QSize();
    QListView::setRootIndex(index);
}

void NameListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    m_itemSize = QSize();
    QListView::rowsInserted(parent, start, end);
}

void NameListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_itemSize = QSize();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

int NameListView::verticalScrollValueFor(int row, const QRect &rect, ScrollHint hint) const
{
    const QRect area = viewport()->rect();
    // In per-row mode, EnsureVisible becomes top or bottom alignment, depending on which side of
    // the viewport the row lies.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (verticalScrollMode() == ScrollPerItem) {
        const int value = qBound(0, verticalScrollBar()->value(), rowCount());
        if (above)
            hint = PositionAtTop;
        else if (below)
            hint = PositionAtBottom;
        if (hint == EnsureVisible || row < 0)
            return value;
        // The rows that fit in the viewport with `row` the last of them.
        const int height = rowHeight();
        int top = row;
        // Example: viewport 100 and rows 20 high: for row 10, top goes down to 6, so shown is 5.
        // Bottom then gives value 6, and centre gives 8.
        while (top > 0 && (row - (top - 1)) * height + rect.height() <= area.height())
            --top;
        const int shown = row - top + 1;
        switch (hint) {
        case PositionAtTop:
            return row;
        case PositionAtBottom:
            return row - shown + 1;
        case PositionAtCenter:
            return row - shown / 2;
        default:
            return value;
        }
    }
    int value = verticalScrollBar()->value();
    // In pixel mode the current value is adjusted by the row's offset; for a row below, the min()
    // keeps the top of a row taller than the viewport in view.
    if (hint == PositionAtTop || above)
        value += rect.top();
    else if (hint == PositionAtBottom || below)
        value += qMin(rect.top(), rect.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += rect.top() - (area.height() - rect.height()) / 2;
    return value;
}

void NameListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (index.parent() != rootIndex() || index.column() != modelColumn())
        return;
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    // A row already fully visible under EnsureVisible is only repainted.
    if (hint == EnsureVisible && viewport()->rect().contains(rect)) {
        viewport()->update(rect);
        return;
    }
    verticalScrollBar()->setValue(verticalScrollValueFor(index.row(), rect, hint));
}

bool NameListView::isEnabledRow(int row) const
{
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    return index.isValid() && (model()->flags(index) & Qt::ItemIsEnabled);
}

QModelIndex NameListView::closestIndex(const QRect &target, const QList<QModelIndex> &candidates) const
{
    int shortest = INT_MAX;
    QModelIndex closest;
    for (const QModelIndex &candidate : candidates) {
        if (!candidate.isValid())
            continue;
        const QRect rect = rowRect(candidate.row());
        int distance = 0;
        // Rows that overlap horizontally, as the rows of one column do, are compared by vertical
        // distance; rows that overlap vertically by horizontal distance; otherwise by Manhattan
        // distance between centres.
        if ((target.center().x() >= rect.x() && target.center().x() < rect.right())
            || (rect.center().x() >= target.x() && rect.center().x() < target.right()))
            distance = qAbs(rect.center().y() - target.center().y());
        else if ((target.center().y() >= rect.y() && target.center().y() < rect.bottom())
                 || (rect.center().y() >= target.y() && rect.center().y() < target.bottom()))
            distance = qAbs(rect.center().x() - target.center().x());
        else
            distance = (rect.center() - target.center()).manhattanLength();
        if (distance < shortest) {
            shortest = distance;
            closest = candidate;
        }
    }
    return closest;
}

QModelIndex NameListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = rowCount();
    const auto indexOf = [this](int row) { return model()->index(row, modelColumn(), rootIndex()); };
    const QModelIndex current = currentIndex();
    // With no current row, the first enabled row is chosen, or nothing when none is enabled.
    if (!current.isValid()) {
        for (int row = 0; row < rows; ++row) {
            if (isEnabledRow(row))
                return indexOf(row);
        }
        return QModelIndex();
    }
    // Up and down skip disabled rows, and stay put when there is no enabled row that way.
    if (cursorAction == MoveUp || cursorAction == MovePrevious) {
        for (int row = current.row() - 1; row >= 0; --row) {
            if (isEnabledRow(row))
                return indexOf(row);
        }
        return current;
    }
    if (cursorAction == MoveDown || cursorAction == MoveNext) {
        for (int row = current.row() + 1; row < rows; ++row) {
            if (isEnabledRow(row))
                return indexOf(row);
        }
        return current;
    }

    const QRect initialRect = rowRect(current);
    QRect rect = initialRect;
    if (rect.isEmpty())
        return indexOf(0);
    const QSize contents = contentsExtent();
    const int viewportHeight = viewport()->height();
    QList<QModelIndex> meeting;

    // The page keys step a pixel at a time, as QListView's do, to the
    // farthest row that still shares a viewport with the current one.
    switch (cursorAction) {
    case MoveLeft:
    case MoveRight:
        return current; // one column: nothing beside
    case MovePageUp: {
        // A row as tall as the viewport pages one row at a time.
        if (rect.height() >= viewportHeight)
            return moveCursor(MoveUp, modifiers);
        // Jumps a viewport less one pixel up, clamps at the top, then walks down one pixel at a
        // time until it reaches a row still within a viewport's height of the current row's
        // bottom.
        rect.moveTop(rect.top() - viewportHeight + 1);
        if (rect.top() < rect.height()) {
            rect.setTop(0);
            rect.setBottom(1);
        }
        QModelIndex found = current;
        while (meeting.isEmpty() || rowRect(found).top() <= rowRect(current).bottom() - viewportHeight
               || rect.top() <= 0) {
            rect.translate(0, 1);
            if (rect.bottom() <= 0)
                return current;
            meeting = rowsMeeting(rect);
            found = closestIndex(initialRect, meeting);
        }
        return found;
    }
    case MovePageDown: {
        if (rect.height() >= viewportHeight)
            return moveCursor(MoveDown, modifiers);
        // Mirror of page up: jumps down, clamps at the contents' end, then walks back up until it
        // finds a row within a viewport's height below the current row's top.
        rect.moveTop(rect.top() + viewportHeight - 1);
        if (rect.bottom() > contents.height() - rect.height()) {
            rect.setTop(contents.height() - 1);
            rect.setBottom(contents.height());
        }
        QModelIndex found = current;
        while (meeting.isEmpty() || rowRect(found).bottom() >= viewportHeight + rowRect(current).top()
               || rect.bottom() > contents.height()) {
            rect.translate(0, -1);
            if (rect.top() >= contents.height())
                return current;
            meeting = rowsMeeting(rect);
            found = closestIndex(initialRect, meeting);
        }
        return found;
    }
    case MoveHome:
        // Home and End pick the first and last rows whether or not they are enabled.
        return indexOf(0);
    case MoveEnd:
        return indexOf(rows - 1);
    default:
        return current;
    }
}

QItemSelection NameListView::selectionMeeting(const QRect &area) const
{
    // The rows come in order, so they make one range.
    QItemSelection selection;
    const QList<QModelIndex> rows = rowsMeeting(area);
    if (!rows.isEmpty())
        selection.select(rows.constFirst(), rows.constLast());
    return selection;
}

void NameListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel *selections = selectionModel();
    if (!selections)
        return;
    const QPoint offset(horizontalOffset(), verticalOffset());
    const auto enabled = [this](const QModelIndex &index) { return (model()->flags(index) & Qt::ItemIsEnabled) != 0; };
    QItemSelection selection;
    // A 1×1 rect is a press: only the enabled row under it is selected.
    if (rect.width() == 1 && rect.height() == 1) {
        // A press: the row under it alone.
        const QList<QModelIndex> rows = rowsMeeting(rect.translated(offset));
        const QModelIndex pressed = rows.isEmpty() ? QModelIndex() : rows.constLast();
        if (pressed.isValid() && enabled(pressed))
            selection.select(pressed, pressed);
    } else if (state() == DragSelectingState) {
        selection = selectionMeeting(rect.translated(offset));
    } else {
        // From the row at one corner to the row at the other.
        const QList<QModelIndex> atTopLeft = rowsMeeting(QRect(rect.topLeft() + offset, QSize(1, 1)));
        const QList<QModelIndex> atBottomRight = rowsMeeting(QRect(rect.bottomRight() + offset, QSize(1, 1)));
        const QModelIndex first = atTopLeft.isEmpty() ? QModelIndex() : atTopLeft.constLast();
        const QModelIndex last = atBottomRight.isEmpty() ? QModelIndex() : atBottomRight.constLast();
        if (first.isValid() && last.isValid() && enabled(first) && enabled(last)) {
            // The rect of whichever corner row lies above is stretched down to the other row, so
            // the selection covers every row between the two corners.
            QRect upper = rowRect(first);
            QRect lower = rowRect(last);
            if (upper.bottom() < lower.top())
                upper.setBottom(lower.top() - 1);
            else
                lower.setBottom(upper.top() - 1);
            selection.merge(selectionMeeting(upper), QItemSelectionModel::Select);
            selection.merge(selectionMeeting(lower), QItemSelectionModel::Select);
        }
    }
    selections->select(selection, command);
}

QRegion NameListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        // One rect from the top row's top-left to the bottom row's bottom-right; ranges wholly off
        // screen add nothing.
        const QRect rect(visualRect(model()->index(range.top(), modelColumn(), rootIndex())).topLeft(),
                         visualRect(model()->index(range.bottom(), modelColumn(), rootIndex())).bottomRight());
        if (shown.intersects(rect))
            region += rect;
    }
    return region;
}

void NameListView::paintEvent(QPaintEvent *event)
{
    if (!itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStylePainter painter(viewport());

    // Only rows in the exposed area are painted; false skips the layout pass while painting.
    const QList<QModelIndex> shown = rowsMeeting(event->rect().translated(horizontalOffset(), verticalOffset()), false);
    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State viewState = option.state;
    const bool enabled = (viewState & QStyle::State_Enabled) != 0;
    const int widest = qMax(viewport()->width(), contentsExtent().width());
    bool alternateBase = false;
    int previousRow = -2;

    for (const QModelIndex &index : shown) {
        option.rect = visualRect(index);
        // The width is capped at the wider of the viewport and the widest row.
        option.rect.setWidth(qMin(widest, option.rect.width()));
        option.state = viewState;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            if ((model()->flags(index) & Qt::ItemIsEnabled) == 0) {
                option.state &= ~QStyle::State_Enabled;
                option.palette.setCurrentColorGroup(QPalette::Disabled);
            } else {
                option.palette.setCurrentColorGroup(QPalette::Normal);
            }
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
        if (alternatingRowColors()) {
            const int row = index.row();
            // The colour parity restarts from the row number whenever rows are not consecutive,
            // and otherwise alternates. Example: rows 4, 5, 6 give plain, alternate, plain.
            if (row != previousRow + 1)
                alternateBase = (row & 1) != 0;
            option.features.setFlag(QStyleOptionViewItem::Alternate, alternateBase);
            const QStyle::State rowState = option.state;
            // The row background is drawn without the selected state, so only the delegate paints
            // the selection.
            option.state &= ~QStyle::State_Selected;
            painter.drawPrimitive(QStyle::PE_PanelItemViewRow, option);
            option.state = rowState;
            alternateBase = !alternateBase;
            previousRow = row;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void NameListView::setHoverIndex(const QModelIndex &index)
{
    // The row under the mouse, as the view tells it to the style.
    if (m_hover == index)
        return;
    // Both the old and the new hover rows are repainted, but only when the viewport gets hover
    // events.
    if (viewport()->testAttribute(Qt::WA_Hover)) {
        update(m_hover);
        update(index);
    }
    m_hover = index;
}

bool NameListView::viewportEvent(QEvent *event)
{
    const bool handled = QListView::viewportEvent(event);
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The hover row is updated after Qt's own handling of the event.
        setHoverIndex(indexAt(static_cast<QHoverEvent *>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        setHoverIndex(QModelIndex());
        break;
    default:
        break;
    }
    return handled;
}

void NameListView::focusInEvent(QFocusEvent *event)
{
    // With no current entry Qt's view would make its first row current, and
    // that counts as the user's choice: the contact being typed would be
    // replaced by the first one listed. The list takes the focus as it is;
    // a key or a click then chooses.
    if (currentIndex().isValid()) {
        QListView::focusInEvent(event);
        return;
    }
    // QWidget's handler skips the item view's choice of a current row; the viewport repaints to
    // show the focus.
    QWidget::focusInEvent(event);
    viewport()->update();
}

void NameListView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button reaches Qt's view, so other buttons neither select nor change the
    // current row; release and double-click below match this.
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
}

void NameListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!isVisible())
        return;
    QListView::mouseMoveEvent(event);
    // The hover row is not changed while a layout holds the expanding or collapsing state.
    if (state() != ExpandingState && state() != CollapsingState)
        setHoverIndex(indexAt(event->position().toPoint()));
}

void NameListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
}

void NameListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseDoubleClickEvent(event);
}

StatusPanel::StatusPanel(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(4);
    // Status texts can name files and contacts.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::setStatusText(const QString &text, bool repaintNow)
{
    // The text is always set; an immediate repaint happens only when asked for, when the panel is
    // visible, and when at least RepaintIntervalMs have passed since the last one. The first call
    // always repaints, since the timer starts out invalid.
    setText(text);
    if (!repaintNow || !isVisible())
        return;
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < RepaintIntervalMs)
        return; // painted with the next text, or when the work is done
    repaint();
    if (m_keepProgramPainting)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceRepaint.start();
}

QString StatusPanel::statusText() const
{
    return text();
}

ProgramMenuArray::ProgramMenuArray(QMenu *menu, const QString &designCaption)
    : QObject(menu)
    , m_menu(menu)
{
    // Element 0 is the menu item from the design and is never removed.
    m_elements << createElement(0, designCaption);
}

QAction *ProgramMenuArray::createElement(int index, const QString &caption)
{
    auto *action = new QAction(caption, m_menu);
    action->setObjectName(QStringLiteral("mnuProgram(%1)").arg(index));
    // Each action carries its own index and reports it through elementTriggered.
    connect(action, &QAction::triggered, this, [this, index] { emit elementTriggered(index); });
    m_menu->addAction(action);
    return action;
}

void ProgramMenuArray::setCaption(int index, const QString &caption)
{
    if (QAction *action = element(index))
        action->setText(caption);
}

void ProgramMenuArray::addElement(int index, const QString &caption)
{
    // Only the next index is accepted, so the indices stay 0 to n − 1. Example: with 3 elements,
    // addElement(3) adds one and addElement(5) is ignored.
    if (index != m_elements.size())
        return;
    m_elements << createElement(index, caption);
}

void ProgramMenuArray::removeAddedElements()
{
    // Every element but the design's first is removed from the menu and deleted.
    while (m_elements.size() > 1) {
        QAction *action = m_elements.takeLast();
        m_menu->removeAction(action);
        delete action;
    }
}

const platform::ControlFactory &corvanaControls()
{
    using platform::ControlRow;
    // Built once, on the first call. Only the AutoSizeLabel kind asks for SizedToContent
    // placement, and labels and picture buttons get their caption from the row when they are
    // created.
    static const platform::ControlFactory factory = [] {
        platform::ControlFactory kinds;
        kinds.add(CorvanaKind::FieldBox,
                  [](const ControlRow &, QWidget *container) { return new FieldBox(container); });
        kinds.add(
            CorvanaKind::AutoSizeLabel,
            [](const ControlRow &row, QWidget *container) {
                auto *label = new AutoSizeLabel(container);
                label->setCaption(row.captionText());
                return label;
            },
            platform::Placement::SizedToContent);
        kinds.add(CorvanaKind::PictureButton, [](const ControlRow &row, QWidget *container) {
            auto *button = new PictureButton(container);
            button->setText(row.captionText());
            return button;
        });
        kinds.add(CorvanaKind::StatusPanel,
                  [](const ControlRow &, QWidget *container) { return new StatusPanel(container); });
        kinds.add(CorvanaKind::NameList,
                  [](const ControlRow &, QWidget *container) { return new NameListView(container); });
        return kinds;
    }();
    return factory;
}
