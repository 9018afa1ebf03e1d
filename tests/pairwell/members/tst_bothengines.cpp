// The member store and the browsing views on both engines: the SQLite file
// and a PostgreSQL server (a throwaway one that CTest starts). Two desks
// are two cursors and stores on the same database, each with connections
// of its own.

#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberTransfer.h"
#include "pairwell/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The slots whose data function calls addEngineRows run once for each row it adds and fetch an
// Engine column named engine. The other slots build their own rows or use PostgreSQL alone.
class tst_BothEngines : public QObject {
    Q_OBJECT
private slots:
    void storeReadsBackWhatItWrote_data() { addEngineRows(); }
    void storeReadsBackWhatItWrote();
    void lookUpsIgnoreLetterCase_data();
    void lookUpsIgnoreLetterCase();
    void candidatesFollowAgeAndSex_data() { addEngineRows(); }
    void candidatesFollowAgeAndSex();
    void cursorBrowsesInStoredOrder_data() { addEngineRows(); }
    void cursorBrowsesInStoredOrder();

    void otherDeskChangedOrDeletedTheMember_data();
    void otherDeskChangedOrDeletedTheMember();
    void addsOfOneDeskFoundByTheOther_data() { addEngineRows(); }
    void addsOfOneDeskFoundByTheOther();
    void lockOfAnotherDeskReportedPromptly_data() { addEngineRows(); }
    void lockOfAnotherDeskReportedPromptly();

    void serverProblemsNameServerAndReason_data();
    void serverProblemsNameServerAndReason();
    void passwordNeverTakenNorShown();
    void tableOfAnotherToolIsCompleted();
    void copyKeepsEveryMemberInOrder_data();
    void copyKeepsEveryMemberInOrder();
    void copyRefusesWhatItCannotStore();
    void importAddsRowsAndSaysWhyOthersAreRefused_data() { addEngineRows(); }
    void importAddsRowsAndSaysWhyOthersAreRefused();
    void columnOfWrongTypeIsReported();
};

namespace {

// The defaults make a man of 30 who accepts ages 25 to 35. The rest of the member comes from
// SampleMember.
Member member(const QString &first, const QString &last, const QString &phone, const QString &sex = "M",
              const QString &age = "30", const QString &ageMin = "25", const QString &ageMax = "35")
{
    return SampleMember(first, last, phone, sex, age, ageMin, ageMax);
}

} // namespace

void tst_BothEngines::storeReadsBackWhatItWrote()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    MemberStore store(db.location());
    QStringList answers;
    // Answer numbers run from 1. Every seventh answer is left empty and the others hold n % 5, so
    // answer 7 starts empty and SetAnswer below fills it at list index 6.
    for (int n = 1; n <= AnswerCount; ++n)
        answers.append(n % 7 == 0 ? QString() : QString::number(n % 5));
    // The name, phone, age and sex carry outer spaces. The store keeps them trimmed, and it keeps
    // the lower-case f as typed.
    const Member typed = {" Zoë ", " O'Brien ", " 555-0101 ", "1 Oak", "Springfield", "Bank", "Floor 2",
                          "Salem", "555-0199",  " 31.5 ",     " f ",   "25",          "40"};
    QVERIFY2(store.AddMember(typed, answers), qPrintable(store.lastProblem().description));
    QCOMPARE(store.CountMembers(), 1);
    // The member is found although the letter case differs from the stored one.
    const auto found = store.FindMember("zoë", "o'brien", "555-0101");
    QVERIFY2(found, qPrintable(store.lastProblem().description));
    QCOMPARE(found->FirstName, QStringLiteral("Zoë"));
    QCOMPARE(found->Sex, QStringLiteral("f"));
    QCOMPARE(found->Age, QStringLiteral("31.5"));
    QCOMPARE(found->AgeMin, QStringLiteral("25"));
    QCOMPARE(found->Answers, answers);

    // A text that would change a pasted statement matches only itself.
    QVERIFY(store.AddMember(member("Eve", "x' OR '1'='1", "2"), SameAnswers(1)));
    QVERIFY(!store.FindMember("Eve", "x' OR '1'='1", "other"));
    // SetAnswer takes the answer's number and a key whose letter case differs from the stored one.
    QVERIFY(store.SetAnswer(7, "4", {"ZOË", "O'BRIEN", "555-0101"}));
    QCOMPARE(store.FindMember("Zoë", "O'Brien", "555-0101")->Answers.at(6), QStringLiteral("4"));
    QVERIFY(store.DeleteMember({"zoë", "o'brien", "555-0101"}));
    // A second delete of the same key finds nothing. It returns false with outcome MemberGone,
    // while failed() stays false because no database error occurred.
    QVERIFY(!store.DeleteMember({"zoë", "o'brien", "555-0101"}));
    QCOMPARE(store.lastOutcome(), WriteOutcome::MemberGone);
    // Only Eve is left.
    QCOMPARE(store.CountMembers(), 1);
    QVERIFY(!store.failed());
}

