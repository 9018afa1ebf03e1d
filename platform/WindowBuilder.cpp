/*
 * Builds a window's controls from a table of rows. ControlFactory maps each kind name to a
 * function that makes the widget, together with a Placement. WindowBuilder::add finds the row's
 * container among the controls made earlier and has the factory make the control. It then names
 * the control and sets its geometry from the row's twips. Containers must come before what they
 * hold, and names must be unique; any breach, unknown kind or failed lookup ends the program
 * through qFatal. The builder keeps the controls by name for lookups and in a list in the order
 * they were added.
 */
#include "platform/WindowBuilder.h"

#include "platform/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

namespace platform {

QRect ControlRow::rect() const
{
    // Twips become pixels at 15 per pixel, rounded: a left of 1200 twips gives 80 pixels.
    return twipsRect(left, top, width, height);
}

ControlFactory::ControlFactory()
{
    // Every maker except the tab page's gives the widget the container as its parent, so Qt
    // deletes it with the window.
    add(ControlKind::Frame,
        [](const ControlRow &row, QWidget *container) { return new QGroupBox(row.captionText(), container); });
    add(ControlKind::Panel, [](const ControlRow &, QWidget *container) {
        auto *panel = new QFrame(container);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        return panel;
    });
    add(ControlKind::Label, [](const ControlRow &row, QWidget *container) {
        // Captions may come from settings or records: shown as they are,
        // never read as markup.
        auto *label = new QLabel(container);
        label->setTextFormat(Qt::PlainText);
        label->setText(row.captionText());
        return label;
    });
    add(ControlKind::TextBox, [](const ControlRow &row, QWidget *container) {
        auto *box = new QLineEdit(container);
        box->setText(row.captionText());
        return box;
    });
    add(ControlKind::MultiLineText, [](const ControlRow &row, QWidget *container) {
        auto *box = new QPlainTextEdit(container);
        box->setPlainText(row.captionText());
        return box;
    });
    add(ControlKind::Button,
        [](const ControlRow &row, QWidget *container) { return new QPushButton(row.captionText(), container); });
    add(ControlKind::Option,
        [](const ControlRow &row, QWidget *container) { return new QRadioButton(row.captionText(), container); });
    add(ControlKind::CheckBox,
        [](const ControlRow &row, QWidget *container) { return new QCheckBox(row.captionText(), container); });
    add(ControlKind::ListBox, [](const ControlRow &, QWidget *container) { return new QListWidget(container); });
    add(ControlKind::TabControl, [](const ControlRow &, QWidget *container) { return new QTabWidget(container); });
    add(
        ControlKind::TabPage,
        [](const ControlRow &row, QWidget *container) -> QWidget * {
            // The page is made without a parent, and addTab places it in the tab widget. So the
            // table's geometry is skipped (ByContainer), because the tab widget sizes its pages.
            auto *tabs = qobject_cast<QTabWidget *>(container);
            if (!tabs)
                qFatal("control table: tab page \"%s\" stands in \"%s\", which is no tab control", row.name,
                       row.container);
            auto *page = new QWidget;
            tabs->addTab(page, row.captionText());
            return page;
        },
        Placement::ByContainer);
    add(ControlKind::Picture, [](const ControlRow &, QWidget *container) {
        auto *picture = new QLabel(container);
        picture->setTextFormat(Qt::PlainText);
        return picture;
    });
    add(ControlKind::Toolbar,
        [](const ControlRow &row, QWidget *container) { return new QToolBar(row.captionText(), container); });
}

void ControlFactory::add(ControlKind kind, Make make, Placement placement)
{
    // Makers are keyed by the kind's name; adding a kind again replaces the earlier maker.
    m_makers.insert(QByteArray(kind.name), Maker{std::move(make), placement});
}

QWidget *ControlFactory::make(const ControlRow &row, QWidget *container, Placement *placement) const
{
    // A kind is matched by its name text, so kinds with equal names get the same maker.
    const auto maker = m_makers.constFind(QByteArray(row.kind.name));
    if (maker == m_makers.cend())
        qFatal("control table: no factory makes the kind \"%s\" of \"%s\"", row.kind.name, row.name);
    *placement = maker->placement;
    return maker->make(row, container);
}

const ControlFactory &ControlFactory::generic()
{
    static const ControlFactory factory;
    return factory;
}

WindowBuilder::WindowBuilder(QWidget *clientArea, const ControlFactory &factory)
    : m_clientArea(clientArea)
    , m_factory(factory)
{
}

QWidget *WindowBuilder::add(const ControlRow &row)
{
    const QString name = row.objectName();
    // Two rows with the same name end the program before anything is made for the second one.
    if (m_controls.contains(name))
        qFatal("control table of %s: the name \"%s\" stands twice", qPrintable(windowName()), row.name);
    QWidget *container = m_clientArea;
    if (!row.inClientArea()) {
        // The container is found only when a control added earlier carries its name, so table
        // order matters.
        container = m_controls.value(QString::fromUtf8(row.container));
        if (!container)
            qFatal("control table of %s: the container \"%s\" of \"%s\" does not come before it",
                   qPrintable(windowName()), row.container, row.name);
    }

    Placement placement = Placement::FromTable;
    QWidget *control = m_factory.make(row, container, &placement);
    control->setObjectName(name);
    switch (placement) {
    case Placement::FromTable:
        control->setGeometry(row.rect());
        break;
    case Placement::SizedToContent:
        control->setGeometry(row.rect());
        // The position comes from the table, but the size comes from the control's own size hint,
        // so its top-left corner stays where the table puts it.
        control->resize(control->sizeHint());
        break;
    case Placement::ByContainer:
        break;
    }
    m_controls.insert(name, control);
    // m_order keeps the table's order, apart from the lookup by name.
    m_order << control;
    return control;
}

void WindowBuilder::failedLookUp(const QString &name, const char *wantedType, const QWidget *found) const
{
    // A null found means the name is unknown; otherwise the control exists but is of another
    // class. Both end the program.
    if (!found)
        qFatal("%s has no control \"%s\" (a %s was wanted)", qPrintable(windowName()), qPrintable(name), wantedType);
    qFatal("control \"%s\" of %s is a %s, not a %s", qPrintable(name), qPrintable(windowName()),
           found->metaObject()->className(), wantedType);
}

QString WindowBuilder::windowName() const
{
    const QWidget *window = m_clientArea->window();
    // A window without an object name is reported by its class name.
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

} // namespace platform
