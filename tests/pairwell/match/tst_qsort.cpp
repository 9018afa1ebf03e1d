/*
 * Checks QSort, which orders MatchResults rows by score in place, against referenceSort, a plain
 * recursive partition sort, and checks MiddleRow, the pivot index the sort uses. Rows are built
 * with their input index as candidate, so candidates() reads back the exact permutation and ties
 * are compared row for row, not just by score. The random runs use fixed seeds, so a failing run
 * number can be replayed. The last test sorts a million rows and checks both the order and that
 * every candidate is still there exactly once.
 */
#include "pairwell/match/QSort.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

// The sort as a plain recursion, step by step, with the middle row worked
// out the way a single-precision division rounded to even gives it.
void referenceSort(MatchResults &rows, qsizetype lower, qsizetype upper)
{
    qsizetype i = lower;
    qsizetype j = upper;
    // The sum goes through float before halving, so large bounds lose precision: 33554431 +
    // 33554432 = 67108863 is not a float and rounds to 67108864, giving 33554432. nearbyint in the
    // default mode rounds a half to even, so 0..1 gives 0 and 1..2 gives 2.
    const auto mid = static_cast<qsizetype>(std::nearbyint(static_cast<float>(lower + upper) / 2.0f));
    const qint64 pivot = rows[mid].score;
    // Rows equal to the pivot stop both scans and are swapped, so equal scores can change places.
    // i and j step past each swap, so the loop ends once they cross.
    do {
        while (rows[i].score < pivot)
            ++i;
        while (rows[j].score > pivot)
            --j;
        if (i <= j) {
            std::swap(rows[i], rows[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    // After the loop j < i. Only a range of two or more rows is sorted again.
    if (lower < j)
        referenceSort(rows, lower, j);
    if (i < upper)
        referenceSort(rows, i, upper);
}

MatchResults rowsWithScores(const QList<qint64> &scores)
{
    MatchResults rows;
    for (qsizetype i = 0; i < scores.size(); ++i)
        rows.push_back({scores.at(i), i});
    return rows;
}

QList<qsizetype> candidates(const MatchResults &rows)
{
    QList<qsizetype> order;
    for (const MatchResultRow &row : rows)
        order.append(row.candidate);
    return order;
}

} // namespace

class tst_QSort : public QObject {
    Q_OBJECT
private slots:
    void middleRowRoundsHalfToEven_data();
    void middleRowRoundsHalfToEven();
    void equalScoresKeepTheStepsOrder();
    void sameOrderAsPlainRecursion();
    void millionRowsSortWithoutDeepRecursion();
};

void tst_QSort::middleRowRoundsHalfToEven_data()
{
    QTest::addColumn<qsizetype>("lower");
    QTest::addColumn<qsizetype>("upper");
    QTest::addColumn<qsizetype>("middle");
    // Each row holds lower, upper and the expected middle. For example, 0..3 averages 1.5 and 2..3
    // averages 2.5, and both round to the even 2.
    QTest::newRow("0..3") << qsizetype(0) << qsizetype(3) << qsizetype(2);
    QTest::newRow("0..1") << qsizetype(0) << qsizetype(1) << qsizetype(0);
    QTest::newRow("2..3") << qsizetype(2) << qsizetype(3) << qsizetype(2);
    QTest::newRow("1..2") << qsizetype(1) << qsizetype(2) << qsizetype(2);
    QTest::newRow("0..4") << qsizetype(0) << qsizetype(4) << qsizetype(2);
    QTest::newRow("beyond 16-bit") << qsizetype(40000) << qsizetype(40003) << qsizetype(40002);
    QTest::newRow("beyond single precision") << qsizetype(33554431) << qsizetype(33554432) << qsizetype(33554432);
}

void tst_QSort::middleRowRoundsHalfToEven()
{
    QFETCH(qsizetype, lower);
    QFETCH(qsizetype, upper);
    QFETCH(qsizetype, middle);
    QCOMPARE(MiddleRow(lower, upper), middle);
}

void tst_QSort::equalScoresKeepTheStepsOrder()
{
    // A 5, B 5, C 9: row 1 is the pivot and rows 0 and 1 change places.
    MatchResults rows = rowsWithScores({5, 5, 9});
    QSort(rows, 0, 2);
    QCOMPARE(candidates(rows), (QList<qsizetype>{1, 0, 2}));
}

void tst_QSort::sameOrderAsPlainRecursion()
{
    QRandomGenerator random(4711);
    for (int run = 0; run < 3000; ++run) {
        // Runs 0 to 99 cover every size up to 99, including empty and single-row lists. Later runs
        // take up to 2000 rows.
        const auto size = static_cast<qsizetype>(run < 100 ? run : random.bounded(2001));
        // Few distinct scores, so most rows tie with many others.
        const int distinct = 1 + static_cast<int>(random.bounded(run % 3 == 0 ? 3 : 51));
        QList<qint64> scores;
        for (qsizetype i = 0; i < size; ++i)
            scores.append(random.bounded(distinct));
        MatchResults sorted = rowsWithScores(scores);
        MatchResults expected = sorted;
        // An empty list is skipped because its upper bound would be -1.
        if (size > 0) {
            QSort(sorted, 0, size - 1);
            referenceSort(expected, 0, size - 1);
        }
        if (candidates(sorted) != candidates(expected))
            QFAIL(qPrintable(QStringLiteral("run %1 (%2 rows) differs").arg(run).arg(size)));
    }
}

void tst_QSort::millionRowsSortWithoutDeepRecursion()
{
    QRandomGenerator random(11);
    QList<qint64> scores;
    const qsizetype size = 1000000;
    // Rising scores with ties, then a long run of equal ones: inputs that
    // drive partitions far from the middle.
    for (qsizetype i = 0; i < size / 2; ++i)
        scores.append(i / 3);
    for (qsizetype i = size / 2; i < size; ++i)
        scores.append(random.bounded(51));
    MatchResults rows = rowsWithScores(scores);
    QSort(rows, 0, size - 1);
    // Scores must never decrease. Sorting the candidates must then give 0 to size - 1, so no row
    // was lost or doubled.
    QVERIFY(std::is_sorted(rows.begin(), rows.end(),
                           [](const MatchResultRow &a, const MatchResultRow &b) { return a.score < b.score; }));
    QList<qsizetype> order = candidates(rows);
    std::sort(order.begin(), order.end());
    for (qsizetype i = 0; i < size; ++i)
        QCOMPARE(order.at(i), i);
}

QTEST_GUILESS_MAIN(tst_QSort)
#include "tst_qsort.moc"
