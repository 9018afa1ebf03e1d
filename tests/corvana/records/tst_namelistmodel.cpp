/*
 * Checks the sorted name list model. The checks cover its order under the user's language,
 * look-ups by exact text, selection and current entry, and whether a name is already listed. Names
 * are ordered by a locale collator that ignores letter case, and exact text comparison breaks
 * ties, so names equal but for case keep a fixed order. Large random lists are checked against a
 * QCollator sort using the same rule. setNames refills the whole model in one reset, while
 * insertEntry, renameEntry and removeEntry each change a single entry and return its new row.
 */
#include "corvana/records/NameListModel.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

namespace {

// Reads the model row by row through entry, giving the order it shows.
QStringList entries(const NameListModel &model)
{
    QStringList names;
    for (int i = 0; i < model.count(); ++i)
        names << model.entry(i);
    return names;
}

} // namespace

class tst_NameListModel : public QObject {
    Q_OBJECT
private slots:
    // The expected list is already in sorted order, and twenty fixed-seed shuffles must all come
    // back to it. The empty name sorts first. Among names equal but for case, exact comparison
    // puts "ANN" before "Ann" before "ann", and "Émile" before "émile". Accents do not decide the
    // main order, so "bob" precedes "Émile".
    void namesAreSortedIgnoringCaseThenExactly()
    {
        const QStringList expected = {"", "ANN", "Ann", "ann", "bob", "Émile", "émile", "Emilie", "Zed", "zed"};
        QStringList input = expected;
        // A fixed seed makes every run shuffle the same way.
        QRandomGenerator random(3);
        for (int round = 0; round < 20; ++round) {
            std::shuffle(input.begin(), input.end(), random);
            NameListModel model(QLocale(QLocale::English));
            model.setNames(input);
            QCOMPARE(entries(model), expected);
        }
    }

