/*
 * Builds a new SQLite member database filled with `count` made-up members, the same members for
 * the same seed. CreateDatabase deletes any old file, creates the bare table inside one write
 * transaction and inserts every row through one prepared statement. Each row carries its own keys,
 * tag and match columns, so indexes and triggers are added only after the last row and before the
 * commit. Answers come from one of four personality types drawn first from the member generator,
 * so members of one type mostly agree.
 */
#include "pairwell/members/MemberGenerator.h"

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberValues.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>
#include <array>

namespace {

// The name lists include letters outside ASCII, so some rows' Unicode keys differ from what NOCASE
// would give.
const QStringList maleNames = {
    QStringLiteral("James"), QStringLiteral("John"),    QStringLiteral("Robert"), QStringLiteral("Michael"),
    QStringLiteral("David"), QStringLiteral("William"), QStringLiteral("Thomas"), QStringLiteral("Daniel"),
    QStringLiteral("Paul"),  QStringLiteral("Mark"),    QStringLiteral("Jürgen"), QStringLiteral("Søren"),
    QStringLiteral("José"),  QStringLiteral("Luca"),    QStringLiteral("Pierre"), QStringLiteral("Ahmed"),
    QStringLiteral("Kenji"), QStringLiteral("Olaf"),    QStringLiteral("Peter"),  QStringLiteral("Andrew")};

const QStringList femaleNames = {
    QStringLiteral("Mary"),      QStringLiteral("Patricia"), QStringLiteral("Linda"),  QStringLiteral("Barbara"),
    QStringLiteral("Elizabeth"), QStringLiteral("Susan"),    QStringLiteral("Karen"),  QStringLiteral("Nancy"),
    QStringLiteral("Lisa"),      QStringLiteral("Anna"),     QStringLiteral("Chloé"),  QStringLiteral("Zoë"),
    QStringLiteral("Ingrid"),    QStringLiteral("María"),    QStringLiteral("Giulia"), QStringLiteral("Fatima"),
    QStringLiteral("Yuki"),      QStringLiteral("Åsa"),      QStringLiteral("Helen"),  QStringLiteral("Sarah")};

const QStringList lastNames = {
    QStringLiteral("Smith"),     QStringLiteral("Johnson"),  QStringLiteral("Williams"), QStringLiteral("Brown"),
    QStringLiteral("Jones"),     QStringLiteral("Miller"),   QStringLiteral("Davis"),    QStringLiteral("Wilson"),
    QStringLiteral("Anderson"),  QStringLiteral("Taylor"),   QStringLiteral("Thomas"),   QStringLiteral("Moore"),
    QStringLiteral("Martin"),    QStringLiteral("Jackson"),  QStringLiteral("White"),    QStringLiteral("Harris"),
    QStringLiteral("Clark"),     QStringLiteral("Lewis"),    QStringLiteral("Walker"),   QStringLiteral("Hall"),
    QStringLiteral("Young"),     QStringLiteral("King"),     QStringLiteral("Wright"),   QStringLiteral("Scott"),
    QStringLiteral("Green"),     QStringLiteral("Baker"),    QStringLiteral("Adams"),    QStringLiteral("Nelson"),
    QStringLiteral("Müller"),    QStringLiteral("Schäfer"),  QStringLiteral("Öztürk"),   QStringLiteral("Núñez"),
    QStringLiteral("García"),    QStringLiteral("Rossi"),    QStringLiteral("Dubois"),   QStringLiteral("Lefèvre"),
    QStringLiteral("Nakamura"),  QStringLiteral("Kowalski"), QStringLiteral("Ødegaard"), QStringLiteral("Novák"),
    QStringLiteral("Murphy"),    QStringLiteral("Kelly"),    QStringLiteral("Sullivan"), QStringLiteral("Walsh"),
    QStringLiteral("Fischer"),   QStringLiteral("Weber"),    QStringLiteral("Meyer"),    QStringLiteral("Berg"),
    QStringLiteral("Lindqvist"), QStringLiteral("Costa")};

const QStringList streets = {QStringLiteral("Oak Street"),   QStringLiteral("Maple Avenue"),
                             QStringLiteral("High Street"),  QStringLiteral("Park Road"),
                             QStringLiteral("Church Lane"),  QStringLiteral("Mill Road"),
                             QStringLiteral("Station Road"), QStringLiteral("Elm Drive"),
                             QStringLiteral("Lake View"),    QStringLiteral("Harbour Walk")};

const QStringList towns = {QStringLiteral("Springfield"), QStringLiteral("Riverside"), QStringLiteral("Fairview"),
                           QStringLiteral("Greenville"),  QStringLiteral("Kingston"),  QStringLiteral("Ashford"),
                           QStringLiteral("Bristol"),     QStringLiteral("Salem")};

const QStringList employers = {QStringLiteral("City Hospital"),    QStringLiteral("First National Bank"),
                               QStringLiteral("Riverside School"), QStringLiteral("Acme Engineering"),
                               QStringLiteral("Town Library"),     QStringLiteral("Northwind Traders")};

// Options per question: 5, except 4 for question 15 and 2 for True/False.
int optionsOf(int question)
{
    // Question 15 has four options (codes 0 to 3); questions 13, 14 and 16 to 49 have two;
    // questions 1 to 12 and 50 have five. Every code is therefore a single digit.
    if (question == 15)
        return 4;
    if (question == 13 || question == 14 || (question >= 16 && question <= 49))
        return 2;
    return 5;
}

constexpr int PersonalityCount = 4;

// Each personality type has a preferred option for every question; members
// of a type answer with it most of the time and freely otherwise, so
// members of one type agree far more often than members of different types.
std::array<std::array<int, AnswerCount>, PersonalityCount> personalities(QRandomGenerator &random)
{
    // Each type's preferred option per question is drawn from the same generator as the members,
    // before any member, so the seed fixes the types too.
    std::array<std::array<int, AnswerCount>, PersonalityCount> types{};
    for (auto &type : types)
        for (int q = 1; q <= AnswerCount; ++q)
            type[q - 1] = static_cast<int>(random.bounded(optionsOf(q)));
    return types;
}

QString pick(QRandomGenerator &random, const QStringList &list)
{
    // Uniform over the list; every list here is non-empty, as bounded needs.
    return list.at(static_cast<int>(random.bounded(static_cast<quint32>(list.size()))));
}

} // namespace

