/*
 * Exercises the member store, the record cursor, the schema check and the member generator against
 * a real SQLite file in a folder that init creates anew for every test. Most tests write rows
 * either through MemberStore.AddMember or through OtherProgram, a separate QSQLITE connection that
 * runs plain SQL. They then read the rows back with MemberStore look-ups, MemberCursor moves,
 * StoredRows or OtherProgram.rawRow. Together the cases fix the store's rules: trimmed text and
 * numeric columns on add, matching of names that ignores letter case, and replacement of a member
 * with the same name and phone. They also cover age-range matching of candidates, leaving the file
 * untouched when an add fails, and the outcome a cursor reports when its row was changed or
 * removed meanwhile.
 */
#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "pairwell/support/PairwellTestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <unistd.h>

// Another program writing the member file behind the store's back, as the
// sqlite3 shell would: plain SQL on a connection of its own, none of
// Pairwell's code.
class OtherProgram {
public:
    // Registers the connection under the fixed name "other-program", so only one OtherProgram may
    // live at a time, and lockedByAnotherProgram must not overlap with one.
    explicit OtherProgram(const QString &databasePath)
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        m_database.setDatabaseName(databasePath);
        m_database.open();
    }
    ~OtherProgram()
    {
        // Closing alone is not enough. The handle in m_database is dropped before removeDatabase,
        // because Qt keeps the connection and warns while any QSqlDatabase copy still refers to
        // it.
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    }
    // Runs `statement` with `values` bound in order; false with error() set
    // when the engine refuses it.
    bool run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(m_database);
        // If prepare fails, the binds below still run, but the && keeps exec from running and the
        // prepare error becomes the reported text.
        bool done = query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        done = done && query.exec();
        // Cleared on success, so error() always describes the latest run and never an earlier
        // failure.
        m_error = done ? QString() : query.lastError().text();
        return done;
    }
    // The first field of the first row `statement` gives.
    QVariant value(const QString &statement)
    {
        QSqlQuery query(m_database);
        // Gives an invalid QVariant both when the statement fails and when it yields no row, so
        // callers cannot tell these two cases apart.
        return query.exec(statement) && query.next() ? query.value(0) : QVariant();
    }
    // Every column of the row `rowId` as stored, each with its storage
    // class, so that the text "30" and the number 30 tell apart.
    QStringList rawRow(qint64 rowId)
    {
        QStringList columns;
        QSqlQuery names(m_database);
        // Field 1 of each table_info row is the column name, and the rows come in table order, so
        // the result keeps the column order of People.
        names.exec(QStringLiteral("PRAGMA table_info(People)"));
        while (names.next())
            columns.append(QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(names.value(1).toString()));
        QSqlQuery query(m_database);
        // The rowid is formatted into the statement as a number. The result is an empty list when
        // no row has that rowid, which callers check before comparing.
        query.exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                   + QStringLiteral(" FROM People WHERE rowid = %1").arg(rowId));
        QStringList row;
        if (query.next()) {
            for (int i = 0; i < columns.size(); ++i)
                row.append(query.value(i).toString());
        }
        return row;
    }
    const QString &error() const { return m_error; }

private:
    // The connection named "other-program", open for this object's lifetime.
    QSqlDatabase m_database;
    // Message from the last failed run, or empty after a successful one.
    QString m_error;
};

// QtTest runs each private slot as a test, with init before it and cleanup after it. A slot with a
// _data partner runs once for each row that the partner adds.
class tst_MemberStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyTable();
    void memberReadBackColumnByColumn();
    void sameKeyReplacesMember();
    void letterCaseInLookups_data();
    void letterCaseInLookups();
    void sexTestIgnoresLetterCase();
    void quotesAreStoredAndFound();
    void candidateAgeBounds_data();
    void candidateAgeBounds();
    void ageMinAboveAgeMaxFindsNobody();
    void failedAddLeavesEverythingAsItWas();
    void notADatabase();
    void lockedByAnotherProgram();
    void readOnlyFile();
    void keysAddedToTablesFromOtherTools();
    void rowsWrittenByOtherProgramsAreFound();
    void keysLeftStaleBeforeAreRenewedAtStartUp();
    void manyRowsWrittenByOtherProgram();
    void numbersShownInPlainDecimal_data();
    void numbersShownInPlainDecimal();
    void valuesAreKeptExactly();

    void generatedMembersAreValid();

    void cursorBrowsesInStoredOrder();
    void cursorFindsByLastName();
    void cursorWritesBackAsTyped();
    void cursorDeletesCurrentRow();
    void cursorWriteReachesTheRowShown_data();
    void cursorWriteReachesTheRowShown();
    void storeWritesReportMissingMember();

private:
    // Each call opens a fresh MemberStore on the same file. Separate stores therefore see each
    // other's writes only through the file, as two running copies would.
    MemberStore store() const { return MemberStore(m_home->databasePath()); }
    // Adds each member with every answer 0 and stops at the first refusal, showing the store's
    // problem text.
    void addMembers(const QList<Member> &members);

    // Held by pointer, so that each init can build a new folder and cleanup can destroy it, giving
    // every test its own database file.
    std::unique_ptr<TemporaryProgramFolder> m_home;
};

void tst_MemberStore::init()
{
    m_home = std::make_unique<TemporaryProgramFolder>();
    DatabaseProblem problem;
    // Creates the People table in the new folder, so every test starts from an empty but valid
    // member file.
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
}

void tst_MemberStore::cleanup()
{
    // Destroys the folder before the next init replaces it, so no test sees the file of the one
    // before.
    m_home.reset();
}

void tst_MemberStore::addMembers(const QList<Member> &members)
{
    MemberStore s = store();
    for (const Member &member : members)
        QVERIFY2(s.AddMember(member, SameAnswers(0)), qPrintable(s.lastProblem().description));
}

void tst_MemberStore::emptyTable()
{
    // After init the file exists at the default path, which shows that the folder redirects that
    // path.
    QVERIFY(QFile::exists(DefaultDatabasePath()));
    QCOMPARE(DefaultDatabasePath(), m_home->databasePath());
    MemberStore s = store();
    QCOMPARE(s.CountMembers(), 0);
    QVERIFY(!s.FindMember("Anna", "Berg", "555"));
    QVERIFY(s.FindCandidates("30", "M", "18", "99").isEmpty());
    QVERIFY(!s.MemberExists({"Anna", "Berg", "555"}));
    // Finding nothing in an empty table is not treated as a failure.
    QVERIFY(!s.failed());
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(!cursor.MoveFirst());
    QVERIFY(!cursor.hasRow());
    // With no rows, Current() gives nothing rather than a blank member.
    QVERIFY(!cursor.Current());
}

