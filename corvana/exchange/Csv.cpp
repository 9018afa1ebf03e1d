/*
 * Reads contacts from CSV text and writes contacts out as CSV rows. On import, readCsvTable
 * decodes the bytes, guesses the separator from the first line and splits the text into rows of
 * cells, honouring quotes. It then hands the header row to mapCsvHeader, which gives each column a
 * CsvTarget. csvContacts builds one ImportedContact per remaining row through contactOfRow and a
 * ContactBuilder, and reports rows that end up without a name. On export, csvHeaderRow is written
 * once and csvRow once per record, using the numbered "Phone 1 - Value" headers that
 * mapNumberedPart reads back.
 */
#include "corvana/exchange/Csv.h"

#include "corvana/exchange/ImportText.h"
#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

#include <QHash>
#include <QRegularExpression>
#include <map>

namespace {

// The progress callback runs when a row starts and the count of rows kept so far is a multiple of
// this, so it also runs at the very first row. It runs again after blank lines, because they leave
// the count unchanged.
constexpr int ProgressEveryRows = 1000;

// Counts commas, semicolons and tabs outside quotes on the first line only. Example:
// "Name;Phone;City" has 0 commas and 2 semicolons, so ';' is chosen. Ties between comma and
// semicolon go to comma, and a line with none of the three also gives comma.
QChar detectSeparator(QStringView text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote inside a quoted value toggles twice and so leaves the state unchanged.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    // A tab wins only when it outnumbers commas and at least matches semicolons.
    if (tabs > commas && tabs >= semicolons)
        return QLatin1Char('\t');
    if (semicolons > commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

// The group is empty for every known header except "address", whose "Address" group keeps it apart
// from the other address groups in contactOfRow.
struct HeaderRule {
    CsvTarget target;
    const char *group;
};

// Exact headers (lower case) of the common exports: Outlook, Thunderbird,
// the web contact apps' own, and plain names.
const QHash<QString, HeaderRule> &knownHeaders()
{
    // Built once, on the first call, and shared by every later call.
    static const QHash<QString, HeaderRule> rules = [] {
        QHash<QString, HeaderRule> r;
        const auto add = [&](const char *header, CsvTarget target, const char *group = "") {
            r.insert(QString::fromLatin1(header), {target, group});
        };
        for (const char *h : {"name", "full name", "display name", "formatted name", "contact name"})
            add(h, CsvTarget::Name);
        for (const char *h : {"first name", "given name", "firstname"})
            add(h, CsvTarget::FirstName);
        for (const char *h : {"middle name", "additional name"})
            add(h, CsvTarget::MiddleName);
        for (const char *h : {"last name", "family name", "surname", "lastname"})
            add(h, CsvTarget::LastName);
        for (const char *h : {"company", "organization", "organisation", "organization name", "organization 1 - name"})
            add(h, CsvTarget::Organisation);
        // A row with several of these columns adds one work telephone per column, each labelled
        // with its own header.
        for (const char *h : {"business phone", "business phone 2", "work phone", "company main phone", "phone",
                              "telephone", "primary phone", "assistant's phone"})
            add(h, CsvTarget::WorkPhone);
        for (const char *h : {"business fax", "fax number", "fax", "work fax"})
            add(h, CsvTarget::WorkFax);
        for (const char *h : {"home phone", "home phone 2"})
            add(h, CsvTarget::HomePhone);
        add("modem", CsvTarget::Modem);
        for (const char *h : {"e-mail address", "e-mail 2 address", "e-mail 3 address", "primary email",
                              "secondary email", "email", "e-mail", "email address", "email 2"})
            add(h, CsvTarget::Email);
        for (const char *h :
             {"web page", "web page 1", "web page 2", "website", "url", "web site", "personal web page"})
            add(h, CsvTarget::Url);
        for (const char *h : {"notes", "note", "comment", "comments"})
            add(h, CsvTarget::Notes);
        // Ignored columns with a header are listed in the import result's leftOut set.
        for (const char *h : {"e-mail display name", "e-mail 2 display name", "e-mail 3 display name", "e-mail type",
                              "e-mail 2 type", "e-mail 3 type"})
            add(h, CsvTarget::Ignore);
        add("address", CsvTarget::FormattedAddress, "Address");
        return r;
    }();
    return rules;
}

// Address columns: "<group> street", "<group> city", "home address 2",
// "work zipcode", "business country/region".
bool mapAddressPart(const QString &header, CsvColumn &column)
{
    // Headers arrive trimmed and lower-cased. "zip ?code" accepts both "zipcode" and "zip code".
    // Example: "home address 2" gives group "home" and part "address 2", which becomes a Street
    // line.
    static const QRegularExpression pattern(
        QStringLiteral("^(business|home|other|work) (street( [23])?|address( 2)?|city|state|postal code|zip "
                       "?code|country(/region)?|po box)$"));
    const QRegularExpressionMatch match = pattern.match(header);
    if (!match.hasMatch())
        return false;
    const QString part = match.captured(2);
    // "work" and "business" columns share one group, so "work city" and "business street" fill the
    // same address.
    column.group = match.captured(1) == QLatin1String("work") ? QStringLiteral("business") : match.captured(1);
    // Whatever part is left after these tests (postal code or zip code) becomes the PostalCode.
    if (part.startsWith(QLatin1String("street")) || part.startsWith(QLatin1String("address")))
        column.target = CsvTarget::Street;
    else if (part == QLatin1String("city"))
        column.target = CsvTarget::City;
    else if (part == QLatin1String("state"))
        column.target = CsvTarget::Region;
    else if (part.startsWith(QLatin1String("country")))
        column.target = CsvTarget::Country;
    else if (part == QLatin1String("po box"))
        column.target = CsvTarget::PostOfficeBox;
    else
        column.target = CsvTarget::PostalCode;
    return true;
}

// Phones, e-mails and addresses of one kind of web contacts export:
// "Phone 1 - Type", "Phone 1 - Value", "Address 2 - City".
bool mapNumberedPart(const QString &header, const QStringList &all, CsvColumn &column)
{
    // Example: "phone 2 - value" captures kind "phone", number "2" and part "value".
    static const QRegularExpression pattern(
        QStringLiteral("^(phone|e-mail|email|website|address|organization|relation|event|im|custom field) (\\d+) - "
                       "(type|label|value|formatted|street|city|po box|region|postal code|country|extended "
                       "address|name|title|department)$"));
    const QRegularExpressionMatch match = pattern.match(header);
    if (!match.hasMatch())
        return false;
    const QString kind = match.captured(1);
    const QString part = match.captured(3);
    // Example: "phone 2 - value" gives the prefix "phone 2 - ", trailing space included, which is
    // used to find sibling columns of the same item.
    const QString prefix = header.left(header.indexOf(QLatin1String(" - ")) + 3);
    if (part == QLatin1String("type") || part == QLatin1String("label")) {
        // Phone type or label columns are read only through the value column's typeColumn. Type or
        // label columns of other kinds carry nothing that is imported.
        column.target = kind == QLatin1String("phone") ? CsvTarget::Type : CsvTarget::Ignore;
        return true;
    }
    if (kind == QLatin1String("phone") && part == QLatin1String("value")) {
        column.target = CsvTarget::TypedPhone;
        // When both a type and a label column exist, the label is checked second and so wins. If
        // neither is found, typeColumn keeps its prior value, and a value below zero turns the
        // column into a plain work phone.
        for (const QString &typeHeader : {prefix + QStringLiteral("type"), prefix + QStringLiteral("label")}) {
            const qsizetype at = all.indexOf(typeHeader);
            if (at >= 0)
                column.typeColumn = int(at);
        }
        if (column.typeColumn < 0)
            column.target = CsvTarget::WorkPhone;
        return true;
    }
    if ((kind == QLatin1String("e-mail") || kind == QLatin1String("email")) && part == QLatin1String("value")) {
        column.target = CsvTarget::Email;
        return true;
    }
    if (kind == QLatin1String("website") && part == QLatin1String("value")) {
        column.target = CsvTarget::Url;
        return true;
    }
    if (kind == QLatin1String("organization") && part == QLatin1String("name")) {
        column.target = CsvTarget::Organisation;
        return true;
    }
    // Each numbered address gets its own group ("address 1", "address 2"), so its parts gather
    // into a separate AddressParts labelled "Address".
    if (kind == QLatin1String("address")) {
        column.group = QStringLiteral("address ") + match.captured(2);
        if (part == QLatin1String("formatted")) {
            // The formatted address repeats the parts when they are there.
            const bool hasParts = all.contains(prefix + QStringLiteral("street"))
                                  || all.contains(prefix + QStringLiteral("city"));
            // Example: with "address 1 - street" in the header, "address 1 - formatted" is ignored
            // so the address is not imported twice.
            column.target = hasParts ? CsvTarget::Ignore : CsvTarget::FormattedAddress;
        } else if (part == QLatin1String("street") || part == QLatin1String("extended address")) {
            column.target = CsvTarget::Street;
        } else if (part == QLatin1String("city")) {
            column.target = CsvTarget::City;
        } else if (part == QLatin1String("po box")) {
            column.target = CsvTarget::PostOfficeBox;
        } else if (part == QLatin1String("region")) {
            column.target = CsvTarget::Region;
        } else if (part == QLatin1String("postal code")) {
            column.target = CsvTarget::PostalCode;
        } else if (part == QLatin1String("country")) {
            column.target = CsvTarget::Country;
        } else {
            // Parts such as "name" or "title" under an address return false, so mapCsvHeader's
            // fallback decides their target.
            return false;
        }
        return true;
    }
    // On false, mapCsvHeader makes a header containing "phone" an OtherPhone column, and any other
    // non-empty header a Comment column.
    return false; // labelled to Comment
}

struct PhoneType {
    PhoneKind kind;
    QString label;
};

// Asterisks are stripped and the text lower-cased, then the tests run in order: modem, fax, mobile
// or cell, home, then empty/work/main. Because fax is tested before home, "Home Fax" gives Other
// "Home fax", not a home telephone. An unknown type such as "Pager" stays Other, with its original
// casing as the label.
PhoneType phoneType(const QString &typeValue)
{
    const QString type = typeValue.toLower().remove(QLatin1Char('*')).trimmed();
    const bool home = type.contains(QLatin1String("home"));
    if (type.contains(QLatin1String("modem")))
        return {PhoneKind::Modem, QStringLiteral("Modem")};
    if (type.contains(QLatin1String("fax")))
        return home ? PhoneType{PhoneKind::Other, QStringLiteral("Home fax")}
                    : PhoneType{PhoneKind::WorkFax, QStringLiteral("Fax")};
    if (type.contains(QLatin1String("mobile")) || type.contains(QLatin1String("cell")))
        return {PhoneKind::Other, QStringLiteral("Mobile")};
    if (home)
        return {PhoneKind::HomeVoice, QStringLiteral("Home telephone")};
    if (type.isEmpty() || type.contains(QLatin1String("work")) || type == QLatin1String("main"))
        return {PhoneKind::WorkVoice, QStringLiteral("Telephone")};
    return {PhoneKind::Other, QString(typeValue).remove(QLatin1Char('*')).trimmed()};
}

// Web contact apps write several values of one column in one cell.
QStringList cellValues(const QString &cell)
{
    return cell.split(QStringLiteral(" ::: "), Qt::SkipEmptyParts);
}

struct AddressParts {
    QStringList street;
    QString box, city, region, code, country, formatted;

    // The formatted text is used only when no street and no city were given; otherwise it is
    // dropped. The parts give these lines: box, street lines, "city, region code", country.
    // Example: city "Springfield", region "IL", code "62701" gives "Springfield, IL 62701". With
    // region empty, " 62701" is trimmed to "62701".
    QStringList lines() const
    {
        if (!formatted.isEmpty() && street.isEmpty() && city.isEmpty())
            return formatted.split(QLatin1Char('\n'));
        QStringList result;
        if (!box.isEmpty())
            result.append(box);
        for (const QString &part : street)
            result += part.split(QLatin1Char('\n'));
        const QString regionAndCode = QStringList{region, code}.join(QLatin1Char(' ')).trimmed();
        QStringList cityLine;
        if (!city.isEmpty())
            cityLine.append(city);
        if (!regionAndCode.isEmpty())
            cityLine.append(regionAndCode);
        if (!cityLine.isEmpty())
            result.append(cityLine.join(QStringLiteral(", ")));
        if (!country.isEmpty())
            result.append(country);
        return result;
    }
};

// Business groups, numbered "address N" groups and the "Address" group all get the plain "Address"
// label.
QString addressLabel(const QString &group)
{
    if (group == QLatin1String("home"))
        return QStringLiteral("Home address");
    if (group == QLatin1String("other"))
        return QStringLiteral("Other address");
    return QStringLiteral("Address");
}

// Cells are read by column index, so row.value gives an empty cell where a row is shorter than the
// header, and such cells are skipped.
ImportedContact contactOfRow(const CsvTable &table, const QStringList &row)
{
    ContactBuilder builder;
    QString first, middle, last;
    // Business addresses first: the telephone a contact gets is the work one.
    std::map<std::pair<int, QString>, AddressParts> addresses;
    for (int i = 0; i < table.columns.size(); ++i) {
        const CsvColumn &column = table.columns.at(i);
        // Line breaks at the ends stay: a street's first line may be empty.
        const QString cell = platform::trimSpaces(row.value(i));
        // Cells holding only spaces or line breaks are skipped before any target is touched, so
        // they create no empty address entry.
        if (cell.trimmed().isEmpty())
            continue;
        // The address entry is created lazily, on the first non-empty part of its group.
        const auto address = [&]() -> AddressParts & {
            return addresses[{column.group == QLatin1String("business") ? 0 : 1, column.group}];
        };
        switch (column.target) {
        case CsvTarget::Ignore:
        case CsvTarget::Type:
            break;
        case CsvTarget::Name:
            builder.setFormattedName(cell);
            break;
        case CsvTarget::FirstName:
            first = cell;
            break;
        case CsvTarget::MiddleName:
            middle = cell;
            break;
        case CsvTarget::LastName:
            last = cell;
            break;
        case CsvTarget::Organisation:
            builder.setOrganisation(cell);
            break;
        case CsvTarget::Street:
            address().street.append(cell);
            break;
        case CsvTarget::PostOfficeBox:
            address().box = cell;
            break;
        case CsvTarget::City:
            address().city = cell;
            break;
        case CsvTarget::Region:
            address().region = cell;
            break;
        case CsvTarget::PostalCode:
            address().code = cell;
            break;
        case CsvTarget::Country:
            address().country = cell;
            break;
        case CsvTarget::FormattedAddress:
            address().formatted = cell;
            break;
        case CsvTarget::WorkPhone:
            for (const QString &value : cellValues(cell))
                builder.addPhone(PhoneKind::WorkVoice, value, column.header);
            break;
        case CsvTarget::WorkFax:
            for (const QString &value : cellValues(cell))
                builder.addPhone(PhoneKind::WorkFax, value, column.header);
            break;
        case CsvTarget::HomePhone:
            for (const QString &value : cellValues(cell))
                builder.addPhone(PhoneKind::HomeVoice, value, column.header);
            break;
        case CsvTarget::Modem:
            for (const QString &value : cellValues(cell))
                builder.addPhone(PhoneKind::Modem, value, column.header);
            break;
        case CsvTarget::OtherPhone:
            for (const QString &value : cellValues(cell))
                builder.addPhone(PhoneKind::Other, value, column.header);
            break;
        case CsvTarget::TypedPhone: {
            // Reached only with a typeColumn found by mapNumberedPart. One type applies to every
            // value in the cell. A row too short to hold the type cell reads an empty type, which
            // phoneType makes a work "Telephone".
            const PhoneType type = phoneType(row.value(column.typeColumn));
            for (const QString &value : cellValues(cell))
                builder.addPhone(type.kind, value, type.label);
            break;
        }
        case CsvTarget::Email:
            for (const QString &value : cellValues(cell))
                builder.addEmail(value);
            break;
        case CsvTarget::Url:
            for (const QString &value : cellValues(cell))
                builder.addUrl(value);
            break;
        case CsvTarget::Notes:
            builder.addNote(cell);
            break;
        case CsvTarget::Comment:
            builder.addToComment(column.header, cell);
            break;
        }
    }
    // Name parts are set after the loop, so their column order in the file does not matter.
    builder.setNameParts(last, first, middle);
    for (const auto &[key, parts] : addresses)
        builder.addAddress(parts.lines(), addressLabel(key.second));
    ImportedContact imported;
    imported.contact = builder.build();
    imported.commentItems = builder.commentItems();
    return imported;
}

// Quotes the value only when it contains a comma, a quote or a line break, doubling inner quotes.
// Example: He said "hi" becomes "He said ""hi""".
QString quotedCell(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Each column is tried, in order, against the exact header table, the address-part pattern, the
// numbered pattern, and finally the phone/mobile/pager/empty/Comment fallback. Matching uses the
// trimmed lower-case text, while header keeps the trimmed original.
QList<CsvColumn> mapCsvHeader(const QStringList &header)
{
    QStringList lower;
    for (const QString &h : header)
        lower.append(h.trimmed().toLower());
    QList<CsvColumn> columns;
    for (int i = 0; i < header.size(); ++i) {
        CsvColumn column;
        column.header = header.at(i).trimmed();
        const QString &name = lower.at(i);
        const auto known = knownHeaders().constFind(name);
        if (known != knownHeaders().constEnd()) {
            column.target = known->target;
            column.group = QString::fromLatin1(known->group);
        } else if (!mapAddressPart(name, column) && !mapNumberedPart(name, lower, column)) {
            if (name.contains(QLatin1String("phone")) || name.contains(QLatin1String("mobile"))
                || name.contains(QLatin1String("pager")))
                column.target = CsvTarget::OtherPhone;
            else if (name.isEmpty())
                column.target = CsvTarget::Ignore;
            else
                column.target = CsvTarget::Comment;
        }
        columns.append(column);
    }
    return columns;
}

// A character-by-character state machine. rowStarted marks that the current row has begun, quoted
// marks that the cursor is inside a quoted value, and cell and row collect the pieces until
// endRow.
CsvTable readCsvTable(const QByteArray &bytes, const QString &path, const ImportProgress &progress)
{
    CsvTable table;
    table.path = path;
    const QString text = decodeImportText(bytes);
    table.separator = detectSeparator(text);
    const QChar separator = table.separator;

    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // line counts physical lines, including breaks inside quoted cells, so rowLines records the
    // file line where each row starts and quoteLine records where an unclosed quote opened.
    qint64 line = 1;
    qint64 rowLine = 1;
    qint64 quoteLine = 0;
    bool quoted = false;
    bool rowStarted = false;
    // A line that yields a single empty cell, such as a blank line or one holding only "", is
    // dropped together with its line number, so rows and rowLines stay aligned.
    const auto endRow = [&] {
        row.append(cell);
        cell.clear();
        // A blank line is no row.
        if (!(row.size() == 1 && row.first().isEmpty())) {
            rows.append(row);
            table.rowLines.append(rowLine);
        }
        row.clear();
        rowStarted = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!rowStarted) {
            rowStarted = true;
            rowLine = line;
            // A false return from the callback stops reading. The table returns with cancelled
            // set, no columns and no rows.
            if (progress && rows.size() % ProgressEveryRows == 0 && !progress(i, size)) {
                table.cancelled = true;
                return table;
            }
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    cell.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A CR LF inside quotes is counted once, at the LF, and a lone CR counts as one
                // line.
                if (c == QLatin1Char('\n')
                    || (c == QLatin1Char('\r') && !(i + 1 < size && text[i + 1] == QLatin1Char('\n'))))
                    ++line;
                cell.append(c);
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            quoteLine = line;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is consumed as a single row break.
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
        } else {
            cell.append(c);
        }
    }
    // The unfinished row is dropped and the problem is placed at the line where its quote opened.
    // Rows read before it are kept.
    if (quoted) {
        table.problems.append(
            {path, quoteLine, QStringLiteral("a quoted value begins here and is never closed (the file is cut)")});
        row.clear();
        cell.clear();
        rowStarted = false;
    } else if (rowStarted) {
        endRow();
    }
    if (rows.isEmpty()) {
        table.problems.append({path, 0, QStringLiteral("the file holds no rows")});
        return table;
    }
    // The first kept row is the header. Removing its line number lines up rowLines[r] with
    // rows[r].
    table.columns = mapCsvHeader(rows.takeFirst());
    table.rowLines.removeFirst();
    table.rows = std::move(rows);
    return table;
}

// The table's problems and cancelled flag carry over to the result. Name, FirstName, LastName or
// Organisation columns count as a name; MiddleName alone does not. With no columns at all, as on
// an empty or cancelled read, the check is skipped and there are no rows to convert.
ImportResult csvContacts(const CsvTable &table)
{
    ImportResult result;
    result.problems = table.problems;
    result.cancelled = table.cancelled;
    bool hasName = false;
    for (const CsvColumn &column : table.columns) {
        if (column.target == CsvTarget::Name || column.target == CsvTarget::FirstName
            || column.target == CsvTarget::LastName || column.target == CsvTarget::Organisation)
            hasName = true;
        if (column.target == CsvTarget::Ignore && !column.header.isEmpty())
            result.leftOut.insert(column.header);
    }
    if (!table.columns.isEmpty() && !hasName) {
        result.problems.append({table.path, 1,
                                QStringLiteral("no column of the header row holds a name; the file is "
                                               "not a contacts CSV file, or its columns must be mapped")});
        return result;
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        ImportedContact contact = contactOfRow(table, table.rows.at(r));
        contact.line = table.rowLines.value(r);
        // A row whose built contact has an empty Name field is reported at its file line and left
        // out; the other rows still import.
        if (contact.contact[FieldName].isEmpty()) {
            result.problems.append({table.path, contact.line, QStringLiteral("this row has no name")});
            continue;
        }
        result.contacts.append(std::move(contact));
    }
    return result;
}

ImportResult readCsv(const QByteArray &bytes, const QString &path, const ImportProgress &progress)
{
    return csvContacts(readCsvTable(bytes, path, progress));
}

// Twenty columns, in the same order as the cells csvRow writes. On import, type columns fall to
// Ignore or Type, and the Notes column carries the Comment field.
QByteArray csvHeaderRow()
{
    return QByteArrayLiteral("Name,Notes,E-mail 1 - Type,E-mail 1 - Value,E-mail 2 - Type,E-mail 2 - Value,"
                             "Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
                             "Phone 3 - Type,Phone 3 - Value,Phone 4 - Type,Phone 4 - Value,"
                             "Address 1 - Type,Address 1 - Street,Website 1 - Type,Website 1 - Value,"
                             "Website 2 - Type,Website 2 - Value\r\n");
}

QByteArray csvRow(const QString &record)
{
    const ContactFields contact = ContactFields::fromRecord(record);
    QStringList cells;
    // The type cell stays empty when the value is empty, so an unused pair reads back as nothing.
    // The "Work", "Work Fax", "Home" and "Modem" types map back through phoneType to the kinds
    // they were written from.
    const auto typed = [&](const char *type, int field) {
        cells.append(contact[field].isEmpty() ? QString() : QString::fromLatin1(type));
        cells.append(contact[field]);
    };
    cells.append(contact[FieldName]);
    cells.append(contact[FieldComment]);
    typed("Work", FieldEmail1);
    typed("Other", FieldEmail2);
    typed("Work", FieldTelephone);
    typed("Work Fax", FieldTelefax);
    typed("Home", FieldHomeTelephone);
    typed("Modem", FieldModem);
    QStringList address;
    for (int field = FieldAddressLine1; field <= FieldAddressLine4; ++field)
        address.append(contact[field]);
    // Trailing empty address lines are dropped while inner ones stay. Example: lines "A", "", "B",
    // "" give "A\n\nB" in one quoted cell.
    while (!address.isEmpty() && address.constLast().isEmpty())
        address.removeLast();
    cells.append(address.isEmpty() ? QString() : QStringLiteral("Work"));
    cells.append(address.join(QLatin1Char('\n')));
    typed("Work", FieldURL1);
    typed("Other", FieldURL2);
    QString line;
    // Cells are joined with commas, which is why quotedCell tests only for commas, quotes and line
    // breaks. Each row ends with CR LF and is encoded as UTF-8.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line.append(QLatin1Char(','));
        line.append(quotedCell(cells.at(i)));
    }
    line.append(QLatin1String("\r\n"));
    return line.toUtf8();
}
