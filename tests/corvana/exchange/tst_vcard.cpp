/*
 * Exercises the vCard reader and writer. readVCards turns bytes into an ImportResult holding the
 * contacts, problems with their line numbers and the names of properties left out, while
 * writeVCard turns a rolodex record into a 3.0 or 4.0 card. Three fixtures model a 2.1 phone
 * export, a 3.0 web export and a 4.0 card; they check how properties map to the fourteen fields
 * and which ones spill into Comment as labelled items. Round-trip and fuzz tests check that
 * writing then reading gives back the same record, that lines stay within 75 bytes, and that
 * damaged input yields at most one contact.
 */
#include "corvana/exchange/VCard.h"
#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A phone's 2.1 export: bare types, quoted-printable with soft line breaks
// and CHARSET, no FN, a photo spread over many lines.
const QByteArray PhoneExport =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
    "TEL;WORK;VOICE:+49 30 1234\r\n"
    "TEL;CELL:+49 170 5555\r\n"
    "TEL;WORK;FAX:+49 30 1235\r\n"
    "tel;home:+49 30 9999\r\n"
    "ADR;HOME;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=DFe 1;Berlin;;10115;Germa=\r\n"
    "ny\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:Met at the fair=0D=0Asecond line\r\n"
    "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHR\r\n"
    "  oeHx4aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwh\r\n"
    "  MjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAARCAABAAE\r\n"
    "\r\n"
    "END:VCARD\r\n";

// A web contacts app's 3.0 export: groups with labels, TYPE lists, folded
// lines, escapes, an organisation beside the name.
const QByteArray WebExport = "BEGIN:VCARD\n"
                             "VERSION:3.0\n"
                             "FN:Thomas Baker\n"
                             "N:Baker;Thomas;;;\n"
                             "ORG:Acme\\, Inc.;Sales\n"
                             "EMAIL;TYPE=INTERNET;TYPE=WORK:tb@acme.example\n"
                             "item1.EMAIL;type=INTERNET:thomas@home.example\n"
                             "item1.X-ABLabel:Private\n"
                             "item2.EMAIL;TYPE=INTERNET:t@third.example\n"
                             "item2.X-ABLabel:_$!<Other>!$_\n"
                             "TEL;TYPE=WORK,VOICE:555-0100\n"
                             "TEL;TYPE=WORK,VOICE:555-0101\n"
                             "TEL;TYPE=CELL:555-0199\n"
                             "ADR;TYPE=WORK:;Suite 5;1 Main St\\nBuilding B;Springfield;IL;62704;USA\n"
                             "ADR;TYPE=HOME:;;2 Elm St;Shelbyville;;;\n"
                             "BDAY:1970-01-02\n"
                             "URL:https://acme.example\n"
                             "NOTE:Likes tea\\, not coffee\\; call\\nbefore noon. A very long note that the\n"
                             "  app folded.\n"
                             "UID:1234\n"
                             "X-SOCIALPROFILE:whatever\n"
                             "END:VCARD\n";

// A 4.0 card: quoted TYPE lists, numbers as URIs, lower-case names.
const QByteArray Version4 = "BEGIN:VCARD\r\n"
                            "VERSION:4.0\r\n"
                            "fn:Ana Lima\r\n"
                            "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+55-11-5555\r\n"
                            "TEL;VALUE=uri;type=\"work,voice\";PREF=1:tel:+55-11-4444\r\n"
                            "EMAIL;TYPE=work:ana@example.org\r\n"
                            "KIND:individual\r\n"
                            "END:VCARD\r\n";

} // namespace