void tst_MemberStore::memberReadBackColumnByColumn()
{
    QStringList answers;
    // (n * 7) % 5 gives 2, 4, 1, 3, 0 for n = 1 to 5 and then repeats, so every answer value from
    // 0 to 4 is used and neighbouring columns differ.
    for (int n = 1; n <= AnswerCount; ++n)
        answers.append(QString::number((n * 7) % 5));
    // Thirteen values padded with spaces, in the order of the columns checked below: nine texts,
    // then Age, Sex, AgeMin and AgeMax.
    const Member typed = {" Anna ", " Berg ",    " 555-0101 ", " 1 Oak Street ", " Springfield ",
                          " Bank ", " Floor 2 ", " Salem ",    " 555-0199 ",     " 31 ",
                          " f ",    " 25 ",      " 40 "};
    MemberStore s = store();
    QVERIFY(s.AddMember(typed, answers));

    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    const QStringList expectedText = {"Anna", "Berg",    "555-0101", "1 Oak Street", "Springfield",
                                      "Bank", "Floor 2", "Salem",    "555-0199"};
    const QStringList textColumns = {"FirstName",    "LastName",     "HomePhone",    "HomeAddress1", "HomeAddress2",
                                     "WorkAddress1", "WorkAddress2", "WorkAddress3", "WorkPhone"};
    for (int i = 0; i < textColumns.size(); ++i)
        QCOMPARE(row.value(textColumns.at(i)).toString(), expectedText.at(i));
    // Sex is trimmed but keeps its lower case; only surrounding spaces are removed.
    QCOMPARE(row.value("Sex").toString(), QStringLiteral("f"));
    // Numbers are stored as numbers, not as the typed text.
    QCOMPARE(row.value("Age").typeId(), QMetaType::LongLong);
    QCOMPARE(row.value("Age").toInt(), 31);
    QCOMPARE(row.value("AgeMin").toInt(), 25);
    QCOMPARE(row.value("AgeMax").toInt(), 40);
    for (int n = 1; n <= AnswerCount; ++n) {
        const QVariant answer = row.value(QStringLiteral("Answer%1").arg(n));
        QCOMPARE(answer.typeId(), QMetaType::LongLong);
        // Stored answers are integers, yet they compare equal to the typed text once converted
        // back.
        QCOMPARE(answer.toString(), answers.at(n - 1));
    }

    const auto found = s.FindMember("Anna", "Berg", "555-0101");
    QVERIFY(found);
    QCOMPARE(found->Sex, QStringLiteral("f"));
    // Numbers stored as integers come back from FindMember as text again.
    QCOMPARE(found->Age, QStringLiteral("31"));
    QCOMPARE(found->AgeMin, QStringLiteral("25"));
    QCOMPARE(found->AgeMax, QStringLiteral("40"));
    QCOMPARE(found->Answers, answers);
    QCOMPARE(s.CountMembers(), 1);
}

void tst_MemberStore::sameKeyReplacesMember()
{
    MemberStore s = store();
    // The key is first name, last name and home phone. Otto shares Anna's last name and phone but
    // differs in first name, so he becomes a second row.
    QVERIFY(s.AddMember(SampleMember("Anna", "Müller", "555-1"), SameAnswers(1)));
    QVERIFY(s.AddMember(SampleMember("Otto", "Müller", "555-1"), SameAnswers(0)));
    // Same key as the first add apart from letter case, so it replaces Anna. The new row is stored
    // as typed ("ANNA") and placed after Otto.
    QVERIFY(s.AddMember(SampleMember("ANNA", "MÜLLER", "555-1", "F", "44"), SameAnswers(3)));
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("FirstName").toString(), QStringLiteral("Otto"));
    QCOMPARE(rows.at(1).value("FirstName").toString(), QStringLiteral("ANNA"));
    QCOMPARE(rows.at(1).value("Age").toInt(), 44);
    QCOMPARE(rows.at(1).value("Answer50").toInt(), 3);
}

void tst_MemberStore::letterCaseInLookups_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byOtherProgram");
    // Each pair differs only in letter case, including ü, Ø and Greek. The Greek pair matches only
    // if final ς and Σ count as the same letter.
    const QList<QPair<QString, QString>> names = {
        {"Smith", "sMITH"}, {"Müller", "MÜLLER"}, {"MÜLLER", "müller"}, {"Ødegaard", "øDEGAARD"}, {"Παππάς", "ΠΑΠΠΆΣ"}};
    for (const auto &[stored, typed] : names) {
        // Each name is tried twice: once stored through the store and once inserted by another
        // connection that never runs Pairwell's code.
        QTest::addRow("%s, added here", qPrintable(stored)) << stored << typed << false;
        QTest::addRow("%s, by another program", qPrintable(stored)) << stored << typed << true;
    }
}

void tst_MemberStore::letterCaseInLookups()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, byOtherProgram);
    // The views are open before the member arrives.
    MemberCursor cursor(m_home->databasePath());
    // The cursor has already read the table, so the later FindFirst shows that its view picks up
    // rows that arrived after it was opened.
    cursor.MoveFirst();
    if (byOtherProgram) {
        OtherProgram other(m_home->databasePath());
        QVERIFY2(other.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                           "VALUES ('Anna', ?, '555-1', 30, 'f', 25, 35)",
                           {stored}),
                 qPrintable(other.error()));
    } else {
        addMembers({SampleMember("Anna", stored, "555-1", "f")});
    }
    MemberStore s = store();
    QVERIFY(s.FindMember("ANNA", typed, "555-1"));
    QVERIFY(s.MemberExists({"anna", typed, "555-1"}));
    // The stored woman of 30 accepting 25 to 35 is a candidate for a man of 30 accepting 25 to 35.
    QCOMPARE(s.FindCandidates("30", "M", "25", "35").size(), 1);
    QVERIFY(cursor.FindFirst(typed));
    QCOMPARE(cursor.Current()->LastName, stored);
    // Look-ups, answer writes and deletes all find the row under a key typed in different case.
    QVERIFY(s.SetAnswer(7, "4", {"anna", typed, "555-1"}));
    QCOMPARE(StoredRows(m_home->databasePath()).first().value("Answer7").toInt(), 4);
    QVERIFY(s.DeleteMember({"aNNA", typed, "555-1"}));
    QCOMPARE(s.CountMembers(), 0);
}