void tst_BothEngines::lookUpsIgnoreLetterCase_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byOtherProgram");
    // Each pair needs full case folding, not a letter-by-letter upper and lower case map: ß must
    // match SS, and the Greek final ς must match Σ, with the accents kept.
    const QList<QPair<QString, QString>> names = {{"Müller", "MÜLLER"},
                                                  {"MÜLLER", "müller"},
                                                  {"Ødegaard", "øDEGAARD"},
                                                  {"Παππάς", "ΠΑΠΠΆΣ"},
                                                  {"Strauß", "STRAUSS"}};
    // This gives 20 rows: two engines, five names, and whether the row comes from AddMember or
    // from plain SQL.
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const char *engineName = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        for (const auto &[stored, typed] : names) {
            for (const bool other : {false, true})
                QTest::addRow("%s, %s, %s", engineName, qPrintable(stored), other ? "by another program" : "added here")
                    << engine << stored << typed << other;
        }
    }
}

void tst_BothEngines::lookUpsIgnoreLetterCase()
{
    QFETCH(Engine, engine);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, byOtherProgram);
    TestDatabase db(engine);
    MemberStore store(db.location());
    QCOMPARE(store.CountMembers(), 0); // the table is made on first use
    // The plain INSERT writes only the columns it names, so look-ups must also match rows that
    // AddMember never touched.
    if (byOtherProgram)
        QVERIFY2(db.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                        "VALUES ('Anna', ?, '555-1', 30, 'f', 25, 35)",
                        {stored}),
                 qPrintable(db.error()));
    else
        QVERIFY(store.AddMember(member("Anna", stored, "555-1", "f"), SameAnswers(0)));
    QVERIFY(store.FindMember("ANNA", typed, "555-1"));
    QVERIFY(store.MemberExists({"anna", typed, "555-1"}));
    // The stored member, a woman of 30 who accepts 25 to 35, is a candidate for a man of 30 who
    // accepts the same range.
    QCOMPARE(store.FindCandidates("30", "M", "25", "35").size(), 1);
    MemberCursor cursor(db.location());
    QVERIFY(cursor.FindFirst(typed));
    // The cursor finds a member by last name in any letter case and shows the spelling as stored.
    QCOMPARE(cursor.Current()->LastName, stored);
    QVERIFY(store.DeleteMember({"aNNA", typed, "555-1"}));
    QCOMPARE(store.CountMembers(), 0);
}

void tst_BothEngines::candidatesFollowAgeAndSex()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    MemberStore store(db.location());
    // The member: a man of 30 who accepts 25 to 35.
    const QList<Member> members = {
        member("In1", "A", "1", "F", "25", "30", "30"),   member("In2", "B", "2", "f ", "35", "20", "40"),
        member("Young", "C", "3", "F", "24", "20", "40"), member("Old", "D", "4", "F", "36", "20", "40"),
        member("Picky", "E", "5", "F", "30", "31", "40"), member("Man", "F", "6", "M", "30", "25", "35"),
        member("NoAge", "G", "7", "F", "", "25", "35"),   member("In3", "H", "8", "F", "30.0", "29.5", "30")};
    for (const Member &m : members)
        QVERIFY(store.AddMember(m, SameAnswers(0)));
    QStringList names;
    for (const Candidate &candidate : store.FindCandidates("30", "M", "25", "35"))
        names.append(candidate.FirstName);
    // Only rows where both sides fit come back, in the order they were added. In1 is 25 and wants
    // exactly 30; In2 is 35, at the upper bound, with sex "f " trimmed and taken in any case; In3
    // is 30.0 and wants 29.5 to 30. Young and Old lie outside 25 to 35, Picky wants 31 and up, Man
    // has the wrong sex and NoAge has no age.
    QCOMPARE(names, QStringList({"In1", "In2", "In3"}));
    // A seeker with an empty lowest age gets no candidates at all.
    QVERIFY(store.FindCandidates("30", "M", "", "35").isEmpty());
}

