/*
 * Converts contacts between record strings and fourteen-field ContactFields, and cleans values the
 * way a field holds them. ContactBuilder collects an imported contact's parts one call at a time.
 * Address, phone, e-mail, web and file values go straight into m_contact on a first-come basis,
 * and anything that finds its field taken becomes a "Label: value" overflow item. Name,
 * organisation and notes are kept apart until build, which works out Name and puts notes and
 * overflow together in Comment. So the order of the calls decides which value wins a field.
 */
#include "corvana/exchange/ContactBuilder.h"

#include "corvana/records/FieldToolkit.h"
#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

namespace {

constexpr int MaxAddressLines = 4;

// For example {"a", "", "b"} joined with ", " gives "a, b".
QString joinedNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

} // namespace

QString ContactFields::record() const
{
    // The fourteen fields come first, then the associated-file pairs appended by
    // joinAssociationPairs.
    QString text = QStringList(fields.begin(), fields.end()).join(TAB);
    text += joinAssociationPairs(files);
    return text;
}

ContactFields ContactFields::fromRecord(const QString &record)
{
    ContactFields contact;
    // A record with fewer than fourteen fields leaves the missing ones empty. Text past the
    // fourteenth field is not read as fields here.
    const QStringList parts = record.split(TAB);
    for (int i = 0; i < FixedFieldCount && i < parts.size(); ++i)
        contact.fields[size_t(i)] = platform::trimSpaces(parts.at(i));
    // The files as the contact window reads them: a command line loses only
    // its leading spaces, since a file name may end in a space.
    contact.files = associationPairs(associationsOfRecord(record));
    return contact;
}

QString canonicalRecord(const QString &record)
{
    // Reading a record and writing it back gives the form an import can produce.
    return ContactFields::fromRecord(record).record();
}

namespace {

// E-mail and web addresses fill the first of their two fields first.
constexpr int FirstOfPairs[] = {FieldEmail1, FieldURL1};

} // namespace

ContactFields asExchanged(ContactFields contact)
{
    // This relies on the second field of each pair being numbered one past the first. For example,
    // an empty Email1 with Email2 "b@x" ends with Email1 "b@x" and Email2 empty.
    for (const int first : FirstOfPairs) {
        if (contact[first].isEmpty())
            std::swap(contact[first], contact[first + 1]);
    }
    return contact;
}

bool exchangedInPlace(const ContactFields &contact)
{
    for (const int first : FirstOfPairs) {
        // False exactly where asExchanged would swap: the first field is empty and the second is
        // not.
        if (contact[first].isEmpty() && !contact[first + 1].isEmpty())
            return false;
    }
    return true;
}

QString asFieldValue(const QString &value)
{
    QString text = value;
    // The CR LF pairs are replaced first, so each line break becomes one space rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return platform::trimSpaces(text);
}

void ContactBuilder::setFormattedName(const QString &name)
{
    // The first non-empty formatted name wins; later calls are ignored. An empty one leaves room
    // for a later call.
    if (m_formattedName.isEmpty())
        m_formattedName = asFieldValue(name);
}

void ContactBuilder::setNameParts(const QString &last, const QString &first, const QString &middle)
{
    // Once a last or first name is set, later parts are ignored. A middle name alone does not
    // block them.
    if (!m_last.isEmpty() || !m_first.isEmpty())
        return;
    m_last = asFieldValue(last);
    m_first = asFieldValue(first);
    m_middle = asFieldValue(middle);
}

void ContactBuilder::setOrganisation(const QString &organisation)
{
    const QString value = asFieldValue(organisation);
    // The first non-empty organisation is kept; later non-empty ones go to Comment.
    if (m_organisation.isEmpty())
        m_organisation = value;
    else if (!value.isEmpty())
        addToComment(QStringLiteral("Organisation"), value);
}

void ContactBuilder::addAddress(const QStringList &lines, const QString &label)
{
    QStringList cleaned;
    for (const QString &line : lines)
        cleaned.append(asFieldValue(line));
    // Only trailing empty lines go, so an empty line inside the address keeps the lines after it
    // in their places.
    while (!cleaned.isEmpty() && cleaned.constLast().isEmpty())
        cleaned.removeLast();
    if (cleaned.isEmpty())
        return;
    if (m_hasAddress) {
        addToComment(label, joinedNonEmpty(cleaned, QStringLiteral(", ")));
        return;
    }
    m_hasAddress = true;
    // For example six lines a to f become a, b, c and "d, e, f".
    if (cleaned.size() > MaxAddressLines) {
        const QString rest = joinedNonEmpty(cleaned.mid(MaxAddressLines - 1), QStringLiteral(", "));
        cleaned = cleaned.mid(0, MaxAddressLines - 1);
        cleaned.append(rest);
    }
    // Fewer than four lines leave the later address fields as they were.
    for (int i = 0; i < cleaned.size(); ++i)
        m_contact[FieldAddressLine1 + i] = cleaned.at(i);
}

