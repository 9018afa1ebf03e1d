#include "corvana/mainwindow/ContactPanel.h"

#include "corvana/associations/Associations.h"
#include "corvana/controls/CorvanaControls.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/settings/Settings.h"
#include "platform/Twips.h"
#include "platform/WindowBuilder.h"

#include <QListWidget>
#include <QPalette>
#include <QStringList>

ContactPanel::ContactPanel(const platform::WindowBuilder &controls, QObject *parent)
    : QObject(parent)
    , m_associationList(controls.control<QListWidget>(QStringLiteral("lstProgram")))
{
    const std::span<const Field> table = fieldTable();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = controls.control<FieldBox>(QString::fromLatin1(table[i].box));
        m_fields[i]->setTypingLimit(table[i].limit);
        m_labels[i] = controls.control<AutoSizeLabel>(QString::fromLatin1(table[i].label));
        QPalette text = m_labels[i]->palette();
        // Black while enabled; disabled, a darker grey than the style's, so
        // the captions stay readable without an open file.
        text.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
        text.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
        text.setColor(QPalette::Disabled, QPalette::WindowText, DisabledTextColour);
        m_labels[i]->setPalette(text);
    }
    fitLabels();
    for (size_t i = 1; i < m_fields.size(); ++i)
        QWidget::setTabOrder(m_fields[i - 1], m_fields[i]);
    for (FieldBox *box : m_fields) {
        connect(box, &QLineEdit::textChanged, this, &ContactPanel::CheckChange);
        connect(box, &FieldBox::gotFocus, this, [this, box] { MoveEndText(box); });
    }
}

QString ContactPanel::AssignAddressValues() const
{
    QStringList texts;
    for (FieldBox *box : m_fields)
        texts << box->text();
    return texts.join(TAB);
}

void ContactPanel::showRecord(const QString &record)
{
    m_associationList->clear();
    for (int n = 1; n <= FixedFieldCount; ++n) {
        FieldBox *box = field(n);
        box->setFieldText(record.isEmpty() ? QString() : Delimiter(record, TAB, qint16(n)));
        // A text longer than its box shows its start, where the telephone
        // number's "+" or the street name is; the box the user types in has
        // the caret at the end, as when it got the focus.
        if (box->hasFocus())
            MoveEndText(box);
        else
            box->setCursorPosition(0);
    }
    m_associations = associationsOfRecord(record);
    for (const Association &association : associationPairs(m_associations))
        m_associationList->addItem(association.title);
    if (m_associationList->count() > 0)
        m_associationList->setCurrentRow(0);
    // Filling the boxes raised their change notifications.
    m_recordChanged = false;
}

int ContactPanel::selectedAssociation() const
{
    const QListWidgetItem *current = m_associationList->currentItem();
    return current && current->isSelected() ? m_associationList->row(current) : -1;
}

void ContactPanel::addAssociation(const QString &title, const QString &commandLine)
{
    m_associations = appendAssociation(m_associations, title, commandLine);
    m_associationList->addItem(associationPairs(m_associations).constLast().title);
}

void ContactPanel::clear()
{
    m_associations.clear();
    m_associationList->clear();
    for (FieldBox *box : m_fields)
        box->setFieldText(QString());
    if (m_fields[0]->isEnabled() && m_fields[0]->isVisible())
        m_fields[0]->setFocus();
}

void ContactPanel::ReadIniLabels()
{
    for (int n = 1; n <= FixedFieldCount; ++n)
        label(n)->setCaption(ReadIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(n)));
}

void ContactPanel::fitLabels()
{
    // A few pixels between a caption and its box, as in the design.
    const int gap = platform::twipsToPixels(60);
    for (int n = 1; n <= FixedFieldCount; ++n)
        label(n)->setRoom(qMax(0, field(n)->x() - label(n)->x() - gap));
}

void ContactPanel::CheckChange()
{
    if (!m_fields[0]->text().isEmpty())
        m_recordChanged = true;
}

void ContactPanel::MoveEndText(FieldBox *box)
{
    box->deselect();
    box->end(false);
}