void tst_BothEngines::cursorBrowsesInStoredOrder()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    MemberStore store(db.location());
    // Al's phone is 1 both times and the others get 2Cy and 2Bo, so the second Al has the same
    // name and phone as the first.
    for (const QString &name : {"Cy", "Al", "Bo", "Al"})
        QVERIFY(store.AddMember(member(name, "Stone", name == QLatin1String("Al") ? "1" : "2" + name), SameAnswers(0)));
    // The second "Al" replaced the first: it is last now.
    MemberCursor cursor(db.location());
    QStringList order;
    // MoveFirst and MoveNext return false when there is no row to move to.
    for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext())
        order.append(cursor.Current()->FirstName);
    QCOMPARE(order, QStringList({"Cy", "Bo", "Al"}));
    // The failed MoveNext left the cursor on Al, the last row, so one step back reaches Bo.
    QVERIFY(cursor.MovePrevious());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Bo"));
    Member edited = *cursor.Current();
    edited.Age = QStringLiteral("41");
    // WriteBack saves the edited current row, and the store then reads the new age.
    QVERIFY(cursor.WriteBack(edited));
    QCOMPARE(store.FindMember("Bo", "Stone", "2Bo")->Age, QStringLiteral("41"));
    // Deleting Bo leaves Cy and Al.
    QVERIFY(cursor.DeleteCurrent());
    QCOMPARE(store.CountMembers(), 2);
}

void tst_BothEngines::otherDeskChangedOrDeletedTheMember_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<WriteOutcome>("outcome");
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const char *name = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        // Each meanwhile case has its own outcome. An edit by the other desk gives
        // ChangedMeanwhile. A delete gives MemberGone, and so does an AddMember with the same name
        // and phone, because it replaces the row.
        QTest::addRow("%s, changed", name) << engine << "changed" << WriteOutcome::ChangedMeanwhile;
        QTest::addRow("%s, deleted", name) << engine << "deleted" << WriteOutcome::MemberGone;
        QTest::addRow("%s, saved again", name) << engine << "replaced" << WriteOutcome::MemberGone;
    }
}

// Two desks show the same member; the second desk's edit must not write
// over what the first desk saved meanwhile.
void tst_BothEngines::otherDeskChangedOrDeletedTheMember()
{
    QFETCH(Engine, engine);
    QFETCH(QString, meanwhile);
    QFETCH(WriteOutcome, outcome);
    TestDatabase db(engine);
    // One member is added, and both cursors read it before either saves.
    QVERIFY(MemberStore(db.location()).AddMember(member("Otto", "Lind", "555-2"), SameAnswers(0)));
    MemberCursor deskOne(db.location());
    MemberCursor deskTwo(db.location());
    QVERIFY(deskOne.MoveFirst() && deskTwo.MoveFirst());
    Member first = *deskOne.Current();
    Member second = *deskTwo.Current();

    if (meanwhile == "changed") {
        first.HomeAddress2 = QStringLiteral("Salem");
        QVERIFY(deskOne.WriteBack(first));
    } else if (meanwhile == "deleted") {
        QVERIFY(deskOne.DeleteCurrent());
    } else {
        // AddMember on an existing key replaces the row. Desk two's row is therefore gone,
        // although a member with the same key exists again.
        QVERIFY(MemberStore(db.location()).AddMember(member("Otto", "Lind", "555-2", "M", "44"), SameAnswers(3)));
    }
    second.WorkPhone = QStringLiteral("555-9999");
    // Desk two's save is refused as an outcome, not a failure, whatever happened meanwhile.
    QVERIFY(!deskTwo.WriteBack(second));
    QCOMPARE(deskTwo.lastOutcome(), outcome);
    QVERIFY(!deskTwo.failed());
    MemberCursor reader(db.location());
    if (outcome == WriteOutcome::ChangedMeanwhile) {
        QVERIFY(reader.MoveFirst());
        QCOMPARE(reader.Current()->HomeAddress2, QStringLiteral("Salem"));
        // The work phone is unchanged, so desk two's refused edit wrote nothing.
        QCOMPARE(reader.Current()->WorkPhone, QStringLiteral("555-0100"));
        // Told so, the desk sees the other's change and may save again.
        QCOMPARE(deskTwo.StoredMember()->HomeAddress2, QStringLiteral("Salem"));
        // Carrying desk one's address into the retry keeps that change in the saved row.
        second.HomeAddress2 = QStringLiteral("Salem");
        QVERIFY(deskTwo.WriteBack(second));
        // The reader, not moved since, now shows desk two's phone.
        QCOMPARE(reader.Current()->WorkPhone, QStringLiteral("555-9999"));
    } else if (meanwhile == "replaced") {
        QVERIFY(reader.MoveFirst());
        QCOMPARE(reader.Current()->Age, QStringLiteral("44"));
        QCOMPARE(reader.Current()->WorkPhone, QStringLiteral("555-0100"));
    } else {
        // After the delete the table is empty.
        QVERIFY(!reader.MoveFirst());
    }
}

