/*
 * Feeds sample CSV bytes through readCsv, by way of the local read helper, and checks the contact
 * fields, source line numbers, comment item counts and problem messages that come out. Two
 * realistic exports exercise column mapping, and a grid of encodings and separators exercises
 * detection. Table-driven cases pin the exact problem texts. One test splits reading from
 * conversion with readCsvTable and csvContacts so that a column's target can be changed in
 * between, and another writes records with csvHeaderRow and csvRow and reads them back. A seeded
 * loop checks that damaged input still yields only storable contacts.
 */
#include "corvana/exchange/Csv.h"
#include "corvana/records/clsCorvana.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A web contacts app's export: typed phone columns, several values in one
// cell, an address over several lines in quotes.
const QByteArray WebAppCsv =
    "First Name,Middle Name,Last Name,Organization Name,Birthday,Notes,E-mail 1 - Label,E-mail 1 - Value,"
    "Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,Address 1 - Label,Address 1 - Formatted,"
    "Address 1 - Street,Address 1 - City,Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,"
    "Website 1 - Label,Website 1 - Value,Labels\r\n"
    "Thomas,,Baker,Acme,1970-01-02,\"Says \"\"hi\"\",\r\nthen leaves\",* Work,tb@acme.example ::: t@b.example,"
    "Mobile,555-0199,Work Fax,555-0102,Work,\"1 Main St\nSpringfield\",\"1 Main St\nBuilding B\",Springfield,IL,"
    "62704,USA,,https://acme.example,* myContacts\r\n"
    "Ann,,,,,,,,Home,555-0200,,,,,,,,,,,,\r\n";

// A mail program's export in a European setting: semicolons, Windows-1252.
const QByteArray MailProgramCsv =
    "First Name;Last Name;Company;Business Street;Business City;Business Postal Code;Business Country/Region;"
    "Home Street;Home City;Business Phone;Business Phone 2;Home Phone;Mobile Phone;Business Fax;E-mail Address;"
    "E-mail Display Name;Web Page;Notes;Handy\r\n"
    "J\xFCrgen;M\xFCller;;Hauptstra\xDF"
    "e 1;Berlin;10115;Deutschland;Am Park 2;Potsdam;030 1;030 2;0331 3;0170 4;"
    "030 9;jm@example.de;J\xFCrgen M\xFCller;http://jm.example;;x\r\n";

// Every test goes through here, so "c.csv" is the file name that each expected problem message
// starts with.
ImportResult read(const QByteArray &bytes)
{
    return readCsv(bytes, QStringLiteral("c.csv"));
}

} // namespace

