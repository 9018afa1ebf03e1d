/*
 * Checks the contact collection, whose records are tab-separated strings with the name as the
 * first field. Records keep their insertion order, and a deleted record becomes "*" in its own
 * place. Look-ups by name act on the first record whose trimmed name equals the given name
 * exactly. Random runs compare every look-up with LinearRolodex, a plain front-to-back walk. They
 * also compare the bound NameListModel after single changes with a fresh fill. Each test builds a
 * RolodexFixture that supplies the collection, its bound name list, a status sink, a record of
 * message boxes and a temporary home folder for loads and saves.
 */
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameIndex.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/TextCodec.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "corvana/support/core_fixtures.h"
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"
#include "platform/TrimSpaces.h"

#include <QRandomGenerator>
#include <QtTest>

using platform::MessageIcon;

namespace {

// The collection as a plain list walked from the front: what every look-up
// by name must agree with, whatever index the collection keeps.
class LinearRolodex {
public:
    // Empty records are dropped, matching the collection's AddNewAddress.
    void add(const QString &record)
    {
        if (!record.isEmpty())
            records.append(record);
    }
    // Delimiter trims the first field, so a record named "  Ann " matches "Ann", while the given
    // name is used exactly as passed.
    qsizetype find(const QString &name) const
    {
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (Delimiter(records[i], TAB, 1) == name)
                return i;
        }
        return -1;
    }
    // Returns an empty string when no record has the name.
    QString get(const QString &name) const
    {
        const qsizetype i = find(name);
        return i >= 0 ? records[i] : QString();
    }
    // An empty name stores nothing. An unknown name appends the record, and a known one is
    // replaced in place.
    void update(const QString &name, const QString &record)
    {
        if (name.isEmpty())
            return;
        const qsizetype i = find(name);
        if (i >= 0)
            records[i] = record;
        else
            add(record);
    }
    // The record keeps its place, so the count of records never shrinks on deletion.
    void remove(const QString &name)
    {
        // The empty name is deleted like any other (a contact of spaces).
        const qsizetype i = find(name);
        if (i >= 0)
            records[i] = "*";
    }
    // Gives every name, deleted ones as "*", each followed by a TAB. This is the form GlobalSearch
    // returns for an empty search.
    QString allNames() const
    {
        QString names;
        for (const QString &record : records)
            names += Delimiter(record, TAB, 1) + TAB;
        return names;
    }
    // Public so that the random test can replace and delete records by position directly.
    QStringList records;
};

// Reads a list row by row into a QStringList.
QStringList listedNames(const NameListModel &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.entry(i);
    return names;
}

} // namespace

class tst_Rolodex : public QObject {
    Q_OBJECT

    using Fixture = RolodexFixture<>;

private slots:
    void initTestCase()
    {
        // The name list sorts as the user's language does; these tests
        // expect English.
        QLocale::setDefault(QLocale(QLocale::English));
    }

    // Two of the three contacts are named Ann once trimmed. Every call by name reaches only the
    // first of them.
    void lookUpsActOnTheFirstContactOfAName()
    {
        Fixture f;
        f.rolodex.AddNewAddress("Ann\tfirst");
        f.rolodex.AddNewAddress("Bob\tbob");
        f.rolodex.AddNewAddress("  Ann \tsecond");
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString("Ann\tfirst"));
        QCOMPARE(f.rolodex.GetAddress("ANN"), QString());  // letter case counts
        QCOMPARE(f.rolodex.GetAddress(" Ann"), QString()); // the given name is not trimmed
        QCOMPARE(f.rolodex.GetAddress("Nobody"), QString());