void tst_BothEngines::addsOfOneDeskFoundByTheOther()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    MemberStore deskOne(db.location());
    MemberCursor deskTwo(db.location());
    // The cursor opens on an empty table, yet it finds the members that another store adds later.
    QVERIFY(!deskTwo.MoveFirst());
    QVERIFY(deskOne.AddMember(member("Anna", "Berg", "1", "F"), SameAnswers(0)));
    QVERIFY(deskTwo.FindFirst("BERG"));
    QVERIFY(deskOne.AddMember(member("Bea", "Berg", "2", "F"), SameAnswers(0)));
    // FindNext goes on from Anna to the next member whose last name is Berg in any letter case.
    QVERIFY(deskTwo.FindNext("berg"));
    QCOMPARE(deskTwo.Current()->FirstName, QStringLiteral("Bea"));
    // Both women are 30 and accept 25 to 35 by default, so both are candidates for the default
    // man.
    QCOMPARE(MemberStore(db.location()).FindCandidates("30", "M", "25", "35").size(), 2);
}

// Another desk (or psql) holds the member's row in an open transaction: a
// save is refused within about two seconds, with a message, and goes
// through once the other lets go.
void tst_BothEngines::lockOfAnotherDeskReportedPromptly()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    QVERIFY(MemberStore(db.location()).AddMember(member("Otto", "Lind", "555-2"), SameAnswers(0)));
    MemberCursor desk(db.location());
    QVERIFY(desk.MoveFirst());
    Member edited = *desk.Current();
    edited.WorkPhone = QStringLiteral("555-9999");

    // The other connection holds its transaction open. On SQLite an UPDATE that changes nothing
    // still takes the database's write lock; on PostgreSQL, FOR UPDATE locks the rows.
    QVERIFY(db.other().transaction());
    QVERIFY2(db.run(engine == Engine::SQLite ? "UPDATE People SET WorkPhone = WorkPhone"
                                             : "SELECT 1 FROM People FOR UPDATE"),
             qPrintable(db.error()));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!desk.WriteBack(edited));
    // The 3000 ms bound means the desk must give up on the lock instead of waiting until the other
    // transaction ends.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // Unlike a conflict, a lock is a failure: the outcome is Failed, failed() is true and there is
    // a description.
    QCOMPARE(desk.lastOutcome(), WriteOutcome::Failed);
    QVERIFY(desk.failed());
    QVERIFY(!desk.lastProblem().description.isEmpty());
    QVERIFY(db.other().rollback());

    // After the rollback the same edit goes through, so the refused save left nothing behind that
    // blocks it.
    QVERIFY2(desk.WriteBack(edited), qPrintable(desk.lastProblem().description));
    // The member is still found under its key after the retry.
    QCOMPARE(MemberStore(db.location()).FindMember("Otto", "Lind", "555-2")->FirstName, QStringLiteral("Otto"));
    QVERIFY(desk.MoveFirst());
    QCOMPARE(desk.Current()->WorkPhone, QStringLiteral("555-9999"));
}

void tst_BothEngines::serverProblemsNameServerAndReason_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("reason");
    const QString folder = TestDatabase::serverFolder();
    // Each location must fail with a description that holds the given words. The host part is
    // TestDatabase's server folder.
    QTest::newRow("no such database") << TestDatabase::serverAddress("pairwell_nobody") << "has no database";
    QTest::newRow("no such login") << QStringLiteral("postgresql:///postgres?host=%1&user=nobody").arg(folder)
                                   << "refused the login";
    QTest::newRow("no server there") << QStringLiteral("postgresql:///dating?host=%1/none").arg(folder)
                                     << "cannot be reached";
    QTest::newRow("no database named") << QStringLiteral("postgresql:///?host=%1").arg(folder) << "names no database";
    // %3D encodes the equals sign inside the options value.
    QTest::newRow("unknown setting") << QStringLiteral("postgresql:///dating?host=%1&options=-cfsync%3Doff").arg(folder)
                                     << "does not take";
}

