#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/support/PairwellTestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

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

    void generatedMembersAreValid();

    void cursorBrowsesInStoredOrder();
    void cursorFindsByLastName();
    void cursorWritesBackAsTyped();
    void cursorDeletesCurrentRow();

private:
    MemberStore store() const { return MemberStore(m_home->databasePath()); }
    void addMembers(const QList<Member> &members);

    std::unique_ptr<TemporaryProgramFolder> m_home;
};

void tst_MemberStore::init()
{
    m_home = std::make_unique<TemporaryProgramFolder>();
    DatabaseProblem problem;
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));
}

void tst_MemberStore::cleanup()
{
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
    QVERIFY(QFile::exists(DefaultDatabasePath()));
    QCOMPARE(DefaultDatabasePath(), m_home->databasePath());
    MemberStore s = store();
    QCOMPARE(s.CountMembers(), 0);
    QVERIFY(!s.FindMember("Anna", "Berg", "555"));
    QVERIFY(s.FindCandidates("30", "M", "18", "99").isEmpty());
    QVERIFY(!s.MemberExists({"Anna", "Berg", "555"}));
    QVERIFY(!s.failed());
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(!cursor.MoveFirst());
    QVERIFY(!cursor.hasRow());
    QVERIFY(!cursor.Current());
}

void tst_MemberStore::memberReadBackColumnByColumn()
{
    QStringList answers;
    for (int n = 1; n <= AnswerCount; ++n)
        answers.append(QString::number((n * 7) % 5));
    const Member typed = {" Anna ",   " Berg ",  " 555-0101 ", " 1 Oak Street ", " Springfield ", " Bank ",
                          " Floor 2 ", " Salem ", " 555-0199 ", " 31 ",            " f ",           " 25 ",
                          " 40 "};
    MemberStore s = store();
    QVERIFY(s.AddMember(typed, answers));

    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    const QStringList expectedText = {"Anna", "Berg", "555-0101", "1 Oak Street", "Springfield", "Bank",
                                      "Floor 2", "Salem", "555-0199"};
    const QStringList textColumns = {"FirstName",    "LastName",     "HomePhone",    "HomeAddress1", "HomeAddress2",
                                     "WorkAddress1", "WorkAddress2", "WorkAddress3", "WorkPhone"};
    for (int i = 0; i < textColumns.size(); ++i)
        QCOMPARE(row.value(textColumns.at(i)).toString(), expectedText.at(i));
    QCOMPARE(row.value("Sex").toString(), QStringLiteral("f"));
    // Numbers are stored as numbers, not as the typed text.
    QCOMPARE(row.value("Age").typeId(), QMetaType::LongLong);
    QCOMPARE(row.value("Age").toInt(), 31);
    QCOMPARE(row.value("AgeMin").toInt(), 25);
    QCOMPARE(row.value("AgeMax").toInt(), 40);
    for (int n = 1; n <= AnswerCount; ++n) {
        const QVariant answer = row.value(QStringLiteral("Answer%1").arg(n));
        QCOMPARE(answer.typeId(), QMetaType::LongLong);
        QCOMPARE(answer.toString(), answers.at(n - 1));
    }

    const auto found = s.FindMember("Anna", "Berg", "555-0101");
    QVERIFY(found);
    QCOMPARE(found->Sex, QStringLiteral("f"));
    QCOMPARE(found->Age, QStringLiteral("31"));
    QCOMPARE(found->AgeMin, QStringLiteral("25"));
    QCOMPARE(found->AgeMax, QStringLiteral("40"));
    QCOMPARE(found->Answers, answers);
    QCOMPARE(s.CountMembers(), 1);
}

void tst_MemberStore::sameKeyReplacesMember()
{
    MemberStore s = store();
    QVERIFY(s.AddMember(SampleMember("Anna", "Müller", "555-1"), SameAnswers(1)));
    QVERIFY(s.AddMember(SampleMember("Otto", "Müller", "555-1"), SameAnswers(0)));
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
    QTest::newRow("ascii") << "Smith" << "sMITH";
    QTest::newRow("umlaut") << "Müller" << "MÜLLER";
    QTest::newRow("umlaut small") << "MÜLLER" << "müller";
    QTest::newRow("o slash") << "Ødegaard" << "øDEGAARD";
    QTest::newRow("greek") << "Παππάς" << "ΠΑΠΠΆΣ";
}

void tst_MemberStore::letterCaseInLookups()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    addMembers({SampleMember("Anna", stored, "555-1")});
    MemberStore s = store();
    QVERIFY(s.FindMember("ANNA", typed, "555-1"));
    QVERIFY(s.MemberExists({"anna", typed, "555-1"}));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.FindFirst(typed));
    QCOMPARE(cursor.Current()->LastName, stored);
    QVERIFY(s.SetAnswer(7, "4", {"anna", typed, "555-1"}));
    QVERIFY(s.DeleteMember({"aNNA", typed, "555-1"}));
    QCOMPARE(s.CountMembers(), 0);
}

