#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up above down, that step a number in the
// box beside them. Children "up" and "down".
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

signals:
    void SpinUp();
    void SpinDown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
