/*
 * Sorts match results ascending by score with a quicksort whose pivot choice and partition steps
 * are fixed, so equal scores land in the same order each time. QSort hands one range to partition,
 * sets one of the two parts aside on a pending list, and goes on with the other instead of
 * recursing.
 */
#include "pairwell/match/QSort.h"

#include <utility>

qsizetype MiddleRow(qsizetype lower, qsizetype upper)
{
    const qsizetype sum = lower + upper;
    // Example: rows 2..5 give sum 7 and half 3; 3 is odd, so row 4 is the middle.
    const qsizetype half = sum / 2;
    if (sum % 2 == 0)
        return half;
    // Exactly between half and half + 1 (sums are never negative here).
    return half % 2 == 0 ? half : half + 1;
}

namespace {

struct Range {
    qsizetype lower;
    qsizetype upper;
};

// One partition step over lower..upper; returns the parts left to sort.
std::pair<Range, Range> partition(MatchResults &rows, qsizetype lower, qsizetype upper)
{
    qsizetype i = lower;
    qsizetype j = upper;
    // The pivot is a score copied before any exchange, so it stays fixed while its row moves.
    const qint64 pivot = rows[MiddleRow(lower, upper)].score;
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
    return {{lower, j}, {i, upper}};
}

} // namespace

void QSort(MatchResults &results, qsizetype lower, qsizetype upper)
{
    std::vector<Range> pending;
    Range range{lower, upper};
    for (;;) {
        if (range.lower < range.upper) {
            const auto [left, right] = partition(results, range.lower, range.upper);
            const bool leftSmaller = left.upper - left.lower < right.upper - right.lower;
            pending.push_back(leftSmaller ? right : left);
            range = leftSmaller ? left : right;
            continue;
        }
        if (pending.empty())
            return;
        // The next range is the last one set aside; a range of one row or none is skipped without
        // a partition.
        range = pending.back();
        pending.pop_back();
    }
}
