#include "corvana/controls/CorvanaControls.h"

#include <QAction>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QValidator>
#include <algorithm>

AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{
    // Captions come from the settings file: shown as written, never as markup.
    setTextFormat(Qt::PlainText);
}

void AutoSizeLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    fitCaption();
}

void AutoSizeLabel::setRoom(int width)
{
    m_room = width;
    fitCaption();
}

void AutoSizeLabel::fitCaption()
{
    QString shown = m_caption;
    if (m_room >= 0) {
        const int frame = sizeHint().width() - fontMetrics().horizontalAdvance(text());
        shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, qMax(0, m_room - frame));
    }
    setText(shown);
    setToolTip(shown == m_caption ? QString() : m_caption);
    QSize size = sizeHint();
    if (m_room >= 0)
        size.setWidth(qMin(size.width(), m_room));
    resize(size);
}

void AutoSizeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

PictureButton::PictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setIconSize(QSize(22, 22));
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame and the pressed look from the style; picture and caption here.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QRect area = rect().adjusted(3, 2, -3, -1);
    const QPixmap picture = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QPoint pictureAt(area.center().x() - iconSize().width() / 2, area.top() + 1);
    painter.drawPixmap(pictureAt, picture);
    const QRect textArea(area.left(), pictureAt.y() + iconSize().height() + 2, area.width(),
                         area.bottom() - (pictureAt.y() + iconSize().height() + 2));
    style()->drawItemText(&painter, textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
}

namespace {

// Turns the separators of a rolodex file into spaces in whatever a field
// box is given: QLineEdit runs its validator on every change, typed,
// pasted, dropped or set by the program, and takes the text it returns.
class FieldTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const auto isSeparator = [](QChar character) {
            return character == u'\t' || character == u'\r' || character == u'\n';
        };
        // Looking first spares a very long text a copy on every key.
        if (std::any_of(input.cbegin(), input.cend(), isSeparator))
            std::replace_if(input.begin(), input.end(), isSeparator, QChar(u' '));
        return Acceptable;
    }
};

} // namespace

FieldBox::FieldBox(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FieldTextValidator(this));
}

void FieldBox::setTypingLimit(int limit)
{
    m_limit = limit;
    setMaxLength(qMax(limit, int(text().size())));
}

void FieldBox::setFieldText(const QString &text)
{
    // QLineEdit's own limit also cuts text set by the program; it is raised
    // to a longer text before the text goes in, so nothing is lost.
    setMaxLength(qMax(m_limit, int(text.size())));
    setText(text);
}

void FieldBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

NameListView::NameListView(QWidget *parent)
    : QListView(parent)
{
}

void NameListView::focusInEvent(QFocusEvent *event)
{
    // With no current entry Qt's view would make its first row current, and
    // that counts as the user's choice: the contact being typed would be
    // replaced by the first one listed. The list takes the focus as it is;
    // a key or a click then chooses.
    if (currentIndex().isValid()) {
        QListView::focusInEvent(event);
        return;
    }
    QWidget::focusInEvent(event);
    viewport()->update();
}

void NameListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
}

void NameListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
}

void NameListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseDoubleClickEvent(event);
}

StatusPanel::StatusPanel(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(4);
    // Status texts can name files and contacts.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::setStatusText(const QString &text, bool repaintNow)
{
    setText(text);
    if (repaintNow && isVisible())
        repaint();
}

QString StatusPanel::statusText() const
{
    return text();
}

ProgramMenuArray::ProgramMenuArray(QMenu *menu, const QString &designCaption)
    : QObject(menu)
    , m_menu(menu)
{
    m_elements << createElement(0, designCaption);
}

QAction *ProgramMenuArray::createElement(int index, const QString &caption)
{
    auto *action = new QAction(caption, m_menu);
    action->setObjectName(QStringLiteral("mnuProgram(%1)").arg(index));
    connect(action, &QAction::triggered, this, [this, index] { emit elementTriggered(index); });
    m_menu->addAction(action);
    return action;
}

void ProgramMenuArray::setCaption(int index, const QString &caption)
{
    if (QAction *action = element(index))
        action->setText(caption);
}

void ProgramMenuArray::addElement(int index, const QString &caption)
{
    if (index != m_elements.size())
        return;
    m_elements << createElement(index, caption);
}

void ProgramMenuArray::removeAddedElements()
{
    while (m_elements.size() > 1) {
        QAction *action = m_elements.takeLast();
        m_menu->removeAction(action);
        delete action;
    }
}

const platform::ControlFactory &corvanaControls()
{
    using platform::ControlRow;
    static const platform::ControlFactory factory = [] {
        platform::ControlFactory kinds;
        kinds.add(CorvanaKind::FieldBox,
                  [](const ControlRow &, QWidget *container) { return new FieldBox(container); });
        kinds.add(
            CorvanaKind::AutoSizeLabel,
            [](const ControlRow &row, QWidget *container) {
                auto *label = new AutoSizeLabel(container);
                label->setCaption(row.captionText());
                return label;
            },
            platform::Placement::SizedToContent);
        kinds.add(CorvanaKind::PictureButton, [](const ControlRow &row, QWidget *container) {
            auto *button = new PictureButton(container);
            button->setText(row.captionText());
            return button;
        });
        kinds.add(CorvanaKind::StatusPanel,
                  [](const ControlRow &, QWidget *container) { return new StatusPanel(container); });
        kinds.add(CorvanaKind::NameList,
                  [](const ControlRow &, QWidget *container) { return new NameListView(container); });
        return kinds;
    }();
    return factory;
}
