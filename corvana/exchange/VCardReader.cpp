/*
 * Reads vCard text into imported contacts. readVCards converts the file to UTF-8 bytes and walks
 * it with a LineCursor. For each BEGIN:VCARD it gathers content lines until END:VCARD, unfolding
 * continuations and quoted-printable soft breaks and passing over binary properties. Each line is
 * parsed into a Property, and X-ABLABEL properties are held back and handed to CardMapper first,
 * so group labels are known when the others are mapped into a ContactBuilder. A card that is cut,
 * has an unparsable line or yields no name is reported as a problem and dropped, while reading
 * goes on.
 */
#include "corvana/exchange/ImportText.h"
#include "corvana/exchange/VCard.h"
#include "corvana/records/clsCorvana.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Progress is reported when the count of cards begun reaches 500, 1000 and so on.
constexpr int ProgressEveryCards = 500;

// Properties whose values are pictures, sounds or keys: long, binary and
// nothing a field could show, so their lines are passed over unread.
bool isBinaryProperty(QByteArrayView name)
{
    return name.compare("PHOTO", Qt::CaseInsensitive) == 0 || name.compare("LOGO", Qt::CaseInsensitive) == 0
           || name.compare("SOUND", Qt::CaseInsensitive) == 0 || name.compare("KEY", Qt::CaseInsensitive) == 0;
}

// Properties that identify or describe the card itself.
bool isBookkeeping(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("VERSION"),      QStringLiteral("PRODID"),      QStringLiteral("REV"),
        QStringLiteral("UID"),          QStringLiteral("KIND"),        QStringLiteral("SOURCE"),
        QStringLiteral("CLIENTPIDMAP"), QStringLiteral("SORT-STRING"), QStringLiteral("NAME"),
        QStringLiteral("PROFILE"),      QStringLiteral("CLASS"),       QStringLiteral("MAILER"),
        QStringLiteral("X-ABLABEL")};
    return names.contains(name);
}

struct Property {
    // The part of the name before its last dot, in upper case, or empty; CardMapper matches it
    // against the groups of X-ABLABEL properties.
    QString group;
    QString name;        // upper case
    QSet<QString> types; // upper case, from TYPE= lists and 2.1's bare types
    QString value;       // decoded, still escaped
};