void tst_MemberStore::sexTestIgnoresLetterCase()
{
    addMembers({SampleMember("Al", "Stone", "1", "m"), SampleMember("Bo", "Stone", "2", "M"),
                SampleMember("Cy", "Stone", "3", "f"), SampleMember("Di", "Stone", "4", "F")});
    MemberStore s = store();
    QList<Candidate> forMan = s.FindCandidates("30", "M", "25", "35");
    // A search for a man returns only the women, whether stored as "f" or "F", in stored order:
    // Cy, then Di.
    QCOMPARE(forMan.size(), 2);
    QCOMPARE(forMan.at(0).FirstName, QStringLiteral("Cy"));
    QCOMPARE(forMan.at(1).FirstName, QStringLiteral("Di"));
    // A search for "f" returns the two men, "m" and "M", so the searcher's sex is also read
    // without regard to case.
    QCOMPARE(s.FindCandidates("30", "f", "25", "35").size(), 2);
}

void tst_MemberStore::quotesAreStoredAndFound()
{
    const Member quoted = SampleMember("D'Arcy", "O'Brien", "555 \"home\"");
    addMembers({quoted, SampleMember("Eve", "x' OR '1'='1", "555-2")});
    MemberStore s = store();
    QVERIFY(s.MemberExists({"D'Arcy", "O'Brien", "555 \"home\""}));
    // The phone is matched without regard to case as well: "HOME" finds the stored "home".
    const auto found = s.FindMember("d'arcy", "o'brien", "555 \"HOME\"");
    QVERIFY(found);
    QCOMPARE(found->LastName, QStringLiteral("O'Brien"));
    // Text that would change a pasted statement matches only itself.
    QVERIFY(!s.FindMember("Eve", "x' OR '1'='1", "other"));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.FindFirst("x' OR '1'='1"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Eve"));
    // Only one row has that last name, so no second match follows.
    QVERIFY(!cursor.FindNext("x' OR '1'='1"));
    QVERIFY(s.DeleteMember({"D'Arcy", "O'Brien", "555 \"home\""}));
    QCOMPARE(s.CountMembers(), 1);
}

void tst_MemberStore::candidateAgeBounds_data()
{
    // The member: a man of 30 who accepts 25 to 35 (or 95 to 105 for the
    // row that checks numbers are not compared as text).
    QTest::addColumn<QString>("memberAge");
    // Each row gives the member's age and range, then the other person's age and range. The other
    // person is included only if each age lies inside the other's range, bounds included.
    QTest::addColumn<QString>("memberMin");
    QTest::addColumn<QString>("memberMax");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("ageMin");
    QTest::addColumn<QString>("ageMax");
    QTest::addColumn<bool>("included");
    QTest::newRow("inside both ranges") << "30"
                                        << "25"
                                        << "35"
                                        << "28"
                                        << "20"
                                        << "40" << true;
    QTest::newRow("at member's minimum") << "30"
                                         << "25"
                                         << "35"
                                         << "25"
                                         << "20"
                                         << "40" << true;
    QTest::newRow("at member's maximum") << "30"
                                         << "25"
                                         << "35"
                                         << "35"
                                         << "20"
                                         << "40" << true;
    QTest::newRow("below member's minimum") << "30"
                                            << "25"
                                            << "35"
                                            << "24"
                                            << "20"
                                            << "40" << false;
    QTest::newRow("above member's maximum") << "30"
                                            << "25"
                                            << "35"
                                            << "36"
                                            << "20"
                                            << "40" << false;
    QTest::newRow("member at candidate's minimum") << "30"
                                                   << "25"
                                                   << "35"
                                                   << "28"
                                                   << "30"
                                                   << "40" << true;
    QTest::newRow("member at candidate's maximum") << "30"
                                                   << "25"
                                                   << "35"
                                                   << "28"
                                                   << "20"
                                                   << "30" << true;
    QTest::newRow("member below candidate's minimum") << "30"
                                                      << "25"
                                                      << "35"
                                                      << "28"
                                                      << "31"
                                                      << "40" << false;
    QTest::newRow("member above candidate's maximum") << "30"
                                                      << "25"
                                                      << "35"
                                                      << "28"
                                                      << "20"
                                                      << "29" << false;
    // Compared as text, "100" sorts below "95", which would leave the candidate out. Compared as
    // numbers, 95 <= 100 <= 105 and 99 <= 100 <= 101, so the candidate is included.
    QTest::newRow("numbers, not text") << "100"
                                       << "95"
                                       << "105"
                                       << "100"
                                       << "99"
                                       << "101" << true;
}

void tst_MemberStore::candidateAgeBounds()
{
    QFETCH(QString, memberAge);
    QFETCH(QString, memberMin);
    QFETCH(QString, memberMax);
    QFETCH(QString, age);
    QFETCH(QString, ageMin);
    QFETCH(QString, ageMax);
    QFETCH(bool, included);
    // The member is a man and the other person a woman, so only the age ranges decide the result.
    addMembers({SampleMember("Al", "Stone", "1", "M", memberAge, memberMin, memberMax),
                SampleMember("Cy", "Reed", "2", "F", age, ageMin, ageMax)});
    MemberStore s = store();
    const auto member = s.FindMember("Al", "Stone", "1");
    QVERIFY(member);
    // The member's fields come back from storage before the search, so the round trip of the ages
    // through the file is part of what is checked.
    const QList<Candidate> candidates = s.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax);
    QCOMPARE(candidates.size(), included ? 1 : 0);
    if (included) {
        QCOMPARE(candidates.first().LastName, QStringLiteral("Reed"));
        QCOMPARE(candidates.first().HomePhone, QStringLiteral("2"));
        // addMembers gave everyone all-zero answers, so the candidate's answers come back as
        // SameAnswers(0).
        QCOMPARE(candidates.first().Answers, SameAnswers(0));
    }
}

