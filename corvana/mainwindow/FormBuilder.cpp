/*
 * Builds one widget per control-table row, choosing its class by the row's kind. Each widget is
 * parented to a container built by an earlier row, or to the client area when the row names none.
 * It is then recorded both by name and in build order, so later rows and callers can find it.
 */
#include "corvana/mainwindow/FormBuilder.h"

#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

FormBuilder::FormBuilder(QWidget *clientArea)
    : m_clientArea(clientArea)
{
}

QWidget *FormBuilder::build(const ControlSpec &row)
{
    // A row that names a container needs that container built by an earlier row, so the table must
    // list frames before their contents; otherwise the lookup yields null and the assertion fires.
    QWidget *container = row.container ? m_controls.value(QString::fromLatin1(row.container)) : m_clientArea;
    Q_ASSERT(container);
    const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();

    QWidget *widget = nullptr;
    switch (row.kind) {
    case ControlKind::Frame:
        widget = new QGroupBox(caption, container);
        break;
    case ControlKind::TextBox:
        widget = new FieldBox(container);
        break;
    case ControlKind::Label: {
        auto *label = new AutoSizeLabel(container);
        label->setText(caption);
        widget = label;
        break;
    }
    case ControlKind::ListBox:
        widget = new QListWidget(container);
        break;
    case ControlKind::NameListBox:
        widget = new QListView(container);
        break;
    case ControlKind::Button:
        widget = new QPushButton(caption, container);
        break;
    case ControlKind::LargeButton: {
        auto *button = new PictureButton(container);
        button->setText(caption);
        widget = button;
        break;
    }
    case ControlKind::Toolbar:
        widget = new QToolBar(caption, container);
        break;
    case ControlKind::StatusBar:
        widget = new StatusPanel(container);
        break;
    case ControlKind::CheckBox:
        widget = new QCheckBox(caption, container);
        break;
    }
    widget->setObjectName(QString::fromLatin1(row.name));
    widget->setGeometry(platform::twipsRect(row.left, row.top, row.width, row.height));
    // A label's table width and height are replaced by its size hint, so its size follows its
    // caption rather than the table.
    if (auto *label = qobject_cast<AutoSizeLabel *>(widget))
        label->resize(label->sizeHint());
    // A later row with the same name replaces the earlier one in the lookup, but both stay in the
    // build-order list.
    m_controls.insert(widget->objectName(), widget);
    m_order << widget;
    return widget;
}
