// The main window from the keyboard alone: the keys that open the pop-up
// menus a right click opens.
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/records/clsCorvana.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

namespace {

bool isContextMenuKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Where a menu opened from the keyboard stands: at the caret of a text box,
// at the current entry of a list, otherwise in the middle of the control.
QPoint keyboardMenuPosition(QWidget *control)
{
    QPoint position = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
        const QRect entry = view->visualRect(view->currentIndex());
        position = entry.isValid() ? view->viewport()->mapTo(view, entry.center()) : QPoint(-1, -1);
    }
    return control->rect().contains(position) ? position : control->rect().center();
}

} // namespace

bool frmMain::keyboardContextMenu(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || !isContextMenuKey(*static_cast<QKeyEvent *>(event)))
            return false;
        // Shift+F10 everywhere, and the context-menu key on desktops that
        // send it as a plain key, ask the control for its menu as the
        // keyboard does.
        const QPoint position = keyboardMenuPosition(control);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, position, control->mapToGlobal(position));
        QCoreApplication::sendEvent(control, &request);
        return true;
    }
    if (event->type() != QEvent::ContextMenu
        || static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
        return false;
    const QPoint globalPosition = static_cast<QContextMenuEvent *>(event)->globalPos();
    if (FieldBox *offered = m_dialOffers.value(watched)) {
        autoDial(offered, globalPosition);
        return true;
    }
    if (watched == lstProgram || watched == lstProgram->viewport()) {
        lstProgram_ContextKey(globalPosition);
        return true;
    }
    return false;
}

void frmMain::lstProgram_ContextKey(const QPoint &globalPosition)
{
    // The frame around the list, which a right click reaches, cannot take
    // the focus: with an association chosen the key offers what the frame
    // offers (Rename, Delete), otherwise what the list offers (Associate).
    if (m_panel->selectedAssociation() >= 0)
        mnuProgramit->popup(globalPosition);
    else if (!field(FieldName)->text().isEmpty())
        mnuAssocProg->popup(globalPosition);
}

void frmMain::showTelephoneMenu(const QPoint &globalPosition)
{
    // The Telephone box keeps its edit menu; its number, which a right click
    // on the caption offers, is offered below it, since the caption cannot
    // be reached from the keyboard.
    FieldBox *telephone = field(FieldTelephone);
    QMenu *menu = telephone->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    offerNumber(telephone);
    menu->addSeparator();
    menu->addAction(m_menuItems.value(QStringLiteral("mnuDial")));
    menu->popup(globalPosition);
}
