/*
 * Checks MatchEngine::Rank against a SQLite member store that init builds fresh in a temporary
 * program folder for every test. Members are added through MemberStore::AddMember, and some are
 * then changed or inserted by raw SQL to imitate other programs. The rank helper looks the member
 * up and ranks the candidates, and names flattens the result into "FirstName=Score" strings. The
 * tests pin down several rules: the filter needs the other sex and both age ranges to hold,
 * inclusively; a candidate scores one point per equal answer; the best ten come highest first,
 * with ties in the order they were added.
 */
#include "pairwell/match/MatchEngine.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/support/PairwellTestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// An INSERT of a member as a tool would write it: only the columns it
// knows, values as given.
QString insertStatement()
{
    // Seven member columns, then Answer1 to AnswerCount, each with a ? placeholder, so callers
    // must bind exactly 7 + AnswerCount values in this order.
    QStringList columns = {"FirstName", "LastName", "HomePhone", "Age", "Sex", "AgeMin", "AgeMax"};
    QStringList marks(columns.size(), QStringLiteral("?"));
    for (int n = 1; n <= AnswerCount; ++n) {
        columns.append(QStringLiteral("Answer%1").arg(n));
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO People (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", "));
}

// Turns a ranking into "FirstName=Score" strings, so a whole order can be checked in one QCOMPARE.
QStringList names(const QList<MatchRow> &rows)
{
    QStringList list;
    for (const MatchRow &row : rows)
        list.append(row.FirstName + QLatin1Char('=') + row.Score);
    return list;
}

} // namespace

class tst_MatchEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ageAndSexFilter_data();
    void ageAndSexFilter();
    void storedSexAndMissingAges_data();
    void storedSexAndMissingAges();
    void memberRangeTheWrongWayRoundFindsNobody();
    void sameSexOnlyFindsNobody();
    void equalScoresInTheStepsOrder();
    void bestTenOfMany();
    void rowsOfOtherProgramsCountLikePairwells();
    void changesByOtherProgramsAreSeenAtOnce();
    void tableFromAnotherToolIsMatchedAfterStart();

private:
    void add(const Member &member, const QStringList &answers);
    MatchRanking rank(const QString &firstName, const QString &lastName, const QString &phone);

    // Made fresh by init for each test; cleanup drops the store before the folder that holds its
    // database.
    std::unique_ptr<TemporaryProgramFolder> m_home;
    std::unique_ptr<MemberStore> m_store;
};

void tst_MatchEngine::init()
{
    m_home = std::make_unique<TemporaryProgramFolder>();
    DatabaseProblem problem;
    // The schema must exist in the file before MemberStore opens it.
    QVERIFY(EnsureSchema(m_home->databasePath(), &problem));
    m_store = std::make_unique<MemberStore>(m_home->databasePath());
}

void tst_MatchEngine::cleanup()
{
    m_store.reset();
    m_home.reset();
}

void tst_MatchEngine::add(const Member &member, const QStringList &answers)
{
    QVERIFY2(m_store->AddMember(member, answers), qPrintable(m_store->lastProblem().description));
}

MatchRanking tst_MatchEngine::rank(const QString &firstName, const QString &lastName, const QString &phone)
{
    const auto member = m_store->FindMember(firstName, lastName, phone);
    // On a missing member or a failed ranking, warns and returns an empty ranking, so the caller's
    // comparisons fail with the reason in the log.
    if (!member) {
        qWarning("member not found");
        return {};
    }
    // A new engine for every call, so each ranking reads the table as it stands at that moment.
    MatchEngine engine(*m_store);
    const auto ranking = engine.Rank(*member);
    if (!ranking) {
        qWarning("%s", qPrintable(m_store->lastProblem().description));
        return {};
    }
    return *ranking;
}

