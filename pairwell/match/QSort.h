#pragma once

#include <QtGlobal>
#include <vector>

// One row of the match results as the sort sees it: the score it sorts by
// and the candidate the row stands for.
struct MatchResultRow {
    qint64 score = 0;
    qsizetype candidate = 0;
};

using MatchResults = std::vector<MatchResultRow>;

// Sorts rows `lower` to `upper` of `results` ascending by score with a
// Hoare-partition quicksort whose every step is fixed, so rows with equal
// scores always end in the same order for the same input: the middle row
// (lower + upper) / 2, a half rounded to the even neighbour, gives the
// pivot; i runs up past smaller scores, j down past larger ones, and
// while i <= j the two rows are exchanged and both move on. The two parts
// left, lower..j and i..upper, are sorted the same way.
//
// The parts do not overlap, so the order they are sorted in changes
// nothing: the smaller part is sorted first and the larger one kept on a
// list of its own, so any number of rows sorts without deep recursion.
void QSort(MatchResults &results, qsizetype lower, qsizetype upper);

// The middle row of lower..upper: their mean, a half going to the even
// neighbour ((0 + 3) / 2 gives 2, (0 + 1) / 2 gives 0).
qsizetype MiddleRow(qsizetype lower, qsizetype upper);
