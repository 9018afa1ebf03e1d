/*
 * Checks nameKey, phoneKeys and emailKey, the keys findDuplicates uses to group records, and the
 * merge flow built from proposeMerge, planMerge and applyMerge. Records are plain tab-joined
 * strings made by the contact and named helpers, so each case states only the fields it cares
 * about, and "*" is a deleted record. findDuplicates returns groups of positions into the list it
 * was given, with the reasons that joined them. proposeMerge picks a MergeChoice for a group,
 * planMerge checks it against the whole collection and builds the merged record, and applyMerge
 * writes a plan into a rolodex or returns why it refused. The fixture tests check that a merge
 * stays an unsaved change and updates the name list without a reset.
 */
#include "corvana/exchange/ContactMerge.h"
#include "corvana/exchange/DuplicateFinder.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/support/core_fixtures.h"

#include <QtTest>
#include <map>

namespace {

// A record string with the given fields (field number -> value), the rest
// empty, and `files` (title, command line pairs) after the fourteen fields.
QString contact(const std::map<int, QString> &values, const QStringList &files = {})
{
    // Field numbers start at 1, so field N is stored at index N-1; every field not in values stays
    // empty.
    QStringList fields(FixedFieldCount);
    for (const auto &[field, value] : values)
        fields[field - 1] = value;
    return (fields + files).join(TAB);
}

QString named(const QString &name, int field = 0, const QString &value = QString())
{
    // Field 0 means a record holding only the name; otherwise one more field is set.
    return field == 0 ? contact({{FieldName, name}}) : contact({{FieldName, name}, {field, value}});
}

// Reduces groups to their positions so a whole grouping can be compared in one QCOMPARE.
QList<QList<qsizetype>> positionsOf(const QList<DuplicateGroup> &groups)
{
    QList<QList<qsizetype>> positions;
    for (const DuplicateGroup &group : groups)
        positions.append(group.positions);
    return positions;
}

QStringList listedNames(const NameListModel &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.entry(i);
    return names;
}

// For example "10000000000100" keeps the second contact's name and URL 1 and every other field
// from the first contact, as the first merge case shows; the string needs at least FixedFieldCount
// digits.
MergeChoice choiceOf(const QString &fromEachField, bool commentOthers = true)
{
    // One digit per field, the index of the contact kept.
    MergeChoice choice;
    for (int i = 0; i < FixedFieldCount; ++i)
        choice.keptFrom[size_t(i)] = fromEachField.at(i).digitValue();
    choice.commentOthers = commentOthers;
    return choice;
}

} // namespace

class tst_Duplicates : public QObject {
    Q_OBJECT

