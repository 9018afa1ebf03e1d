#pragma once

#include <QList>
#include <QObject>

class QRadioButton;

// One Tab stop for a group of option buttons, as keyboard users expect:
// Tab and Shift+Tab land on the chosen option, or on the first one shown
// when none is chosen, and never on a hidden one; the arrow keys move
// within the group. The others still take the focus when clicked.
class OptionGroupFocus : public QObject {
    Q_OBJECT
public:
    OptionGroupFocus(const QList<QRadioButton *> &options, QObject *parent);

    // The option that Tab lands on now.
    QRadioButton *tabStop() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QList<QRadioButton *> m_options;
};