// One physical line of the file with its number.
class LineCursor {
public:
    explicit LineCursor(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qint64 position() const { return m_pos; }
    // Counts lines taken, so right after take it is the 1-based number of the line just taken.
    qint64 lineNumber() const { return m_line; }

    // Returns the line at the current position without moving; repeated peeks at one position
    // reuse the cached line.
    QByteArrayView peek()
    {
        if (m_peekedAt != m_pos) {
            m_peeked = lineAt(m_pos);
            m_peekedAt = m_pos;
        }
        return m_peeked.first;
    }
    // Moves past the line and its ending; the returned view points into m_bytes, so it stays valid
    // while the byte array lives.
    QByteArrayView take()
    {
        peek();
        m_pos = m_peeked.second;
        ++m_line;
        return m_peeked.first;
    }

private:
    // A line ends at CR, LF or CR LF; the pair holds the line without its ending and the offset of
    // the next line. Example: from 0 in "A\r\nB" it gives "A" and 3.
    std::pair<QByteArrayView, qsizetype> lineAt(qsizetype from) const
    {
        const char *data = m_bytes.constData();
        qsizetype end = from;
        while (end < m_bytes.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        qsizetype next = end;
        // At the end of the data next stays at the size, so a last line with no ending is still
        // returned once and then atEnd is true.
        if (next < m_bytes.size()) {
            if (data[next] == '\r' && next + 1 < m_bytes.size() && data[next + 1] == '\n')
                ++next;
            ++next;
        }
        return {QByteArrayView(data + from, end - from), next};
    }

    // Held by reference: the byte array must outlive the cursor.
    const QByteArray &m_bytes;
    // Each line is looked at before it is taken: it is found once.
    std::pair<QByteArrayView, qsizetype> m_peeked;
    // -1 marks an empty cache, since no position is negative.
    qsizetype m_peekedAt = -1;
    qsizetype m_pos = 0;
    qint64 m_line = 0;
};

bool startsWithBlank(QByteArrayView line)
{
    // A line starting with a space or tab continues the previous content line.
    return !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
}

// The property name of a content line, group removed.
QByteArrayView propertyName(QByteArrayView line)
{
    // The name ends at the first colon or semicolon and keeps only what follows the last dot, so
    // "item1.TEL;TYPE=CELL:1" gives "TEL".
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    QByteArrayView name = line.first(end);
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 ? name.sliced(dot + 1) : name;
}

bool isQuotedPrintableLine(QByteArrayView line)
{
    // Only the part before the first colon is searched, case-insensitively, so a value that
    // mentions QUOTED-PRINTABLE does not count.
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView head = colon >= 0 ? line.first(colon) : line;
    return QByteArray(head.data(), head.size()).toUpper().contains("QUOTED-PRINTABLE");
}

// The next content line with its folded continuation lines, or a binary
// property's line with its continuation passed over (empty `line`,
// `skipped` set).
struct ContentLine {
    QByteArray line;
    qint64 number = 0;
    bool skipped = false;
};

ContentLine nextContentLine(LineCursor &cursor)
{
    ContentLine content;
    const QByteArrayView first = cursor.take();
    content.number = cursor.lineNumber();
    // Binary properties are recognised from their first physical line, so their folded data is
    // passed over without being copied.
    if (isBinaryProperty(propertyName(first))) {
        content.skipped = true;
        while (!cursor.atEnd() && startsWithBlank(cursor.peek()))
            cursor.take();
        return content;
    }
    // Copied because the continuation lines are appended to it.
    content.line = QByteArray(first.data(), first.size());
    const bool quotedPrintable = isQuotedPrintableLine(first);
    for (;;) {
        if (cursor.atEnd())
            break;
        // A folded line loses only its single leading blank; further blanks belong to the value.
        if (startsWithBlank(cursor.peek())) {
            const QByteArrayView more = cursor.take();
            content.line.append(more.sliced(1));
        } else if (quotedPrintable && content.line.endsWith('=')) {
            // A soft line break of quoted-printable text.
            content.line.chop(1);
            // The next physical line is joined whatever it begins with, since the trailing = says
            // the value goes on.
            const QByteArrayView more = cursor.take();
            content.line.append(more);
        } else {
            break;
        }
    }
    return content;
}

// Accepts hex digits in either case and gives -1 for anything else.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only an = followed by two hex digits is decoded; any other = is kept. Example:
        // "caf=C3=A9" gives the bytes c, a, f, 0xC3, 0xA9.
        if (text[i] == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.append(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.append(text[i]);
        }
    }
    return bytes;
}

// Splits at `separator` outside double quotes.
QList<QByteArrayView> splitOutsideQuotes(QByteArrayView text, char separator)
{
    // Quotes only toggle the state and stay in the parts; an unmatched quote shields every later
    // separator. The result always has at least one part, an empty one for empty text.
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

QString unquoted(QByteArrayView value)
{
    // Trims, then removes one pair of enclosing double quotes; a lone quote stays.
    QString text = QString::fromUtf8(value).trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

// Parses a content line; false when it is no property (no colon, no name).
bool parseProperty(const QByteArray &line, Property &property)
{
    // The colon that ends the name and parameters is the first one outside
    // a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // A colon at position 0 means an empty name, and no colon means no value; both reject the
    // line.
    if (colon <= 0)
        return false;
    // Parameters are split at semicolons outside quotes, so a quoted parameter value may hold a
    // semicolon.
    const QList<QByteArrayView> head = splitOutsideQuotes(QByteArrayView(line).first(colon), ';');
    const QString groupAndName = QString::fromUtf8(head.first()).trimmed();
    // The last dot separates group from name, so "A.B.TEL" has the group "A.B".
    const qsizetype dot = groupAndName.lastIndexOf(QLatin1Char('.'));
    property.group = dot >= 0 ? groupAndName.left(dot).toUpper() : QString();
    property.name = groupAndName.mid(dot + 1).toUpper();
    if (property.name.isEmpty())
        return false;
    QString encoding;
    QString charset;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype equals = head[i].indexOf('=');
        if (equals < 0) {
            // vCard 2.1 writes bare parameters: an encoding or a type.
            const QString bare = unquoted(head[i]).toUpper();
            // Bare encoding words set the encoding; any other bare word becomes a type, so
            // "TEL;HOME;FAX:" carries the types HOME and FAX.
            if (bare == QLatin1String("QUOTED-PRINTABLE") || bare == QLatin1String("BASE64")
                || bare == QLatin1String("8BIT") || bare == QLatin1String("7BIT"))
                encoding = bare;
            else if (!bare.isEmpty())
                property.types.insert(bare);
            continue;
        }
        const QString key = QString::fromUtf8(head[i].first(equals)).trimmed().toUpper();
        const QByteArrayView values = head[i].sliced(equals + 1);
        if (key == QLatin1String("TYPE")) {
            // Both separate values and a quoted list are split into single types:
            // TYPE="work,voice" gives WORK and VOICE.
            for (const QByteArrayView type : splitOutsideQuotes(values, ','))
                for (const QString &part : unquoted(type).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts))
                    property.types.insert(part.trimmed());
        } else if (key == QLatin1String("ENCODING")) {
            encoding = unquoted(values).toUpper();
        } else if (key == QLatin1String("CHARSET")) {
            charset = unquoted(values);
        }
    }
    // BASE64 and B both mark binary data, whose value is not decoded.
    if (encoding == QLatin1String("BASE64") || encoding == QLatin1String("B"))
        return true; // binary: value left empty
    const QByteArrayView raw = QByteArrayView(line).sliced(colon + 1);
    // Quoted-printable is first undone to bytes, and those bytes are then decoded with the
    // CHARSET, so "=C3=A9" with CHARSET=UTF-8 gives é.
    property.value = encoding == QLatin1String("QUOTED-PRINTABLE") ? decodeCharset(decodeQuotedPrintable(raw), charset)
                                                                   : decodeCharset(raw, charset);
    return true;
}

// The components of a structured value (N, ADR, ORG) split at unescaped
// semicolons, each unescaped.
QStringList components(const QString &value);

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text[++i];
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out.append(QLatin1Char('\n'));
        else if (next == QLatin1Char(',') || next == QLatin1Char(';') || next == QLatin1Char('\\')
                 || next == QLatin1Char(':'))
            out.append(next);
        else {
            out.append(c);
            out.append(next);
        }
    }
    return out;
}