void tst_MatchEngine::ageAndSexFilter_data()
{
    // The member: a man of 30 who accepts 25 to 35.
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("ageMin");
    QTest::addColumn<QString>("ageMax");
    QTest::addColumn<bool>("candidate");
    // Only Eva changes from row to row. Her age must lie in Max's 25 to 35 and his 30 in her
    // range, both ends inclusive, and her sex must differ from his whatever its case.
    QTest::newRow("at the member's minimum") << "F"
                                             << "25"
                                             << "20"
                                             << "40" << true;
    QTest::newRow("at the member's maximum") << "F"
                                             << "35"
                                             << "20"
                                             << "40" << true;
    QTest::newRow("below the member's range") << "F"
                                              << "24"
                                              << "20"
                                              << "40" << false;
    QTest::newRow("above the member's range") << "F"
                                              << "36"
                                              << "20"
                                              << "40" << false;
    QTest::newRow("member at her minimum") << "F"
                                           << "30"
                                           << "30"
                                           << "40" << true;
    QTest::newRow("member at her maximum") << "F"
                                           << "30"
                                           << "20"
                                           << "30" << true;
    QTest::newRow("member too young for her") << "F"
                                              << "30"
                                              << "31"
                                              << "40" << false;
    QTest::newRow("member too old for her") << "F"
                                            << "30"
                                            << "20"
                                            << "29" << false;
    QTest::newRow("sex in small letters") << "f"
                                          << "30"
                                          << "20"
                                          << "40" << true;
    QTest::newRow("same sex") << "M"
                              << "30"
                              << "20"
                              << "40" << false;
    QTest::newRow("same sex, small letters") << "m"
                                             << "30"
                                             << "20"
                                             << "40" << false;
}

void tst_MatchEngine::ageAndSexFilter()
{
    QFETCH(QString, sex);
    QFETCH(QString, age);
    QFETCH(QString, ageMin);
    QFETCH(QString, ageMax);
    QFETCH(bool, candidate);
    add(SampleMember("Max", "Moor", "1", "M", "30", "25", "35"), SameAnswers(0));
    add(SampleMember("Eva", "Ek", "2", sex, age, ageMin, ageMax), SameAnswers(0));
    const MatchRanking ranking = rank("Max", "Moor", "1");
    // A candidate with all the same answers as Max scores 50, one point per equal answer.
    QCOMPARE(ranking.candidateCount, candidate ? 1 : 0);
    QCOMPARE(names(ranking.best), candidate ? QStringList{"Eva=50"} : QStringList{});
}

void tst_MatchEngine::storedSexAndMissingAges_data()
{
    // Max (a man of 30 who takes 25 to 35) and Eva (a woman of 30 who takes
    // 25 to 35), then one value of one of them as another program, or the
    // edit tab, stores it: a sex with spaces, or a missing number.
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("candidate");
    QTest::newRow("both as added") << "Eva"
                                   << "Sex" << QVariant("F") << true;
    QTest::newRow("her sex with a space") << "Eva"
                                          << "Sex" << QVariant("f ") << true;
    QTest::newRow("her sex his, with spaces") << "Eva"
                                              << "Sex" << QVariant(" m ") << false;
    QTest::newRow("his sex hers, with a space") << "Max"
                                                << "Sex" << QVariant("F ") << false;
    QTest::newRow("his sex with spaces") << "Max"
                                         << "Sex" << QVariant(" M ") << true;
    QTest::newRow("her Age missing") << "Eva"
                                     << "Age" << QVariant() << false;
    QTest::newRow("her Age blank") << "Eva"
                                   << "Age" << QVariant("  ") << false;
    QTest::newRow("her AgeMin missing") << "Eva"
                                        << "AgeMin" << QVariant() << false;
    QTest::newRow("her AgeMax missing") << "Eva"
                                        << "AgeMax" << QVariant() << false;
    QTest::newRow("his Age missing") << "Max"
                                     << "Age" << QVariant() << false;
    QTest::newRow("his AgeMin missing") << "Max"
                                        << "AgeMin" << QVariant() << false;
    QTest::newRow("his AgeMin blank") << "Max"
                                      << "AgeMin" << QVariant("") << false;
    QTest::newRow("his AgeMax missing") << "Max"
                                        << "AgeMax" << QVariant() << false;
    QTest::newRow("his AgeMin 0") << "Max"
                                  << "AgeMin" << QVariant(0) << true;
}