void tst_MemberStore::sexTestIgnoresLetterCase()
{
    addMembers({SampleMember("Al", "Stone", "1", "m"), SampleMember("Bo", "Stone", "2", "M"),
                SampleMember("Cy", "Stone", "3", "f"), SampleMember("Di", "Stone", "4", "F")});
    MemberStore s = store();
    QList<Candidate> forMan = s.FindCandidates("30", "M", "25", "35");
    QCOMPARE(forMan.size(), 2);
    QCOMPARE(forMan.at(0).FirstName, QStringLiteral("Cy"));
    QCOMPARE(forMan.at(1).FirstName, QStringLiteral("Di"));
    QCOMPARE(s.FindCandidates("30", "f", "25", "35").size(), 2);
}

void tst_MemberStore::quotesAreStoredAndFound()
{
    const Member quoted = SampleMember("D'Arcy", "O'Brien", "555 \"home\"");
    addMembers({quoted, SampleMember("Eve", "x' OR '1'='1", "555-2")});
    MemberStore s = store();
    QVERIFY(s.MemberExists({"D'Arcy", "O'Brien", "555 \"home\""}));
    const auto found = s.FindMember("d'arcy", "o'brien", "555 \"HOME\"");
    QVERIFY(found);
    QCOMPARE(found->LastName, QStringLiteral("O'Brien"));
    // Text that would change a pasted statement matches only itself.
    QVERIFY(!s.FindMember("Eve", "x' OR '1'='1", "other"));
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.FindFirst("x' OR '1'='1"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("Eve"));
    QVERIFY(!cursor.FindNext("x' OR '1'='1"));
    QVERIFY(s.DeleteMember({"D'Arcy", "O'Brien", "555 \"home\""}));
    QCOMPARE(s.CountMembers(), 1);
}

void tst_MemberStore::candidateAgeBounds_data()
{
    // The member: a man of 30 who accepts 25 to 35 (or 95 to 105 for the
    // row that checks numbers are not compared as text).
    QTest::addColumn<QString>("memberAge");
    QTest::addColumn<QString>("memberMin");
    QTest::addColumn<QString>("memberMax");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("ageMin");
    QTest::addColumn<QString>("ageMax");
    QTest::addColumn<bool>("included");
    QTest::newRow("inside both ranges") << "30" << "25" << "35" << "28" << "20" << "40" << true;
    QTest::newRow("at member's minimum") << "30" << "25" << "35" << "25" << "20" << "40" << true;
    QTest::newRow("at member's maximum") << "30" << "25" << "35" << "35" << "20" << "40" << true;
    QTest::newRow("below member's minimum") << "30" << "25" << "35" << "24" << "20" << "40" << false;
    QTest::newRow("above member's maximum") << "30" << "25" << "35" << "36" << "20" << "40" << false;
    QTest::newRow("member at candidate's minimum") << "30" << "25" << "35" << "28" << "30" << "40" << true;
    QTest::newRow("member at candidate's maximum") << "30" << "25" << "35" << "28" << "20" << "30" << true;
    QTest::newRow("member below candidate's minimum") << "30" << "25" << "35" << "28" << "31" << "40" << false;
    QTest::newRow("member above candidate's maximum") << "30" << "25" << "35" << "28" << "20" << "29" << false;
    QTest::newRow("numbers, not text") << "100" << "95" << "105" << "100" << "99" << "101" << true;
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
    addMembers({SampleMember("Al", "Stone", "1", "M", memberAge, memberMin, memberMax),
                SampleMember("Cy", "Reed", "2", "F", age, ageMin, ageMax)});
    MemberStore s = store();
    const auto member = s.FindMember("Al", "Stone", "1");
    QVERIFY(member);
    const QList<Candidate> candidates = s.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax);
    QCOMPARE(candidates.size(), included ? 1 : 0);
    if (included) {
        QCOMPARE(candidates.first().LastName, QStringLiteral("Reed"));
        QCOMPARE(candidates.first().HomePhone, QStringLiteral("2"));
        QCOMPARE(candidates.first().Answers, SameAnswers(0));
    }
}

void tst_MemberStore::ageMinAboveAgeMaxFindsNobody()
{
    addMembers({SampleMember("Al", "Stone", "1", "M", "30", "40", "20"),
                SampleMember("Cy", "Reed", "2", "F", "30", "18", "99"),
                SampleMember("Di", "Reed", "3", "F", "20", "18", "99"),
                SampleMember("Em", "Reed", "4", "F", "40", "18", "99")});
    MemberStore s = store();
    const auto member = s.FindMember("Al", "Stone", "1");
    QVERIFY(member);
    QVERIFY(s.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax).isEmpty());
    QVERIFY(!s.failed());
}