MemberGenerator::MemberGenerator(quint32 seed)
    : m_seed(seed)
{
}

bool MemberGenerator::CreateDatabase(const QString &databasePath, int count, DatabaseProblem *problem)
{
    // Starts from no file so CreateTable makes a fresh table; a missing file just makes the
    // removal fail, and the result is ignored.
    QFile::remove(databasePath);
    MemberConnection connection(databasePath);
    // Rolls back any open transaction, hands the recorded problem to the caller when `problem` is
    // given, and returns false.
    auto failed = [&] {
        connection.rollback();
        if (problem)
            *problem = connection.problem();
        return false;
    };
    if (!connection.isOpen())
        return failed();
    // Room to build the indexes of a large table in memory.
    connection.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    connection.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    connection.exec(QStringLiteral("PRAGMA threads = 4"));
    // One write transaction for all rows: no other program sees a half-filled table, and a failure
    // leaves no rows.
    if (!connection.begin() || !CreateTable(connection))
        return failed();

    // The fifty answers travel as one text of digits that the statement
    // takes apart, so each row binds 18 values instead of 67.
    QStringList columns = MemberSchema::MemberColumns();
    QStringList values;
    for (int i = 0; i < columns.size(); ++i)
        values.append(QStringLiteral("?"));
    for (int n = 1; n <= AnswerCount; ++n) {
        columns.append(MemberSchema::AnswerColumn(n));
        // Answer n is the nth digit of the bound text; for answers "304...", Answer1 gets 3 and
        // Answer2 gets 0.
        values.append(QStringLiteral("CAST(substr(answers, %1, 1) AS INTEGER)").arg(n));
    }
    // Rows filled in bulk bring their keys and tags along; the triggers
    // that would otherwise give them come after the rows.
    for (const QString &column : MemberSchema::KeyedColumns()) {
        columns.append(MemberSchema::KeyColumn(column));
        values.append(QStringLiteral("?"));
    }
    columns.append(MemberSchema::RowTag());
    values.append(QStringLiteral("?"));
    // The match columns: the ages as numbers, and the answers (all digits)
    // are their own codes.
    columns.append(MemberSchema::MatchColumns());
    // The first three bind the numeric ages. AnswerCodes takes the digit text unchanged, since an
    // answer that is a digit has that digit as its code.
    values.append({QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("answers")});
    QSqlQuery insert(connection.database());
    if (!insert.prepare(QStringLiteral("INSERT INTO People (") + columns.join(QStringLiteral(", "))
                        + QStringLiteral(") SELECT ") + values.join(QStringLiteral(", "))
                        + QStringLiteral(" FROM (SELECT ? AS answers)"))) {
        connection.fail(insert.lastError());
        return failed();
    }

    QRandomGenerator random(m_seed);
    // Tags come from their own generator, so drawing them never shifts the draws that make the
    // members.
    QRandomGenerator tags(m_seed + 1); // apart, so the members stay those of the seed
    const auto types = personalities(random);
    // 13 member values, 4 keys, then the tag, three ages and the answer text: 22 values in all, in
    // the order the placeholders appear in the statement text.
    QVariantList row(MemberSchema::MemberColumns().size() + MemberSchema::KeyedColumns().size() + 5);
    // Reused for every row; the answer loop overwrites all fifty characters each time.
    QString answers(AnswerCount, QLatin1Char('0'));
    for (int i = 0; i < count; ++i) {
        const bool male = random.bounded(2) == 0;
        const QString firstName = pick(random, male ? maleNames : femaleNames);
        const QString lastName = pick(random, lastNames);
        const QString homePhone =
            QStringLiteral("555-%1-%2").arg(random.bounded(100, 1000)).arg(i % 10000, 4, 10, QLatin1Char('0'));
        // bounded's upper limit is exclusive: ages run from 18 to 80.
        const int age = static_cast<int>(random.bounded(18, 81));
        // Never below 18: age 20 with a drawn gap of 7 gives 13, raised to 18. AgeMax can reach
        // 92.
        const int ageMin = qMax(18, age - static_cast<int>(random.bounded(2, 13)));
        const int ageMax = age + static_cast<int>(random.bounded(2, 13));
        const QString sex = male ? QStringLiteral("M") : QStringLiteral("F");

        int c = 0;
        row[c++] = firstName;
        row[c++] = lastName;
        row[c++] = homePhone;
        row[c++] = QStringLiteral("%1 %2").arg(random.bounded(1, 400)).arg(pick(random, streets));
        row[c++] = pick(random, towns);
        row[c++] = pick(random, employers);
        row[c++] = QStringLiteral("%1 %2").arg(random.bounded(1, 400)).arg(pick(random, streets));
        row[c++] = pick(random, towns);
        row[c++] = QStringLiteral("555-%1").arg(random.bounded(1000, 10000));
        row[c++] = age;
        row[c++] = sex;
        row[c++] = ageMin;
        row[c++] = ageMax;
        const auto &type = types[random.bounded(PersonalityCount)];
        for (int q = 1; q <= AnswerCount; ++q) {
            // 60 of the 100 possible draws keep the type's option; the free draw can still land on
            // the same option.
            const bool typical = random.bounded(100) < 60;
            const int code = typical ? type[q - 1] : static_cast<int>(random.bounded(optionsOf(q)));
            answers[q - 1] = QLatin1Char(static_cast<char>('0' + code));
        }
        row[c++] = TextKey(firstName);
        row[c++] = TextKey(lastName);
        row[c++] = TextKey(homePhone);
        // "M" and "F" are already upper case, so the sex text serves as its own key.
        row[c++] = sex;
        // Cast to signed so the 64-bit value fits an SQLite integer.
        row[c++] = static_cast<qint64>(tags.generate64());
        // Doubles, as MatchColumns stores the ages.
        row[c++] = double(age);
        row[c++] = double(ageMin);
        row[c++] = double(ageMax);
        // Binds the last placeholder, the one in FROM (SELECT ? AS answers), which comes after all
        // the others in the text.
        row[c++] = answers;
        for (int k = 0; k < row.size(); ++k)
            insert.bindValue(k, row.at(k));
        // exec records the problem on failure, and failed() rolls back every row inserted so far.
        if (!connection.exec(insert))
            return failed();
    }
    // Indexes are built once over the full table; the triggers come last so the bulk rows, which
    // already carry keys and tags, are not marked as having stale keys.
    if (!CreateIndexes(connection) || !CreateTriggers(connection) || !connection.commit())
        return failed();
    return true;
}