QStringList components(const QString &value)
{
    QStringList parts;
    qsizetype start = 0;
    // A backslash skips the next character, so an escaped semicolon does not split, and parts are
    // unescaped only after splitting. Example: "Doe;John\;Jr;" gives "Doe", "John;Jr" and "".
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\')) {
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            parts.append(unescaped(QStringView(value).mid(start, i - start)));
            start = i + 1;
        }
    }
    parts.append(unescaped(QStringView(value).mid(start)));
    return parts;
}

QStringList addressLines(const QString &value)
{
    // The components are taken as post office box, extended address, street, locality, region,
    // postal code and country, and missing ones read as empty. Example: ";;1 Main
    // St;Springfield;IL;62701;USA" gives "1 Main St", "Springfield, IL 62701" and "USA".
    const QStringList part = components(value);
    const auto at = [&](int i) { return part.value(i).trimmed(); };
    QStringList lines;
    if (!at(0).isEmpty())
        lines.append(at(0)); // post office box
    if (!at(1).isEmpty())
        lines.append(at(1)); // extended address
    // The street keeps its own line breaks and is not trimmed, so each of its lines becomes an
    // address line.
    if (!part.value(2).isEmpty())
        lines += part.value(2).split(QLatin1Char('\n'));
    // With only a code present the join leaves a leading blank, which trimmed() removes.
    const QString regionAndCode = QStringList{at(4), at(5)}.join(QLatin1Char(' ')).trimmed();
    QStringList city;
    if (!at(3).isEmpty())
        city.append(at(3));
    if (!regionAndCode.isEmpty())
        city.append(regionAndCode);
    if (!city.isEmpty())
        lines.append(city.join(QStringLiteral(", ")));
    if (!at(6).isEmpty())
        lines.append(at(6));
    return lines;
}

struct PhoneMapping {
    PhoneKind kind;
    QString label;
};

