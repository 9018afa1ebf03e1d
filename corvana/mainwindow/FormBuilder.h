#pragma once

#include "corvana/mainwindow/FormControls.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

// Builds a window's controls from its control table: each control gets its
// name as objectName, its container, its place converted from twips to
// pixels, and its design caption.
class FormBuilder {
public:
    explicit FormBuilder(QWidget *clientArea);

    QWidget *build(const ControlSpec &row);
    template <qsizetype N>
    void buildAll(const ControlSpec (&table)[N])
    {
        for (const ControlSpec &row : table)
            build(row);
    }

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    template <typename T>
    T *control(const QString &name) const { return qobject_cast<T *>(m_controls.value(name)); }
    // Every control built, in table order.
    const QList<QWidget *> &controls() const { return m_order; }

private:
    QWidget *m_clientArea;
    QHash<QString, QWidget *> m_controls;
    QList<QWidget *> m_order;
};