void tst_MemberStore::ageMinAboveAgeMaxFindsNobody()
{
    // Al accepts 40 to 20, a range no age fits. The three women are 20, 30 and 40, so even the
    // range's end points are not matched, and the bounds are not swapped.
    addMembers({SampleMember("Al", "Stone", "1", "M", "30", "40", "20"),
                SampleMember("Cy", "Reed", "2", "F", "30", "18", "99"),
                SampleMember("Di", "Reed", "3", "F", "20", "18", "99"),
                SampleMember("Em", "Reed", "4", "F", "40", "18", "99")});
    MemberStore s = store();
    const auto member = s.FindMember("Al", "Stone", "1");
    QVERIFY(member);
    QVERIFY(s.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax).isEmpty());
    // An empty result from reversed bounds is not reported as a failure.
    QVERIFY(!s.failed());
}

// A table written by another tool that lacks Answer50: adding fails on the
// last answer, and neither the insert nor the replacement of the old row
// may be left behind.
void tst_MemberStore::failedAddLeavesEverythingAsItWas()
{
    // Replaces the file made by init with a hand-built table.
    QFile::remove(m_home->databasePath());
    {
        // Scoped so that db is destroyed before removeDatabase below, the order Qt needs in order
        // to drop a connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-tool");
        db.setDatabaseName(m_home->databasePath());
        QVERIFY(db.open());
        QStringList columns = {"FirstName TEXT",    "LastName TEXT",     "HomePhone TEXT",    "HomeAddress1 TEXT",
                               "HomeAddress2 TEXT", "WorkAddress1 TEXT", "WorkAddress2 TEXT", "WorkAddress3 TEXT",
                               "WorkPhone TEXT",    "Age NUMERIC",       "Sex TEXT",          "AgeMin NUMERIC",
                               "AgeMax NUMERIC"};
        // The < stops one column short, so the answer column numbered AnswerCount is missing.
        for (int n = 1; n < AnswerCount; ++n)
            columns.append(QStringLiteral("Answer%1 INTEGER").arg(n));
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE People (" + columns.join(", ") + ")"));
        QVERIFY(query.exec("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax, Answer1) "
                           "VALUES ('Anna', 'Berg', '555', 30, 'F', 25, 35, 2)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("other-tool");
    DatabaseProblem problem;
    // EnsureSchema accepts this table even without the last answer column; the missing column only
    // shows up when an add reaches it.
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));

    MemberStore s = store();
    // Same key as the stored row, so the add would first replace Anna. It fails on the missing
    // column, and the old row must survive with Age 30 and Answer1 2.
    QVERIFY(!s.AddMember(SampleMember("Anna", "Berg", "555", "F", "50"), SameAnswers(4)));
    QVERIFY(s.failed());
    QCOMPARE(s.lastProblem().file, m_home->databasePath());
    QVERIFY(s.lastProblem().description.contains("Answer50"));
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("Age").toInt(), 30);
    QCOMPARE(rows.first().value("Answer1").toInt(), 2);
}

void tst_MemberStore::notADatabase()
{
    QFile file(m_home->databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // About ten kilobytes of plain text, enough to fill the file well beyond any database header.
    file.write(QByteArray("This is a letter to the members, not a database.\n").repeated(200));
    file.close();
    DatabaseProblem problem;
    QVERIFY(!EnsureSchema(m_home->databasePath(), &problem));
    QCOMPARE(problem.file, m_home->databasePath());
    QVERIFY2(problem.description.contains("not a member database"), qPrintable(problem.description));

    MemberStore s = store();
    // A store opened on the unusable file gives 0 and marks itself failed, instead of acting as if
    // the table were empty.
    QCOMPARE(s.CountMembers(), 0);
    QVERIFY(s.failed());
    QVERIFY(!s.AddMember(SampleMember("Anna", "Berg", "555"), SameAnswers(0)));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(!cursor.MoveFirst());
    QVERIFY(cursor.failed());
}

void tst_MemberStore::lockedByAnotherProgram()
{
    addMembers({SampleMember("Anna", "Berg", "555")});
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
    other.setDatabaseName(m_home->databasePath());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    // Holds an exclusive transaction, so every other connection is shut out of the file until the
    // ROLLBACK.
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

    MemberStore s = store();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!s.AddMember(SampleMember("Otto", "Berg", "556"), SameAnswers(1)));
    // The refused add must return within five seconds rather than wait for the lock to go away.
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY2(s.lastProblem().description.contains("Another program is using the file"),
             qPrintable(s.lastProblem().description));

    // The lock is released and the connection taken apart in the order Qt needs: end the
    // transaction, finish the query, close, drop the handle and then remove the name.
    QVERIFY(lock.exec("ROLLBACK"));
    lock.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other-program");
    // The refused add left nothing behind, and once the lock is gone the same add succeeds.
    QCOMPARE(s.CountMembers(), 1);
    QVERIFY(s.AddMember(SampleMember("Otto", "Berg", "556"), SameAnswers(1)));
    QCOMPARE(s.CountMembers(), 2);
}