// The tests run in a fixed order, so a modem type wins over all others and FAX over CELL; HOME
// changes only fax and plain voice numbers. Example: HOME with FAX gives Other, "Home fax"; no
// known type gives WorkVoice.
PhoneMapping phoneMapping(const QSet<QString> &types)
{
    const bool home = types.contains(QStringLiteral("HOME"));
    if (types.contains(QStringLiteral("MODEM")) || types.contains(QStringLiteral("X-MODEM")))
        return {PhoneKind::Modem, QStringLiteral("Modem")};
    if (types.contains(QStringLiteral("FAX")))
        return home ? PhoneMapping{PhoneKind::Other, QStringLiteral("Home fax")}
                    : PhoneMapping{PhoneKind::WorkFax, QStringLiteral("Fax")};
    if (types.contains(QStringLiteral("CELL")) || types.contains(QStringLiteral("MOBILE")))
        return {PhoneKind::Other, QStringLiteral("Mobile")};
    if (types.contains(QStringLiteral("PAGER")))
        return {PhoneKind::Other, QStringLiteral("Pager")};
    if (types.contains(QStringLiteral("VIDEO")) || types.contains(QStringLiteral("TEXTPHONE")))
        return {PhoneKind::Other, QStringLiteral("Telephone")};
    if (home)
        return {PhoneKind::HomeVoice, QStringLiteral("Home telephone")};
    return {PhoneKind::WorkVoice, QStringLiteral("Telephone")};
}

// Labels for properties that have no field: they go to Comment.
QString commentLabel(const QString &name)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("BDAY"), QStringLiteral("Birthday")},
        {QStringLiteral("ANNIVERSARY"), QStringLiteral("Anniversary")},
        {QStringLiteral("TITLE"), QStringLiteral("Title")},
        {QStringLiteral("ROLE"), QStringLiteral("Role")},
        {QStringLiteral("NICKNAME"), QStringLiteral("Nickname")},
        {QStringLiteral("CATEGORIES"), QStringLiteral("Categories")},
        {QStringLiteral("IMPP"), QStringLiteral("Instant messaging")},
        {QStringLiteral("GENDER"), QStringLiteral("Gender")},
        {QStringLiteral("LANG"), QStringLiteral("Language")},
        {QStringLiteral("TZ"), QStringLiteral("Time zone")},
        {QStringLiteral("GEO"), QStringLiteral("Position")},
        {QStringLiteral("RELATED"), QStringLiteral("Related")},
        {QStringLiteral("MEMBER"), QStringLiteral("Member")},
        {QStringLiteral("FBURL"), QStringLiteral("Free/busy")},
        {QStringLiteral("CALURI"), QStringLiteral("Calendar")},
        {QStringLiteral("CALADRURI"), QStringLiteral("Calendar")},
        {QStringLiteral("AGENT"), QStringLiteral("Agent")},
    };
    // An unlisted name gives the empty string, which CardMapper::add takes to mean the property
    // has no Comment label.
    return labels.value(name);
}

// Maps the properties of one card; the raw record string of an
// X-CORVANA-RECORD property is used when the card's own properties still
// say the same (the card was not edited elsewhere).
class CardMapper {
public:
    // leftOut is shared by every card of one read and collects the names of properties that were
    // neither mapped nor bookkeeping.
    explicit CardMapper(QSet<QString> &leftOut)
        : m_leftOut(leftOut)
    {
    }