    // Each row lists names in the order its locale expects. The body feeds them in reverse, so no
    // row can pass merely by keeping the input order.
    void namesSortAsTheUsersLanguageExpects_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        const QStringList common = {"adam", "Émile", "Olaf", "Oz", "Özil", "Zoe"};
        QTest::newRow("English") << QLocale(QLocale::English) << common;
        QTest::newRow("German") << QLocale(QLocale::German) << common;
        QTest::newRow("French") << QLocale(QLocale::French) << common;
        // A locale without a language sorts like English, not by codes.
        QTest::newRow("C") << QLocale::c() << common;
        QTest::newRow("Swedish: Ö after Z")
            << QLocale(QLocale::Swedish) << QStringList({"adam", "Émile", "Olaf", "Oz", "Zoe", "Özil"});
        QTest::newRow("Danish: Aa as Å, after Ø")
            << QLocale(QLocale::Danish) << QStringList({"adam", "Émile", "Olaf", "Oz", "Zoe", "Özil", "Aase"});
        QTest::newRow("Czech: Ch after H")
            << QLocale(QLocale::Czech) << QStringList({"Cyril", "Hora", "Chalupa", "Ivan"});
        // French of Canada weighs accents from the end of the word.
        QTest::newRow("French: accents from the start")
            << QLocale(QLocale::French, QLocale::France) << QStringList({"cote", "coté", "côte", "côté"});
        QTest::newRow("French of Canada: accents from the end")
            << QLocale(QLocale::French, QLocale::Canada) << QStringList({"cote", "côte", "coté", "côté"});
        // German compares ß like ss, and the exact tie-break then puts "Weiss" before "Weiß"
        // because s has the smaller code unit.
        QTest::newRow("German: ß as ss") << QLocale(QLocale::German)
                                         << QStringList({"Weisbach", "Weiss", "Weiß", "Weissmann", "Weißmann", "Weit"});
    }
    void namesSortAsTheUsersLanguageExpects()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        QStringList input = expected;
        std::reverse(input.begin(), input.end());
        NameListModel model(locale);
        model.setNames(input);
        QCOMPARE(entries(model), expected);
        // indexOf must find each name at the row where it is shown.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(model.indexOf(expected[i]), i);
    }

    // The Swedish default is restored before any names are set, yet Swedish order still applies.
    // So a model built without a locale takes the default at construction, not when it sorts.
    void theDefaultOrderIsTheUsersLanguage()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Swedish));
        NameListModel swedish;
        QLocale::setDefault(previous);
        swedish.setNames({"Özil", "Zoe", "Olaf"});
        QCOMPARE(entries(swedish), QStringList({"Olaf", "Zoe", "Özil"}));
    }

    void largeListsSortLikeTheCollator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("count");
        for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::German), QLocale(QLocale::Swedish),
                                      QLocale(QLocale::Danish), QLocale(QLocale::Czech), QLocale(QLocale::Spanish),
                                      QLocale(QLocale::Polish), QLocale(QLocale::Lithuanian)})
            QTest::newRow(qPrintable(locale.name())) << locale << 20000;
        // Long enough to be sorted in two parts, on two processors.
        QTest::newRow("German, sorted in two parts") << QLocale(QLocale::German) << 120000;
    }
    void largeListsSortLikeTheCollator()
    {
        // Long common beginnings make the sort compare whole names; letters
        // with accents, letters that sort as two and pairs that sort as one
        // appear everywhere in them.
        QFETCH(QLocale, locale);
        QFETCH(int, count);
        // The letter set mixes accented letters, ß, æ, œ and ø, and the parts of pairs such as ch.
        // It also holds a space, punctuation, digits and a soft hyphen, in both letter cases.
        const QString letters = "aAbBcChHsSzZéÉèüÜöÖøØåÅæÆßœłŁčČ ,.'-09\u00AD";
        QRandomGenerator random(11);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // Every name begins with the same ten characters in one of two letter cases, then zero
            // to six random letters. Most comparisons therefore have to reach the tail.
            QString name = random.bounded(2) ? "Smithson, " : "smithson, ";
            for (int k = random.bounded(7); k > 0; --k)
                name += letters[random.bounded(int(letters.size()))];
            names << name;
        }
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList expected = names;
        // The reference order is the collator's comparison, ignoring case, with exact QString
        // comparison breaking ties. This is the same rule the model must follow.
        std::stable_sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
            const int byCollation = collator.compare(a, b);
            return byCollation != 0 ? byCollation < 0 : a < b;
        });
        NameListModel model(locale);
        model.setNames(names);
        QCOMPARE(entries(model), expected);
        // Names repeat in a list this long. expected.indexOf gives the first matching row, which
        // the model's indexOf must match for 300 random picks.
        for (int i = 0; i < 300; ++i) {
            const QString &name = names[random.bounded(int(names.size()))];
            QCOMPARE(model.indexOf(name), int(expected.indexOf(name)));
        }
        // Both a bare prefix of every name and a name with a character outside the letter set are
        // absent, and give -1.
        QCOMPARE(model.indexOf("Smithson"), -1);
        QCOMPARE(model.indexOf("Smithson, \u4E00"), -1);
    }

    void manyChangesKeepEveryEntry()
    {
        // Changed and removed entries leave their old texts behind, which
        // are let go from time to time; the entries stay right throughout.
        auto person = [](int number) {
            // The number is zero-padded to four digits, so plain std::sort on the reference list
            // gives the same order as the model.
            return QStringLiteral("Person %1 with a rather long name").arg(number, 4, 10, QLatin1Char('0'));
        };
        QStringList expected;
        for (int i = 0; i < 300; ++i)
            expected << person(i * 10);
        NameListModel model(QLocale(QLocale::English));
        model.setNames(expected);
        QRandomGenerator random(5);
        // Rounds cycle through rename, rename, insert and remove. The count therefore stays within
        // one of 300, and random.bounded always has a non-empty range.
        for (int round = 0; round < 6000; ++round) {
            const int row = random.bounded(model.count());
            const QString name = person(random.bounded(5000));
            switch (round % 4) {
            case 0:
            case 1:
                // renameEntry returns the row the entry moved to, and reading that row must give
                // the new name.
                QCOMPARE(model.entry(model.renameEntry(row, name, 0)), name);
                expected[row] = name;
                break;
            case 2:
                QCOMPARE(model.entry(model.insertEntry(name, 0)), name);
                expected << name;
                break;
            default:
                model.removeEntry(row);
                expected.removeAt(row);
            }
            // The reference is resorted after every change, because each random row refers to a
            // position in sorted order.
            std::sort(expected.begin(), expected.end());
            // The full list is compared only every 500 rounds to keep the run short; the end of
            // the run is always compared.
            if (round % 500 == 0)
                QCOMPARE(entries(model), expected);
        }
        QCOMPARE(entries(model), expected);
        QCOMPARE(model.indexOf(expected.first()), 0);
    }

    // The rows are Ann, Ann, ann, Bob, carl. indexOf gives the first row with exactly the given
    // text and -1 for any other case. entry outside 0 to count-1 gives an empty string.
    void indexOfFindsTheFirstExactEntry()
    {
        NameListModel model;
        model.setNames({"Bob", "ann", "Ann", "Ann", "carl"});
        QCOMPARE(model.indexOf("Ann"), 0);
        QCOMPARE(model.indexOf("ann"), 2);
        QCOMPARE(model.indexOf("ANN"), -1);
        QCOMPARE(model.indexOf("carl"), 4);
        QCOMPARE(model.indexOf("zz"), -1);
        QCOMPARE(model.entry(-1), QString());
        QCOMPARE(model.entry(5), QString());
    }

    // Selection is a set of rows kept apart from the current row, which starts at -1.
    // selectedIndexes is returned in row order.
    void selectionAndCurrentEntry()
    {
        NameListModel model;
        model.setNames({"A", "B", "C", "D"});
        QCOMPARE(model.currentIndex(), -1);
        model.setSelected(1, true);
        model.setSelected(2, true);
        model.setSelected(3, true);
        model.setSelected(2, false);
        model.setSelected(9, true); // out of range: ignored
        QCOMPARE(model.selectedIndexes(), QList<int>({1, 3}));
        QVERIFY(model.isSelected(3));
        QVERIFY(!model.isSelected(2));
        model.setCurrentIndex(3);
        QCOMPARE(model.currentIndex(), 3);
        model.clearSelection();
        QVERIFY(model.selectedIndexes().isEmpty());

        // Refilling is one reset: selection and current entry start afresh.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.setSelected(0, true);
        // setNames emits a single modelReset and no rowsInserted. It drops the selection made just
        // before it and resets the current row to -1.
        model.setNames({"X", "Y"});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QVERIFY(model.selectedIndexes().isEmpty());
        QCOMPARE(model.currentIndex(), -1);
        // clear leaves no rows.
        model.clear();
        QCOMPARE(model.count(), 0);
    }

    // Add refuses a name already listed, compared upper-cased and without
    // the spaces at its ends; the answer follows every change of an entry.
    void entriesLikeANameIgnoreCaseAndEndSpaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("same text") << "Bob" << true;
        QTest::newRow("other case, spaces at both ends") << "  bOB  " << true;
        QTest::newRow("entry with spaces") << "ann lee" << true;
        QTest::newRow("accent counts") << "Emile" << false;
        QTest::newRow("accented, other case") << "ÉMILE " << true;
        QTest::newRow("sharp s is upper-cased to SS") << "weiss" << true;
        QTest::newRow("a tab is no space") << "\tBob" << false;
        QTest::newRow("inner spaces count") << "Bo b" << false;
        QTest::newRow("a part only") << "Bo" << false;
    }
    // Each name and each entry are compared after trimming the spaces at their ends and
    // upper-casing. So ß matches ss, but tabs, inner spaces and accents count.
    void entriesLikeANameIgnoreCaseAndEndSpaces()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        NameListModel model(QLocale(QLocale::German));
        model.setNames({"  Ann Lee ", "Weiß", "émile", "Carl"});
        QVERIFY(!model.hasEntryLike("Nobody"));
        // Asked once before the changes, so that these keep the answers
        // up to date rather than a fresh look.
        model.insertEntry("Bob", 0);
        model.renameEntry(model.indexOf("Carl"), "Dora", 0);
        QCOMPARE(model.hasEntryLike(name), listed);
        QCOMPARE(model.hasEntryLike("carl"), false);
        QCOMPARE(model.hasEntryLike("DORA"), true);
        model.removeEntry(model.indexOf("Bob"));
        // After Bob is removed, only a name that trims and upper-cases to BOB loses its answer;
        // every other row keeps it.
        QCOMPARE(model.hasEntryLike(name), listed && name.trimmed().toUpper() != "BOB");
        model.insertEntry("bob", 0);
        // Re-adding the name in lower case lists it again under the same comparison.
        QCOMPARE(model.hasEntryLike("BOB"), true);
        // A fill starts afresh.
        model.setNames({"Zed"});
        QVERIFY(!model.hasEntryLike(name));
        QVERIFY(model.hasEntryLike(" zed"));
    }
};

QTEST_MAIN(tst_NameListModel)
#include "tst_namelistmodel.moc"
