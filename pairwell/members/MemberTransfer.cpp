/*
 * Moves member rows into a database in two ways. CopyMembers reads the source's People table in
 * batches ordered by rowid, inside one read transaction. Each value goes through targetValue to
 * take the form the target column accepts, each batch is written by writeRows, and the target
 * transaction is committed only when its count equals the source's. ImportMembers decodes a UTF-8
 * file and splits it with SplitCsv. It maps the header to table columns with tableColumn, then
 * adds each row through MemberStore after validation and a duplicate check. Both report through
 * the optional TransferProgress callback, and both set a DatabaseProblem when they return false.
 */
#include "pairwell/members/MemberTransfer.h"

#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberValidation.h"
#include "pairwell/members/MemberValues.h"
#include "pairwell/members/PostgresDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>
#include <cmath>
#include <limits>

namespace {

// Rows read from the source and written to the target at a time.
constexpr int CopyBatch = 5000;

// Member columns first, then answer columns. The SELECT, the file's INSERT and the server's
// InsertRows all list the columns in this order, so position i of a row is the i-th column here.
QStringList transferColumns()
{
    return MemberSchema::MemberColumns() + MemberSchema::AnswerColumns();
}

// Only these variant types count as numbers already. A text value is judged by parsing it with
// IsNumber instead, so "7" read from a text column of a file still passes.
bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A source value as the target's column takes it; false with `why` set
// when it cannot (a server's number column takes numbers only).
bool targetValue(const QString &column, const QVariant &value, QVariant *out, QString *why)
{
    // A null source value stays null in every column, typed as a string so the binding has a type.
    if (value.isNull()) {
        *out = QVariant(QMetaType(QMetaType::QString));
        return true;
    }
    const bool number = MemberSchema::NumberColumns().contains(column);
    const bool answer = MemberSchema::AnswerColumns().contains(column);
    // Plain text columns take the value's text form and are never refused.
    if (!number && !answer) {
        *out = MemberBinding::AsText(value);
        return true;
    }
    const QString text = MemberBinding::AsText(value);
    // A blank number or answer (spaces only) becomes a typed null rather than a refusal.
    if (TrimSpaces(text).isEmpty()) {
        *out = QVariant(QMetaType(QMetaType::Double));
        return true;
    }
    if (!isNumeric(value) && !IsNumber(text)) {
        *why = QStringLiteral("%1 \"%2\" is not a number").arg(column, text);
        return false;
    }
    // A number column keeps a value that is numeric already; text is converted with NumberValue.
    if (number) {
        *out = isNumeric(value) ? value : MemberBinding::NumberValue(text);
        return true;
    }
    const double numeric = isNumeric(value) ? value.toDouble() : NumericValue(text);
    // An answer must be whole: "3" and 3.0 give 3, while "2.5" is refused. The limit of 1e15 lies
    // below 2^53, so the double holds the value exactly and the cast to qlonglong cannot overflow.
    if (numeric != std::floor(numeric) || std::abs(numeric) > 1e15) {
        *why = QStringLiteral("%1 \"%2\" is not a whole number").arg(column, text);
        return false;
    }
    *out = static_cast<qlonglong>(numeric);
    return true;
}

// Reads count(*) of People on the connection's current transaction. It returns false when
// preparing, executing or reading the single result row fails, and leaves `count` untouched in
// that case.
bool countMembers(MemberConnection &connection, qint64 *count)
{
    QSqlQuery query(connection.database());
    if (!connection.prepare(query, QStringLiteral("SELECT count(*) FROM People")) || !connection.exec(query)
        || !query.next())
        return false;
    *count = query.value(0).toLongLong();
    return true;
}

// Writes `rows` into the target: a server takes a batch in one statement,
// the file row by row (its triggers mark the rows, whose keys are renewed
// before the end).
bool writeRows(MemberConnection &target, QSqlQuery &insert, const QList<QVariantList> &rows)
{
    // On a server the prepared `insert` goes unused: the whole batch becomes one InsertRows
    // statement.
    if (target.isServer())
        return PostgresDatabase::InsertRows(target, transferColumns(), rows);
    // The row's values are bound by position, matching the ? placeholders prepared in CopyMembers.
    // The first failing row stops the batch.
    for (const QVariantList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row.at(i));
        if (!target.exec(insert))
            return false;
    }
    return true;
}

} // namespace