        QCOMPARE(f.rolodex.UpdateAddress("Ann", "Ann\tchanged"), qint16(0));
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString("Ann\tchanged"));
        // GlobalSearch returns the trimmed names of the matching contacts, each followed by a TAB.
        // "second" occurs only in the second Ann.
        QCOMPARE(f.rolodex.GlobalSearch("second"), QString("Ann\t"));

        // Deleting the first Ann uncovers the second one for the next look-up.
        f.rolodex.DeleteAddress("Ann");
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString("  Ann \tsecond"));
        f.rolodex.DeleteAddress("Ann");
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString());
        // Two "*" markers and Bob remain, three records in all.
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(3)); // deleted ones stay
        // A look-up of "*" finds the first deleted record, which is the bare marker.
        QCOMPARE(f.rolodex.GetAddress("*"), QString("*"));
        // None of these calls showed a message box.
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void emptyNamesAndRecordsChangeNothing()
    {
        Fixture f;
        // An empty record is not added.
        f.rolodex.AddNewAddress("");
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
        // A record with an empty name is stored. An update under the empty name is not, and
        // returns 0.
        f.rolodex.AddNewAddress("\tno name");
        QCOMPARE(f.rolodex.UpdateAddress("", "Ann\tx"), qint16(0));
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(1));
        // The empty search matches every record and lists the one empty name followed by its TAB.
        QCOMPARE(f.rolodex.GlobalSearch(""), QString("\t"));

        // An unknown name appends the new record at the end.
        QCOMPARE(f.rolodex.UpdateAddress("Zed", "Zed\tnew"), qint16(0));
        QCOMPARE(f.rolodex.GlobalSearch(""), QString("\tZed\t"));
    }

    void aContactWithoutANameCanBeDeleted()
    {
        // A file can hold a contact whose name is only spaces; it is listed
        // as an empty entry, and deleting that entry removes it.
        Fixture f;
        const QString path = f.home.filePath("blank.crv");
        // Lines end in CR LF. The names of the first and third records are spaces or empty, and
        // the list shows both as empty entries sorted first.
        QVERIFY(writeBytes(path, "   \tMain Street 1\r\nAnn\ta\r\n\tSecond blank\r\n"));
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        QCOMPARE(f.names.count(), 3);
        QCOMPARE(f.names.entry(0), QString());
        QCOMPARE(f.names.entry(1), QString());

        // Names are compared trimmed, so the empty name reaches the record of spaces first and
        // then the second blank.
        f.rolodex.DeleteAddress("");
        QCOMPARE(f.rolodex.GetAddress(""), QString("\tSecond blank"));
        f.rolodex.DeleteAddress("");
        QCOMPARE(f.rolodex.GetAddress(""), QString());
        // A fill leaves out deleted records, which leaves only Ann.
        f.rolodex.FillListBox(f.names, QString());
        QCOMPARE(f.names.count(), 1);
        QCOMPARE(f.names.entry(0), QString("Ann"));
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // Deleted records are not written to the file.
        QCOMPARE(readBytes(path), QByteArray("Ann\ta\r\n"));
    }

    void aNameOfOnlySpacesIsNeverStored()
    {
        Fixture f;
        // IsBlankName is true for empty text and for text of only spaces.
        QVERIFY(clsRolodex::IsBlankName(""));
        QVERIFY(clsRolodex::IsBlankName("   "));
        QVERIFY(!clsRolodex::IsBlankName(" a "));
        // Writing back a panel whose name is only spaces stores nothing,
        // as with an empty name, however often it happens.
        QCOMPARE(f.rolodex.UpdateAddress("   ", "   \tMain Street 1"), qint16(0));
        QCOMPARE(f.rolodex.UpdateAddress("   ", "   \tMain Street 1"), qint16(0));
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
    }

    void longFieldsComeBackWhole_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("Windows-1252") << false;
        QTest::newRow("UTF-8") << true;
    }
    void longFieldsComeBackWhole()
    {
        // Fields far longer than a 16-bit count or a text box can hold pass
        // through loading, an edit of another field and saving unchanged.
        QFETCH(bool, utf8);
        Fixture f;
        QString longField;
        // Each piece adds ß and é so that the text needs more than ASCII. The loop passes 100,000
        // characters, and truncation plus the final full stop make exactly 100,000.
        for (int i = 0; longField.size() < 100000; ++i)
            longField += QStringLiteral("Straße %1 é, ").arg(i);
        longField.truncate(99999);
        longField += QLatin1Char('.'); // fields are read without spaces at their ends
        auto encoded = [&](const QString &text) {
            QByteArray bytes;
            if (utf8)
                bytes = text.toUtf8();
            else if (!appendWindows1252(text, bytes))
                bytes = "does not fit";
            return bytes;
        };
        // The record holds the name, the long field as field 2, 555 as field 6 (the telephone),
        // and the long field again as field 14 (the comment), so fourteen fields in all.
        const QString before = "Ann\t" + longField + "\t\t\t\t555\t\t\t\t\t\t\t\t" + longField;
        const QString after = "Ann\t" + longField + "\t\t\t\t556\t\t\t\t\t\t\t\t" + longField;
        const QString path = f.home.filePath("long.crv");
        QVERIFY(writeBytes(path, encoded(before + "\r\nBob\tb\r\n")));

        QVERIFY(f.rolodex.GetFile(path).succeeded());
        const QString record = f.rolodex.GetAddress("Ann");
        QCOMPARE(record, before);
        QCOMPARE(clsCorvana(record).AddressLine1(), longField);
        QCOMPARE(clsCorvana(record).Comment(), longField);
        QCOMPARE(DelimiterFieldCount(record, TAB), qint64(14));
        // Only the telephone is changed, through ReplaceDelimiter, and the whole record is written
        // back under its own name.
        f.rolodex.UpdateAddress("Ann", ReplaceDelimiter(record, TAB, FieldTelephone, "556"));
        QCOMPARE(f.rolodex.GetAddress("Ann"), after);
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // The saved bytes must be in the same encoding as the loaded file, Bob's line included.
        QCOMPARE(readBytes(path), encoded(after + "\r\nBob\tb\r\n"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void renamesAndDeletionsKeepCollectionOrder()
    {
        Fixture f;
        f.rolodex.AddNewAddress("Dan\ta");
        f.rolodex.AddNewAddress("Eve\tb");
        f.rolodex.AddNewAddress("Dan\tc");
        // Eve takes the name Dan in place, between the two others.
        f.rolodex.UpdateAddress("Eve", "Dan\tb");
        QCOMPARE(f.rolodex.GetAddress("Eve"), QString());
        QCOMPARE(f.rolodex.GetAddress("Dan"), QString("Dan\ta"));
        // Deletion reaches "Dan\ta" first and "Dan\tb" next, so the renamed record kept its place
        // between the other two.
        f.rolodex.DeleteAddress("Dan");
        QCOMPARE(f.rolodex.GetAddress("Dan"), QString("Dan\tb"));
        f.rolodex.DeleteAddress("Dan");
        QCOMPARE(f.rolodex.GetAddress("Dan"), QString("Dan\tc"));
        // The first deleted contact is the one a look-up of "*" finds.
        f.rolodex.UpdateAddress("*", "Fay\tz");
        // The first marker became Fay; the second marker and "Dan\tc" follow in collection order.
        QCOMPARE(f.rolodex.GlobalSearch(""), QString("Fay\t*\tDan\t"));
    }

    // namesChanged is true when the stored name differs from the one listed, whether by a rename
    // or an append. It is false when only the details change or nothing is stored.
    void updateTellsWhetherTheListMustBeFilledAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("namesChanged");
        QTest::newRow("same name, new details") << "Ann"
                                                << "Ann\tnew" << false;
        QTest::newRow("renamed in place") << "Ann"
                                          << "Anna\tnew" << true;
        QTest::newRow("unknown name: appended") << "Zed"
                                                << "Zed\tz" << true;
        QTest::newRow("empty name: nothing stored") << ""
                                                    << "Ann\tx" << false;
    }
    void updateTellsWhetherTheListMustBeFilledAgain()
    {
        QFETCH(QString, name);
        QFETCH(QString, record);
        QFETCH(bool, namesChanged);
        Fixture f;
        f.rolodex.AddNewAddress("Ann\told");
        f.rolodex.AddNewAddress("Bob\tb");
        bool changed = false;
        // Contacts added to a listed collection are listed at once; filling
        // another list changes nothing about that.
        QCOMPARE(listedNames(f.names), QStringList({"Ann", "Bob"}));
        NameListModel otherList;
        f.rolodex.FillListBox(otherList, QString());
        f.rolodex.UpdateAddress("Bob", "Bob\tc", &changed);
        // Filling another list does not take the bound list away. NamesListed stays true, and an
        // update that keeps the name reports no change.
        QVERIFY(!changed);
        QVERIFY(f.rolodex.NamesListed());

        f.rolodex.UpdateAddress(name, record, &changed);
        QCOMPARE(changed, namesChanged);

        // Emptied, the collection matches an emptied list.
        f.rolodex.EmptyCollection();
        // The bound list still shows the old names after EmptyCollection, so the update reports a
        // change. Once the list is cleared, the same update reports none.
        f.rolodex.UpdateAddress("", "", &changed);
        QVERIFY(changed);
        f.names.clear();
        f.rolodex.UpdateAddress("", "", &changed);
        QVERIFY(!changed);
    }

    void lookUpsAgreeWithAWalkFromTheFront()
    {
        Fixture f;
        LinearRolodex expected;
        const QStringList pool = {"Ann", "Bob", "ann", "Carl", "*", "Dora Lee", ""};
        // A fixed seed makes the 3000 steps repeat on every run.
        QRandomGenerator random(20240611);
        auto anyName = [&] { return pool[random.bounded(int(pool.size()))]; };
        // Adds come twice as often as each other action. The rest replace or delete by position,
        // update or delete by name, and one time in fifty case 4 empties everything.
        for (int step = 0; step < 3000; ++step) {
            const QString record = anyName() + TAB + QString::number(step);
            // The position may be one past the end. There the collection must change nothing, as
            // the reference does, which the final AllRecords comparison checks.
            const qsizetype place = random.bounded(int(expected.records.size()) + 1);
            switch (random.bounded(7)) {
            case 0:
            case 1:
                f.rolodex.AddNewAddress(record);
                expected.add(record);
                break;
            case 5:
                f.rolodex.ReplaceAddressAt(place, record);
                if (place < expected.records.size())
                    expected.records[place] = record;
                break;
            case 6:
                f.rolodex.DeleteAddressAt(place);
                if (place < expected.records.size())
                    expected.records[place] = "*";
                break;
            case 2: {
                const QString name = anyName();
                f.rolodex.UpdateAddress(name, record);
                expected.update(name, record);
                break;
            }
            case 3: {
                const QString name = anyName();
                f.rolodex.DeleteAddress(name);
                expected.remove(name);
                break;
            }
            case 4:
                if (random.bounded(50) == 0) {
                    f.rolodex.EmptyCollection();
                    expected.records.clear();
                }
                break;
            }
            // Every pool name, "*" and the empty name included, is looked up after every step.
            for (const QString &name : pool)
                QCOMPARE(f.rolodex.GetAddress(name), expected.get(name));
        }
        QCOMPARE(f.rolodex.GlobalSearch(""), expected.allNames());
        QCOMPARE(f.rolodex.TotalRecords(), expected.records.size());
        QCOMPARE(f.rolodex.AllRecords(), expected.records);
    }

    void singleChangesListTheNamesAsAFillWould()
    {
        // Equal names in other letter cases, accents and spaces, names that
        // are not listed ("*") and the empty name: every add, rename and
        // delete changes one entry of the list, which must end as a fill of
        // the whole collection would show it, row signals and no reset.
        Fixture f;
        const QStringList pool = {"Ann", "ann", "  Ann ", "Émile", "emile", "Bob", "*", "", "Zoë", "Zoe"};
        QRandomGenerator random(20250302);
        auto anyName = [&] { return pool[random.bounded(int(pool.size()))]; };
        QSignalSpy resets(&f.names, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&f.names, &QAbstractItemModel::rowsMoved);
        NameListModel filled;
        for (int step = 0; step < 600; ++step) {
            const QString record = anyName() + TAB + QString::number(step);
            // Changes by place reach contacts whose name an earlier one has.
            const qsizetype anyPlace = random.bounded(int(f.rolodex.TotalRecords()) + 1);
            switch (random.bounded(5)) {
            case 0:
                f.rolodex.AddNewAddress(record);
                break;
            case 1:
                // The by-name calls receive pool names with the spaces at their ends trimmed off.
                f.rolodex.UpdateAddress(platform::trimSpaces(anyName()), record);
                break;
            case 2:
                f.rolodex.DeleteAddress(platform::trimSpaces(anyName()));
                break;
            case 3:
                f.rolodex.ReplaceAddressAt(anyPlace, record);
                break;
            case 4:
                f.rolodex.DeleteAddressAt(anyPlace);
                break;
            }
            // After every step the bound list must still be attached and must match a fresh fill
            // into a separate model.
            QVERIFY(f.rolodex.NamesListed());
            f.rolodex.FillListBox(filled, QString());
            QCOMPARE(listedNames(f.names), listedNames(filled));
        }
        // Six hundred steps with no reset and at least one row move show that the list was kept up
        // by row changes alone.
        QCOMPARE(resets.count(), 0);
        QVERIFY(moves.count() > 0);
        // The pool gives enough adds for the list to grow past twenty entries.
        QVERIFY(f.names.count() > 20);

        // A list that stopped showing the collection is left for a fill.
        f.rolodex.EmptyCollection();
        f.rolodex.AddNewAddress("Zed\tz");
        QVERIFY(!f.rolodex.NamesListed());
        f.rolodex.FillListBox(f.names, QString());
        QCOMPARE(listedNames(f.names), QStringList({"Zed"}));
    }

    void nameIndexKeepsEachChainInCollectionOrder()
    {
        // Names whose hashes collide share a chain; a look-up walks it in
        // order and skips the positions whose name differs.
        NameIndex index;
        // Keys 7 and 9 mixed over positions 0 to 5 give the chains 0, 2, 3, 5 and 1, 4.
        const quint64 keys[] = {7, 9, 7, 7, 9, 7};
        for (int p = 0; p < 6; ++p)
            index.append(p, keys[p]);
        auto chain = [&](quint64 key) {
            QList<qsizetype> positions;
            // The callback returns false, so the walk goes on and every position on the chain is
            // collected.
            index.find(key, [&](qsizetype p) {
                positions << p;
                return false;
            });
            return positions;
        };
        QCOMPARE(chain(7), QList<qsizetype>({0, 2, 3, 5}));
        // find walks the chain in position order and returns the first position the callback
        // accepts: 0 and 2 are refused, 3 is taken.
        QCOMPARE(index.find(7, [](qsizetype p) { return p >= 3; }), qsizetype(3));

        index.remove(0, 7);
        index.remove(5, 7);
        index.insert(5, 9);
        // Positions 5 and 0 move from chain 7 to chain 9, and insert places each one by its order
        // within the chain.
        index.insert(0, 9);
        QCOMPARE(chain(7), QList<qsizetype>({2, 3}));
        QCOMPARE(chain(9), QList<qsizetype>({0, 1, 4, 5}));
        index.remove(2, 7);
        index.remove(3, 7);
        QCOMPARE(chain(7), QList<qsizetype>());
        index.insert(3, 7);
        // After both chains empty, insert and append rebuild chain 7 in order.
        index.append(6, 7);
        QCOMPARE(chain(7), QList<qsizetype>({3, 6}));
        // A key with no chain gives -1.
        QCOMPARE(index.find(8, [](qsizetype) { return true; }), qsizetype(-1));
    }

    // The search ignores letter case over the whole record text, tabs included, and lists each
    // matching name followed by a TAB. A deleted contact matches "*", and an empty search matches
    // all.
    void globalSearchListsMatchingNames_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any letter case") << "ann"
                                         << "Ann\tJoanna\t";
        QTest::newRow("any field") << "BERLIN"
                                   << "Bob\t";
        QTest::newRow("associated file path") << "letter.odt"
                                              << "Joanna\t";
        QTest::newRow("across fields") << "Ann\tMain"
                                       << "Ann\t";
        QTest::newRow("beyond ASCII") << "müller"
                                      << "Joanna\t";
        QTest::newRow("no match") << "Zurich"
                                  << "";
        QTest::newRow("deleted contacts") << "*"
                                          << "*\t";
        QTest::newRow("empty text") << ""
                                    << "Ann\tBob\t*\tJoanna\t";
    }
    void globalSearchListsMatchingNames()
    {
        QFETCH(QString, search);
        QFETCH(QString, expected);
        Fixture f;
        f.rolodex.AddNewAddress("Ann\tMain Street 1");
        f.rolodex.AddNewAddress("Bob\tBerlin");
        f.rolodex.AddNewAddress("Carl\tGone");
        // Joanna's record has sixteen fields: after the fourteenth come a word and a file path,
        // which the search also reaches.
        f.rolodex.AddNewAddress("Joanna\tMÜLLER GmbH\t\t\t\t\t\t\t\t\t\t\t\t\tLetter\t/home/jo/letter.odt");
        f.rolodex.DeleteAddress("Carl");
        QCOMPARE(f.rolodex.GlobalSearch(search), expected);
    }

    void fillListBoxListsAndSelectsNames()
    {
        Fixture f;
        for (const char *name : {"bob", "Ann", "Carl", "ann", "Ann", "Dora"})
            f.rolodex.AddNewAddress(QString(name) + "\tx");
        f.rolodex.DeleteAddress("Carl");
        f.rolodex.AddNewAddress("*\thidden");
        f.names.setNames({"left over"});

        // The fill replaces what was listed and skips every record named "*". It selects each
        // entry exactly equal to the given name, so "ann" is not selected.
        f.rolodex.FillListBox(f.names, "Ann");
        QStringList listed;
        for (int i = 0; i < f.names.count(); ++i)
            listed << f.names.entry(i);
        QCOMPARE(listed, QStringList({"Ann", "Ann", "ann", "bob", "Dora"}));
        QCOMPARE(f.names.selectedIndexes(), QList<int>({0, 1}));

        f.rolodex.FillListBox(f.names, "ann");
        QCOMPARE(f.names.selectedIndexes(), QList<int>({2}));
        f.rolodex.FillListBox(f.names, "Nobody");
        QVERIFY(f.names.selectedIndexes().isEmpty());
    }

    void getFileReportsProgressAndSelectsTheFirstName()
    {
        Fixture f;
        QByteArray bytes;
        for (int i = 0; i < 250; ++i)
            bytes += i % 50 == 7 ? QByteArray()
                                 : QStringLiteral("Name %1\tTown\r\n").arg(249 - i, 3, 10, QLatin1Char('0')).toUtf8();
        QVERIFY(f.rolodex.GetFile(f.file("friends.crv", bytes)).succeeded());
        // Progress is shown at each hundredth record and then "Ready...", and the first two
        // updates ask for a repaint.
        QCOMPARE(f.status.texts, QStringList({"Getting entry 100", "Getting entry 200", "Ready..."}));
        QCOMPARE(f.status.repaints.mid(0, 2), QList<bool>({true, true}));
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(245)); // the empty lines add nothing

        QCOMPARE(f.names.count(), 245);
        // After loading, the alphabetically first name is both the selected and the current entry.
        QCOMPARE(f.names.selectedIndexes(), QList<int>({0}));
        QCOMPARE(f.names.currentIndex(), 0);
        QCOMPARE(f.names.entry(0), QString("Name 000"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void theFileOpensOnTheAlphabeticallyFirstName()
    {
        Fixture f;
        const QString path = f.home.filePath("accents.crv");
        QVERIFY(writeBytes(path, QStringLiteral("Zoe\tz\r\nÖzil\to\r\nÉmile\te\r\nZack\tz\r\n").toUtf8()));
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        // Collation puts Émile first, ahead of names earlier in the file or lower in code units.
        QCOMPARE(f.names.entry(0), QString("Émile"));
        QCOMPARE(f.names.selectedIndexes(), QList<int>({0}));
        QCOMPARE(f.names.currentIndex(), 0);
        QCOMPARE(f.names.entry(1), QString("Özil"));
    }

    void getFileAddsToWhatIsThere()
    {
        Fixture f;
        const QString path = f.home.filePath("more.crv");
        QVERIFY(writeBytes(path, "Bob\tb\r\n"));
        f.rolodex.AddNewAddress("Ann\ta");
        // GetFile appends the file's records to those already held.
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        QCOMPARE(f.rolodex.GlobalSearch(""), QString("Ann\tBob\t"));
        QCOMPARE(f.names.count(), 2);
    }

    void getFileOfAMissingFileReportsIt()
    {
        Fixture f;
        f.names.setNames({"Earlier"});
        f.status.setStatusText("Before");
        const QString path = f.home.filePath("missing.crv");

        // A missing file gives a failure that names the getting step and the path. It leaves the
        // collection, the list and the status text as they were.
        const FileOutcome outcome = f.rolodex.GetFile(path);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.failure->step, FileProblem::Step::Getting);
        QCOMPARE(outcome.failure->path, path);
        QVERIFY(!outcome.failure->description.isEmpty()); // the system's description
        QVERIFY(outcome.settings.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
        QCOMPARE(f.status.statusText(), QString("Before"));
        QCOMPARE(f.names.count(), 1);
    }

    void saveFileWritesLiveContactsAndRemembersTheFile()
    {
        Fixture f;
        f.rolodex.AddNewAddress("Ann\ta");
        f.rolodex.AddNewAddress("Bob\tb");
        // A name that merely begins with "*" is a live contact and is written.
        f.rolodex.AddNewAddress("*note\tkept");
        f.rolodex.AddNewAddress("Carl\tc");
        f.rolodex.DeleteAddress("Bob");
        const QString path = f.home.filePath("out.crv");

        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QCOMPARE(readBytes(path), QByteArray("Ann\ta\r\n*note\tkept\r\nCarl\tc\r\n"));
        // A successful save records its path as the last file.
        QCOMPARE(GetLastFile(), path);

        f.rolodex.EmptyCollection();
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
        const QString empty = f.home.filePath("empty.crv");
        // An empty collection still writes a file of zero bytes and becomes the last file.
        QVERIFY(f.rolodex.SaveFile(empty).succeeded());
        QVERIFY(QFileInfo::exists(empty));
        QCOMPARE(readBytes(empty), QByteArray());
        QCOMPARE(GetLastFile(), empty);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void lineBreaksInARecordCannotSplitIt()
    {
        Fixture f;
        // CR LF, CR and LF inside a record each become one space, both on add and on update, so
        // each saved line holds one record.
        f.rolodex.AddNewAddress("Ann\tline one\r\nline two\rthree\nfour");
        f.rolodex.AddNewAddress("Bob\tx");
        f.rolodex.UpdateAddress("Bob", "Bob\ty\nz");
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString("Ann\tline one line two three four"));
        const QString path = f.home.filePath("lines.crv");
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QCOMPARE(readBytes(path), QByteArray("Ann\tline one line two three four\r\nBob\ty z\r\n"));
    }

    void failedSaveKeepsTheCollectionAndTheLastFile()
    {
        Fixture f;
        // A last file is stored first so the test can see that the failed save leaves it
        // unchanged.
        QVERIFY(storeSetting("LastFile", "File", "/earlier.crv"));
        f.rolodex.AddNewAddress("Ann\ta");
        // A folder that does not exist makes the save fail.
        const QString path = f.home.filePath("no such folder/out.crv");

        const FileOutcome outcome = f.rolodex.SaveFile(path);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.failure->step, FileProblem::Step::Saving);
        QCOMPARE(outcome.failure->path, path);
        QVERIFY(!outcome.failure->description.isEmpty());
        QVERIFY(outcome.settings.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(GetLastFile(), QString("/earlier.crv"));

        // The user can save again elsewhere.
        const QString good = f.home.filePath("out.crv");
        // The collection survives the failure and saves whole to a valid path.
        QVERIFY(f.rolodex.SaveFile(good).succeeded());
        QCOMPARE(readBytes(good), QByteArray("Ann\ta\r\n"));
    }
};

QTEST_MAIN(tst_Rolodex)
#include "tst_rolodex.moc"
