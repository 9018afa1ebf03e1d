#pragma once

#include "corvana/records/StatusLine.h"
#include "corvana/settings/Settings.h"
#include "platform/WindowBuilder.h"

#include <QColor>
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
class NameListView : public QListView {
    Q_OBJECT
public:
    explicit NameListView(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The main window's status bar: one line of text.
class StatusPanel : public QLabel, public StatusLine {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);
    void setStatusText(const QString &text, bool repaintNow = false) override;
    QString statusText() const override;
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