    using Fixture = RolodexFixture<>;

private slots:
    // Fixes the default QLocale to English before any test runs, so nothing here depends on the
    // host's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    // Each pair is folded by nameKey, and same says whether the keys must be equal. Case, spaces,
    // commas and word order must not count; accents and combining marks drop, letters with a
    // stroke become plain, apostrophes vanish, and hyphens and dots separate words. ß folds to
    // "ss" but ü to plain "u", not "ue", so "Juergen" does not match "Jürgen".
    void namesMatchAfterFolding_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("word order and comma") << "Baker, Thomas"
                                              << "thomas baker" << true;
        QTest::newRow("spaces") << "  Thomas   Baker "
                                << "Baker Thomas" << true;
        QTest::newRow("accents") << "Zoë Lefèvre"
                                 << "ZOE LEFEVRE" << true;
        QTest::newRow("accent as a separate mark") << "Zoe\u0308"
                                                   << "zoe" << true;
        QTest::newRow("sharp s") << "Weiß, Jürgen"
                                 << "Juergen Weiss" << false;
        QTest::newRow("sharp s and u") << "Weiß, Jürgen"
                                       << "Jurgen Weiss" << true;
        QTest::newRow("letters with a stroke") << "Søren Øster, Łukasz"
                                               << "soren oster lukasz" << true;
        QTest::newRow("apostrophe joins") << "O'Brien, Pat"
                                          << "Pat OBrien" << true;
        QTest::newRow("typographic apostrophe") << "Pat O\u2019Brien"
                                                << "O'Brien, Pat" << true;
        QTest::newRow("hyphen parts") << "Jean-Luc Picard"
                                      << "Picard, Jean Luc" << true;
        QTest::newRow("initials with and without dots") << "Smith, J. R."
                                                        << "J.R. Smith" << true;
        QTest::newRow("another letter") << "Ann Baker"
                                        << "Anne Baker" << false;
        QTest::newRow("a name more") << "Thomas Baker"
                                     << "Thomas J. Baker" << false;
        QTest::newRow("digits count") << "Room 101"
                                      << "Room 102" << false;
        QTest::newRow("other scripts") << "Дмитрий Иванов"
                                       << "иванов, дмитрий" << true;
    }
    // Beyond the key, findDuplicates on the two records must form a group exactly when the keys
    // agree, with SameName as its only reason.
    void namesMatchAfterFolding()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QVERIFY(!nameKey(a).isEmpty());
        QCOMPARE(nameKey(a) == nameKey(b), same);
        const QList<DuplicateGroup> groups = findDuplicates({named(a), named(b)});
        QCOMPARE(groups.size(), same ? 1 : 0);
        if (same)
            QCOMPARE(groups.first().reasons, DuplicateReasons(DuplicateReason::SameName));
    }

    // A name made only of marks like these folds to an empty key, and empty keys never group, not
    // even "-" with "-" or two blank names.
    void namesWithoutLettersMatchNothing()
    {
        QCOMPARE(nameKey(u"- * -"), QString());
        QVERIFY(findDuplicates({named("-"), named("-"), named(""), named("")}).isEmpty());
    }

    // Ann Lee and A. Lee have names that do not fold alike, so only the two values can join them;
    // reason holds the expected DuplicateReason as an int, 0 for no group. A national number with
    // a leading 0 must match its +49 form, and a 00 prefix must match +. A seven-digit number must
    // match the end of a longer one, but two long numbers sharing only their last seven digits
    // must not, and six digits are too few. Several numbers in one field are separated by
    // semicolons.
    void numbersAndAddressesMatchAcrossFields_data()
    {
        QTest::addColumn<int>("fieldA");
        QTest::addColumn<QString>("valueA");
        QTest::addColumn<int>("fieldB");
        QTest::addColumn<QString>("valueB");
        QTest::addColumn<int>("reason"); // 0: no group

        const int phone = int(DuplicateReason::SamePhone);
        const int mail = int(DuplicateReason::SameEmail);
        QTest::newRow("national and international")
            << int(FieldTelephone) << "+49 30 1234567" << int(FieldHomeTelephone) << "030 / 123 45 67" << phone;
        QTest::newRow("00 prefix") << int(FieldTelefax) << "0049 30 1234567" << int(FieldModem) << "+49-30-1234567"
                                   << phone;
        QTest::newRow("area code and country code")
            << int(FieldTelephone) << "(555) 123-4567" << int(FieldTelephone) << "+1 555 123 4567" << phone;
        QTest::newRow("seven digits end a longer number")
            << int(FieldTelephone) << "123-4567" << int(FieldModem) << "+1 555 123 4567" << phone;
        QTest::newRow("same last seven, other numbers")
            << int(FieldTelephone) << "+44 20 7123 4567" << int(FieldTelephone) << "+1 555 123 4567" << 0;
        QTest::newRow("one digit apart") << int(FieldTelephone) << "+49 30 1234567" << int(FieldTelephone)
                                         << "+49 30 1234568" << 0;
        QTest::newRow("too short to tell") << int(FieldTelephone) << "12 34 56" << int(FieldTelephone) << "123456" << 0;
        QTest::newRow("second number of a field")
            << int(FieldModem) << "555 12; 030 9876543" << int(FieldTelefax) << "+49 30 9876543" << phone;
        QTest::newRow("e-mail, letter case")
            << int(FieldEmail1) << "Ann.Lee@Example.COM" << int(FieldEmail2) << "ann.lee@example.com" << mail;
        QTest::newRow("e-mail with display name and mailto")
            << int(FieldEmail2) << "Ann Lee <ann@example.org>" << int(FieldEmail1) << "mailto:ANN@example.org" << mail;
        QTest::newRow("no address in the field") << int(FieldEmail1) << "none" << int(FieldEmail1) << "none" << 0;
        QTest::newRow("other address") << int(FieldEmail1) << "ann@example.org" << int(FieldEmail1) << "ann@example.com"
                                       << 0;
        QTest::newRow("a number is no e-mail")
            << int(FieldEmail1) << "5551234567" << int(FieldTelephone) << "5551234567" << 0;
    }
    // Bob Kay sits between them, so a group must list positions 0 and 2 and skip 1.
    void numbersAndAddressesMatchAcrossFields()
    {
        QFETCH(int, fieldA);
        QFETCH(QString, valueA);
        QFETCH(int, fieldB);
        QFETCH(QString, valueB);
        QFETCH(int, reason);
        const QStringList records = {named("Ann Lee", fieldA, valueA), named("Bob Kay"),
                                     named("A. Lee", fieldB, valueB)};
        const QList<DuplicateGroup> groups = findDuplicates(records);
        if (reason == 0) {
            QVERIFY(groups.isEmpty());
            return;
        }
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().positions, QList<qsizetype>({0, 2}));
        QCOMPARE(int(groups.first().reasons), reason);
    }

    // "(0)" inside a number is kept as a digit, giving 490301234567, and "0800 12" after the comma
    // gives no key. An 18-digit run keeps only its last fifteen digits. emailKey drops the display
    // name, angle brackets and outer spaces and lowercases the rest; an address with nothing
    // before "@" gives an empty key.
    void phoneKeysAreTheSignificantDigits()
    {
        QCOMPARE(phoneKeys(u"+49 (0)30 123-4567, 0800 12"), QStringList({"490301234567"}));
        QCOMPARE(phoneKeys(u"1234 5678 9012 3456 78"), QStringList({"456789012345678"})); // the last fifteen
        QCOMPARE(emailKey(u" \"Lee, Ann\" <Ann@Example.org> "), QStringLiteral("ann@example.org"));
        QCOMPARE(emailKey(u"@example.org"), QString());
    }

    // Groups must come out in the order of their first position, each with ascending positions and
    // the union of the reasons of its links: SameName joins 0 and 5, SamePhone joins 5 and 2 (+49
    // 30 1234567 against 0301234567), and SameEmail joins 2 and 4 despite letter case.
    void groupsAreTransitiveAndInCollectionOrder()
    {
        // 0 and 5 share a name, 5 and 2 a number, 2 and 4 an address: one
        // group, though 0 and 4 share nothing. 1 and 6 share a name; deleted
        // and empty records take part in nothing.
        const QStringList records = {
            named("Baker, Thomas"),
            named("Carla Diaz", FieldEmail1, "carla@example.org"),
            contact({{FieldName, "T. B."}, {FieldHomeTelephone, "0301234567"}, {FieldEmail2, "tb@example.org"}}),
            "*",
            named("Tom", FieldEmail1, "TB@example.org"),
            named("thomas baker", FieldTelephone, "+49 30 1234567"),
            named("Diaz, Carla"),
            "*",
            QString(),
            named("Eve"),
        };
        const QList<DuplicateGroup> groups = findDuplicates(records);
        QCOMPARE(positionsOf(groups), QList<QList<qsizetype>>({{0, 2, 4, 5}, {1, 6}}));
        QCOMPARE(groups.at(0).reasons,
                 DuplicateReason::SameName | DuplicateReason::SamePhone | DuplicateReason::SameEmail);
        QCOMPARE(groups.at(1).reasons, DuplicateReasons(DuplicateReason::SameName));
    }

    // Builds 6000 records. Staff sit at the even positions 0 to 5998 and all carry one number in
    // two spellings. The "Other" contacts sit at the odd positions and carry numbers that differ
    // but end in the same seven digits. Each Other has two addresses of its own, except the last,
    // whose second address repeats that of Other 0 at position 1.
    void aKeySharedByManyMakesOneGroup()
    {
        // A switchboard number on every contact of a firm, written in
        // several ways; thousands of numbers with the same last seven
        // digits that are other numbers; two addresses on every contact,
        // the very last one sharing one with the first other contact.
        QStringList records;
        for (int i = 0; i < 3000; ++i) {
            records.append(named(QStringLiteral("Staff %1").arg(i), FieldTelephone,
                                 i % 2 ? QStringLiteral("+49 30 5550000") : QStringLiteral("030 555 00 00")));
            records.append(contact({{FieldName, QStringLiteral("Other %1").arg(i)},
                                    {FieldTelephone, QStringLiteral("+%1 7654321").arg(1000 + i)},
                                    {FieldEmail1, QStringLiteral("o%1@example.org").arg(i)},
                                    {FieldEmail2, QStringLiteral("o%1@example.com").arg(i == 2999 ? 0 : i)}}));
        }
        // The repeated address is partly upper-cased, so the match relies on emailKey folding
        // case.
        records.last().replace("o0@example.com", "O0@Example.COM");
        const QList<DuplicateGroup> groups = findDuplicates(records);
        // Expects one group of all 3000 staff and one of positions 1 and 5999 joined by e-mail
        // only; the shared last seven digits join no Other contacts.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.first().positions.size(), 3000);
        QCOMPARE(groups.first().positions.first(), 0);
        QCOMPARE(groups.first().positions.last(), 5998);
        QCOMPARE(groups.last().positions, QList<qsizetype>({1, 5999}));
        QCOMPARE(groups.last().reasons, DuplicateReasons(DuplicateReason::SameEmail));
    }

    // group lists the contacts to merge in group order. choice, a choiceOf string, gives for each
    // field the group index it is kept from. commentOthers says whether values not kept are added
    // to Comment, and commentItems counts the items added.
    void mergeKeepsTheChosenValues_data()
    {
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QString>("choice"); // the contact kept, field by field
        QTest::addColumn<bool>("commentOthers");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<int>("commentItems");

        const QString a = contact({{FieldName, "Baker, Thomas"},
                                   {FieldAddressLine1, "1 Main St"},
                                   {FieldTelephone, "555-0100"},
                                   {FieldEmail1, "TB@example.org"},
                                   {FieldComment, "Likes tea"}});
        const QString b = contact({{FieldName, "Thomas Baker"},
                                   {FieldAddressLine1, "2 Elm St"},
                                   {FieldTelephone, "555-0199"},
                                   {FieldEmail1, "tb@example.org"},
                                   {FieldURL1, "https://tb.example"},
                                   {FieldComment, "Likes tea"}});
        // The second contact's e-mail differs from the first only in case and its Comment equals
        // the first's, so neither is added; the name, address line and number not kept become
        // three "Label: value" items after the kept Comment.
        QTest::newRow("values not kept go to Comment")
            << QStringList{a, b} << "10000000000100" << true
            << contact(
                   {{FieldName, "Thomas Baker"},
                    {FieldAddressLine1, "1 Main St"},
                    {FieldTelephone, "555-0100"},
                    {FieldEmail1, "TB@example.org"},
                    {FieldURL1, "https://tb.example"},
                    {FieldComment, "Likes tea; Name: Baker, Thomas; Address line 1: 2 Elm St; Telephone: 555-0199"}})
            << 3;
        QTest::newRow("or are left out") << QStringList{a, b} << "10000000000100" << false
                                         << contact({{FieldName, "Thomas Baker"},
                                                     {FieldAddressLine1, "1 Main St"},
                                                     {FieldTelephone, "555-0100"},
                                                     {FieldEmail1, "TB@example.org"},
                                                     {FieldURL1, "https://tb.example"},
                                                     {FieldComment, "Likes tea"}})
                                         << 0;
        // Taking URL 1 from the first contact, which has it empty, leaves URL 1 empty and moves
        // the second contact's URL into Comment, making four items.
        QTest::newRow("an empty value kept empties the field")
            << QStringList{a, b} << "00000000000000" << true
            << contact({{FieldName, "Baker, Thomas"},
                        {FieldAddressLine1, "1 Main St"},
                        {FieldTelephone, "555-0100"},
                        {FieldEmail1, "TB@example.org"},
                        {FieldComment,
                         "Likes tea; Name: Thomas Baker; Address line 1: 2 Elm St; Telephone: 555-0199; URL 1: "
                         "https://tb.example"}})
            << 4;

        const QString c = contact({{FieldName, "Ann"}, {FieldTelephone, "555-1"}});
        const QString d = contact({{FieldName, "Ann"}, {FieldHomeTelephone, "555-2"}, {FieldComment, "Old friend"}});
        const QString e = contact({{FieldName, "ann"}, {FieldTelephone, "555-2"}, {FieldComment, "New friend"}});
        // Telephone comes from c, Home Phone from d and Comment from e. e's 555-2 is not added
        // because the merged record already holds it as Home Phone, so only d's Comment becomes an
        // item.
        QTest::newRow("three contacts, a value held elsewhere is not repeated")
            << QStringList{c, d, e} << "00000001000002" << true
            << contact({{FieldName, "Ann"},
                        {FieldTelephone, "555-1"},
                        {FieldHomeTelephone, "555-2"},
                        {FieldComment, "New friend; Comments: Old friend"}})
            << 1;
        // c's Comment is empty, so the merged Comment starts with the first item and no leading
        // separator.
        QTest::newRow("an empty Comment gets only the items")
            << QStringList{c, d} << "00000000000000" << true
            << contact({{FieldName, "Ann"},
                        {FieldTelephone, "555-1"},
                        {FieldComment, "Home Phone: 555-2; Comments: Old friend"}})
            << 2;

        // Files: each once, in the order of the contacts; the same title
        // with another command line is another file.
        const QString f = contact({{FieldName, "Kim"}}, {"Letter", "/usr/bin/edit /home/k/letter.odt", "Sheet",
                                                         "/usr/bin/calc /home/k/sheet.ods "});
        const QString g = contact({{FieldName, "Kim"}},
                                  {"Invoice", "/usr/bin/edit /home/k/invoice.odt", "Letter",
                                   "/usr/bin/edit /home/k/letter.odt", "Sheet", "/usr/bin/calc /home/k/sheet2.ods"});
        // Letter appears in both with the same command line and is kept once; the two Sheet
        // entries have different command lines, so both are kept, g's after f's.
        QTest::newRow("every associated file, each once")
            << QStringList{f, g} << "00000000000000" << true
            << contact({{FieldName, "Kim"}},
                       {"Letter", "/usr/bin/edit /home/k/letter.odt", "Sheet", "/usr/bin/calc /home/k/sheet.ods ",
                        "Invoice", "/usr/bin/edit /home/k/invoice.odt", "Sheet", "/usr/bin/calc /home/k/sheet2.ods"})
            << 0;
    }
    // For a group {a, b} the records become {Zed, b, a} and positions {2, 1}, so choice digit 0
    // means a at position 2; plan.positions must be those positions ascending, {1, 2}.
    void mergeKeepsTheChosenValues()
    {
        QFETCH(QStringList, group);
        QFETCH(QString, choice);
        QFETCH(bool, commentOthers);
        QFETCH(QString, merged);
        QFETCH(int, commentItems);
        // The group among other contacts, in another order than the
        // collection's: the choice counts in the group's order.
        QStringList records = {named("Zed")};
        QList<qsizetype> positions;
        for (const QString &record : group) {
            positions.prepend(records.size());
            records.insert(1, record);
        }
        const MergePlan plan = planMerge(records, positions, choiceOf(choice, commentOthers));
        QVERIFY2(plan.ok(), qPrintable(plan.problem));
        QCOMPARE(plan.record, merged);
        QCOMPARE(plan.commentItems, commentItems);
        // The merged record must have as many tab-separated parts as the expected one, files
        // included.
        QCOMPARE(DelimiterFieldCount(plan.record, TAB), DelimiterFieldCount(merged, TAB));
        QList<qsizetype> ascending = positions;
        std::sort(ascending.begin(), ascending.end());
        QCOMPARE(plan.positions, ascending);
    }

    // proposeMerge must take each field from the first contact in group order that has a value:
    // Name and Telephone from the first, Telefax from the second, Comment from the third; fields
    // no contact fills stay at 0.
    void mergeProposesTheFirstValueOfEachField()
    {
        const QStringList group = {contact({{FieldName, "Ann"}, {FieldTelephone, "1"}}),
                                   contact({{FieldName, "Ann Lee"}, {FieldTelefax, "2"}, {FieldTelephone, "3"}}),
                                   contact({{FieldName, "A. Lee"}, {FieldComment, "x"}})};
        QCOMPARE(proposeMerge(group).keptFrom, choiceOf("00000010000002").keptFrom);
    }

    // Each case must be refused with its exact message. The default MergeChoice keeps the name
    // from the first listed position, which is how {1, 0} keeps the blank name and {2, 0} keeps
    // "Lee, Ann".
    void mergeRefusesWhatWouldLoseAContact_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::addColumn<QString>("problem");

        const QStringList records = {named("Ann Lee"), named("  "), named("Lee, Ann"), named("Ann"), "*"};
        QTest::newRow("one contact") << records << QList<qsizetype>{0} << "Choose at least two contacts to merge.";
        QTest::newRow("a blank name kept") << records << QList<qsizetype>{1, 0} << "The merged contact needs a name.";
        // The second "Lee, Ann" at position 5 is outside the group, so keeping that name would
        // give two contacts the same name.
        QTest::newRow("a name another contact has")
            << (records + QStringList{named("Lee, Ann")}) << QList<qsizetype>{2, 0}
            << "Another contact is already named \"Lee, Ann\". Keep another name, or merge that contact too.";
        // Position 4 holds a deleted record and position 5 is past the end; both count as a
        // collection that has changed.
        QTest::newRow("a deleted contact") << records << QList<qsizetype>{0, 4}
                                           << "The contacts have changed since the duplicates were found. Find the "
                                              "duplicates again.";
        QTest::newRow("no such contact") << records << QList<qsizetype>{0, 5}
                                         << "The contacts have changed since the duplicates were found. Find the "
                                            "duplicates again.";
    }
    void mergeRefusesWhatWouldLoseAContact()
    {
        QFETCH(QStringList, records);
        QFETCH(QList<qsizetype>, positions);
        QFETCH(QString, problem);
        const MergePlan plan = planMerge(records, positions, MergeChoice());
        QCOMPARE(plan.problem, problem);
        QVERIFY(!plan.ok());
    }

    // Records 0, 2 and 5 share the name Ann, and record 4 joins through its number, whose digits
    // 555010099 equal those of record 0; Bob and Cy stay out.
    void mergeChangesTheCollectionAsUnsavedChanges()
    {
        Fixture f;
        const QStringList file = {
            named("Ann", FieldTelephone, "555 0100 99"),
            named("Bob"),
            contact({{FieldName, "Ann"}, {FieldEmail1, "ann@example.org"}}, {"Letter", "/bin/ed /h/l.txt"}),
            named("Cy"),
            named("Lee, Ann", FieldTelephone, "5550100 99"),
            named("Ann")};
        const QString path = f.file("people.crv", (file.join("\r\n") + "\r\n").toUtf8());
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        QSignalSpy resets(&f.names, &QAbstractItemModel::modelReset);

        const QList<DuplicateGroup> groups = findDuplicates(f.rolodex.AllRecords());
        QCOMPARE(positionsOf(groups), QList<QList<qsizetype>>({{0, 2, 4, 5}}));
        const QList<qsizetype> positions = groups.first().positions;
        QStringList groupRecords;
        for (const qsizetype p : positions)
            groupRecords.append(f.rolodex.AllRecords().at(p));
        MergeChoice choice = proposeMerge(groupRecords);
        // Index 2 in group order is position 4.
        choice.keptFrom[FieldName - 1] = 2; // "Lee, Ann"
        const MergePlan plan = planMerge(f.rolodex.AllRecords(), positions, choice);
        QVERIFY2(plan.ok(), qPrintable(plan.problem));
        // An empty string from applyMerge means the merge was applied.
        QCOMPARE(applyMerge(plan, f.rolodex), QString());

        // Telephone comes from position 0, the first with a value, and the e-mail and the file
        // come from position 2. The three Anns add "Name: Ann" only once, and record 4's number,
        // spelled differently, is still added as an item.
        const QString merged = contact({{FieldName, "Lee, Ann"},
                                        {FieldTelephone, "555 0100 99"},
                                        {FieldEmail1, "ann@example.org"},
                                        {FieldComment, "Name: Ann; Telephone: 5550100 99"}},
                                       {"Letter", "/bin/ed /h/l.txt"});
        // The merged record takes the lowest position and the other merged positions become "*",
        // so Bob and Cy keep theirs.
        QCOMPARE(f.rolodex.AllRecords(), QStringList({merged, named("Bob"), "*", named("Cy"), "*", "*"}));
        QCOMPARE(f.rolodex.GetAddress("Lee, Ann"), merged);
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString());
        QVERIFY(f.rolodex.HasUnsavedChanges());
        // Only the collection in memory changed; the file on disk still holds the original bytes.
        QCOMPARE(readBytes(path), (file.join("\r\n") + "\r\n").toUtf8());

        // The list changed row by row to what a fill would show.
        QVERIFY(f.rolodex.NamesListed());
        QCOMPARE(listedNames(f.names), QStringList({"Bob", "Cy", "Lee, Ann"}));
        QCOMPARE(resets.count(), 0);

        // Abort Changes reads the file again: the merge is gone.
        f.rolodex.EmptyCollection();
        // Reading the file again restores the six records exactly, so the same plan can be applied
        // once more below.
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        QCOMPARE(f.rolodex.AllRecords(), file);

        // Saved, it is written without the contacts merged into it.
        QCOMPARE(applyMerge(plan, f.rolodex), QString());
        // Saving leaves out the "*" records, so the file then has three lines.
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QCOMPARE(readBytes(path), (QStringList{merged, named("Bob"), named("Cy")}.join("\r\n") + "\r\n").toUtf8());
    }

    // Each case changes one contact after the plan was made; applyMerge must refuse with the
    // message and leave every record as it was.
    void aMergeOfAChangedCollectionChangesNothing_data()
    {
        QTest::addColumn<QString>("changedName");
        QTest::addColumn<QString>("changedTo");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a contact merged was edited")
            << "Bob" << named("Bob", FieldComment, "new")
            << "The contacts have changed since the duplicates were found. Find the duplicates again.";
        QTest::newRow("another contact took the name")
            << "Cy" << named("Bob Kay")
            << "Another contact is already named \"Bob Kay\". Keep another name, or merge that contact too.";
    }
    void aMergeOfAChangedCollectionChangesNothing()
    {
        QFETCH(QString, changedName);
        QFETCH(QString, changedTo);
        QFETCH(QString, problem);
        Fixture f;
        // Positions are 0 Bob Kay, 1 Cy, 2 Kay, Bob and 3 Bob. The plan merges 0 and 3 and keeps
        // "Bob Kay"; "Kay, Bob" at position 2 has other text, so planMerge accepts it.
        for (const char *name : {"Bob Kay", "Cy", "Kay, Bob", "Bob"})
            f.rolodex.AddNewAddress(named(name));
        const MergePlan plan = planMerge(f.rolodex.AllRecords(), {0, 3}, MergeChoice());
        QVERIFY2(plan.ok(), qPrintable(plan.problem));
        // The change comes between planMerge and applyMerge, so only applyMerge can notice it.
        f.rolodex.UpdateAddress(changedName, changedTo);
        const QStringList before = f.rolodex.AllRecords();
        QCOMPARE(applyMerge(plan, f.rolodex), problem);
        QCOMPARE(f.rolodex.AllRecords(), before);
    }
};

QTEST_GUILESS_MAIN(tst_Duplicates)
#include "tst_duplicates.moc"