void tst_BothEngines::serverProblemsNameServerAndReason()
{
    QFETCH(QString, location);
    QFETCH(QString, reason);
    MemberStore store(location);
    // A store that cannot connect counts 0 members and reports failed().
    QCOMPARE(store.CountMembers(), 0);
    QVERIFY(store.failed());
    QVERIFY2(store.lastProblem().description.contains(reason), qPrintable(store.lastProblem().description));
    // For every row but the last two, the problem's file must name the server folder, so the
    // message says which server was tried.
    if (reason != QLatin1String("names no database") && reason != QLatin1String("does not take"))
        QVERIFY2(store.lastProblem().file.contains(TestDatabase::serverFolder()), qPrintable(store.lastProblem().file));
    DatabaseProblem problem;
    // EnsureSchema on the same location fails with the same description.
    QVERIFY(!EnsureSchema(location, &problem));
    QCOMPARE(problem.description, store.lastProblem().description);
    // Nothing is made on a server nobody named.
    TestDatabase maintenance(Engine::PostgreSQL);
    // Connecting to a missing database must not create it.
    QCOMPARE(maintenance.value("SELECT count(*) FROM pg_database WHERE datname = 'pairwell_nobody'").toInt(), 0);
}

void tst_BothEngines::passwordNeverTakenNorShown()
{
    const QString location =
        QStringLiteral("postgresql://staff:s3cret@%1/dating").arg(QStringLiteral("db.example.org"));
    // A location that carries a user and a password is refused, with a message that says why.
    MemberStore store(location);
    QCOMPARE(store.CountMembers(), 0);
    QVERIFY(store.lastProblem().description.contains("never keeps or shows a password"));
    // The password may appear neither in the problem's file, nor in its description, nor in
    // DatabaseDisplayName.
    QVERIFY(!store.lastProblem().file.contains("s3cret"));
    QVERIFY(!store.lastProblem().description.contains("s3cret"));
    QVERIFY(!DatabaseDisplayName(location).contains("s3cret"));
    // A password passed as a query parameter is refused the same way, here through MemberExists.
    MemberStore inQuery(QStringLiteral("postgresql://db.example.org/dating?password=s3cret"));
    QVERIFY(!inQuery.MemberExists({"a", "b", "c"}));
    QVERIFY(inQuery.lastProblem().description.contains("never keeps or shows a password"));
    QVERIFY(!inQuery.lastProblem().file.contains("s3cret"));
}

// A member table that a legacy tool made on the server, with its own rows:
// Pairwell adds its columns and finds those rows like its own.
void tst_BothEngines::tableOfAnotherToolIsCompleted()
{
    TestDatabase db(Engine::PostgreSQL);
    QStringList columns;
    // The member columns are typed as NumberColumns says, followed by only answers 1 to 40.
    for (const QString &column : MemberSchema::MemberColumns())
        columns.append(column + (MemberSchema::NumberColumns().contains(column) ? " double precision" : " text"));
    for (int n = 1; n <= 40; ++n) // a table of an older questionnaire
        columns.append(QStringLiteral("Answer%1 integer").arg(n));
    QVERIFY2(db.run("CREATE TABLE People (" + columns.join(", ") + ")"), qPrintable(db.error()));
    // A row written by the other tool, with only the first answer set.
    QVERIFY(db.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax, Answer1) "
                   "VALUES ('Anna', 'Öberg', '1', 30, 'F', 25, 35, 2)"));
    MemberStore store(db.location());
    const auto found = store.FindMember("ANNA", "ÖBERG", "1");
    QVERIFY2(found, qPrintable(store.lastProblem().description));
    // Answer1 comes back as text. Answer 46, which the old table had no column for, reads as empty
    // without error.
    QCOMPARE(found->Answers.at(0), QStringLiteral("2"));
    QCOMPARE(found->Answers.at(45), QString());
    // The store can also add members to this table, and they come after the tool's row in cursor
    // order.
    QVERIFY(store.AddMember(member("Bo", "Öberg", "2"), SameAnswers(1)));
    MemberCursor cursor(db.location());
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Anna"));
    QVERIFY(cursor.MoveNext());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Bo"));
}