void tst_MatchEngine::storedSexAndMissingAges()
{
    QFETCH(QString, who);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, candidate);
    add(SampleMember("Max", "Moor", "1", "M", "30", "25", "35"), SameAnswers(0));
    add(SampleMember("Eva", "Ek", "2", "F", "30", "25", "35"), SameAnswers(0));
    // Writes one column straight into the table, bypassing MemberStore, with the value bound as
    // given: text, number or NULL.
    otherProgram(m_home->databasePath(), QStringLiteral("UPDATE People SET %1 = ? WHERE FirstName = ?").arg(column),
                 {value, who});
    const MatchRanking ranking = rank("Max", "Moor", "1");
    // Stored sex is trimmed and compared without case. A NULL or blank Age, AgeMin or AgeMax on
    // either side drops Eva, while AgeMin 0 is a real bound that still lets 30 through.
    QCOMPARE(names(ranking.best), candidate ? QStringList{"Eva=50"} : QStringList{});
    // The stored text stays as it was written.
    for (const QVariantMap &row : StoredRows(m_home->databasePath())) {
        if (row.value("FirstName") == who)
            QCOMPARE(row.value(column).toString(), value.toString());
    }
}

void tst_MatchEngine::memberRangeTheWrongWayRoundFindsNobody()
{
    // A minimum of 35 above a maximum of 25 is used as stored, not swapped, so no age fits.
    add(SampleMember("Max", "Moor", "1", "M", "30", "35", "25"), SameAnswers(0));
    add(SampleMember("Eva", "Ek", "2", "F", "30", "18", "99"), SameAnswers(0));
    QCOMPARE(rank("Max", "Moor", "1").candidateCount, 0);
}

void tst_MatchEngine::sameSexOnlyFindsNobody()
{
    add(SampleMember("Max", "Moor", "1", "M"), SameAnswers(0));
    add(SampleMember("Tom", "Tell", "2", "m"), SameAnswers(0));
    const MatchRanking ranking = rank("Max", "Moor", "1");
    QCOMPARE(ranking.candidateCount, 0);
    QVERIFY(ranking.best.isEmpty());
    // The member's own name is filled in even when nobody matches.
    QCOMPARE(ranking.FirstName, QStringLiteral("Max"));
}

void tst_MatchEngine::equalScoresInTheStepsOrder()
{
    add(SampleMember("Max", "Moor", "1", "M"), SameAnswers(0));
    // As the scores below show, answersSharing(n) has n answers in common with SameAnswers(0), and
    // SameAnswers(3) has none.
    add(SampleMember("A", "A", "2", "F"), answersSharing(5));
    add(SampleMember("B", "B", "3", "F"), answersSharing(5));
    add(SampleMember("C", "C", "4", "F"), answersSharing(9));
    add(SampleMember("Zero", "Z", "5", "F"), SameAnswers(3));
    add(SampleMember("All", "Z", "6", "F"), SameAnswers(0));
    const MatchRanking ranking = rank("Max", "Moor", "1");
    // Highest score first; A and B both score 5 and stay in the order they were added.
    QCOMPARE(names(ranking.best), (QStringList{"All=50", "C=9", "A=5", "B=5", "Zero=0"}));
    // Three rows alone, as the example has them: C, A, B.
    QVERIFY(m_store->DeleteMember({"Zero", "Z", "5"}));
    QVERIFY(m_store->DeleteMember({"All", "Z", "6"}));
    QCOMPARE(names(rank("Max", "Moor", "1").best), (QStringList{"C=9", "A=5", "B=5"}));
}