void ContactBuilder::addPhone(PhoneKind kind, const QString &number, const QString &label)
{
    const QString value = asFieldValue(number);
    if (value.isEmpty())
        return;
    // Fields are numbered from 1, so 0 stands for no field; PhoneKind::Other keeps it and goes to
    // Comment.
    int field = 0;
    switch (kind) {
    case PhoneKind::WorkVoice:
        field = FieldTelephone;
        break;
    case PhoneKind::WorkFax:
        field = FieldTelefax;
        break;
    case PhoneKind::HomeVoice:
        field = FieldHomeTelephone;
        break;
    case PhoneKind::Modem:
        field = FieldModem;
        break;
    case PhoneKind::Other:
        break;
    }
    // fill refuses a field that already holds a value, so a second number of a kind goes to
    // Comment.
    if (field == 0 || !fill(field, value))
        addToComment(label, value);
}

void ContactBuilder::addEmail(const QString &address, const QString &label)
{
    const QString value = asFieldValue(address);
    // The third and later addresses find both fields taken and go to Comment.
    if (!value.isEmpty() && !fill(FieldEmail1, value) && !fill(FieldEmail2, value))
        addToComment(label, value);
}

void ContactBuilder::addUrl(const QString &url, const QString &label)
{
    const QString value = asFieldValue(url);
    if (!value.isEmpty() && !fill(FieldURL1, value) && !fill(FieldURL2, value))
        addToComment(label, value);
}

void ContactBuilder::addNote(const QString &note)
{
    const QString value = asFieldValue(note);
    if (!value.isEmpty())
        m_notes.append(value);
}

void ContactBuilder::addToComment(const QString &label, const QString &value)
{
    // The label is cleaned too. An empty value adds nothing.
    const QString cleaned = asFieldValue(value);
    if (!cleaned.isEmpty())
        m_overflow.append(asFieldValue(label) + QStringLiteral(": ") + cleaned);
}

void ContactBuilder::addFile(const QString &title, const QString &commandLine)
{
    // Spaces at the end of a command line belong to the file's name.
    QString command = asFieldValue(commandLine + QLatin1Char('.'));
    command.chop(1);
    m_contact.files.append({asFieldValue(title), command});
}

bool ContactBuilder::isEmpty() const
{
    // The contact is compared with an empty one after building, so a name or comment alone makes
    // it non-empty.
    const ContactFields built = build();
    return built.record() == ContactFields().record();
}

QString ContactBuilder::name() const
{
    // This gives "Last, First" when both parts are set, otherwise whichever one is set.
    const QString person = !m_last.isEmpty() && !m_first.isEmpty() ? m_last + QStringLiteral(", ") + m_first
                                                                   : (m_last.isEmpty() ? m_first : m_last);
    if (!m_formattedName.isEmpty())
        return m_formattedName;
    return person.isEmpty() ? m_organisation : person;
}

QStringList ContactBuilder::commentOverflow() const
{
    QStringList overflow;
    // An organisation that already serves as the name is not repeated in Comment.
    if (!m_organisation.isEmpty() && name() != m_organisation)
        overflow.append(QStringLiteral("Organisation: ") + m_organisation);
    // A formatted name already holds the middle name; "Last, First" does not.
    if (!m_middle.isEmpty() && m_formattedName.isEmpty())
        overflow.append(QStringLiteral("Middle name: ") + m_middle);
    return overflow + m_overflow;
}

ContactFields ContactBuilder::build() const
{
    ContactFields contact = m_contact;
    contact[FieldName] = name();
    // Notes come first, then the overflow items, all joined by "; ". For example a note "VIP" and
    // a second e-mail give "VIP; E-mail: b@x".
    contact[FieldComment] = (m_notes + commentOverflow()).join(QStringLiteral("; "));
    return contact;
}

bool ContactBuilder::fill(int field, const QString &value)
{
    if (!m_contact[field].isEmpty())
        return false;
    m_contact[field] = value;
    return true;
}
