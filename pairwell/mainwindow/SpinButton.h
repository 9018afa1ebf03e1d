#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up above down, that step a number in the
// box beside them. Children "up" and "down".
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

    // Up and Down in `box` step it as the arrows do: the arrows themselves
    // take no focus, the box they belong to does.
    void stepWithArrowKeys(QWidget *box);

signals:
    void SpinUp();
    void SpinDown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