    void add(const Property &property)
    {
        const QString &name = property.name;
        // An X-ABLABEL of the same group overrides the default label; this needs addLabel to have
        // run first, which readVCards ensures by holding labels back.
        const QString label = m_labels.value(property.group);
        if (name == QLatin1String("FN")) {
            m_builder.setFormattedName(unescaped(property.value));
        } else if (name == QLatin1String("N")) {
            const QStringList part = components(property.value);
            // Only the family, given and additional names are passed on; prefixes and suffixes are
            // dropped.
            m_builder.setNameParts(part.value(0), part.value(1), part.value(2));
        } else if (name == QLatin1String("ORG")) {
            QStringList parts = components(property.value);
            // Empty organisation units are dropped before joining, so "Acme;;Sales" gives "Acme,
            // Sales".
            parts.removeAll(QString());
            m_builder.setOrganisation(parts.join(QStringLiteral(", ")));
        } else if (name == QLatin1String("ADR")) {
            m_builder.addAddress(addressLines(property.value), label.isEmpty() ? QStringLiteral("Address") : label);
            m_hasAddress = true;
        } else if (name == QLatin1String("LABEL")) {
            // LABEL is only stored here; result uses it as the address when the card had no ADR.
            m_labelAddress = unescaped(property.value);
        } else if (name == QLatin1String("TEL")) {
            const PhoneMapping mapping = phoneMapping(property.types);
            QString number = unescaped(property.value);
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4); // vCard 4.0 writes numbers as URIs
            m_builder.addPhone(mapping.kind, number, label.isEmpty() ? mapping.label : label);
        } else if (name == QLatin1String("EMAIL")) {
            m_builder.addEmail(unescaped(property.value), label.isEmpty() ? QStringLiteral("E-mail") : label);
        } else if (name == QLatin1String("URL")) {
            m_builder.addUrl(unescaped(property.value), label.isEmpty() ? QStringLiteral("URL") : label);
        } else if (name == QLatin1String("NOTE")) {
            m_builder.addNote(unescaped(property.value));
        } else if (name == QLatin1String("X-CORVANA-FILE")) {
            const QStringList part = components(property.value);
            m_builder.addFile(part.value(0), part.value(1));
        } else if (name == QLatin1String("X-CORVANA-RECORD")) {
            m_rawRecord = unescaped(property.value);
        } else if (!commentLabel(name).isEmpty()) {
            // Semicolons in the value become spaces, so "1;2" is added as "1 2".
            const QString value = unescaped(property.value).replace(QLatin1Char(';'), QLatin1Char(' '));
            m_builder.addToComment(label.isEmpty() ? commentLabel(name) : label, value);
        } else if (!isBookkeeping(name)) {
            // A set, so each unknown name is recorded once per read, however many cards carry it.
            m_leftOut.insert(name);
        }
    }

    // Apple's address book names a group's value ("item1.X-ABLabel:Gym").
    void addLabel(const Property &property)
    {
        // A label without a group cannot be tied to any property, so it is ignored.
        if (!property.group.isEmpty()) {
            QString label = unescaped(property.value);
            // Its own labels look like "_$!<Other>!$_".
            if (label.startsWith(QLatin1String("_$!<")) && label.endsWith(QLatin1String(">!$_")))
                label = label.mid(4, label.size() - 8);
            // A later label for the same group replaces an earlier one.
            m_labels.insert(property.group, label);
        }
    }

    ImportedContact result(qint64 line)
    {
        // The LABEL text is the fallback address, split into lines at its newlines.
        if (!m_hasAddress && !m_labelAddress.isEmpty())
            m_builder.addAddress(m_labelAddress.split(QLatin1Char('\n')));
        ImportedContact imported;
        imported.contact = m_builder.build();
        imported.commentItems = m_builder.commentItems();
        imported.line = line;
        // The raw record is taken only when asExchanged of its fields gives the same record string
        // as the one built from the card's properties, so a card whose values differ keeps those
        // values.
        if (!m_rawRecord.isNull()
            && asExchanged(ContactFields::fromRecord(m_rawRecord)).record() == imported.contact.record()) {
            imported.contact = ContactFields::fromRecord(m_rawRecord);
            imported.rawRecord = m_rawRecord;
        }
        return imported;
    }

private:
    QSet<QString> &m_leftOut;
    ContactBuilder m_builder;
    QHash<QString, QString> m_labels;
    QString m_labelAddress;
    QString m_rawRecord;
    bool m_hasAddress = false;
};