void tst_BothEngines::columnOfWrongTypeIsReported()
{
    TestDatabase db(Engine::PostgreSQL);
    // Age is text here, where the store needs a number column.
    QVERIFY(db.run("CREATE TABLE People (FirstName text, LastName text, HomePhone text, Age text)"));
    MemberStore store(db.location());
    // The store refuses the table, so even MemberExists fails, with a message that names the
    // column, its type and the type needed. PostgreSQL folds unquoted names to lower case, hence
    // 'people' below, and a count of four columns means nothing was added.
    QVERIFY(!store.MemberExists({"a", "b", "c"}));
    QVERIFY2(store.lastProblem().description.contains("The column Age of the table People is of type text; "
                                                      "Pairwell needs double precision"),
             qPrintable(store.lastProblem().description));
    // Nothing was changed: the table is as the tool left it.
    QCOMPARE(db.value("SELECT count(*) FROM information_schema.columns WHERE table_name = 'people'").toInt(), 4);
}

void tst_BothEngines::copyKeepsEveryMemberInOrder_data()
{
    QTest::addColumn<Engine>("from");
    QTest::addColumn<Engine>("to");
    // The copy is tested in both directions: from the SQLite file to the PostgreSQL server and
    // back.
    QTest::newRow("file to server") << Engine::SQLite << Engine::PostgreSQL;
    QTest::newRow("server to file") << Engine::PostgreSQL << Engine::SQLite;
}

void tst_BothEngines::copyKeepsEveryMemberInOrder()
{
    QFETCH(Engine, from);
    QFETCH(Engine, to);
    TestDatabase source(from);
    TestDatabase target(to);
    MemberStore store(source.location());
    // Answer 5 is empty and answer 6 has two digits, so the copy must carry both empty and
    // multi-character answers.
    QStringList answers = SameAnswers(1);
    answers[4] = QString();
    answers[5] = QStringLiteral("12");
    for (const QString &name : {"Cy", "Åsa", "Bo"})
        QVERIFY(store.AddMember(member(name, "Ström", name, "F", "30.5"), answers));
    // The address holds a newline, double quotes, braces, a comma and a backslash, and it must
    // arrive unchanged.
    QVERIFY(source.run("UPDATE People SET HomeAddress1 = ? WHERE FirstName = 'Bo'",
                       {QStringLiteral("Line 1\nLine \"2\" {a,b} \\")}));
    // The target already holds one member.
    QVERIFY(MemberStore(target.location()).AddMember(member("Old", "One", "9"), SameAnswers(0)));

    CopyReport report;
    DatabaseProblem problem;
    // Without the overwrite flag the copy refuses a target that holds members and leaves it
    // untouched.
    QVERIFY(!CopyMembers(source.location(), target.location(), false, &report, &problem));
    QVERIFY2(problem.description.contains("already holds 1 members"), qPrintable(problem.description));
    QCOMPARE(MemberStore(target.location()).CountMembers(), 1);

    QList<qint64> progress;
    // With the flag set, the target's member is replaced. progress records done * 100 + total, so
    // 3 means 0 of 3 at the start and 303 means 3 of 3 at the end.
    QVERIFY2(CopyMembers(source.location(), target.location(), true, &report, &problem,
                         [&](qint64 done, qint64 total) { progress.append(done * 100 + total); }),
             qPrintable(problem.description));
    QCOMPARE(report.copied, 3);
    QCOMPARE(progress.first(), 3);
    QCOMPARE(progress.last(), 303);
    MemberCursor original(source.location());
    MemberCursor copy(target.location());
    int rows = 0;
    // Both cursors walk in step, and every member must compare equal in the same order.
    for (bool more = original.MoveFirst(); more; more = original.MoveNext(), ++rows) {
        QVERIFY(rows == 0 ? copy.MoveFirst() : copy.MoveNext());
        QCOMPARE(*copy.Current(), *original.Current());
        const Member m = *original.Current();
        // The answers are compared through a look-up that gives the last name in upper case.
        QCOMPARE(MemberStore(target.location()).FindMember(m.FirstName, "STRÖM", m.HomePhone)->Answers, answers);
    }
    QCOMPARE(rows, 3);
    // The target has no row beyond the three, so Old One is gone.
    QVERIFY(!copy.MoveNext());
}

