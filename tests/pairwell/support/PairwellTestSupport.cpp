/*
 * Builds fixtures for Pairwell tests: sample members, answer lists, and SQLite access that is
 * separate from the program's own connection. Each database helper opens a named QSqlDatabase
 * connection inside an inner block. This destroys the handle and its queries before removeDatabase
 * drops the name, so Qt does not warn about a connection still in use. On failure, QVERIFY returns
 * only from the helper, so the calling test is marked failed but keeps running.
 */
#include "PairwellTestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

Member SampleMember(const QString &firstName, const QString &lastName, const QString &homePhone, const QString &sex,
                    const QString &age, const QString &ageMin, const QString &ageMax)
{
    // Brace initialization follows Member's field order. Address, workplace and work phone are
    // fixed, so samples differ only in the key, sex and age values.
    return {firstName,
            lastName,
            homePhone,
            QStringLiteral("1 Oak Street"),
            QStringLiteral("Springfield"),
            QStringLiteral("City Hospital"),
            QStringLiteral("2 Elm Drive"),
            QStringLiteral("Riverside"),
            QStringLiteral("555-0100"),
            age,
            sex,
            ageMin,
            ageMax};
}

QStringList SameAnswers(int code)
{
    QStringList answers;
    // AnswerCount copies of one code; SameAnswers(0) equals answersSharing(AnswerCount).
    for (int i = 0; i < AnswerCount; ++i)
        answers.append(QString::number(code));
    return answers;
}

QStringList answersSharing(int same)
{
    QStringList answers;
    for (int k = 0; k < AnswerCount; ++k)
        answers.append(k < same ? QStringLiteral("0") : QStringLiteral("1"));
    return answers;
}

void otherProgram(const QString &databasePath, const QString &statement, const QVariantList &values)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        db.setDatabaseName(databasePath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Values bind positionally to the statement's ? placeholders in the order given.
        QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        db.close();
    }
    // Runs after the inner block closes, so neither db nor query still refers to the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}

QList<QVariantMap> StoredRows(const QString &databasePath)
{
    QList<QVariantMap> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-reader"));
        db.setDatabaseName(databasePath);
        // An unopenable file yields an empty list rather than a test failure. A missing People
        // table does too, since the SELECT's result is not checked.
        if (db.open()) {
            QSqlQuery query(db);
            // Ordering by rowid gives rows in the order SQLite assigned them on insert.
            query.exec(QStringLiteral("SELECT * FROM People ORDER BY rowid"));
            while (query.next()) {
                QVariantMap row;
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    row.insert(record.fieldName(i), query.value(i));
                rows.append(row);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-reader"));
    return rows;
}

void AnotherToolsTable(const QString &databasePath, const QList<Member> &members)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-tool"));
        db.setDatabaseName(databasePath);
        QVERIFY(db.open());
        QStringList columns = {"FirstName",    "LastName",     "HomePhone",    "HomeAddress1", "HomeAddress2",
                               "WorkAddress1", "WorkAddress2", "WorkAddress3", "WorkPhone",    "Age",
                               "Sex",          "AgeMin",       "AgeMax"};
        for (int n = 1; n <= AnswerCount; ++n)
            columns.append(QStringLiteral("Answer%1").arg(n));
        QSqlQuery query(db);
        // The columns are declared with no types, keys or constraints, just the bare names.
        QVERIFY2(query.exec("CREATE TABLE People (" + columns.join(", ") + ")"), qPrintable(query.lastError().text()));
        QVERIFY(db.transaction());
        QVERIFY(query.prepare("INSERT INTO People (" + columns.join(", ") + ") VALUES ("
                              + QStringList(columns.size(), "?").join(", ") + ")"));
        for (const Member &member : members) {
            // The member's values must match the thirteen column names above in count and order.
            // With the AnswerCount zeros they must fill every placeholder, or exec fails.
            for (const QString &value : MemberValueList(member))
                query.addBindValue(value);
            for (int n = 1; n <= AnswerCount; ++n)
                query.addBindValue(0);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-tool"));
}

void AnotherToolsTable(const QString &databasePath, int count)
{
    QList<Member> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i)
        members.append(SampleMember(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i),
                                    QString::number(i), i % 2 ? QStringLiteral("F") : QStringLiteral("M")));
    AnotherToolsTable(databasePath, members);
}