// BEGIN:VCARD or END:VCARD, in any case, blanks around allowed.
bool isLine(QByteArrayView line, const char *text)
{
    // The first non-blank character is compared before a full trimmed comparison, so most lines
    // are rejected cheaply; `| 0x20` folds ASCII letters to lower case.
    qsizetype first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
        ++first;
    if (first >= line.size() || (line[first] | 0x20) != (text[0] | 0x20))
        return false;
    // Blanks on both sides are ignored, so "  end:vcard " matches.
    return line.trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

bool looksLikeVCard(const QByteArray &bytes)
{
    // Only the first 4096 bytes are converted and scanned, so a large file is not decoded in full
    // just to be recognised.
    const QByteArray text = asUtf8Bytes(bytes.left(4096));
    LineCursor cursor(text);
    while (!cursor.atEnd()) {
        const QByteArrayView line = cursor.take();
        // The first non-blank line decides on its own whether this is a vCard.
        if (!line.trimmed().isEmpty())
            return isLine(line, "BEGIN:VCARD");
    }
    return false;
}

ImportResult readVCards(const QByteArray &bytes, const QString &path, const ImportProgress &progress)
{
    ImportResult result;
    // The text must outlive the cursor, which holds a reference to it.
    const QByteArray text = asUtf8Bytes(bytes);
    LineCursor cursor(text);
    const auto problem = [&](qint64 line, const QString &message) { result.problems.append({path, line, message}); };

    bool sawCard = false;
    qint64 cards = 0;
    while (!cursor.atEnd()) {
        const QByteArrayView line = cursor.take();
        // Lines outside a card, such as text before the first BEGIN:VCARD, are passed over without
        // a problem.
        if (!isLine(line, "BEGIN:VCARD"))
            continue;
        sawCard = true;
        const qint64 begin = cursor.lineNumber();
        // position() is a byte offset into the converted text, reported against its size; a false
        // return cancels, dropping the card just begun but keeping the contacts already read.
        if (progress && ++cards % ProgressEveryCards == 0 && !progress(cursor.position(), text.size())) {
            result.cancelled = true;
            return result;
        }
        CardMapper mapper(result.leftOut);
        QList<Property> labels;
        QList<Property> properties;
        qint64 brokenLine = 0;
        bool ended = false;
        while (!cursor.atEnd()) {
            // END and BEGIN are tested on the peeked line, so a following BEGIN:VCARD is left for
            // the outer loop to start the next card.
            if (isLine(cursor.peek(), "END:VCARD")) {
                cursor.take();
                ended = true;
                break;
            }
            if (isLine(cursor.peek(), "BEGIN:VCARD"))
                break; // the next card begins: this one is cut
            if (cursor.peek().trimmed().isEmpty()) {
                cursor.take();
                continue;
            }
            const ContentLine content = nextContentLine(cursor);
            if (content.skipped)
                continue;
            Property property;
            if (!parseProperty(content.line, property)) {
                // Only the first unparsable line is reported, but any such line drops the whole
                // card.
                if (brokenLine == 0)
                    brokenLine = content.number;
                continue;
            }
            (property.name == QLatin1String("X-ABLABEL") ? labels : properties).append(property);
        }
        // A cut card adds no contact; when a BEGIN:VCARD followed, reading goes on with that card.
        if (!ended) {
            problem(begin, cursor.atEnd() ? QStringLiteral("the file ends inside this card (it is cut)")
                                          : QStringLiteral("this card has no END:VCARD"));
            continue;
        }
        if (brokenLine > 0) {
            problem(brokenLine,
                    QStringLiteral("this line of the card beginning at line %1 is not a vCard property").arg(begin));
            continue;
        }
        // Labels are applied before any property, so a group's label is known whatever order the
        // lines came in.
        for (const Property &label : labels)
            mapper.addLabel(label);
        for (const Property &property : properties)
            mapper.add(property);
        ImportedContact contact = mapper.result(begin);
        // A card whose properties give no name field is reported and dropped.
        if (contact.contact[FieldName].isEmpty()) {
            problem(begin, QStringLiteral("the card beginning here has no name"));
            continue;
        }
        result.contacts.append(std::move(contact));
    }
    // sawCard tells a file with no card at all from one whose cards were all dropped, and those
    // already have their own problems.
    if (!sawCard)
        problem(0, QStringLiteral("the file is not a vCard file (it holds no BEGIN:VCARD)"));
    return result;
}

bool isVCardFile(const QString &path, const QByteArray &bytes)
{
    // The suffix is compared in lower case, so "CONTACTS.VCF" counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
        return true;
    const bool csvName = suffix == QLatin1String("csv") || suffix == QLatin1String("tsv")
                         || suffix == QLatin1String("txt");
    // csv, tsv and txt names are read as CSV even when their content begins with a card.
    return !csvName && looksLikeVCard(bytes);
}
