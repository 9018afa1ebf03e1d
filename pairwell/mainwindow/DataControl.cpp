/*
 * Runs a row-by-row member browser: four arrow buttons and a caption drive a MemberCursor, and
 * bound line edits show the current row's values. Every move is tried on a copy of the cursor.
 * Only when it succeeds and the leave check allows it does the copy replace the cursor and the row
 * get shown. m_shown keeps the values last put into the boxes; it tells edited boxes from
 * untouched ones and lets WriteBack keep edits when the row changed underneath.
 */
#include "pairwell/mainwindow/DataControl.h"

#include "pairwell/mainwindow/DatabaseMessage.h"
#include "platform/Twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

DataControl::DataControl(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto addButton = [&](const char *name, const char *symbol, const char *tip, void (DataControl::*slot)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(symbol));
        button->setToolTip(QString::fromLatin1(tip));
        button->setAccessibleName(QString::fromLatin1(tip));
        // Reached with Tab and pressed with Space or Enter, like any button.
        button->setFocusPolicy(Qt::StrongFocus);
        // The filter lets Return and Enter click the button.
        button->installEventFilter(this);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Wide enough to hit without aiming; the caption gives up the room.
        button->setFixedWidth(platform::twipsToPixels(420));
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
    };
    addButton("MoveFirst", "|◀", "First member", &DataControl::MoveFirst);
    addButton("MovePrevious", "◀", "Previous member (Page Up)", &DataControl::MovePrevious);
    m_caption->setWordWrap(true);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    // Ignored width lets the caption shrink to whatever the buttons leave and wrap its text
    // instead of widening the control.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_caption, 1);
    addButton("MoveNext", "▶", "Next member (Page Down)", &DataControl::MoveNext);
    addButton("MoveLast", "▶|", "Last member", &DataControl::MoveLast);
}

bool DataControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the arrow buttons carry this filter, so watched is one of them; returning true
            // keeps the key from going further.
            static_cast<QToolButton *>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataControl::setDatabasePath(const QString &databasePath)
{
    m_cursor.setDatabasePath(databasePath);
}

void DataControl::bind(MemberField field, QLineEdit *box)
{
    m_bindings.append({field, box});
}

bool DataControl::reportIfFailed(const MemberCursor &cursor)
{
    if (!cursor.failed())
        return false;
    ReportDatabaseProblem(cursor.lastProblem());
    return true;
}

bool DataControl::moveTo(const MemberCursor &probe)
{
    // Landing on the same row still shows its stored values over the edits.
    if (isEdited() && m_leaveCheck && !m_leaveCheck())
        return false;
    // Without a leave check, or with no edits, the move always happens.
    m_cursor = probe;
    Redisplay();
    return true;
}

bool DataControl::tryMove(const std::function<bool(MemberCursor &)> &move)
{
    // Moving a copy leaves the shown row untouched when the move fails or is refused.
    MemberCursor probe = m_cursor;
    const bool found = move(probe);
    if (reportIfFailed(probe))
        return false;
    // When nothing was found and the probe has no row either, the move still goes ahead.
    if (!found && probe.hasRow())
        return false; // already at the end: stay where we are
    return moveTo(probe);
}

void DataControl::MoveFirst()
{
    tryMove([](MemberCursor &c) { return c.MoveFirst(); });
}

void DataControl::MovePrevious()
{
    tryMove([](MemberCursor &c) { return c.MovePrevious(); });
}

void DataControl::MoveNext()
{
    tryMove([](MemberCursor &c) { return c.MoveNext(); });
}

void DataControl::MoveLast()
{
    tryMove([](MemberCursor &c) { return c.MoveLast(); });
}

DataControl::FindResult DataControl::FindFirst(const QString &lastName)
{
    MemberCursor probe = m_cursor;
    const bool found = probe.FindFirst(lastName);
    if (reportIfFailed(probe))
        return FindResult::Failed;
    if (!found)
        return FindResult::NotFound;
    // Stayed means a match was found but the leave check kept the view where it was.
    return moveTo(probe) ? FindResult::Found : FindResult::Stayed;
}

DataControl::FindResult DataControl::FindNext(const QString &lastName)
{
    MemberCursor probe = m_cursor;
    const bool found = probe.FindNext(lastName);
    if (reportIfFailed(probe))
        return FindResult::Failed;
    if (!found)
        return FindResult::NotFound;
    return moveTo(probe) ? FindResult::Found : FindResult::Stayed;
}

bool DataControl::DeleteCurrent()
{
    // Acts on the cursor itself, with no leave check and no redisplay here.
    const bool deleted = m_cursor.DeleteCurrent();
    reportIfFailed(m_cursor);
    return deleted;
}

bool DataControl::WriteBack()
{
    const bool written = m_cursor.WriteBack(editedMember());
    if (reportIfFailed(m_cursor))
        return false;
    // Say the name was shown as Ann, the user changes the city to Bergen, and another program
    // renamed her Anna. The write is refused, the name box now shows Anna, and the city box keeps
    // Bergen.
    if (!written && m_cursor.lastOutcome() == WriteOutcome::ChangedMeanwhile) {
        if (const std::optional<Member> stored = m_cursor.StoredMember())
            showUneditedAs(*stored);
    }
    return written;
}

void DataControl::showUneditedAs(const Member &stored)
{
    for (const Binding &binding : m_bindings) {
        if (binding.box->text() == FieldText(m_shown, binding.field))
            showStored(binding.box, FieldText(stored, binding.field));
    }
    // Set after the loop, because the loop compares the boxes with the values shown before.
    m_shown = stored;
}

bool DataControl::Refresh(bool askFirst)
{
    MemberCursor probe = m_cursor;
    probe.Refresh();
    if (reportIfFailed(probe))
        return false;
    // Without askFirst the edits are replaced with no question.
    if (!askFirst) {
        m_cursor = probe;
        Redisplay();
        return true;
    }
    return moveTo(probe);
}

void DataControl::Redisplay()
{
    const std::optional<Member> current = m_cursor.Current();
    // A failure is reported, yet the boxes are still filled, with an empty Member when there is no
    // current row.
    reportIfFailed(m_cursor);
    show(current.value_or(Member{}));
}

void DataControl::show(const Member &member)
{
    m_shown = member;
    for (const Binding &binding : m_bindings)
        showStored(binding.box, FieldText(member, binding.field));
}

void DataControl::showStored(QLineEdit *box, const QString &value)
{
    // A box's validator governs typing only: stored values are shown
    // exactly as stored.
    const QValidator *validator = box->validator();
    box->setValidator(nullptr);
    box->setText(value);
    box->setValidator(validator);
}

bool DataControl::isEdited() const
{
    for (const Binding &binding : m_bindings) {
        if (binding.box->text() != FieldText(m_shown, binding.field))
            return true;
    }
    return false;
}

Member DataControl::editedMember() const
{
    // Starts from the shown member, so fields without a bound box keep the values read.
    Member edited = m_shown;
    for (const Binding &binding : m_bindings)
        FieldText(edited, binding.field) = binding.box->text();
    return edited;
}