void tst_MatchEngine::bestTenOfMany()
{
    add(SampleMember("Max", "Moor", "1", "M"), SameAnswers(0));
    // Names stored with spaces around them, as the edit tab keeps them.
    otherProgram(m_home->databasePath(), "UPDATE People SET FirstName = ' Max ', LastName = ' Moor '");
    // W0 to W24 score 0 to 24, so the best ten are W24 down to W15, and W24's home phone is 100 +
    // 24 = 124.
    for (int i = 0; i < 25; ++i)
        add(SampleMember(QStringLiteral("W%1").arg(i), "Ek", QString::number(100 + i), "F"), answersSharing(i));
    // The lookup uses the names as stored, spaces included, but the ranking returns them trimmed.
    const MatchRanking ranking = rank(" Max ", " Moor ", "1");
    QCOMPARE(ranking.candidateCount, 25);
    QCOMPARE(ranking.FirstName, QStringLiteral("Max"));
    QCOMPARE(ranking.LastName, QStringLiteral("Moor"));
    QStringList expected;
    for (int i = 24; i >= 15; --i)
        expected.append(QStringLiteral("W%1=%1").arg(i));
    QCOMPARE(names(ranking.best), expected);
    QCOMPARE(ranking.best.first().HomePhone, QStringLiteral("124"));
    QCOMPARE(ranking.best.first().LastName, QStringLiteral("Ek"));
}

void tst_MatchEngine::rowsOfOtherProgramsCountLikePairwells()
{
    // The member's answers: digits, an empty one, and texts no digit.
    QStringList memberAnswers = SameAnswers(2);
    // Max's Answer1 is empty, and Answer2 to Answer4 are then overwritten with 'yes', 12 and 2.0;
    // the rest come from SameAnswers(2).
    memberAnswers[0] = QString();
    add(SampleMember("Max", "Moor", "1", "M", "30", "25", "35"), memberAnswers);
    otherProgram(
        m_home->databasePath(),
        QStringLiteral("UPDATE People SET Answer2 = 'yes', Answer3 = 12, Answer4 = 2.0 WHERE FirstName = 'Max'"));

    // Rows a tool wrote: sex in small letters, ages as text (one with words
    // after the number), answers as texts, numbers and nothing.
    const QString insert = insertStatement();
    struct ToolRow {
        QString name;
        QVariantList ages; // Age, AgeMin, AgeMax
        QVariantList firstAnswers;
        int expectedScore;
    };
    // Same matches all 50 answers. Text loses only "YES" against 'yes', so answers compare with
    // case and it scores 49. Odd loses "0" against the empty answer and "2.5" against 2, while
    // "12.0" equals 12, so it scores 48. Ages such as " 33", "20 years", 33.0 and "31.5" are taken
    // by their numbers.
    const QList<ToolRow> rows = {
        // Answer1 empty = NULL; 'yes' = 'yes'; 12 = '12'; 2.0 = 2; rest 2.
        {"Same", {"30", "25", "35"}, {QVariant(), "yes", "12", "2"}, 50},
        {"Text", {" 33", "20 years", "40"}, {"", "YES", 12, 2.0}, 49},
        {"Odd", {33.0, "29", "31.5"}, {"0", "yes", "12.0", "2.5"}, 48},
    };
    for (const ToolRow &row : rows) {
        QVariantList values = {row.name, "Tool", "555", row.ages.at(0), "f", row.ages.at(1), row.ages.at(2)};
        values.append(row.firstAnswers);
        // Answers after the given ones are "2", matching the rest of Max's answers.
        for (int k = row.firstAnswers.size(); k < AnswerCount; ++k)
            values.append(QStringLiteral("2"));
        otherProgram(m_home->databasePath(), insert, values);
    }
    // Out of range only by their numeric values.
    otherProgram(m_home->databasePath(), insert,
                 QVariantList{"Young", "Tool", "5", "24.9", "F", "18", "40"} + QVariantList(AnswerCount, 2));
    // Young and Picky agree with Max on sex and answers. Young's age of 24.9 is just below his 25,
    // and Picky's minimum of 30.5 is just above his 30, so neither is a candidate.
    otherProgram(m_home->databasePath(), insert,
                 QVariantList{"Picky", "Tool", "6", "30", "F", "30.5", "40"} + QVariantList(AnswerCount, 2));

    const MatchRanking ranking = rank("Max", "Moor", "1");
    QCOMPARE(names(ranking.best), (QStringList{"Same=50", "Text=49", "Odd=48"}));

    // The filter of FindCandidates agrees, and its texts give the scores.
    const auto member = m_store->FindMember("Max", "Moor", "1");
    QVERIFY(member);
    // FindCandidates applies the same filter, so only Same, Text and Odd pass.
    const QList<Candidate> candidates = m_store->FindCandidates(member->Age, member->Sex, member->AgeMin,
                                                                member->AgeMax);
    QCOMPARE(candidates.size(), 3);
    for (const Candidate &candidate : candidates) {
        int score = 0;
        // Counting equal answer texts from FindCandidates, as the engine counts them, must
        // reproduce each row's expected score.
        for (int k = 0; k < AnswerCount; ++k)
            score += candidate.Answers.at(k) == member->Answers.at(k);
        const ToolRow *row = nullptr;
        for (const ToolRow &r : rows)
            row = r.name == candidate.FirstName ? &r : row;
        QVERIFY(row);
        QCOMPARE(score, row->expectedScore);
    }
}