// A table written by another tool that lacks Answer50: adding fails on the
// last answer, and neither the insert nor the replacement of the old row
// may be left behind.
void tst_MemberStore::failedAddLeavesEverythingAsItWas()
{
    QFile::remove(m_home->databasePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-tool");
        db.setDatabaseName(m_home->databasePath());
        QVERIFY(db.open());
        QStringList columns = {"FirstName TEXT", "LastName TEXT", "HomePhone TEXT", "HomeAddress1 TEXT",
                               "HomeAddress2 TEXT", "WorkAddress1 TEXT", "WorkAddress2 TEXT",
                               "WorkAddress3 TEXT", "WorkPhone TEXT", "Age NUMERIC", "Sex TEXT",
                               "AgeMin NUMERIC", "AgeMax NUMERIC"};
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
    QVERIFY2(EnsureSchema(m_home->databasePath(), &problem), qPrintable(problem.description));

    MemberStore s = store();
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
    file.write(QByteArray("This is a letter to the members, not a database.\n").repeated(200));
    file.close();
    DatabaseProblem problem;
    QVERIFY(!EnsureSchema(m_home->databasePath(), &problem));
    QCOMPARE(problem.file, m_home->databasePath());
    QVERIFY2(problem.description.contains("not a member database"), qPrintable(problem.description));

    MemberStore s = store();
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
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

    MemberStore s = store();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!s.AddMember(SampleMember("Otto", "Berg", "556"), SameAnswers(1)));
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY2(s.lastProblem().description.contains("Another program is using the file"),
             qPrintable(s.lastProblem().description));

    QVERIFY(lock.exec("ROLLBACK"));
    lock.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other-program");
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
    QVERIFY(s.FindMember("JÖRG", "MÜLLER", "555"));
    QCOMPARE(s.FindCandidates("30", "F", "18", "99").size(), 1);
}

void tst_MemberStore::generatedMembersAreValid()
{
    DatabaseProblem problem;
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
            QVERIFY(answer.toInt() >= 0 && answer.toInt() < OptionCount(n));
            score += answer == rows.first().value(QStringLiteral("Answer%1").arg(n)) ? 1 : 0;
        }
        scores.append(score);
    }
    // Scores against one member spread widely, so rankings mean something.
    scores.removeFirst();
    const auto [lowest, highest] = std::minmax_element(scores.cbegin(), scores.cend());
    QVERIFY2(*highest - *lowest >= 15, qPrintable(QStringLiteral("%1..%2").arg(*lowest).arg(*highest)));
    // Every generated member is found by the case-blind look-ups.
    MemberStore s = store();
    const QVariantMap last = rows.last();
    QVERIFY(s.FindMember(last.value("FirstName").toString().toLower(), last.value("LastName").toString().toUpper(),
                         last.value("HomePhone").toString()));
    QCOMPARE(s.CountMembers(), 400);
}

void tst_MemberStore::cursorBrowsesInStoredOrder()
{
    addMembers({SampleMember("A", "One", "1"), SampleMember("B", "Two", "2"), SampleMember("C", "Three", "3")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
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
    QVERIFY(cursor.Refresh());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
}

void tst_MemberStore::cursorFindsByLastName()
{
    addMembers({SampleMember("A", "Müller", "1"), SampleMember("B", "Berg", "2"), SampleMember("C", "MÜLLER", "3"),
                SampleMember("D", "Mueller", "4")});
    MemberCursor cursor(m_home->databasePath());
    QVERIFY(cursor.MoveLast());
    QVERIFY(cursor.FindFirst("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
    QVERIFY(cursor.FindNext("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
    QVERIFY(!cursor.FindNext("müller"));
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("C"));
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
    QVERIFY(cursor.WriteBack(edited));
    const QVariantMap row = StoredRows(m_home->databasePath()).first();
    QCOMPARE(row.value("LastName").toString(), QStringLiteral(" Öberg "));
    QCOMPARE(row.value("Sex").toString(), QStringLiteral(" f "));
    QCOMPARE(row.value("Age").toInt(), 33);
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
    QVERIFY(cursor.DeleteCurrent());
    QVERIFY(!cursor.hasRow());
    QCOMPARE(store().CountMembers(), 1);
    QVERIFY(cursor.MoveFirst());
    QCOMPARE(cursor.Current()->FirstName, QStringLiteral("A"));
}

QTEST_MAIN(tst_MemberStore)
#include "tst_memberstore.moc"
