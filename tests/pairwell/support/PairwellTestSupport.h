#pragma once

#include "pairwell/members/Member.h"
#include "support/ScopedProgramFolder.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

// Pairwell's program folder for one test (PAIRWELL_HOME), and where the
// member database lies in it.
class TemporaryProgramFolder : public ScopedProgramFolder {
public:
    TemporaryProgramFolder()
        : ScopedProgramFolder("PAIRWELL_HOME")
    {
    }
    QString databasePath() const { return filePath(QStringLiteral("dating.db")); }
};

// A member with the given key and sensible other values.
Member SampleMember(const QString &firstName, const QString &lastName, const QString &homePhone,
                    const QString &sex = QStringLiteral("M"), const QString &age = QStringLiteral("30"),
                    const QString &ageMin = QStringLiteral("25"), const QString &ageMax = QStringLiteral("35"));

// Fifty answers, all `code`.
QStringList SameAnswers(int code);
// Fifty answers: the first `same` are "0" (equal to SameAnswers(0)), the
// rest "1".
QStringList answersSharing(int same);

// Another program writing the member file behind Pairwell's back: plain SQL
// on a connection of its own, `values` bound in order. Fails the test when
// the statement fails.
void otherProgram(const QString &databasePath, const QString &statement, const QVariantList &values = {});

// The table People as another tool makes it, with the columns of a member
// and the answers and none of Pairwell's own, holding `members` (answers
// all 0), or `count` made-up members ("First<i>", "Last<i>", phone "<i>").
void AnotherToolsTable(const QString &databasePath, const QList<Member> &members);
void AnotherToolsTable(const QString &databasePath, int count);

// Every row of People as stored, column name -> value, in stored order.
QList<QVariantMap> StoredRows(const QString &databasePath);

// Write outcomes in data-driven tests and by name in failure messages.
Q_DECLARE_METATYPE(WriteOutcome)

namespace QTest {
template <>
inline char *toString(const WriteOutcome &outcome)
{
    const char *names[] = {"Written", "MemberGone", "ChangedMeanwhile", "Failed"};
    return qstrdup(names[static_cast<int>(outcome)]);
}
} // namespace QTest
