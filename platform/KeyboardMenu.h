#pragma once

#include <QMenu>

namespace platform {

// A menu whose letter keys go to the items that can be chosen. Qt's menu
// counts an unavailable item that shares an item's underlined letter as a
// clash, so the letter only moves between them ("&Clone", greyed out, keeps
// "&Close" from being chosen with C). Here an unavailable item never takes
// its letter: the one available item with the letter is chosen at once,
// several available ones are stepped through, one press each.
class KeyboardMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

    // The underlined letter of a caption, upper-cased ("&&" is a plain
    // ampersand); none when the caption has none.
    static QChar mnemonic(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
