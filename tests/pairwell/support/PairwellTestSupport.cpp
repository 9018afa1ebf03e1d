#include "PairwellTestSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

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
