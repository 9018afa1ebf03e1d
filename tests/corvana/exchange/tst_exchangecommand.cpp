/*
 * Drives the command-line exchange through runExchangeCommand and checks four things: the exit
 * code, the standard output text, the standard error text and the bytes left on disk in a
 * temporary folder. Rolodex records are tab-separated lines of fourteen fields, optionally
 * followed by title and command-line pairs, built with fields and ended by CRLF. The tests cover
 * option recognition, vCard and CSV round trips, and the messages for bad arguments or files. They
 * also cover partial imports of damaged cards, and planImport with applyImportPlan under each
 * ExistingNamePolicy, first against a lookup lambda and then against an open rolodex fixture.
 */
#include "corvana/exchange/ExchangeCommand.h"
#include "corvana/exchange/ImportPlan.h"
#include "corvana/records/clsCorvana.h"
#include "corvana/support/core_fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty content
// instead of failing here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE only returns from this helper; the calling test goes on but is
// already marked as failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Prepends the program name as the first argument, so callers pass only the options.
ExchangeOutcome run(const QStringList &arguments)
{
    return runExchangeCommand(QStringList{QStringLiteral("corvana")} + arguments);
}

// Pads the list with empty strings to fourteen entries, then joins with tabs; fields({"Bob"})
// gives "Bob" followed by thirteen tabs. A longer list is joined as it is, which is how extra
// title and command-line pairs get added.
QString fields(QStringList list)
{
    while (list.size() < 14)
        list.append(QString());
    return list.join(QLatin1Char('\t'));
}

// Seven lines for Ann (a work number, a cell number, a birthday) and four for Bob (name only). The
// import test shows the work number landing in field six, while the cell number and birthday
// become two Comment items.
const QByteArray TwoCards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nTEL;TYPE=WORK:1\r\nTEL;TYPE=CELL:2\r\n"
                            "BDAY:2000-01-01\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Ray\r\nEND:VCARD\r\n";

} // namespace

class tst_ExchangeCommand : public QObject {
    Q_OBJECT

private slots:
    void recognisesItsOptions()
    {
        // The option may be given as a separate argument or in the "--export=FILE" form.
        QVERIFY(isExchangeCommand(QStringList{"corvana", "--import", "a.vcf", "--into", "b.crv"}));
        QVERIFY(isExchangeCommand(QStringList{"corvana", "--export=b.crv", "--to", "a.csv"}));
        // mid(0, 1) leaves only the program name, so a list with no options is not an exchange
        // command; a bare rolodex path is not one either.
        QVERIFY(!isExchangeCommand(QStringList{"corvana", "--import"}.mid(0, 1)));
        QVERIFY(!isExchangeCommand(QStringList{"corvana", "friends.crv"}));
    }

    void importCreatesTheRolodexAndSkipsNamesPresent()
    {
        // The rolodex does not exist yet, so the first import must create it.
        QTemporaryDir dir;
        const QString cards = dir.filePath("in.vcf");
        const QString rolodex = dir.filePath("new.crv");
        writeAll(cards, TwoCards);

        ExchangeOutcome outcome = run({"--import", cards, "--into", rolodex});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.output,
                 QStringLiteral("2 contacts added to %1, 0 skipped (name already there), 2 values appended to Comment")
                     .arg(rolodex));
        // Ann's work number is the sixth field and the fourteenth field is the Comment built from
        // the cell number and birthday; Bob has a name only.
        const QByteArray written = (fields({"Ann Lee", "", "", "", "", "1", "", "", "", "", "", "", "",
                                            "Mobile: 2; Birthday: 2000-01-01"})
                                    + "\r\n" + fields({"Bob Ray"}) + "\r\n")
                                       .toUtf8();
        QCOMPARE(readAll(rolodex), written);