bool CopyMembers(const QString &from, const QString &to, bool replace, CopyReport *report, DatabaseProblem *problem,
                 const TransferProgress &progress)
{
    // Only the location strings are compared, so the same database written two different ways is
    // not caught here.
    if (from == to) {
        *problem = {DatabaseDisplayName(to), QStringLiteral("The source and the target are the same database.")};
        return false;
    }
    MemberConnection source(from);
    MemberConnection target(to);
    // Rolls back both sides, so neither keeps a partial change, and takes the message from
    // whichever connection failed.
    auto failed = [&](MemberConnection &connection) {
        source.rollback();
        target.rollback();
        *problem = connection.problem();
        return false;
    };
    // Both schemas are prepared before any transaction starts, so the columns named by
    // transferColumns exist on each side.
    if (!source.isOpen() || !source.prepareSchema())
        return failed(source);
    if (!target.isOpen() || !target.prepareSchema())
        return failed(target);
    // The source as it stands at one moment, however other desks write.
    if (!source.beginRead()
        || (source.isServer()
            && !source.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))))
        return failed(source);
    qint64 total = 0;
    qint64 present = 0;
    // On a server the total is counted inside the repeatable-read snapshot, so it matches the rows
    // the batches will read.
    if (!countMembers(source, &total))
        return failed(source);
    if (!target.begin() || !countMembers(target, &present))
        return failed(target);
    // A non-empty target is refused before any row is read or deleted. Its transaction is simply
    // rolled back.
    if (present > 0 && !replace) {
        source.rollback();
        target.rollback();
        *problem = {DatabaseDisplayName(to),
                    QStringLiteral("The target already holds %1 members; nothing was copied. To replace them with "
                                   "the members of %2, copy again with --replace.")
                        .arg(present)
                        .arg(DatabaseDisplayName(from))};
        return false;
    }
    // The delete runs inside the target's open transaction, so any later failure rolls it back and
    // the old members stay.
    if (present > 0 && !target.exec(QStringLiteral("DELETE FROM People")))
        return failed(target);

    const QStringList columns = transferColumns();
    QSqlQuery read(source.database());
    read.setForwardOnly(true);
    QSqlQuery insert(target.database());
    // The rowid is selected first, at result index 0, and the transfer columns follow at 1 + i.
    // LIMIT caps each batch at CopyBatch rows.
    if (!source.prepare(read,
                        QStringLiteral("SELECT rowid, ") + columns.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM People WHERE rowid > ? ORDER BY rowid LIMIT %1").arg(CopyBatch)))
        return failed(source);
    // Only a file target needs the row-by-row insert. It has one ? per column, in the same order
    // as the SELECT.
    if (!target.isServer()
        && !target.prepare(insert, QStringLiteral("INSERT INTO People (") + columns.join(QStringLiteral(", "))
                                       + QStringLiteral(") VALUES (")
                                       + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                                       + QLatin1Char(')')))
        return failed(target);
    if (progress)
        progress(0, total);
    // Starting below every possible rowid makes the first batch begin at the smallest one.
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 copied = 0;
    for (;;) {
        // The single placeholder takes the last rowid seen. With rowids 1..5000 in the first
        // batch, the second asks for rowid > 5000.
        read.addBindValue(after);
        if (!source.exec(read))
            return failed(source);
        QList<QVariantList> rows;
        while (read.next()) {
            // Updated before the values are checked, so `after` always holds the last rowid this
            // batch returned.
            after = read.value(0).toLongLong();
            QVariantList row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                QVariant value;
                QString why;
                // The first value that cannot be converted aborts the whole copy. Nothing is
                // written, because both transactions roll back.
                if (!targetValue(columns.at(i), read.value(1 + i), &value, &why)) {
                    source.rollback();
                    target.rollback();
                    *problem = {
                        DatabaseDisplayName(from),
                        QStringLiteral("The member in row %1 (%2 %3) cannot be copied: %4. Nothing was "
                                       "copied; correct the member and copy again.")
                            .arg(copied + rows.size() + 1)
                            .arg(MemberBinding::AsText(read.value(1)), MemberBinding::AsText(read.value(2)), why)};
                    return false;
                }
                row.append(value);
            }
            rows.append(row);
        }
        // Releases the result set before the same query is executed again for the next batch.
        read.finish();
        // A batch with no rows means every rowid has been read, and the loop ends.
        if (rows.isEmpty())
            break;
        // A batch is written only after all its values converted, so a refused row never leaves
        // part of its batch behind in the open transaction.
        if (!writeRows(target, insert, rows))
            return failed(target);
        copied += rows.size();
        if (progress)
            progress(copied, total);
    }
    qint64 arrived = 0;
    // Row keys on a file target are renewed before the final count, while the transaction is still
    // open.
    if (!RenewStaleKeys(target) || !countMembers(target, &arrived))
        return failed(target);
    // Both the rows written and the rows the target now holds must equal the source's count. For
    // example, 12000 read but 11999 present rolls everything back.
    if (arrived != total || copied != total) {
        source.rollback();
        target.rollback();
        *problem = {DatabaseDisplayName(to), QStringLiteral("The copy holds %1 members, the source %2; nothing was "
                                                            "kept. Try again.")
                                                 .arg(arrived)
                                                 .arg(total)};
        return false;
    }
    // After the commit, the rollback below only ends the source's read transaction; it changes
    // nothing.
    if (!target.commit())
        return failed(target);
    source.rollback();
    // The server's statistics and visibility map after a bulk load: its
    // planner then reads candidates from the index alone.
    if (target.isServer())
        target.exec(QStringLiteral("VACUUM (ANALYZE) People"));
    report->copied = copied;
    return true;
}

