/*
 * Turns a table of control rows into Qt widgets. create picks the widget for one row's kind, and
 * BuildControls walks the rows in order, finding each row's container by name among the widgets
 * already built. A row whose container comes later in the table finds none, which the assertion
 * catches in debug builds.
 */
#include "pairwell/mainwindow/ControlTable.h"

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/SpinButton.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

QWidget *create(const ControlSpec &row, QWidget *parent)
{
    // Captions are UTF-8 text; kinds that show no caption ignore it.
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case ControlKind::TabControl:
        return new QTabWidget(parent);
    case ControlKind::TabPage: {
        auto *tabs = qobject_cast<QTabWidget *>(parent);
        Q_ASSERT(tabs);
        // Made without a parent, since addTab makes the tab control its owner.
        auto *page = new QWidget;
        tabs->addTab(page, caption);
        return page;
    }
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Panel: {
        auto *panel = new QFrame(parent);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        return panel;
    }
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::TextBox: {
        auto *box = new QLineEdit(parent);
        // A text box's caption is its starting text.
        box->setText(caption);
        return box;
    }
    case ControlKind::MultiLineText: {
        auto *box = new QPlainTextEdit(parent);
        box->setPlainText(caption);
        return box;
    }
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Option:
        return new QRadioButton(caption, parent);
    case ControlKind::SpinButton:
        return new SpinButton(parent);
    case ControlKind::DataView:
        return new DataControl(caption, parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::Picture:
        return new QLabel(parent);
    }
    // Reached only for a kind not listed above.
    return nullptr;
}

} // namespace

QHash<QString, QWidget *> BuildControls(const QList<ControlSpec> &table, QWidget *clientArea)
{
    QHash<QString, QWidget *> controls;
    for (const ControlSpec &row : table) {
        const QString containerName = QString::fromUtf8(row.container);
        QWidget *container = containerName.isEmpty() ? clientArea : controls.value(containerName);
        Q_ASSERT_X(container, row.name, "container must come first in the table");
        QWidget *control = create(row, container);
        control->setObjectName(QString::fromUtf8(row.name));
        // Tab pages are skipped because the tab control sizes and places its pages.
        if (row.kind != ControlKind::TabPage)
            control->setGeometry(platform::twipsRect(row.left, row.top, row.width, row.height));
        // A later row with the same name replaces the earlier one in the returned hash, though
        // both widgets exist.
        controls.insert(control->objectName(), control);
    }
    return controls;
}
