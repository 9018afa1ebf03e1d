#pragma once

#include "pairwell/members/MemberDatabase.h"

#include <QString>

// Fills a member database with made-up but plausible members: names from
// several countries (some with letters beyond ASCII), phones, addresses,
// ages 18 to 80 with age ranges around them, and answers that follow a few
// personality types, so that match scores spread from low to high.
// Used for the demonstration database and the benchmarks.
class MemberGenerator {
public:
    explicit MemberGenerator(quint32 seed = 20261216);

    // Creates `databasePath` afresh (an existing file is replaced) with
    // `count` members, in one transaction. False with `problem` set on failure.
    bool CreateDatabase(const QString &databasePath, int count, DatabaseProblem *problem);

private:
    quint32 m_seed;
};