class tst_Csv : public QObject {
    Q_OBJECT

private slots:
    // Expects the first name after the last name with a comma, and the street column (not the
    // formatted address) split into address lines. City, region and postal code are joined as line
    // three. The Work Fax number goes to Telefax and the Mobile number to Comment, and " ::: " in
    // the e-mail cell splits it into Email1 and Email2. Values with no field of their own follow
    // the Notes text in Comment as "Label: value" items joined by "; ".
    void webAppExport()
    {
        const ImportResult result = read(WebAppCsv);
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.contacts.size(), 2);
        const ContactFields &c = result.contacts.first().contact;
        QCOMPARE(c[FieldName], QStringLiteral("Baker, Thomas"));
        QCOMPARE(c[FieldAddressLine1], QStringLiteral("1 Main St"));
        QCOMPARE(c[FieldAddressLine2], QStringLiteral("Building B"));
        QCOMPARE(c[FieldAddressLine3], QStringLiteral("Springfield, IL 62704"));
        QCOMPARE(c[FieldAddressLine4], QStringLiteral("USA"));
        QCOMPARE(c[FieldTelefax], QStringLiteral("555-0102"));
        QCOMPARE(c[FieldTelephone], QString());
        QCOMPARE(c[FieldEmail1], QStringLiteral("tb@acme.example"));
        QCOMPARE(c[FieldEmail2], QStringLiteral("t@b.example"));
        QCOMPARE(c[FieldURL1], QStringLiteral("https://acme.example"));
        // The line break inside the quoted Notes value comes out as one space, and each doubled
        // quote as a single quote.
        QCOMPARE(c[FieldComment], QStringLiteral("Says \"hi\", then leaves; Organisation: Acme; Birthday: 1970-01-02; "
                                                 "Mobile: 555-0199; Labels: * myContacts"));
        QCOMPARE(result.contacts.first().line, 2);
        QCOMPARE(result.contacts.at(1).contact[FieldName], QStringLiteral("Ann"));
        QCOMPARE(result.contacts.at(1).contact[FieldHomeTelephone], QStringLiteral("555-0200"));
        QCOMPARE(result.contacts.at(1).line, 6); // line breaks inside quotes count
    }

    // Semicolon-separated Windows-1252 bytes must decode to the umlauts and sharp s expected
    // below. The business address fills the address lines with city and postal code joined; the
    // home address has no lines of its own and goes to Comment.
    void mailProgramExport()
    {
        const ImportResult result = read(MailProgramCsv);
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.contacts.size(), 1);
        const ContactFields &c = result.contacts.first().contact;
        QCOMPARE(c[FieldName], QStringLiteral("Müller, Jürgen"));
        QCOMPARE(c[FieldAddressLine1], QStringLiteral("Hauptstraße 1"));
        QCOMPARE(c[FieldAddressLine2], QStringLiteral("Berlin, 10115"));
        QCOMPARE(c[FieldAddressLine3], QStringLiteral("Deutschland"));
        QCOMPARE(c[FieldTelephone], QStringLiteral("030 1"));
        QCOMPARE(c[FieldHomeTelephone], QStringLiteral("0331 3"));
        QCOMPARE(c[FieldTelefax], QStringLiteral("030 9"));
        QCOMPARE(c[FieldEmail1], QStringLiteral("jm@example.de"));
        QCOMPARE(c[FieldURL1], QStringLiteral("http://jm.example"));
        QCOMPARE(c[FieldComment],
                 QStringLiteral("Business Phone 2: 030 2; Mobile Phone: 0170 4; Handy: x; Home address: "
                                "Am Park 2, Potsdam"));
        // Comment got four items: Business Phone 2, Mobile Phone, Handy and Home address; the
        // empty Notes cell adds none.
        QCOMPARE(result.contacts.first().commentItems, 4);
    }

    // Builds twelve rows: the same two-line table with a comma, semicolon or tab separator, each
    // as UTF-8, as UTF-8 behind a byte order mark, as UTF-16 behind a two-byte mark, and as
    // Latin-1 bytes, which Windows-1252 reads the same way for ë and Ä.
    void encodingsAndSeparators_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Name|Phone\r\nZoë Ärger|555\r\n");
        for (const char *separator : {",", ";", "\t"}) {
            const QString csv = QString(text).replace(QLatin1Char('|'), QLatin1String(separator));
            // The UTF-16 bytes are the mark followed by the string's raw code units in the host's
            // byte order.
            QByteArray utf16("\xFF\xFE", 2);
            utf16.append(reinterpret_cast<const char *>(csv.utf16()), csv.size() * 2);
            QTest::addRow("UTF-8 [%s]", separator) << csv.toUtf8();
            QTest::addRow("UTF-8 with mark [%s]", separator) << "\xEF\xBB\xBF" + csv.toUtf8();
            QTest::addRow("UTF-16 [%s]", separator) << utf16;
            QTest::addRow("Windows-1252 [%s]", separator) << csv.toLatin1();
        }
    }

    // Whatever the encoding and separator, the single row must map its Name and Phone columns to
    // FieldName and FieldTelephone with the accented letters intact.
    void encodingsAndSeparators()
    {
        QFETCH(QByteArray, bytes);
        const ImportResult result = read(bytes);
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact[FieldName], QStringLiteral("Zoë Ärger"));
        QCOMPARE(result.contacts.first().contact[FieldTelephone], QStringLiteral("555"));
    }

    // Each case must yield exactly one problem; goodRows counts the contacts still read around it.
    void problems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("goodRows");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut inside quotes")
            << QByteArray("Name,Notes\nA,x\nB,\"open\nnever closed\n") << 1
            << "c.csv, line 3: a quoted value begins here and is never closed (the file is cut)";
        QTest::newRow("row without a name")
            << QByteArray("Name,Phone\nA,1\n,2\n") << 1 << "c.csv, line 3: this row has no name";
        QTest::newRow("no name column") << QByteArray("Colour,Size\nred,2\n") << 0
                                        << "c.csv, line 1: no column of the header row holds a name; the file is not "
                                           "a contacts CSV file, or its columns must be mapped";
        // Only blank lines: the message names the file but no line.
        QTest::newRow("empty") << QByteArray("\n\n") << 0 << "c.csv: the file holds no rows";
    }

    void problems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, goodRows);
        QFETCH(QString, message);
        const ImportResult result = read(bytes);
        QCOMPARE(result.contacts.size(), goodRows);
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems.first().text(), message);
    }

    // The caller changes the mapping of a column the reader did not know.
    void changedMapping()
    {
        // "Handy" is a header the reader does not map, so its column starts with a Comment target;
        // both targets are then set by hand before csvContacts converts the table.
        CsvTable table = readCsvTable("Wer,Handy\nAnn,0170 1\n", QStringLiteral("m.csv"));
        QCOMPARE(table.columns.at(1).target, CsvTarget::Comment);
        table.columns[0].target = CsvTarget::Name;
        table.columns[1].target = CsvTarget::WorkPhone;
        const ImportResult result = csvContacts(table);
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().contact[FieldName], QStringLiteral("Ann"));
        QCOMPARE(result.contacts.first().contact[FieldTelephone], QStringLiteral("0170 1"));
        // With the Handy column now mapped to WorkPhone, its value lands in FieldTelephone and
        // nothing is left over for Comment.
        QCOMPARE(result.contacts.first().contact[FieldComment], QString());
    }

    // What is written is read back into the same fourteen fields.
    void roundTrip_data()
    {
        // Each record is the fourteen fixed fields joined by tabs, as stored.
        QTest::addColumn<QString>("record");
        // Quotes and a comma in the last field must survive CSV quoting, and the empty third field
        // must stay empty rather than move later address lines up.
        QTest::newRow("every field") << QStringLiteral(
            "Baker, Thomas\t1 Main St\t\tSpringfield, IL\tUSA\t555-1\t555-2\t"
            "555-3\t555-4\ta@b.example\tc@d.example\thttp://x\thttp://y\t"
            "Says \"hi\", twice");
        QTest::newRow("name only") << QStringLiteral("Ann\t\t\t\t\t\t\t\t\t\t\t\t\t");
        QTest::newRow("address starts on line two") << QStringLiteral("Gap\t\tsecond\t\tfourth\t\t\t\t\t\t\t\t\tnote");
    }

    void roundTrip()
    {
        QFETCH(QString, record);
        // csvHeaderRow and csvRow produce the CSV text; reading it back must reproduce the record
        // exactly and add nothing to Comment.
        const ImportResult result = read(csvHeaderRow() + csvRow(record));
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(result.contacts.size(), 1);
        QCOMPARE(result.contacts.first().record(), record);
        QCOMPARE(result.contacts.first().commentItems, 0);
    }

    void damagedFilesDoNotCrash()
    {
        // A fixed seed makes every run damage the files the same way, so a failure can be
        // repeated.
        QRandomGenerator random(42);
        const QByteArray sources[] = {WebAppCsv, MailProgramCsv};
        // The 2000 rounds alternate between the two samples, and each round applies one to seven
        // edits.
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes = sources[round % 2];
            for (int e = random.bounded(1, 8); e > 0; --e) {
                const int at = random.bounded(int(bytes.size()));
                // About half of the edits overwrite one byte with a character from the table
                // below; the rest delete 1 to 29 bytes at that point.
                if (random.bounded(2))
                    bytes[at] = "\",;\t\r\n\xFF\xFE"[random.bounded(9)];
                else
                    bytes.remove(at, random.bounded(1, 30));
            }
            // Every contact offered can be stored: a name, and no field
            // that would split the record.
            for (const ImportedContact &contact : read(bytes).contacts) {
                QVERIFY(!contact.contact[FieldName].isEmpty());
                for (const QString &field : contact.contact.fields)
                    QVERIFY(!field.contains(QLatin1Char('\t')) && !field.contains(QLatin1Char('\n'))
                            && !field.contains(QLatin1Char('\r')));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_Csv)
#include "tst_csv.moc"
