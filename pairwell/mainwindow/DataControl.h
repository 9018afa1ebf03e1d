#pragma once

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberField.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

// A browsing view over People: arrow buttons |< < > >| around a caption,
// a current row, and the text boxes bound to its columns. Moving shows the
// new row's stored values in the bound boxes. Children "MoveFirst",
// "MovePrevious", "MoveNext", "MoveLast" and "Caption".
//
// A leave check, when set, is asked before the view replaces edited boxes
// with a row's stored values (by the arrows, a find or a refresh, even when
// it lands on the row shown); it returns false to stay.
class DataControl : public QWidget {
    Q_OBJECT
public:
    enum class FindResult { Found, NotFound, Stayed, Failed };

    explicit DataControl(const QString &caption, QWidget *parent = nullptr);

    void setDatabasePath(const QString &databasePath);
    // Binds `box` to a field of the member shown.
    void bind(MemberField field, QLineEdit *box);
    void setLeaveCheck(std::function<bool()> check) { m_leaveCheck = std::move(check); }

    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    FindResult FindFirst(const QString &lastName);
    FindResult FindNext(const QString &lastName);
    bool DeleteCurrent();
    // Writes the bound boxes' texts, as they are, into the current row.
    // When another program changed the row since it was shown, nothing is
    // written: the boxes the user left alone then show the stored values,
    // the edited ones keep the edits, so that writing again stores the
    // user's edits and keeps the other program's changes.
    bool WriteBack();
    // Re-reads the table and shows its first row; `askFirst` runs the leave
    // check. False when the user chose to stay.
    bool Refresh(bool askFirst = true);
    // Shows the current row's stored values again.
    void Redisplay();

    bool hasRow() const { return m_cursor.hasRow(); }
    // Whether a bound box differs from the value shown for the current row.
    bool isEdited() const;
    // The member as the bound boxes hold it now.
    Member editedMember() const;
    const MemberCursor &cursor() const { return m_cursor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves to where `probe` went, asking first when edits would be
    // replaced, wherever the view lands.
    bool moveTo(const MemberCursor &probe);
    bool tryMove(const std::function<bool(MemberCursor &)> &move);
    void show(const Member &member);
    static void showStored(QLineEdit *box, const QString &value);
    // Shows `stored` in the boxes that still show the values read before.
    void showUneditedAs(const Member &stored);
    bool reportIfFailed(const MemberCursor &cursor);

    struct Binding {
        MemberField field;
        QLineEdit *box;
    };

    MemberCursor m_cursor;
    QList<Binding> m_bindings;
    Member m_shown;
    std::function<bool()> m_leaveCheck;
    QLabel *m_caption;
};
