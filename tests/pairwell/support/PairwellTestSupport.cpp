#include "PairwellTestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

Member SampleMember(const QString &firstName, const QString &lastName, const QString &homePhone, const QString &sex,
                    const QString &age, const QString &ageMin, const QString &ageMax)
{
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
        QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}

QList<QVariantMap> StoredRows(const QString &databasePath)
{
    QList<QVariantMap> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-reader"));
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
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
