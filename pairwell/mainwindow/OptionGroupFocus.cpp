/*
 * Gives a group of radio buttons one Tab stop. Only the current stop gets strong focus, and every
 * other option gets click focus. The stop is worked out again whenever an option is toggled, shown
 * or hidden.
 */
#include "pairwell/mainwindow/OptionGroupFocus.h"

#include <QEvent>
#include <QRadioButton>

OptionGroupFocus::OptionGroupFocus(const QList<QRadioButton *> &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    for (QRadioButton *option : m_options) {
        connect(option, &QRadioButton::toggled, this, &OptionGroupFocus::update);
        option->installEventFilter(this);
    }
    // The stop is set once at construction, so the policies hold before any toggle.
    update();
}

QRadioButton *OptionGroupFocus::tabStop() const
{
    // A checked option that is shown wins. Otherwise the first shown option is the stop. If every
    // option is hidden, or there are none, the result is nullptr.
    QRadioButton *firstShown = nullptr;
    for (QRadioButton *option : m_options) {
        if (option->isHidden())
            continue;
        if (option->isChecked())
            return option;
        if (!firstShown)
            firstShown = option;
    }
    return firstShown;
}

bool OptionGroupFocus::eventFilter(QObject *, QEvent *event)
{
    // Showing or hiding an option can move the Tab stop.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        update();
    // Returning false lets the show or hide go on as normal.
    return false;
}

void OptionGroupFocus::update()
{
    QRadioButton *stop = tabStop();
    for (QRadioButton *option : m_options)
        option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