void tst_MemberStore::readOnlyFile()
{
    // The wording staff see for a file that cannot be written.
    const QSqlError readOnly("", "attempt to write a readonly database", QSqlError::StatementError, "8");
    QVERIFY(DescribeError(readOnly).contains("read-only"));
    if (::geteuid() == 0)
        QSKIP("the file permissions cannot stop the superuser from writing");
    addMembers({SampleMember("Anna", "Berg", "555")});
    // Read permission for owner and group only: reading still works, as the count of 1 shows, but
    // writing is refused.
    QVERIFY(QFile::setPermissions(m_home->databasePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    MemberStore s = store();
    QCOMPARE(s.CountMembers(), 1);
    QVERIFY(!s.AddMember(SampleMember("Otto", "Berg", "556"), SameAnswers(1)));
    QVERIFY2(s.lastProblem().description.contains("read-only"), qPrintable(s.lastProblem().description));
    QCOMPARE(s.CountMembers(), 1);
}

void tst_MemberStore::keysAddedToTablesFromOtherTools()
{
    QFile::remove(m_home->databasePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-tool");
        db.setDatabaseName(m_home->databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Columns without types and without any of the store's own key columns, as a plain tool
        // would create them.
        QStringList columns = {"FirstName", "LastName", "HomePhone", "Age", "Sex", "AgeMin", "AgeMax"};
        for (int n = 1; n <= AnswerCount; ++n)
            columns.append(QStringLiteral("Answer%1").arg(n));
        QVERIFY(query.exec("CREATE TABLE People (" + columns.join(", ") + ")"));
        QVERIFY(query.exec("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                           "VALUES ('Jörg', 'Müller', '555', 30, 'm', 25, 35)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("other-tool");
    DatabaseProblem problem;
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
    MemberStore s = store();
    // After EnsureSchema the old row is found under names in different case, and its sex "m" makes
    // it a candidate for a woman.
    QVERIFY(s.FindMember("JÖRG", "MÜLLER", "555"));
    QCOMPARE(s.FindCandidates("30", "F", "18", "99").size(), 1);
}

// Rows that other programs insert or change while Pairwell runs are found
// by every look-up under their names as they are now.
void tst_MemberStore::rowsWrittenByOtherProgramsAreFound()
{
    addMembers({SampleMember("Anna", "Berg", "555-1", "F")});
    MemberCursor cursor(m_home->databasePath());
    // The cursor reads the table before the other program writes, so its look-ups below must see
    // later changes.
    QVERIFY(cursor.MoveFirst());
    MemberStore s = store();
    OtherProgram other(m_home->databasePath());
    QVERIFY2(other.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                       "VALUES ('Jörg', 'Müller', '555-2', 30, 'm', 25, 35)"),
             qPrintable(other.error()));

    QVERIFY(cursor.FindFirst("MÜLLER"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Jörg"));
    QVERIFY(cursor.FindFirst("Berg"));
    // Only Anna is named Berg, so FindNext after her finds no one.
    QVERIFY(!cursor.FindNext("berg"));
    QVERIFY(s.FindMember("JÖRG", "müller", "555-2"));
    QCOMPARE(s.FindCandidates("30", "F", "25", "35").size(), 1);
    // Adding him again replaces him.
    QVERIFY(s.AddMember(SampleMember("jörg", "MÜLLER", "555-2", "M", "31"), SameAnswers(2)));
    QCOMPARE(s.CountMembers(), 2);
    // The replacement is placed last, with the new age of 31.
    QCOMPARE(StoredRows(m_home->databasePath()).last().value("Age").toInt(), 31);

    // Renamed by the other program: found under the new name only, by
    // the views, the store and the duplicate check.
    QVERIFY(other.run("UPDATE People SET LastName = 'Öberg', Sex = 'm' WHERE FirstName = 'Anna'"));
    // The old name no longer finds her anywhere, so nothing kept from before the rename still
    // points at her.
    QVERIFY(!cursor.FindFirst("berg"));
    QVERIFY(cursor.FindFirst("ÖBERG"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Anna"));
    QVERIFY(!s.FindMember("Anna", "Berg", "555-1"));
    QVERIFY(!s.MemberExists({"Anna", "Berg", "555-1"}));
    QVERIFY(s.FindMember("anna", "öberg", "555-1"));
    // Added again under the new name, she replaces her renamed row instead of becoming a second
    // one, so the count stays at 2.
    QVERIFY(s.AddMember(SampleMember("Anna", "öberg", "555-1", "m"), SameAnswers(1)));
    QCOMPARE(s.CountMembers(), 2);
    // Her sex was changed as well: now a candidate for a woman.
    QCOMPARE(s.FindCandidates("30", "f", "25", "35").size(), 2);

    // Changed while Pairwell was not running: found after a restart.
    QVERIFY(other.run("UPDATE People SET LastName = 'Lind' WHERE FirstName = 'Anna'"));
    DatabaseProblem problem;
    // Running EnsureSchema again stands for a restart. Only stores opened after it are used, and
    // each finds her under the newest name only.
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
    QVERIFY(store().FindMember("Anna", "LIND", "555-1"));
    QVERIFY(!store().FindMember("Anna", "Öberg", "555-1"));
}

// A table kept by an earlier program whose key columns no longer fit the
// names next to them: the names count, from the first start on.
void tst_MemberStore::keysLeftStaleBeforeAreRenewedAtStartUp()
{
    QFile::remove(m_home->databasePath());
    {
        OtherProgram other(m_home->databasePath());
        // The store's own column lists plus four key columns, so EnsureSchema meets a table that
        // already has them.
        QStringList columns = MemberSchema::MemberColumns();
        columns << MemberSchema::AnswerColumns() << "FirstNameKey"
                << "LastNameKey"
                << "HomePhoneKey"
                << "SexKey";
        QVERIFY(other.run("CREATE TABLE People (" + columns.join(", ") + ")"));
        // The key columns disagree with the row: the last-name key says Müller where the name is
        // Öberg, and the sex key says F where Sex is M.
        QVERIFY(other.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax, "
                          "FirstNameKey, LastNameKey, HomePhoneKey, SexKey) "
                          "VALUES ('Jörg', 'Öberg', '555', 30, 'M', 25, 35, 'JÖRG', 'MÜLLER', '555', 'F')"));
    }
    DatabaseProblem problem;
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
    MemberStore s = store();
    QVERIFY(s.FindMember("Jörg", "ÖBERG", "555"));
    QVERIFY(!s.FindMember("Jörg", "Müller", "555"));
    // Found as a candidate for a woman, so the stored Sex M decides and not the stale key F.
    QCOMPARE(s.FindCandidates("30", "F", "25", "35").size(), 1);
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(!cursor.FindFirst("müller"));
    QVERIFY(cursor.FindFirst("öberg"));
}

// A large import by another program, some of it deleted again before
// Pairwell looks: every row left is found.
void tst_MemberStore::manyRowsWrittenByOtherProgram()
{
    MemberCursor cursor(m_home->databasePath());
    OtherProgram other(m_home->databasePath());
    // Inserts 12000 women named Ström1 to Ström12000, with the number also as an integer home
    // phone, all aged 30 and accepting 25 to 35.
    QVERIFY2(other.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                       "INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                       "SELECT 'Åsa', 'Ström' || i, i, 30, 'f', 25, 35 FROM n"),
             qPrintable(other.error()));
    // Removes every third row, 4000 in all, leaving 8000.
    QVERIFY(other.run("DELETE FROM People WHERE HomePhone % 3 = 0"));
    QVERIFY(cursor.FindFirst("STRÖM1"));
    QVERIFY(!cursor.FindFirst("STRÖM3"));
    // 11999 leaves a remainder of 2 when divided by 3, so it survived; Ström3 did not.
    QVERIFY(cursor.FindFirst("STRÖM11999"));
    // 5998 leaves a remainder of 1, so the row exists. The phone is typed as text, yet it matches
    // the integer the other program stored.
    QVERIFY(store().FindMember("ÅSA", "ström5998", "5998"));
    // All 8000 remaining women are 30 and accept 25 to 35, so every one of them is a candidate for
    // a man of 30.
    QCOMPARE(store().FindCandidates("30", "M", "25", "35").size(), 8000);
}

// Numbers are shown as a person writes them, whatever form they were
// stored in and by whom.
void tst_MemberStore::numbersShownInPlainDecimal_data()
{
    // Spliced into the INSERT as SQL, so quoted values arrive as text and unquoted ones as numbers
    // or expressions.
    QTest::addColumn<QString>("stored"); // SQL written by another program
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer") << "30"
                             << "30";
    QTest::newRow("fraction") << "25.5"
                              << "25.5";
    QTest::newRow("whole number as text") << "'31'"
                                          << "31";
    // Twenty nines show as 10^20 written out, which is that number rounded to the nearest double.
    QTest::newRow("huge number as text") << "'99999999999999999999'"
                                         << "100000000000000000000";
    QTest::newRow("real with exponent") << "1.0e+20"
                                        << "100000000000000000000";
    QTest::newRow("above 10^15") << "2.5e15"
                                 << "2500000000000000";
    QTest::newRow("large integer") << "123456789012345678"
                                   << "123456789012345678";
    // Small values are written out in plain digits and never with an exponent.
    QTest::newRow("small fraction") << "1.5e-7"
                                    << "0.00000015";
    QTest::newRow("negative") << "-3.25"
                              << "-3.25";
    // The sum is slightly above 0.3 as a double, and shows as 0.3. The third below shows fifteen
    // significant digits, so both rows point to rounding at fifteen digits.
    QTest::newRow("binary noise") << "0.1 + 0.2"
                                  << "0.3";
    QTest::newRow("a third") << "1.0 / 3"
                             << "0.333333333333333";
    // Text that is not a number is shown unchanged.
    QTest::newRow("not a number") << "'about 30'"
                                  << "about 30";
    QTest::newRow("nothing") << "NULL"
                             << "";
}

void tst_MemberStore::numbersShownInPlainDecimal()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    OtherProgram other(m_home->databasePath());
    // The same value goes into Age, AgeMin and Answer1, so that each reading path is checked:
    // cursor, store and answers.
    QVERIFY2(other.run("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax, Answer1) "
                       "VALUES ('Anna', 'Berg', '555', "
                       + stored + ", 'F', " + stored + ", 40, " + stored + ")"),
             qPrintable(other.error()));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->Age, shown);
    QCOMPARE(cursor.Current()->AgeMin, shown);
    const auto found = store().FindMember("Anna", "Berg", "555");
    QVERIFY(found);
    QCOMPARE(found->Age, shown);
    QCOMPARE(found->Answers.first(), shown);
}

// Whatever another program stored is read, shown and written back
// exactly: quotes, long texts, spaces, line breaks, numbers in any form.
void tst_MemberStore::valuesAreKeptExactly()
{
    // The repeated phrase is cut to 39999 characters and ended with '!', giving exactly 40000
    // characters with the last one easy to check.
    const QString longText = QStringLiteral("O'Hara says \"hi\" – Grüße; ").repeated(2000).left(39999)
                             + QLatin1Char('!');
    QCOMPARE(longText.size(), 40000);
    OtherProgram other(m_home->databasePath());
    // Covers doubled quotes, a NULL next to an empty text, Sex with spaces around it, a sum stored
    // as a real number and an age that is not a number. The long text and the line breaks are
    // bound values.
    QVERIFY2(other.run("INSERT INTO People (FirstName, LastName, HomePhone, HomeAddress1, HomeAddress2, "
                       "WorkAddress1, WorkAddress2, WorkAddress3, WorkPhone, Age, Sex, AgeMin, AgeMax) "
                       "VALUES ('D''Arcy', 'O''Hara', '555 \"home\"', ?, '  Flat 2  ', ?, NULL, '', "
                       "'555''0', 30, ' f ', 0.1 + 0.2, '40 or so')",
                       {longText, QStringLiteral("Line one\nline\ttwo\r\n")}),
             qPrintable(other.error()));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.FindFirst("o'hara"));
    const Member shown = *cursor.Current();
    // The first insert into the new table gets rowid 1.
    const QStringList before = other.rawRow(1); // with the keys Pairwell gave it
    QVERIFY(!before.isEmpty());
    QCOMPARE(shown.FirstName, QStringLiteral("D'Arcy"));
    QCOMPARE(shown.HomePhone, QStringLiteral("555 \"home\""));
    QCOMPARE(shown.HomeAddress1, longText);
    QCOMPARE(shown.HomeAddress2, QStringLiteral("  Flat 2  "));
    QCOMPARE(shown.WorkAddress1, QStringLiteral("Line one\nline\ttwo\r\n"));
    QCOMPARE(shown.WorkPhone, QStringLiteral("555'0"));
    QCOMPARE(shown.Sex, QStringLiteral(" f "));
    QCOMPARE(shown.AgeMax, QStringLiteral("40 or so"));

    // Writing back what was shown changes nothing; an edit of one value
    // changes that value only.
    QVERIFY(cursor.WriteBack(shown));
    QCOMPARE(other.rawRow(1), before);
    Member edited = shown;
    edited.WorkAddress3 = QStringLiteral("Floor \"3\"");
    QVERIFY(cursor.WriteBack(edited));
    QStringList expected = before;
    // Relies on the eighth column in table order being WorkAddress3. quote() doubles only single
    // quotes, so the double quotes appear as they are.
    expected[7] = QStringLiteral("text:'Floor \"3\"'");
    QCOMPARE(other.rawRow(1), expected);

    // Added here: trimmed, otherwise exact.
    Member added = SampleMember("Mary-Kate", "O'Hara", "555 \"work\"");
    // Spaces around the text show that AddMember trims. Writing back through the cursor, by
    // contrast, stores text as typed.
    added.HomeAddress1 = QStringLiteral(" ") + longText + QStringLiteral(" ");
    QVERIFY(store().AddMember(added, SameAnswers(0)));
    // The added row comes after D'Arcy's, so FindNext from her reaches it.
    QVERIFY(cursor.FindNext("O'HARA"));
    QCOMPARE(cursor.Current()->HomeAddress1, longText);
    QCOMPARE(cursor.Current()->HomePhone, QStringLiteral("555 \"work\""));
    QVERIFY(store().FindMember("mary-kate", "o'hara", "555 \"WORK\""));
}

void tst_MemberStore::generatedMembersAreValid()
{
    DatabaseProblem problem;
    // Generates a new file of 400 members; EnsureSchema then brings it to the form the store uses.
    QVERIFY(MemberGenerator(7).CreateDatabase(m_home->databasePath(), 400, &problem));
    QVERIFY(EnsureSchema(m_home->databasePath(), &problem));
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 400);
    QList<int> scores;
    for (const QVariantMap &row : rows) {
        QVERIFY(!row.value("FirstName").toString().isEmpty());
        QVERIFY(row.value("Sex").toString() == "M" || row.value("Sex").toString() == "F");
        QVERIFY(row.value("AgeMin").toInt() <= row.value("Age").toInt());
        QVERIFY(row.value("Age").toInt() <= row.value("AgeMax").toInt());
        int score = 0;
        for (int n = 1; n <= AnswerCount; ++n) {
            const QVariant answer = row.value(QStringLiteral("Answer%1").arg(n));
            QCOMPARE(answer.typeId(), QMetaType::LongLong);
            // Each answer lies between 0 and one less than the option count of its question.
            QVERIFY(answer.toInt() >= 0 && answer.toInt() < OptionCount(n));
            // Scores each row by the number of answers it shares with the first row.
            score += answer == rows.first().value(QStringLiteral("Answer%1").arg(n)) ? 1 : 0;
        }
        scores.append(score);
    }
    // Scores against one member spread widely, so rankings mean something.
    scores.removeFirst();
    const auto [lowest, highest] = std::minmax_element(scores.cbegin(), scores.cend());
    // The spread between lowest and highest must be at least 15 shared answers, and the message
    // shows the range found.
    QVERIFY2(*highest - *lowest >= 15, qPrintable(QStringLiteral("%1..%2").arg(*lowest).arg(*highest)));
    // Every generated member is found by the case-blind look-ups.
    MemberStore s = store();
    const QVariantMap last = rows.last();
    // Lower case first name, upper case last name and the phone as stored must find the last
    // generated row.
    QVERIFY(s.FindMember(last.value("FirstName").toString().toLower(), last.value("LastName").toString().toUpper(),
                         last.value("HomePhone").toString()));
    QCOMPARE(s.CountMembers(), 400);
    // A generated table watches other programs' changes like any other.
    OtherProgram other(m_home->databasePath());
    // Relies on the generated rows having rowids 1 to 400, so that rowid 400 is the last row
    // checked above.
    QVERIFY(other.run("UPDATE People SET LastName = 'Ærø' WHERE rowid = 400"));
    QVERIFY(s.FindMember(last.value("FirstName").toString(), "ÆRØ", last.value("HomePhone").toString()));
}

void tst_MemberStore::cursorBrowsesInStoredOrder()
{
    addMembers({SampleMember("A", "One", "1"), SampleMember("B", "Two", "2"), SampleMember("C", "Three", "3")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
    // At the first row, moving back returns false and leaves the cursor where it was; MoveNext at
    // the last row behaves the same way.
    QVERIFY(!cursor.MovePrevious());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
    QVERIFY(cursor.MoveNext());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("B"));
    QVERIFY(cursor.MoveLast());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
    QVERIFY(!cursor.MoveNext());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
    QVERIFY(cursor.MovePrevious());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("B"));
    // Refresh brings the cursor back to the first row.
    QVERIFY(cursor.Refresh());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
}

void tst_MemberStore::cursorFindsByLastName()
{
    addMembers({SampleMember("A", "Müller", "1"), SampleMember("B", "Berg", "2"), SampleMember("C", "MÜLLER", "3"),
                SampleMember("D", "Mueller", "4")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveLast());
    // FindFirst searches from the top whatever the current row is: after MoveLast it still finds
    // A.
    QVERIFY(cursor.FindFirst("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
    QVERIFY(cursor.FindNext("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
    // Mueller is not treated as Müller, so after C there is no further match, and a failed find
    // keeps C as current.
    QVERIFY(!cursor.FindNext("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
    // Only whole last names match; "Mull" finds nothing.
    QVERIFY(!cursor.FindFirst("Mull"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
}

void tst_MemberStore::cursorWritesBackAsTyped()
{
    addMembers({SampleMember("Anna", "Berg", "555")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveFirst());
    Member edited = *cursor.Current();
    edited.LastName = QStringLiteral(" Öberg ");
    edited.Sex = QStringLiteral(" f ");
    edited.Age = QStringLiteral(" 33 ");
    // Unlike AddMember, WriteBack stores the text untrimmed. The age still goes in as the number
    // 33.
    QVERIFY(cursor.WriteBack(edited));
    const QVariantMap row = StoredRows(m_home->databasePath()).first();
    QCOMPARE(row.value("LastName").toString(), QStringLiteral(" Öberg "));
    QCOMPARE(row.value("Sex").toString(), QStringLiteral(" f "));
    QCOMPARE(row.value("Age").toInt(), 33);
    // The padded name must then be typed with its spaces; only letter case is ignored.
    QVERIFY(cursor.FindFirst(" ÖBERG "));
    const auto found = store().FindMember("Anna", " Öberg ", "555");
    QVERIFY(found);
    QCOMPARE(found->Sex, QStringLiteral(" f "));
}

void tst_MemberStore::cursorDeletesCurrentRow()
{
    addMembers({SampleMember("A", "One", "1"), SampleMember("B", "Two", "2")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveLast());
    // The cursor does not move to a neighbour after deleting, so it has no current row.
    QVERIFY(cursor.DeleteCurrent());
    QVERIFY(!cursor.hasRow());
    QCOMPARE(store().CountMembers(), 1);
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
}

// Two copies of Pairwell on one file: a write or delete through the view
// reaches the row that was shown, or reaches nothing and says so.
void tst_MemberStore::cursorWriteReachesTheRowShown_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<WriteOutcome>("outcome");
    for (const bool deleting : {false, true}) {
        const char *operation = deleting ? "delete" : "write";
        // Each of the five cases runs once for writing back and once for deleting.
        QTest::addRow("%s, nothing happened", operation) << "nothing" << deleting << WriteOutcome::Written;
        QTest::addRow("%s, member deleted", operation) << "deleted" << deleting << WriteOutcome::MemberGone;
        // The other copy saves the same member again, so the row at that position in the file now
        // holds another record.
        QTest::addRow("%s, member replaced", operation) << "replaced" << deleting << WriteOutcome::MemberGone;
        QTest::addRow("%s, member changed", operation) << "changed" << deleting << WriteOutcome::ChangedMeanwhile;
        // A change to answers only does not count as a change to the member.
        QTest::addRow("%s, answers changed", operation) << "answers" << deleting << WriteOutcome::Written;
    }
}

void tst_MemberStore::cursorWriteReachesTheRowShown()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, deleting);
    QFETCH(WriteOutcome, outcome);
    addMembers({SampleMember("Anna", "Berg", "555-1", "F"), SampleMember("Otto", "Lind", "555-2")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveLast());
    // The cursor shows Otto, the last of the two rows.
    const qint64 shownRow = cursor.rowId();
    Member edited = *cursor.Current();
    edited.WorkPhone = QStringLiteral("555-9999");

    OtherProgram other(m_home->databasePath());
    if (meanwhile == "deleted") {
        QVERIFY(other.run("DELETE FROM People WHERE FirstName = 'Otto'"));
    } else if (meanwhile == "replaced") {
        // The other copy saves the same member again: the new row takes
        // the old one's place in the file.
        QVERIFY(store().AddMember(SampleMember("Otto", "Lind", "555-2", "M", "44"), SameAnswers(3)));
        // Confirms that the replacement row has taken the shown row's rowid, so the rowid alone
        // cannot tell the two rows apart.
        QCOMPARE(other.value("SELECT max(rowid) FROM People").toLongLong(), shownRow);
    } else if (meanwhile == "changed") {
        QVERIFY(other.run("UPDATE People SET HomeAddress2 = 'Salem' WHERE FirstName = 'Otto'"));
    } else if (meanwhile == "answers") {
        QVERIFY(other.run("UPDATE People SET Answer3 = 4 WHERE FirstName = 'Otto'"));
    }
    // Snapshot of the file just before the cursor acts, compared with the file afterwards.
    const QList<QVariantMap> before = StoredRows(m_home->databasePath());

    const bool done = deleting ? cursor.DeleteCurrent() : cursor.WriteBack(edited);
    QCOMPARE(cursor.lastOutcome(), outcome);
    QCOMPARE(done, outcome == WriteOutcome::Written);
    // Every outcome, including the refused ones, is reported without marking the cursor failed.
    QVERIFY(!cursor.failed());
    const QList<QVariantMap> after = StoredRows(m_home->databasePath());
    if (outcome == WriteOutcome::Written) {
        if (deleting) {
            QCOMPARE(after.size(), 1);
            QCOMPARE(after.first().value("FirstName").toString(), QStringLiteral("Anna"));
        } else {
            QCOMPARE(after.size(), 2);
            QCOMPARE(after.last().value("WorkPhone").toString(), QStringLiteral("555-9999"));
            // Answer3 keeps whatever is in the file, so the other program's change to answers
            // survives a write-back.
            QCOMPARE(after.last().value("Answer3"), before.last().value("Answer3"));
        }
        return;
    }
    // A refused write or delete leaves the file exactly as it was.
    QCOMPARE(after, before);
    if (outcome == WriteOutcome::ChangedMeanwhile) {
        // Told so, staff may do it again: it then goes over the change.
        QVERIFY(deleting ? cursor.DeleteCurrent() : cursor.WriteBack(edited));
        QCOMPARE(cursor.lastOutcome(), WriteOutcome::Written);
        const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
        QCOMPARE(rows.size(), deleting ? 1 : 2);
        if (!deleting)
            QCOMPARE(rows.last().value("WorkPhone").toString(), QStringLiteral("555-9999"));
    } else {
        // Gone stays gone: nothing is written however often it is tried.
        QVERIFY(!cursor.WriteBack(edited));
        QCOMPARE(cursor.lastOutcome(), WriteOutcome::MemberGone);
        QCOMPARE(StoredRows(m_home->databasePath()), before);
    }
}

// The store's writes by name and phone say when they reach no member.
void tst_MemberStore::storeWritesReportMissingMember()
{
    addMembers({SampleMember("Anna", "Berg", "555-1")});
    MemberStore s = store();
    OtherProgram other(m_home->databasePath());
    // Empties the table behind the store.
    QVERIFY(other.run("DELETE FROM People"));
    QVERIFY(!s.DeleteMember({"Anna", "Berg", "555-1"}));
    QCOMPARE(s.lastOutcome(), WriteOutcome::MemberGone);
    // A missing member gives false with MemberGone but is not a failure; failed() is kept for
    // errors in reaching the file.
    QVERIFY(!s.failed());
    QVERIFY(!s.SetAnswer(3, "1", {"Anna", "Berg", "555-1"}));
    QCOMPARE(s.lastOutcome(), WriteOutcome::MemberGone);
    QVERIFY(!s.failed());
    QCOMPARE(s.CountMembers(), 0);
    QVERIFY(s.AddMember(SampleMember("Anna", "Berg", "555-1"), SameAnswers(0)));
    // Each write sets lastOutcome, so a successful add replaces the earlier MemberGone.
    QCOMPARE(s.lastOutcome(), WriteOutcome::Written);
    QVERIFY(s.SetAnswer(3, "1", {"Anna", "Berg", "555-1"}));
    QCOMPARE(s.lastOutcome(), WriteOutcome::Written);
}

// Builds the application object and runs every private slot of the class.
QTEST_MAIN(tst_MemberStore)
#include "tst_memberstore.moc"
