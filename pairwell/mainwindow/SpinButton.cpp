/*
 * Lays out two tool buttons, up over down, across the widget's full width, splitting its height
 * between them. Clicks, and the repeats of a held button, emit SpinUp and SpinDown.
 * stepWithArrowKeys makes this widget an event filter on a box, so plain Up and Down presses there
 * emit the same signals and are consumed.
 */
#include "pairwell/mainwindow/SpinButton.h"

#include <QKeyEvent>
#include <QToolButton>

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the box.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

void SpinButton::resizeEvent(QResizeEvent *)
{
    // An odd height goes to the lower button: a height of 21 gives up 10 and down 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void SpinButton::stepWithArrowKeys(QWidget *box)
{
    box->installEventFilter(this);
}

bool SpinButton::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier other than the keypad one lets the key through, so Shift+Up reaches the box
    // while the keypad arrows still step.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
        emit SpinUp();
        return true;
    case Qt::Key_Down:
        emit SpinDown();
        return true;
    default:
        return false;
    }
}
