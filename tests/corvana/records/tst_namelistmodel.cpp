#include "corvana/records/NameListModel.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

namespace {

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
    void namesAreSortedIgnoringCaseThenExactly()
    {
        const QStringList expected = {"", "ANN", "Ann", "ann", "bob", "Zed", "zed", "Émile", "émile"};
        QStringList input = expected;
        QRandomGenerator random(3);
        for (int round = 0; round < 20; ++round) {
            std::shuffle(input.begin(), input.end(), random);
            NameListModel model;
            model.setNames(input);
            QCOMPARE(entries(model), expected);
        }
    }

    void largeListsSortLikeAPlainComparison()
    {
        // Long common beginnings make the sort compare whole names.
        const QString letters = "aAbBéÉüÜ ,.";
        QRandomGenerator random(11);
        QStringList names;
        for (int i = 0; i < 20000; ++i) {
            QString name = random.bounded(2) ? "Smithson, " : "smithson, ";
            for (int k = random.bounded(6); k > 0; --k)
                name += letters[random.bounded(int(letters.size()))];
            names << name;
        }
        QStringList expected = names;
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            const int folded = a.toCaseFolded().compare(b.toCaseFolded());
            return folded != 0 ? folded < 0 : a < b;
        });
        NameListModel model;
        model.setNames(names);
        QCOMPARE(entries(model), expected);
        for (int i = 0; i < 200; ++i) {
            const QString &name = names[random.bounded(int(names.size()))];
            QCOMPARE(model.indexOf(name), int(expected.indexOf(name)));
        }
        QCOMPARE(model.indexOf("Smithson"), -1);
    }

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
        model.setNames({"X", "Y"});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QVERIFY(model.selectedIndexes().isEmpty());
        QCOMPARE(model.currentIndex(), -1);
        model.clear();
        QCOMPARE(model.count(), 0);
    }
};

QTEST_MAIN(tst_NameListModel)
#include "tst_namelistmodel.moc"
