#pragma once

#include "pairwell/members/Member.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// A program folder of its own for one test: PAIRWELL_HOME points at a
// temporary folder while the object lives.
class TemporaryProgramFolder {
public:
    TemporaryProgramFolder();
    ~TemporaryProgramFolder();
    QString path() const { return m_dir.path(); }
    QString databasePath() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// A member with the given key and sensible other values.
Member SampleMember(const QString &firstName, const QString &lastName, const QString &homePhone,
                    const QString &sex = QStringLiteral("M"), const QString &age = QStringLiteral("30"),
                    const QString &ageMin = QStringLiteral("25"), const QString &ageMax = QStringLiteral("35"));

// Fifty answers, all `code`.
QStringList SameAnswers(int code);

// Every row of People as stored, column name -> value, in stored order.
QList<QVariantMap> StoredRows(const QString &databasePath);