class tst_VCard : public QObject {
    Q_OBJECT

private slots:
    // N's family and given parts become "family, given". Work voice, work fax and lower-case home
    // numbers go to their own fields, so names and types match in any case. ADR gives street, then
    // city with postcode, then country, with the soft line break joining the country. The NOTE's
    // line break becomes a space, and the cell number, having no field, becomes one "Mobile:"
    // Comment item. The photo raises no problem, and line is the card's BEGIN line.
    void phoneExportVersion21()
    {
        const ImportResult result = readVCards(PhoneExport, QStringLiteral("phone.vcf"));
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.contacts.size(), 1);
        const ContactFields &c = result.contacts.first().contact;
        QCOMPARE(c[FieldName], QStringLiteral("Müller, Jürgen"));
        QCOMPARE(c[FieldTelephone], QStringLiteral("+49 30 1234"));
        QCOMPARE(c[FieldTelefax], QStringLiteral("+49 30 1235"));
        QCOMPARE(c[FieldHomeTelephone], QStringLiteral("+49 30 9999"));
        QCOMPARE(c[FieldAddressLine1], QStringLiteral("Hauptstraße 1"));
        QCOMPARE(c[FieldAddressLine2], QStringLiteral("Berlin, 10115"));
        QCOMPARE(c[FieldAddressLine3], QStringLiteral("Germany"));
        QCOMPARE(c[FieldComment], QStringLiteral("Met at the fair second line; Mobile: +49 170 5555"));
        QCOMPARE(result.contacts.first().commentItems, 1);
        QCOMPARE(result.contacts.first().line, 1);
    }

    // FN is preferred over N. The work ADR puts its extended part first and splits the street on
    // its \n, then joins locality, region, postcode and country into line four. Email2 takes the
    // item1 address; the email labelled Other, the second work number, the cell number, the home
    // address, the birthday and ORG add six Comment items after the note, whose folding and
    // escapes are undone. The unknown X-SOCIALPROFILE is reported as left out, but UID is not.
    void webExportVersion30()
    {
        const ImportResult result = readVCards(WebExport, QStringLiteral("web.vcf"));
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.contacts.size(), 1);
        const ContactFields &c = result.contacts.first().contact;
        QCOMPARE(c[FieldName], QStringLiteral("Thomas Baker"));
        QCOMPARE(c[FieldAddressLine1], QStringLiteral("Suite 5"));
        QCOMPARE(c[FieldAddressLine2], QStringLiteral("1 Main St"));
        QCOMPARE(c[FieldAddressLine3], QStringLiteral("Building B"));
        QCOMPARE(c[FieldAddressLine4], QStringLiteral("Springfield, IL 62704, USA"));
        QCOMPARE(c[FieldTelephone], QStringLiteral("555-0100"));
        QCOMPARE(c[FieldEmail1], QStringLiteral("tb@acme.example"));
        QCOMPARE(c[FieldEmail2], QStringLiteral("thomas@home.example"));
        QCOMPARE(c[FieldURL1], QStringLiteral("https://acme.example"));
        QCOMPARE(c[FieldComment],
                 QStringLiteral("Likes tea, not coffee; call before noon. A very long note that the app folded.; "
                                "Organisation: Acme, Inc., Sales; Other: t@third.example; Telephone: 555-0101; "
                                "Mobile: 555-0199; Address: 2 Elm St, Shelbyville; Birthday: 1970-01-02"));
        QCOMPARE(result.contacts.first().commentItems, 6);
        QVERIFY(result.leftOut.contains(QStringLiteral("X-SOCIALPROFILE")));
        QVERIFY(!result.leftOut.contains(QStringLiteral("UID")));
    }

    // The tel: prefix of URI values is dropped and quoted TYPE lists are split. The home voice
    // number goes to HomeTelephone and the work one to Telephone, and KIND adds nothing to
    // Comment.
    void version40()
    {
        const ImportResult result = readVCards(Version4, QStringLiteral("v4.vcf"));
        QCOMPARE(result.contacts.size(), 1);
        const ContactFields &c = result.contacts.first().contact;
        QCOMPARE(c[FieldName], QStringLiteral("Ana Lima"));
        QCOMPARE(c[FieldHomeTelephone], QStringLiteral("+55-11-5555"));
        QCOMPARE(c[FieldTelephone], QStringLiteral("+55-11-4444"));
        QCOMPARE(c[FieldEmail1], QStringLiteral("ana@example.org"));
        QCOMPARE(c[FieldComment], QString());
    }

    // With every N part empty, ORG becomes the name and is not repeated in Comment.
    void nameFallsBackToOrganisation()
    {
        const ImportResult result = readVCards("BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nORG:Corner Shop\nEND:VCARD\n",
                                               QStringLiteral("o.vcf"));
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact[FieldName], QStringLiteral("Corner Shop"));
        QCOMPARE(result.contacts.first().contact[FieldComment], QString());
    }

    // A file opening with the bytes FF FE, followed by the string's raw UTF-16 units, must be read
    // as UTF-16.
    void utf16File()
    {
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoë\r\nEND:VCARD\r\n");
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        const ImportResult result = readVCards(bytes, QStringLiteral("u16.vcf"));
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact[FieldName], QStringLiteral("Zoë"));
    }

    void problems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("goodCards");
        QTest::addColumn<qint64>("problemLine");
        QTest::addColumn<QString>("message");
        const QByteArray good = "BEGIN:VCARD\nFN:Good\nEND:VCARD\n";
        QTest::newRow("not a vCard") << QByteArray("Name,Phone\nA,1\n") << 0 << qint64(0)
                                     << "x.vcf: the file is not a vCard file (it holds no BEGIN:VCARD)";
        QTest::newRow("cut at the end") << good + "BEGIN:VCARD\nFN:Cut\nTEL:1" << 1 << qint64(4)
                                        << "x.vcf, line 4: the file ends inside this card (it is cut)";
        QTest::newRow("no END before the next card")
            << "BEGIN:VCARD\nFN:Lost\n" + good << 1 << qint64(1) << "x.vcf, line 1: this card has no END:VCARD";
        QTest::newRow("line without a colon")
            << good + "BEGIN:VCARD\nFN:Broken\ngarbage here\nEND:VCARD\n" + good << 2 << qint64(6)
            << "x.vcf, line 6: this line of the card beginning at line 4 is not a vCard property";
        QTest::newRow("no name") << "BEGIN:VCARD\nTEL:1\nEND:VCARD\n" + good << 1 << qint64(1)
                                 << "x.vcf, line 1: the card beginning here has no name";
    }

    void problems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, goodCards);
        QFETCH(qint64, problemLine);
        QFETCH(QString, message);
        const ImportResult result = readVCards(bytes, QStringLiteral("x.vcf"));
        QCOMPARE(result.contacts.size(), goodCards);
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems.first().line, problemLine);
        QCOMPARE(result.problems.first().text(), message);
    }

    // The records stress the writer's escaping and layout: separators inside values, backslashes,
    // lines long enough to need folding, spaces at the ends, a record shorter than fourteen
    // fields, empty fields between filled ones, and trailing title and command-line pairs.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("record");
        // Same padding as fields in the exchange-command test: fourteen tab-joined entries.
        const auto fields = [](QStringList list) {
            while (list.size() < 14)
                list.append(QString());
            return list.join(QLatin1Char('\t'));
        };
        QTest::newRow("name only") << fields({QStringLiteral("Baker, Thomas")});
        QTest::newRow("every field, escapes")
            << fields({"Smith; Jones, Ltd.", "1 Main St, Apt 2", "", "Back\\slash", "USA", "555-1", "555-2", "555-3",
                       "555-4", "a@b.example", "c@d.example", "http://x.example/?a=1;b=2", "https://y.example",
                       "Note: with, commas; and semicolons"});
        QTest::newRow("associations")
            << fields({"Ann", "", "", "", "", "", "", "", "", "", "", "", "", "c"})
                   + "\tLetter\t/usr/bin/editor /home/ann/letter.txt\tSheet\t/opt/calc x;y.ods";
        QTest::newRow("long unicode line")
            << fields({QString(60, QChar(0x00E9)) + QString(40, QChar(0x4E2D)), "", "", "", "", "", "", "", "", "", "",
                       "", "", QString(300, QLatin1Char('x'))});
        QTest::newRow("spaces at the ends")
            << fields({" Padded ", "  line one", "", "", "", "", "", "", "", "", "", "", "", " x "});
        QTest::newRow("short record") << QStringLiteral("Short\tOnly two");
        QTest::newRow("second e-mail only")
            << fields({"Eve", "", "", "", "", "", "", "", "", "", "e2@example.org", "", "u2.example", ""});
        QTest::newRow("empty address line inside") << fields({"Gap", "", "second", "", "fourth"});
        QTest::newRow("organisation-like name") << fields({"Acme Corp"}) + "\tTitle only";
        QTest::newRow("file name ending in a space")
            << fields({"Ann", "", "", "", "", "", "", "", "", "", "", "", "", "c"}) + "\tLetter\t/home/ann/letter ";
    }

    // Every record is written as both 3.0 and 4.0. Splitting on LF leaves each CR in place, hence
    // the 76-byte limit, and zero commentItems means nothing spilled into Comment.
    void roundTrip()
    {
        QFETCH(QString, record);
        for (const VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
            const QByteArray card = writeVCard(record, version);
            for (const QByteArray &line : card.split('\n'))
                QVERIFY2(line.size() <= 76, line.constData()); // 75 bytes and the CR
            const ImportResult result = readVCards(card, QStringLiteral("r.vcf"));
            QVERIFY(result.problems.isEmpty());
            QCOMPARE(result.contacts.size(), 1);
            QCOMPARE(result.contacts.first().record(), record);
            QCOMPARE(result.contacts.first().commentItems, 0);
        }
    }

    // A contact read from its record (as filling the empty fields of an
    // existing one does) keeps a command line's trailing spaces: they are
    // part of the file's name.
    void commandLinesKeepTheirTrailingSpaces()
    {
        // "Ann" plus thirteen tabs fills the fourteen fields, so these pairs start at field
        // fifteen. Titles lose their spaces, while command lines lose only their leading spaces
        // and keep the trailing ones.
        const QString files = QStringLiteral("\t Letter \t  /home/ann/letter \tSheet\t/x.ods  ");
        const QString record = QStringLiteral("Ann") + QString(13, QLatin1Char('\t')) + files;
        const ContactFields contact = ContactFields::fromRecord(record);
        QCOMPARE(contact.files.size(), 2);
        QCOMPARE(contact.files.at(0).title, QStringLiteral("Letter"));
        QCOMPARE(contact.files.at(0).commandLine, QStringLiteral("/home/ann/letter "));
        QCOMPARE(contact.files.at(1).commandLine, QStringLiteral("/x.ods  "));
        // canonicalRecord's card carries no X-CORVANA-RECORD property, so the trailing spaces come
        // back through the card's own properties.
        QVERIFY(!writeVCard(canonicalRecord(record), VCardVersion::V3).contains("X-CORVANA-RECORD"));
        const ImportResult result = readVCards(writeVCard(canonicalRecord(record), VCardVersion::V3), "a.vcf");
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact.files.at(1).commandLine, QStringLiteral("/x.ods  "));
    }

    // A card edited in another program gives its properties, not the
    // record string it carried from the rolodex.
    void editedCardIsReadByItsProperties()
    {
        // A record with spaces around the name makes the writer add X-CORVANA-RECORD; once FN has
        // been changed, the reader takes the name and address from the properties instead.
        QByteArray card = writeVCard(QStringLiteral(" Padded \tLine"), VCardVersion::V3);
        QVERIFY(card.contains("X-CORVANA-RECORD"));
        card.replace("FN:Padded", "FN:Renamed");
        const ImportResult result = readVCards(card, QStringLiteral("e.vcf"));
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact[FieldName], QStringLiteral("Renamed"));
        QCOMPARE(result.contacts.first().contact[FieldAddressLine1], QStringLiteral("Line"));
    }

    // Random records of awkward characters come back exactly, and random
    // damage to real cards never crashes the reader (run under the
    // sanitizers).
    void fuzz()
    {
        // A fixed seed gives every run the same records and the same damage.
        QRandomGenerator random(20261216);
        // The alphabet mixes vCard separators, escapes, quotes and non-ASCII letters; tab, CR and
        // LF are dropped at 531 because they would split the record's fields or lines.
        const QString alphabet = QStringLiteral("ab ,;:\\\"=\n\r\tx\u00e9\u4e2d.");
        for (int round = 0; round < 300; ++round) {
            QStringList parts;
            const int count = 1 + random.bounded(20);
            for (int i = 0; i < count; ++i) {
                QString value;
                // bounded(low, high) never returns high, so the first part, the name, gets 1 to 89
                // characters and the others 0 to 89.
                const int length = random.bounded(i == 0 ? 1 : 0, 90);
                for (int k = 0; k < length; ++k) {
                    const QChar c = alphabet.at(random.bounded(alphabet.size()));
                    if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                        value.append(c);
                }
                parts.append(value);
            }
            // A name that trims to empty gets a leading "N", because a card without a name is
            // reported as a problem and not read.
            if (platform::trimSpaces(parts.first()).isEmpty())
                parts.first() = QStringLiteral("N") + parts.first();
            const QString record = parts.join(QLatin1Char('\t'));
            const VCardVersion version = round % 2 ? VCardVersion::V4 : VCardVersion::V3;
            const ImportResult result = readVCards(writeVCard(record, version), QStringLiteral("f.vcf"));
            QCOMPARE(result.contacts.size(), 1);
            QCOMPARE(result.contacts.first().record(), record);
        }
        const QByteArray sources[] = {PhoneExport, WebExport, Version4};
        // Each round applies one to eight edits: overwrite a byte, delete 1 to 19 bytes, or insert
        // one of seven characters that carry meaning in card syntax.
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = sources[round % 3];
            const int edits = 1 + random.bounded(8);
            for (int e = 0; e < edits; ++e) {
                const int at = random.bounded(int(bytes.size()));
                switch (random.bounded(3)) {
                case 0:
                    bytes[at] = char(random.bounded(256));
                    break;
                case 1:
                    bytes.remove(at, random.bounded(1, 20));
                    break;
                default:
                    bytes.insert(at, "=\r\n ;:\\"[random.bounded(7)]);
                }
            }
            const ImportResult result = readVCards(bytes, QStringLiteral("m.vcf"));
            // Each source holds one card, so at most one contact can come back; the check mostly
            // proves the reader returned at all.
            QVERIFY(result.contacts.size() <= 1);
        }
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(tst_VCard)
#include "tst_vcard.moc"