bool SplitCsv(const QString &text, QList<CsvRow> *rows, QString *problem)
{
    CsvRow row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    qint64 line = 1;
    qint64 quoteLine = 0;
    row.line = 1;
    auto endField = [&] {
        row.fields.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        // A blank line is no row.
        if (!(row.fields.size() == 1 && row.fields.first().isEmpty()))
            rows->append(row);
        // `line` is incremented after endRow is called, so the next row starts on line + 1.
        row = CsvRow{line + 1, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote adds one literal quote. Any other quote closes
                // the quoted part, and characters after it are still added to the same field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A newline inside quotes stays in the field but still advances the line count, so
                // later rows keep their true line numbers.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field. A quote in the middle of
        // unquoted text is kept as an ordinary character.
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            endRow();
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        *problem = QStringLiteral("The quote opened on line %1 is never closed.").arg(quoteLine);
        return false;
    }
    // Text with no final newline still ends its last row. A trailing newline has already ended
    // that row, so no empty row is added.
    if (fieldStarted || !field.isEmpty() || !row.fields.isEmpty())
        endRow();
    return true;
}

namespace {

// The table's column a header names, in the table's spelling; empty for
// none.
QString tableColumn(const QString &header)
{
    // Compares the trimmed header without regard to letter case, so " firstname " maps to
    // FirstName.
    for (const QString &column : transferColumns()) {
        if (column.compare(TrimSpaces(header), Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

} // namespace

bool ImportMembers(const QString &csvPath, const QString &to, ImportReport *report, DatabaseProblem *problem,
                   const TransferProgress &progress)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = {csvPath, file.errorString()};
        return false;
    }
    // A stateless decoder over the whole file reports any invalid byte through hasError, and the
    // import is refused before any row is parsed.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        *problem = {csvPath, QStringLiteral("The file is not UTF-8 text. Save it as UTF-8 and import it again.")};
        return false;
    }
    // A UTF-8 byte order mark decodes to U+FEFF. Removing it keeps the first header matching its
    // column.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<CsvRow> rows;
    QString splitProblem;
    if (!SplitCsv(text, &rows, &splitProblem)) {
        *problem = {csvPath, splitProblem + QStringLiteral(" Nothing was imported.")};
        return false;
    }
    if (rows.isEmpty()) {
        *problem = {csvPath, QStringLiteral("The file has no header row.")};
        return false;
    }
    QStringList columns;
    // Header cells map, in order, to table columns. An unknown header or a repeated column refuses
    // the whole file before the database is opened.
    for (const QString &header : rows.first().fields) {
        const QString column = tableColumn(header);
        if (column.isEmpty() || columns.contains(column)) {
            *problem = {csvPath, QStringLiteral("The header \"%1\" is %2. The header row names the columns of the "
                                                "table People (FirstName, LastName, ..., Answer50). Nothing was "
                                                "imported.")
                                     .arg(header, column.isEmpty() ? QStringLiteral("not a column of the table People")
                                                                   : QStringLiteral("given twice"))};
            return false;
        }
        columns.append(column);
    }
    // These three fields make up a member's key for the duplicate check and are required by
    // validation, so a file without them is refused at once.
    for (const char *needed : {"FirstName", "LastName", "HomePhone"}) {
        if (!columns.contains(QLatin1String(needed))) {
            *problem = {
                csvPath,
                QStringLiteral("The header row has no column %1. Nothing was imported.").arg(QLatin1String(needed))};
            return false;
        }
    }
    MemberStore store(to);
    // The count is called only to find out whether the store can be used; the comma operator keeps
    // just failed().
    if (store.CountMembers(1), store.failed()) {
        *problem = store.lastProblem();
        return false;
    }
    // The header row is not a member, so a file of 11 rows reports progress out of 10.
    const qint64 total = rows.size() - 1;
    if (progress)
        progress(0, total);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const CsvRow &row = rows.at(r);
        auto refuse = [&](const QString &reason) {
            report->refusals.append(QStringLiteral("line %1: %2").arg(row.line).arg(reason));
        };
        // A row whose field count differs from the header is refused and skipped; the others still
        // go ahead.
        if (row.fields.size() != columns.size()) {
            refuse(QStringLiteral("it has %1 fields, the header %2.").arg(row.fields.size()).arg(columns.size()));
            continue;
        }
        // Member columns the header does not name stay as empty strings, and answers not named
        // stay empty.
        QStringList values(MemberSchema::MemberColumns().size());
        QStringList answers(AnswerCount);
        QString badAnswer;
        for (int i = 0; i < columns.size(); ++i) {
            const qsizetype memberIndex = MemberSchema::MemberColumns().indexOf(columns.at(i));
            if (memberIndex >= 0) {
                values[memberIndex] = row.fields.at(i);
                continue;
            }
            const QString answer = TrimSpaces(row.fields.at(i));
            const int n = static_cast<int>(MemberSchema::AnswerColumns().indexOf(columns.at(i)));
            // A non-blank answer must be a whole number: "4" passes, "4.5" or "x" do not. Only the
            // last bad answer in the row is kept.
            if (!answer.isEmpty() && (!IsNumber(answer) || NumericValue(answer) != std::floor(NumericValue(answer))))
                badAnswer = QStringLiteral("%1 \"%2\" is not a whole number.").arg(columns.at(i), answer);
            answers[n] = answer;
        }
        const Member member = MemberFromValueList(values);
        if (const auto failure = ValidateNewMember(member)) {
            refuse(failure->message);
            continue;
        }
        // Checked after the member's own validation, so a missing name is reported instead of a
        // bad answer.
        if (!badAnswer.isEmpty()) {
            refuse(badAnswer);
            continue;
        }
        const MemberKey key{member.FirstName, member.LastName, member.HomePhone};
        const bool exists = store.MemberExists(key);
        // If the lookup itself failed, the row is not refused; the import stops with the store's
        // problem below.
        if (!store.failed() && exists) {
            refuse(QStringLiteral("%1 %2 (%3) is a member already.")
                       .arg(TrimSpaces(member.FirstName), TrimSpaces(member.LastName), TrimSpaces(member.HomePhone)));
            continue;
        }
        // A database failure stops the import, but members added earlier stay, and report->added
        // counts them.
        if (store.failed() || !store.AddMember(member, answers)) {
            *problem = store.lastProblem();
            return false;
        }
        ++report->added;
        // Progress is reported only after a member is added, so the index r passed here skips past
        // refused rows.
        if (progress)
            progress(r, total);
    }
    return true;
}
