// Find Matches on both engines: the server scores the candidates, the
// program sorts them; for the same members both give the same results.txt,
// byte for byte, ties included.

#include "pairwell/match/MatchEngine.h"
#include "pairwell/match/ResultsFile.h"
#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberTransfer.h"
#include "pairwell/support/TestDatabase.h"

#include <QtTest>

class tst_BothEngines : public QObject {
    Q_OBJECT
private slots:
    void resultsFileSameOnBothEngines();
    void scoresCountEqualAnswers_data();
    void scoresCountEqualAnswers();
};

namespace {

// The results.txt of a search for `member` on the database at `location`.
QByteArray resultsFile(const QString &location, const MemberKey &member, qsizetype *candidates)
{
    MemberStore store(location);
    const auto profile = store.FindMember(member.FirstName, member.LastName, member.HomePhone);
    if (!profile)
        return "no member: " + store.lastProblem().description.toUtf8();
    MatchEngine engine(store);
    const auto ranking = engine.Rank(*profile);
    if (!ranking)
        return "failed: " + store.lastProblem().description.toUtf8();
    *candidates = ranking->candidateCount;
    return EncodeResultsFile(ResultsFileLines(ranking->FirstName, ranking->LastName, ranking->best));
}

} // namespace

void tst_BothEngines::resultsFileSameOnBothEngines()
{
    TestDatabase file(Engine::SQLite);
    TestDatabase server(Engine::PostgreSQL);
    DatabaseProblem problem;
    QVERIFY2(MemberGenerator(7).CreateDatabase(file.location(), 3000, &problem), qPrintable(problem.description));
    // Rows of other tools: answers beyond the options, empty answers, a
    // sex in other letters and with spaces, an age with a fraction.
    QVERIFY(file.run("UPDATE People SET Answer3 = 12, Answer9 = NULL WHERE rowid % 7 = 0"));
    QVERIFY(file.run("UPDATE People SET Answer1 = NULL WHERE rowid % 5 = 0"));
    QVERIFY(file.run("UPDATE People SET Sex = 'f ' WHERE rowid % 11 = 0 AND Sex = 'F'"));
    QVERIFY(file.run("UPDATE People SET Age = Age + 0.5 WHERE rowid % 13 = 0"));
    CopyReport copied;
    QVERIFY2(CopyMembers(file.location(), server.location(), false, &copied, &problem),
             qPrintable(problem.description));
    QCOMPARE(copied.copied, 3000);

    MemberCursor cursor(file.location());
    int searched = 0;
    int withTies = 0;
    for (bool more = cursor.MoveFirst(); more && searched < 60; more = cursor.MoveNext()) {
        const Member member = *cursor.Current();
        const MemberKey key{member.FirstName, member.LastName, member.HomePhone};
        qsizetype fileCandidates = -1;
        qsizetype serverCandidates = -2;
        const QByteArray expected = resultsFile(file.location(), key, &fileCandidates);
        const QByteArray actual = resultsFile(server.location(), key, &serverCandidates);
        QCOMPARE(serverCandidates, fileCandidates);
        QCOMPARE(actual, expected);
        const QStringList lines = DecodeResultsFile(expected);
        QStringList scores;
        for (qsizetype i = 4; i < lines.size(); ++i)
            scores.append(lines.at(i).section(QLatin1Char(' '), -1, -1, QString::SectionSkipEmpty));
        withTies += scores.removeDuplicates() > 0 ? 1 : 0;
        ++searched;
    }
    QCOMPARE(searched, 60);
    // Equal scores among the ten shown: their order is the sort's, and
    // the same on both engines.
    QVERIFY2(withTies > 10, qPrintable(QString::number(withTies)));
}

void tst_BothEngines::scoresCountEqualAnswers_data()
{
    addEngineRows();
}

// Answers that no digit codes (beyond 9, or missing) still count only
// when equal.
void tst_BothEngines::scoresCountEqualAnswers()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    MemberStore store(db.location());
    QStringList mine = SameAnswers(2);
    mine[0] = QString();
    mine[1] = QStringLiteral("12");
    QVERIFY(store.AddMember(SampleMember("Me", "Self", "1", "M"), mine));
    QStringList theirs = SameAnswers(2); // all but the first two equal
    theirs[0] = QStringLiteral("3");
    theirs[1] = QStringLiteral("13");
    QVERIFY(store.AddMember(SampleMember("Ann", "A", "2", "F"), theirs));
    theirs[0] = QString(); // equal now, both missing
    theirs[1] = QStringLiteral("12");
    QVERIFY(store.AddMember(SampleMember("Bea", "B", "3", "F"), theirs));
    QVERIFY(db.run("UPDATE People SET Answer5 = NULL, Answer6 = 7 WHERE FirstName = 'Bea'"));
    MatchEngine match(store);
    const auto ranking = match.Rank(*store.FindMember("Me", "Self", "1"));
    QVERIFY2(ranking, qPrintable(store.lastProblem().description));
    QCOMPARE(ranking->best.size(), 2);
    QCOMPARE(ranking->best.at(0).FirstName, QStringLiteral("Ann"));
    QCOMPARE(ranking->best.at(0).Score, QStringLiteral("48"));
    QCOMPARE(ranking->best.at(1).FirstName, QStringLiteral("Bea"));
    QCOMPARE(ranking->best.at(1).Score, QStringLiteral("48"));
}

QTEST_MAIN(tst_BothEngines)
#include "tst_bothengines.moc"