        // Importing the same cards again finds both names already present, so nothing is added and
        // the file keeps the same bytes.
        outcome = run({"--import", cards, "--into", rolodex});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.output,
                 QStringLiteral("0 contacts added to %1, 2 skipped (name already there), 0 values appended to Comment")
                     .arg(rolodex));
        QCOMPARE(readAll(rolodex), written);
    }

    // Every field and every associated file comes back byte for byte
    // through a vCard; a CSV file keeps the fourteen fields.
    void exportAndImportGiveTheSameFile_data()
    {
        // target picks the format by its extension, an empty version leaves the writer's default,
        // and withFiles adds title and command-line pairs.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("vCard 3.0") << "out.vcf"
                                   << "" << true;
        QTest::newRow("vCard 4.0") << "out.vcf"
                                   << "4.0" << true;
        QTest::newRow("CSV") << "out.csv"
                             << "" << false;
    }

    // Writes a rolodex, exports it, imports the export into a new rolodex and expects the very
    // same bytes as the original.
    void exportAndImportGiveTheSameFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, version);
        QFETCH(bool, withFiles);
        QTemporaryDir dir;
        // The pairs go only into the vCard rows, because a CSV file carries just the fourteen
        // fields.
        const QString files = withFiles ? QStringLiteral("\tLetter\t/usr/bin/editor /home/a/b.txt\tSum\t/bin/calc x")
                                        : QString();
        // The values hold commas, semicolons, quotes and non-ASCII letters, and one record leaves
        // most fields empty, so escaping and empty columns are both exercised.
        const QByteArray original = (fields({"Baker, Thomas", "1 Main St", "", "Springfield", "USA", "555-1", "555-2",
                                             "555-3", "555-4", "tb@x.example", "t2@x.example",
                                             "http://a.example/?q=1;r=2", "", "Tea; not \"coffee\", ever"})
                                     + files + "\r\n"
                                     + fields({"Zoë Ärger", "", "", "", "", "", "", "", "", "z@x.example"}) + "\r\n")
                                        .toUtf8();
        writeAll(dir.filePath("a.crv"), original);

        QStringList arguments{"--export", dir.filePath("a.crv"), "--to", dir.filePath(target)};
        if (!version.isEmpty())
            arguments << "--vcard-version" << version;
        ExchangeOutcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.output,
                 QStringLiteral("2 contacts exported from %1 to %2").arg(dir.filePath("a.crv"), dir.filePath(target)));
        const QByteArray exported = readAll(dir.filePath(target));
        // The format is checked by the leading bytes: a CSV header begins with "Name," and a card
        // with BEGIN:VCARD.
        QVERIFY(exported.startsWith(target.endsWith(".csv") ? QByteArray("Name,") : QByteArray("BEGIN:VCARD\r\n")));
        if (!version.isEmpty())
            QVERIFY(exported.contains("VERSION:4.0\r\n"));

        outcome = run({"--import", dir.filePath(target), "--into", dir.filePath("b.crv")});
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.output.startsWith("2 contacts added"), qPrintable(outcome.output));
        // Byte equality with the original proves that every field and pair survived both
        // directions.
        QCOMPARE(readAll(dir.filePath("b.crv")), original);
    }

    // Usage mistakes exit with 2 and problems with files exit with 1. An "@" in the arguments or
    // the message is replaced by the temporary folder's path before the run.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("import without a rolodex")
            << QStringList{"--import", "@/in.vcf"} << 2 << "corvana: usage: corvana --import FILE --into ROLODEX.crv";
        QTest::newRow("both at once") << QStringList{
            "--import", "@/in.vcf", "--export",
            "@/a.crv"} << 2 << "corvana: give either --import FILE --into ROLODEX or --export ROLODEX --to FILE";
        QTest::newRow("unknown kind of file") << QStringList{"--export", "@/a.crv", "--to", "@/out.txt"} << 2
                                              << "corvana: @/out.txt: the file to export to must end in .vcf or .csv";
        QTest::newRow("unknown version") << QStringList{"--export", "@/a.crv",         "--to",
                                                        "@/o.vcf",  "--vcard-version", "2.1"}
                                         << 2 << "corvana: --vcard-version must be 3.0 or 4.0";
        QTest::newRow("missing rolodex") << QStringList{"--export", "@/none.crv", "--to", "@/o.vcf"} << 1
                                         << "corvana: @/none.crv does not exist";
        QTest::newRow("missing file") << QStringList{"--import", "@/none.vcf", "--into", "@/a.crv"} << 1
                                      << "corvana: cannot read @/none.vcf: No such file or directory";
        QTest::newRow("not a vCard") << QStringList{
            "--import", "@/notcard.vcf", "--into",
            "@/b.crv"} << 1 << "corvana: @/notcard.vcf: the file is not a vCard file (it holds no BEGIN:VCARD)";
        QTest::newRow("neither vCard nor CSV")
            << QStringList{"--import", "@/a.crv", "--into", "@/b.crv"} << 1
            << "corvana: @/a.crv, line 1: no column of the header row holds a name; the file is not a contacts CSV "
               "file, or its columns must be mapped";
        QTest::newRow("into a file that is not text")
            << QStringList{"--import", "@/in.vcf", "--into", "@/binary.crv"} << 1
            << "corvana: @/binary.crv is not a rolodex file: it is not text";
    }

    // Beyond the message, each failure must print nothing on standard output, leave a.crv
    // unchanged and never create b.crv.
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        writeAll(dir.filePath("in.vcf"), TwoCards);
        // notcard.vcf holds a tab-separated line with no BEGIN:VCARD. a.crv is a valid rolodex
        // that serves as the export source and also as an import source that is neither vCard nor
        // CSV.
        writeAll(dir.filePath("notcard.vcf"), fields({"Ann"}).toUtf8());
        writeAll(dir.filePath("a.crv"), fields({"Ann"}).toUtf8() + "\r\n");
        // Four bytes that are not text, used as an import target.
        writeAll(dir.filePath("binary.crv"), QByteArray("\x00\x01\x02\x03", 4));
        // "@" stands for the temporary folder.
        for (QString &argument : arguments)
            argument.replace(QLatin1Char('@'), dir.path());
        error.replace(QLatin1Char('@'), dir.path());
        const ExchangeOutcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.output, QString());
        QCOMPARE(readAll(dir.filePath("a.crv")), fields({"Ann"}).toUtf8() + "\r\n");
        QVERIFY(!QFile::exists(dir.filePath("b.crv")));
    }

    // The good cards of a damaged file are imported; the exit code and one
    // line on standard error say that some were left out.
    void brokenCardsAreLeftOut()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("in.vcf"), TwoCards + "BEGIN:VCARD\r\nFN:Cut\r\nNOTE:half");
        const ExchangeOutcome outcome = run({"--import", dir.filePath("in.vcf"), "--into", dir.filePath("a.crv")});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY(outcome.output.startsWith("2 contacts added"));
        QCOMPARE(outcome.error, QStringLiteral("corvana: %1, line 12: the file ends inside this card (it is cut)")
                                    .arg(dir.filePath("in.vcf")));
        // Two CRLFs mean exactly two records were written: the broken card added nothing.
        QCOMPARE(QString::fromUtf8(readAll(dir.filePath("a.crv"))).count(QLatin1String("\r\n")), 2);
    }

    // Incoming are Ann (other address, phone 555, one file), Bob with phone 1, and Bob with phone
    // 2 and a fax. Only Ann exists. Skip drops Ann and also the second Bob, as a name already
    // seen, so two are skipped. AddSecond adds all three. FillEmptyFields keeps Ann's existing
    // "Addr" and fills only her empty phone and files. It merges the two Bobs into one add, where
    // the second Bob supplies only the empty fax.
    void existingNames_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QStringList>("expected"); // kind:name:record for each change
        QTest::addColumn<int>("skipped");
        const QString annFilled = fields({"Ann", "Addr", "", "", "", "555"}) + "\tLetter\t/x";
        QTest::newRow("skip") << int(ExistingNamePolicy::Skip)
                              << QStringList{"add:Bob:" + fields({"Bob", "", "", "", "", "1"})} << 2;
        QTest::newRow("add a second") << int(ExistingNamePolicy::AddSecond)
                                      << QStringList{"add:Ann:" + fields({"Ann", "Other", "", "", "", "555"})
                                                         + "\tLetter\t/x",
                                                     "add:Bob:" + fields({"Bob", "", "", "", "", "1"}),
                                                     "add:Bob:" + fields({"Bob", "", "", "", "", "2", "fax"})}
                                      << 0;
        QTest::newRow("fill empty fields")
            << int(ExistingNamePolicy::FillEmptyFields)
            << QStringList{"replace:Ann:" + annFilled, "add:Bob:" + fields({"Bob", "", "", "", "", "1", "fax"})} << 0;
    }

    // The lookup lambda stands for the rolodex: it returns a record for "Ann" only, and an empty
    // string means the name is absent.
    void existingNames()
    {
        QFETCH(int, policy);
        QFETCH(QStringList, expected);
        QFETCH(int, skipped);
        const auto contact = [](const QString &record) {
            ImportedContact imported;
            imported.contact = ContactFields::fromRecord(record);
            return imported;
        };
        const QList<ImportedContact> incoming{contact(fields({"Ann", "Other", "", "", "", "555"}) + "\tLetter\t/x"),
                                              contact(fields({"Bob", "", "", "", "", "1"})),
                                              contact(fields({"Bob", "", "", "", "", "2", "fax"}))};
        const ImportPlan plan = planImport(incoming, ExistingNamePolicy(policy), [](const QString &name) {
            return name == QLatin1String("Ann") ? fields({"Ann", "Addr"}) : QString();
        });
        QStringList changes;
        // Each change is flattened to kind:name:record, so the order of changes and their full
        // records are compared at once.
        for (const ImportChange &change : plan.changes)
            changes.append((change.kind == ImportChange::Kind::Add ? "add:" : "replace:") + change.name + ":"
                           + change.record);
        QCOMPARE(changes, expected);
        QCOMPARE(plan.skipped, skipped);
    }

    // An import into the open collection is an unsaved change like an edit.
    void planAppliedToTheOpenCollection()
    {
        // The rolodex just loaded from disk must start without unsaved changes, so the later check
        // shows that applying the plan is what marks it changed.
        RolodexFixture<> fixture;
        const QString path = fixture.file("open.crv", (fields({"Ann", "Addr"}) + "\r\n").toUtf8());
        QVERIFY(fixture.rolodex.GetFile(path).succeeded());
        QVERIFY(!fixture.rolodex.HasUnsavedChanges());
        ImportedContact ann, bob;
        ann.contact = ContactFields::fromRecord(fields({"Ann", "", "", "", "", "555"}));
        bob.contact = ContactFields::fromRecord(fields({"Bob"}));
        // Here the lookup reads the open rolodex itself, so Ann's fields are filled from the
        // loaded record.
        const ImportPlan plan = planImport({ann, bob}, ExistingNamePolicy::FillEmptyFields,
                                           [&](const QString &name) { return fixture.rolodex.GetAddress(name); });
        applyImportPlan(plan, fixture.rolodex);
        QVERIFY(fixture.rolodex.HasUnsavedChanges());
        QCOMPARE(fixture.rolodex.TotalRecords(), 2);
        QCOMPARE(fixture.rolodex.GetAddress("Ann"), fields({"Ann", "Addr", "", "", "", "555"}));
        QCOMPARE(fixture.rolodex.GetAddress("Bob"), fields({"Bob"}));
        // The fixture's boxes list stays empty: applying the plan raised none.
        QVERIFY(fixture.boxes.boxes.isEmpty());
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(tst_ExchangeCommand)
#include "tst_exchangecommand.moc"
