#include "corvana/exchange/VCard.h"

#include "corvana/records/clsCorvana.h"

namespace {

constexpr qsizetype FoldAt = 75; // bytes per line, line end not counted

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out.append(QLatin1Char('\\'));
        if (c == QLatin1Char('\n'))
            out.append(QLatin1String("\\n"));
        else
            out.append(c);
    }
    return out;
}

// Appends one content line folded at FoldAt bytes, never inside a UTF-8
// sequence; each continuation line begins with a space.
void appendFolded(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype limit = FoldAt;
    while (bytes.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(bytes.constData() + start, cut - start);
        out.append("\r\n ");
        start = cut;
        limit = FoldAt - 1; // the leading space counts
    }
    out.append(bytes.constData() + start, bytes.size() - start);
    out.append("\r\n");
}

// "Last, First" names a person; anything else is kept whole as the family
// name, so that programs that show N show the name as it is.
QString structuredName(const QString &name)
{
    const qsizetype comma = name.indexOf(QStringLiteral(", "));
    if (comma > 0 && name.indexOf(QLatin1Char(','), comma + 1) < 0)
        return escaped(name.left(comma)) + QLatin1Char(';') + escaped(name.mid(comma + 2)) + QStringLiteral(";;;");
    return escaped(name) + QStringLiteral(";;;;");
}

} // namespace

QByteArray writeVCard(const QString &record, VCardVersion version)
{
    const ContactFields contact = ContactFields::fromRecord(record);
    const bool v4 = version == VCardVersion::V4;
    const auto types = [&](const char *v3Types, const char *v4Types) {
        return QString::fromLatin1(v4 ? v4Types : v3Types);
    };
    QByteArray out;
    const auto line = [&](const QString &text) { appendFolded(out, text); };
    const auto property = [&](const QString &head, int field) {
        if (!contact[field].isEmpty())
            line(head + QLatin1Char(':') + escaped(contact[field]));
    };

    line(QStringLiteral("BEGIN:VCARD"));
    line(v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
    line(QStringLiteral("FN:") + escaped(contact[FieldName]));
    line(QStringLiteral("N:") + structuredName(contact[FieldName]));

    QStringList address;
    for (int field = FieldAddressLine1; field <= FieldAddressLine4; ++field)
        address.append(contact[field]);
    while (!address.isEmpty() && address.constLast().isEmpty())
        address.removeLast();
    if (!address.isEmpty())
        line(QStringLiteral("ADR;TYPE=") + types("WORK", "work") + QStringLiteral(":;;")
             + escaped(address.join(QLatin1Char('\n'))) + QStringLiteral(";;;;"));

    const QString tel = v4 ? QStringLiteral("TEL;VALUE=text;TYPE=") : QStringLiteral("TEL;TYPE=");
    property(tel + types("WORK,VOICE", "\"work,voice\""), FieldTelephone);
    property(tel + types("WORK,FAX", "\"work,fax\""), FieldTelefax);
    property(tel + types("HOME,VOICE", "\"home,voice\""), FieldHomeTelephone);
    property(tel + types("MODEM", "x-modem"), FieldModem);
    property(QStringLiteral("EMAIL"), FieldEmail1);
    property(QStringLiteral("EMAIL"), FieldEmail2);
    property(QStringLiteral("URL"), FieldURL1);
    property(QStringLiteral("URL"), FieldURL2);
    property(QStringLiteral("NOTE"), FieldComment);
    for (const Association &file : contact.files)
        line(QStringLiteral("X-CORVANA-FILE:") + escaped(file.title) + QLatin1Char(';') + escaped(file.commandLine));
    // What the properties above cannot give back (spaces at the ends of a
    // field, a record of fewer fields) travels whole.
    const bool propertiesGiveItBack = exchangedInPlace(contact) && record == contact.record();
    if (!propertiesGiveItBack)
        line(QStringLiteral("X-CORVANA-RECORD:") + escaped(record));
    line(QStringLiteral("END:VCARD"));
    return out;
}
