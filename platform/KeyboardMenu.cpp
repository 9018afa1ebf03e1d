/*
 * Sends a menu's letter keys only to items that can be chosen. mnemonic finds each item's
 * underlined letter, and keyPressEvent compares it with the typed one. QMenu's own handling takes
 * over whenever the key is no plain letter or digit, or no visible item is underlined with it.
 */
#include "platform/KeyboardMenu.h"

#include <QKeyEvent>

namespace platform {

QChar KeyboardMenu::mnemonic(const QString &caption)
{
    // Stops one short of the end, so a trailing '&' underlines nothing: "Sa&ve" gives 'V',
    // "&&Save" gives none.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

void KeyboardMenu::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool letterKey = typed.size() == 1 && typed.front().isLetterOrNumber()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (!letterKey) {
        QMenu::keyPressEvent(event);
        return;
    }
    const QChar wanted = typed.front().toUpper();
    bool letterUsed = false;
    QList<QAction *> available;
    for (QAction *action : actions()) {
        if (action->isSeparator() || !action->isVisible() || mnemonic(action->text()) != wanted)
            continue;
        letterUsed = true;
        if (action->isEnabled())
            available << action;
    }
    if (!letterUsed) {
        QMenu::keyPressEvent(event);
        return;
    }
    // When only unavailable items carry the letter, the key is swallowed, so QMenu never moves the
    // highlight onto them.
    if (available.isEmpty())
        return;
    if (available.size() == 1) {
        // Chosen the way Enter chooses the active item: the menus close
        // first, then the item acts (or its submenu opens).
        setActiveAction(available.constFirst());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QMenu::keyPressEvent(&enter);
        return;
    }
    // indexOf gives -1 when the active item is not among them, so the first is picked; with three
    // items and the second active, index 1 steps to 2, then 2 wraps to 0.
    const qsizetype current = available.indexOf(activeAction());
    setActiveAction(available.at((current + 1) % available.size()));
}

} // namespace platform