// A number column of the file may hold any text another tool put there;
// the server's takes numbers only: the copy stops, names the member, and
// leaves the target as it was.
void tst_BothEngines::copyRefusesWhatItCannotStore()
{
    TestDatabase source(Engine::SQLite);
    TestDatabase target(Engine::PostgreSQL);
    QVERIFY(MemberStore(source.location()).AddMember(member("Al", "Berg", "1"), SameAnswers(0)));
    // Plain SQL puts text into Age, and SQLite stores it as given.
    QVERIFY(
        source.run("INSERT INTO People (FirstName, LastName, HomePhone, Age) VALUES ('Bo', 'Lind', '2', 'thirty')"));
    CopyReport report;
    DatabaseProblem problem;
    QVERIFY(!CopyMembers(source.location(), target.location(), false, &report, &problem));
    // The message counts rows from 1 in source order and names the member.
    QVERIFY2(problem.description.contains("row 2 (Bo Lind) cannot be copied: Age \"thirty\" is not a number"),
             qPrintable(problem.description));
    // Al in row 1 could have been stored, yet the target is still empty, so none of the copy is
    // kept.
    QCOMPARE(MemberStore(target.location()).CountMembers(), 0);
}

void tst_BothEngines::importAddsRowsAndSaysWhyOthersAreRefused()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    QVERIFY(MemberStore(db.location()).AddMember(member("Al", "Berg", "1"), SameAnswers(0)));
    const QString csv = db.home().filePath("members.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header's first name is in lower case and follows the byte order mark. Answer50 maps to
    // list index 49.
    file.write("\xEF\xBB\xBF" // a byte order mark, as spreadsheets write it
               "firstname,LastName,HomePhone,Age,Sex,AgeMin,AgeMax,Answer1,Answer50\r\n"
               "Anna,Müller,555-1,30,F,25,35,1,2\r\n"
               "Bo,Berg,555-2,abc,M,25,35,1,2\r\n"
               "\"Cy, Jr\",\"Lind\nSr\",555-3,40,M,30,45,,12\r\n"
               "AL,BERG,1,30,M,25,35,1,1\r\n"
               "Di,Ek,555-4,31,F,25,35,x,1\r\n"
               "Ed,Ek,555-5,31\r\n");
    file.close();
    ImportReport report;
    DatabaseProblem problem;
    // Refused rows do not stop the import. It returns true, adds Anna and Cy, and lists four
    // refusals by file line.
    QVERIFY2(ImportMembers(csv, db.location(), &report, &problem), qPrintable(problem.description));
    QCOMPARE(report.added, 2);
    QCOMPARE(report.refusals.size(), 4);
    QVERIFY2(report.refusals.at(0).startsWith("line 3: ") && report.refusals.at(0).contains("age"),
             qPrintable(report.refusals.at(0)));
    // Line numbers count the file's lines, so Cy's quoted newline moves every later record down by
    // one. AL BERG matches Al Berg in any letter case and is refused, whereas AddMember replaces a
    // member with the same key.
    QCOMPARE(report.refusals.at(1), QStringLiteral("line 6: AL BERG (1) is a member already."));
    QCOMPARE(report.refusals.at(2), QStringLiteral("line 7: Answer1 \"x\" is not a whole number."));
    QCOMPARE(report.refusals.at(3), QStringLiteral("line 8: it has 4 fields, the header 9."));
    MemberStore store(db.location());
    const auto cy = store.FindMember("Cy, Jr", "lind\nsr", "555-3");
    QVERIFY(cy);
    // Cy's empty Answer1 stays empty, and Answer50 lands at index 49.
    QCOMPARE(cy->Answers.at(0), QString());
    QCOMPARE(cy->Answers.at(49), QStringLiteral("12"));
    // The members are Al, Anna and Cy.
    QCOMPARE(store.CountMembers(), 3);

    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("FirstName,LastName,HomePhone,Shoe size\n");
    file.close();
    // A header column the table lacks fails the import as a whole, and the message names that
    // column.
    QVERIFY(!ImportMembers(csv, db.location(), &report, &problem));
    QVERIFY2(problem.description.contains("\"Shoe size\" is not a column of the table People"),
             qPrintable(problem.description));
}

QTEST_MAIN(tst_BothEngines)
#include "tst_bothengines.moc"