void tst_MatchEngine::changesByOtherProgramsAreSeenAtOnce()
{
    add(SampleMember("Max", "Moor", "1", "M"), SameAnswers(0));
    add(SampleMember("Eva", "Ek", "2", "F"), SameAnswers(1));
    QCOMPARE(names(rank("Max", "Moor", "1").best), QStringList{"Eva=0"});
    // Both the number 0 and the text '0' now equal Max's answers, which raises Eva to 2.
    otherProgram(m_home->databasePath(), "UPDATE People SET Answer7 = 0, Answer9 = '0' WHERE FirstName = 'Eva'");
    QCOMPARE(names(rank("Max", "Moor", "1").best), QStringList{"Eva=2"});
    // An age stored as the text '50' puts her outside Max's range.
    otherProgram(m_home->databasePath(), "UPDATE People SET Age = '50' WHERE FirstName = 'Eva'");
    QCOMPARE(rank("Max", "Moor", "1").candidateCount, 0);
    // Her age is back in range, but her sex is now the same as Max's, so there is still nobody;
    // setting 'F' brings her back.
    otherProgram(m_home->databasePath(), "UPDATE People SET Age = 30, Sex = 'm' WHERE FirstName = 'Eva'");
    QCOMPARE(rank("Max", "Moor", "1").candidateCount, 0);
    otherProgram(m_home->databasePath(), "UPDATE People SET Sex = 'F' WHERE FirstName = 'Eva'");
    QCOMPARE(rank("Max", "Moor", "1").candidateCount, 1);
}

void tst_MatchEngine::tableFromAnotherToolIsMatchedAfterStart()
{
    // A table another tool made, with none of Pairwell's own columns, and
    // its rows: found and scored once Pairwell has started on it.
    m_store.reset();
    QVERIFY(QFile::remove(m_home->databasePath()));
    // Only the member columns, with none of Pairwell's own; Age and the age range have no declared
    // type.
    QStringList columns = {"FirstName TEXT", "LastName TEXT", "HomePhone TEXT", "Age", "Sex TEXT", "AgeMin", "AgeMax"};
    for (int n = 1; n <= AnswerCount; ++n)
        columns.append(QStringLiteral("Answer%1").arg(n));
    otherProgram(m_home->databasePath(), "CREATE TABLE People (" + columns.join(", ") + ")");
    otherProgram(m_home->databasePath(), insertStatement(),
                 QVariantList{"Max", "Moor", "1", 30, "M", 25, 35} + QVariantList(AnswerCount, 0));
    otherProgram(m_home->databasePath(), insertStatement(),
                 QVariantList{"Eva", "Ek", "2", "31", "f", "28", "40"} + QVariantList(AnswerCount / 2, "0")
                     + QVariantList(AnswerCount / 2, 1));
    DatabaseProblem problem;
    // EnsureSchema accepts the table the other tool made and prepares it, after which Max is found
    // and ranked.
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
    m_store = std::make_unique<MemberStore>(m_home->databasePath());
    QCOMPARE(names(rank("Max", "Moor", "1").best), QStringList{"Eva=25"});
}

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_MatchEngine)
#include "tst_matchengine.moc"
