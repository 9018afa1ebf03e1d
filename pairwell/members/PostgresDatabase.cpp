#include "pairwell/members/PostgresDatabase.h"

#include "pairwell/members/Member.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMultiHash>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace PostgresDatabase {

namespace {

// Settings an address may carry besides host, port, database and user; any
// other is refused, so an address never smuggles a setting into the
// connection that nobody meant.
const QStringList &passedOptions()
{
    // Only these names pass through to the connection options. host, port, dbname and user are
    // handled on their own in ParseAddress.
    static const QStringList options = {QStringLiteral("sslmode"),          QStringLiteral("sslrootcert"),
                                        QStringLiteral("sslcert"),          QStringLiteral("sslkey"),
                                        QStringLiteral("service"),          QStringLiteral("connect_timeout"),
                                        QStringLiteral("application_name"), QStringLiteral("target_session_attrs"),
                                        QStringLiteral("gssencmode"),       QStringLiteral("krbsrvname")};
    return options;
}

// The seconds a server that does not answer is waited for, unless the
// address says otherwise: long enough for a slow network, short enough
// that the desk hears of a server that is down.
constexpr int DefaultConnectTimeout = 5;

QString passwordRefusal()
{
    return QStringLiteral("The database address holds a password. Pairwell never keeps or shows a password: "
                          "take it out of the address and give it in the file ~/.pgpass (or a PostgreSQL "
                          "service file) instead.");
}

// A value the connection string takes as it is: libpq's settings are
// separated by spaces, so a value with spaces or quotes is refused.
bool plainValue(const QString &value)
{
    // Semicolons are refused as well, because Open joins the options with ';' for
    // setConnectOptions. An empty value is refused too.
    for (const QChar c : value) {
        if (c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('\\') || c == QLatin1Char(';'))
            return false;
    }
    return !value.isEmpty();
}

} // namespace

bool IsServerLocation(const QString &location)
{
    // Both URI prefixes libpq accepts, in any letter case.
    return location.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
           || location.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

std::optional<ServerAddress> ParseAddress(const QString &location, QString *problem)
{
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid() || !IsServerLocation(location)) {
        *problem = QStringLiteral("The database address is not a valid postgresql:// address "
                                  "(postgresql://[user@]server[:port]/database).");
        return std::nullopt;
    }
    // A password in the user-info part of the address is refused before anything else is read.
    if (!url.password().isEmpty()) {
        *problem = passwordRefusal();
        return std::nullopt;
    }
    ServerAddress address;
    address.host = url.host(QUrl::FullyDecoded);
    address.port = url.port();
    address.user = url.userName(QUrl::FullyDecoded);
    // The path without its leading slash: "/dating" gives the database "dating".
    address.database = url.path(QUrl::FullyDecoded).mid(1);
    bool timeoutGiven = false;
    const QUrlQuery query(url);
    // Query items override what the URL parts gave, so "?host=/var/run/postgresql" replaces the
    // host and "?dbname=x" replaces the path's database.
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("password")) {
            *problem = passwordRefusal();
            return std::nullopt;
        }
        if (name == QLatin1String("host")) {
            address.host = value;
        } else if (name == QLatin1String("port")) {
            bool number = false;
            address.port = value.toInt(&number);
            if (!number) {
                *problem = QStringLiteral("The port \"%1\" in the database address is not a number.").arg(value);
                return std::nullopt;
            }
        } else if (name == QLatin1String("dbname")) {
            address.database = value;
        } else if (name == QLatin1String("user")) {
            address.user = value;
        } else if (passedOptions().contains(name) && plainValue(value)) {
            address.options.append(name + QLatin1Char('=') + value);
            // Records whether the address gave its own timeout, so the default below is not
            // appended as a second setting.
            timeoutGiven = timeoutGiven || name == QLatin1String("connect_timeout");
        } else {
            *problem = QStringLiteral("The database address has a setting Pairwell does not take: \"%1\".").arg(name);
            return std::nullopt;
        }
    }
    if (address.database.isEmpty()) {
        *problem = QStringLiteral("The database address names no database. Give its name after the server, "
                                  "as in postgresql://server/dating.");
        return std::nullopt;
    }
    // Only added when the address gave no connect_timeout of its own.
    if (!timeoutGiven)
        address.options.append(QStringLiteral("connect_timeout=%1").arg(DefaultConnectTimeout));
    return address;
}

QString DisplayName(const QString &location)
{
    QString problem;
    const auto address = ParseAddress(location, &problem);
    if (!address) {
        // Shown without whatever the address holds after the server.
        QUrl url(location);
        // A rejected address is shown without password, query and path, so a refused password is
        // never echoed.
        return url.isValid() ? url.toString(QUrl::RemovePassword | QUrl::RemoveQuery | QUrl::RemovePath)
                             : QStringLiteral("the PostgreSQL server");
    }
    QString server;
    if (address->host.isEmpty())
        server = QStringLiteral("the server on this computer");
    else if (address->host.startsWith(QLatin1Char('/')))
        server = QStringLiteral("the server on this computer (socket folder %1)").arg(address->host);
    else
        server = QStringLiteral("server %1").arg(address->host);
    // A host beginning with '/' is a socket folder, where a port means nothing to show.
    if (address->port > 0 && !address->host.startsWith(QLatin1Char('/')))
        server += QStringLiteral(":%1").arg(address->port);
    QString name = QStringLiteral("PostgreSQL database \"%1\" on %2").arg(address->database, server);
    if (!address->user.isEmpty())
        name += QStringLiteral(", user %1").arg(address->user);
    return name;
}

namespace {

// Flattens a multi-line server message: tabs become spaces, blank lines are dropped, and the
// trimmed lines are joined with single spaces.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString &line : lines)
        trimmed.append(line.trimmed());
    return trimmed.join(QLatin1Char(' '));
}

QString engineText(const QSqlError &error)
{
    // The server's own text when there is one; otherwise Qt's combined text.
    return oneLine(error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

QString withEngineText(const QString &meaning, const QSqlError &error)
{
    const QString text = engineText(error);
    return text.isEmpty() ? meaning : meaning + QStringLiteral(" (") + text + QLatin1Char(')');
}

// Why a connection was not made, from libpq's words (a connection that
// fails has no error code).
QString describeConnectFailure(const QSqlError &error, const ServerAddress &address)
{
    // The checks run in order: missing database, then any login-refusal phrase in any letter case,
    // and otherwise the server is taken as unreachable.
    const QString text = engineText(error);
    if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
        return withEngineText(QStringLiteral("The server has no database \"%1\". Check the name in the address, or "
                                             "ask whoever runs the server to create it.")
                                  .arg(address.database),
                              error);
    const char *refusals[] = {
        "password authentication failed", "no password supplied", "authentication failed", "pg_hba.conf", "role \"",
        "permission denied for database", "Peer authentication"};
    for (const char *refusal : refusals) {
        if (text.contains(QLatin1String(refusal), Qt::CaseInsensitive))
            return withEngineText(QStringLiteral("The server refused the login. Pairwell never keeps a password: "
                                                 "give yours in ~/.pgpass or a service file, or ask whoever runs "
                                                 "the server for a login that needs none."),
                                  error);
    }
    return withEngineText(QStringLiteral("The server cannot be reached. Check the address, that the server is "
                                         "running, and that this computer may connect to it."),
                          error);
}

} // namespace

bool Open(QSqlDatabase &database, const QString &location, QString *problem)
{
    const auto address = ParseAddress(location, problem);
    if (!address)
        return false;
    // An invalid handle means addDatabase found no QPSQL driver, so no connection can be tried.
    if (!database.isValid()) {
        *problem = QStringLiteral("Pairwell cannot reach PostgreSQL servers on this computer: Qt's PostgreSQL "
                                  "driver is not installed (Debian package libqt6sql6-psql).");
        return false;
    }
    database.setHostName(address->host);
    // url.port() is -1 when the address names none, and then the driver's default port applies.
    if (address->port > 0)
        database.setPort(address->port);
    database.setDatabaseName(address->database);
    database.setUserName(address->user);
    // The whitelisted options, each a plain name=value, joined as QPSQL's semicolon-separated
    // option list.
    database.setConnectOptions(address->options.join(QLatin1Char(';')));
    if (!database.open()) {
        *problem = describeConnectFailure(database.lastError(), *address);
        return false;
    }
    return true;
}

namespace {

// Idle connections, by location and thread.
QMutex g_poolMutex;
// Idle connection names, keyed by poolKey. A Qt SQL connection may only be used in the thread that
// created it, hence the thread in the key.
QMultiHash<QString, QString> g_idle;
// Gives each new connection a unique name across threads.
QAtomicInteger<quint64> g_poolCounter;
// Idle connections kept per location and thread: one per browsing view
// and the store, with room for a second window.
constexpr int IdlePerLocation = 4;

// The location and the address of the current thread, separated by a newline.
QString poolKey(const QString &location)
{
    return location + QLatin1Char('\n') + QString::number(reinterpret_cast<quintptr>(QThread::currentThread()));
}

} // namespace

QString TakeConnection(const QString &location, QString *problem)
{
    const QString key = poolKey(location);
    {
        QMutexLocker lock(&g_poolMutex);
        const auto idle = g_idle.find(key);
        if (idle != g_idle.end()) {
            // Reuses an idle connection of this location and thread, removing it from the pool
            // while it is in use.
            const QString name = *idle;
            g_idle.erase(idle);
            return name;
        }
    }
    const QString name = QStringLiteral("pairwell-server-%1").arg(g_poolCounter.fetchAndAddRelaxed(1));
    bool opened = false;
    {
        // The QSqlDatabase handle lives only inside this block, so no copy is left when
        // removeDatabase runs below.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        opened = Open(database, location, problem);
        // A lock held by another desk is reported, not waited on forever.
        if (opened && !QSqlQuery(database).exec(QStringLiteral("SET lock_timeout = '2s'"))) {
            *problem = PostgresDatabase::DescribeError(database.lastError());
            opened = false;
        }
        if (!opened)
            database.close();
    }
    if (!opened) {
        // A connection that failed to open or to set the timeout is removed; the empty name tells
        // the caller to look at `problem`.
        QSqlDatabase::removeDatabase(name);
        return QString();
    }
    return name;
}

// Pairs with TakeConnection from the same thread, because the pool key includes the thread.
void GiveBack(const QString &location, const QString &name, bool healthy)
{
    const QString key = poolKey(location);
    {
        QMutexLocker lock(&g_poolMutex);
        // Keeps at most IdlePerLocation idle connections per key. An unhealthy connection, or one
        // beyond that limit, is closed and removed.
        if (healthy && g_idle.count(key) < IdlePerLocation) {
            g_idle.insert(key, name);
            return;
        }
    }
    {
        // false asks for the connection without opening it again; the handle goes out of scope
        // before removeDatabase.
        QSqlDatabase database = QSqlDatabase::database(name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString DescribeError(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    const QString text = engineText(error);
    // The checks use PostgreSQL's SQLSTATE codes: 55P03 lock not available, 40001 serialization
    // failure, 40P01 deadlock.
    if (state == QLatin1String("55P03"))
        return withEngineText(QStringLiteral("Another desk or program is working on the same member and has held it "
                                             "for more than two seconds. Try again in a moment."),
                              error);
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return withEngineText(QStringLiteral("Another desk changed the same members at the same moment. Try again."),
                              error);
    // Class 08 covers connection exceptions and 57P covers server shutdown or termination. The
    // text tests catch a lost connection that arrives with no code.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))
        || text.contains(QLatin1String("server closed the connection"))
        || text.contains(QLatin1String("no connection to the server")))
        return withEngineText(QStringLiteral("The connection to the server was lost. Try again; if it goes on, "
                                             "check that the server is running."),
                              error);
    // 42501 is insufficient privilege, 25006 a write in a read-only transaction, and 53100 a full
    // disk.
    if (state == QLatin1String("42501"))
        return withEngineText(QStringLiteral("The server does not allow this login to do that. Ask whoever runs the "
                                             "server for the rights on the table People."),
                              error);
    if (state == QLatin1String("25006"))
        return withEngineText(
            QStringLiteral("The server takes no changes (a read-only copy): changes cannot be saved there."), error);
    if (state == QLatin1String("53100"))
        return withEngineText(QStringLiteral("The server's disk is full."), error);
    // Any other error is shown in the server's own words, flattened to one line.
    return text;
}

namespace {

// Every transaction that writes holds this lock of the server's (ours
// alone, freed when the transaction ends): desks write one at a time, as
// they do on an SQLite file, so two adds of the same member never both
// find it missing.
const QString writeLockKey = QStringLiteral("7301946235");

} // namespace

QStringList BeginWriteStatements()
{
    // The advisory lock is taken right after BEGIN, so every writing transaction waits for the one
    // before it, and the lock is released at commit or rollback.
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(") + writeLockKey + QLatin1Char(')')};
}

QStringList BeginReadStatements()
{
    // Reading transactions take no lock and do not wait for writers.
    return {QStringLiteral("BEGIN")};
}

QString RowLockClause()
{
    // The caller appends this to its SELECT, so the selected rows stay locked until the
    // transaction ends.
    return QStringLiteral(" FOR UPDATE");
}

namespace {

// The key of a text column: upper-cased the Unicode way, as TextKey does.
QString keyExpression(const QString &column)
{
    // The ICU root collation makes upper() follow ICU's case mapping rather than the database's
    // default locale.
    return QStringLiteral("upper(%1 COLLATE \"und-x-icu\")").arg(column);
}

// A member's answer codes (MemberSchema::MatchColumns) from its fifty
// answers, as the SQLite file's triggers code them.
QString answerCodesExpression()
{
    // One character per answer column, concatenated in column order: a null gives the empty code,
    // 0..9 give '0'..'9', and any other value gives the other code.
    QStringList codes;
    for (const QString &column : MemberSchema::AnswerColumns())
        codes.append(QStringLiteral("CASE WHEN %1 IS NULL THEN '%2' WHEN %1 BETWEEN 0 AND 9 THEN chr(48 + %1::int) "
                                    "ELSE '%3' END")
                         .arg(column, QLatin1String(&MemberSchema::EmptyAnswerCode, 1),
                              QLatin1String(&MemberSchema::OtherAnswerCode, 1)));
    return codes.join(QStringLiteral(" || "));
}

// The answers as bits for scoring: eleven per answer, one of which is set
// (missing, 0, ..., 9), or none for any other answer. The number of equal
// answers coded so is the number of bits a member's and a candidate's have
// in common: one bit_count() per candidate instead of fifty comparisons.
constexpr int BitsPerAnswer = 11;

// Each answer gives an eleven-bit group: bit 0 for null, bit v + 1 for value v. Answer 4 gives
// 00000100000, and any other value gives all zeros.
QString answerBitsExpression()
{
    QStringList answers;
    for (const QString &column : MemberSchema::AnswerColumns()) {
        QStringList cases;
        for (int bit = 0; bit < BitsPerAnswer; ++bit) {
            QString bits(BitsPerAnswer, QLatin1Char('0'));
            bits[bit] = QLatin1Char('1');
            const QString condition = bit == 0 ? QStringLiteral("%1 IS NULL").arg(column)
                                               : QStringLiteral("%1 = %2").arg(column).arg(bit - 1);
            cases.append(QStringLiteral("WHEN %1 THEN B'%2'").arg(condition, bits));
        }
        answers.append(QStringLiteral("CASE ") + cases.join(QLatin1Char(' '))
                       + QStringLiteral(" ELSE B'%1' END").arg(QString(BitsPerAnswer, QLatin1Char('0'))));
    }
    return answers.join(QStringLiteral(" || "));
}

// The member's side: the bit of each answer coded by a digit or as missing.
QString memberBits(const QByteArray &codes)
{
    // A member's codes shorter than AnswerCount leave their remaining groups at zero. An answer
    // with the other code sets no bit, so ScoreCandidates compares it by value instead.
    QString bits(AnswerCount * BitsPerAnswer, QLatin1Char('0'));
    for (int k = 0; k < AnswerCount && k < codes.size(); ++k) {
        const char code = codes.at(k);
        if (code == MemberSchema::EmptyAnswerCode)
            bits[k * BitsPerAnswer] = QLatin1Char('1');
        else if (code >= '0' && code <= '9')
            bits[k * BitsPerAnswer + 1 + (code - '0')] = QLatin1Char('1');
    }
    return bits;
}

// The columns Pairwell adds beside a member's, with their definitions.
QList<QPair<QString, QString>> pairwellColumns()
{
    // The i-th match column mirrors the i-th number column, and the last holds the answer codes.
    // MatchColumns is therefore expected to list them in that order, one entry longer than
    // NumberColumns.
    QList<QPair<QString, QString>> columns = {
        {MemberSchema::RowId(), QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")}};
    for (const QString &column : MemberSchema::KeyedColumns())
        columns.append({MemberSchema::KeyColumn(column),
                        QStringLiteral("text GENERATED ALWAYS AS (%1) STORED").arg(keyExpression(column))});
    // Each new row gets a random tag by default; what reads the tag lies outside this file.
    columns.append({MemberSchema::RowTag(), QStringLiteral("bigint DEFAULT floor(random() * 9e18)::bigint")});
    const QStringList &numbers = MemberSchema::NumberColumns();
    for (int i = 0; i < numbers.size(); ++i)
        columns.append({MemberSchema::MatchColumns().at(i),
                        QStringLiteral("double precision GENERATED ALWAYS AS (%1) STORED").arg(numbers.at(i))});
    columns.append({MemberSchema::MatchColumns().last(), QStringLiteral("text GENERATED ALWAYS AS (")
                                                             + answerCodesExpression() + QStringLiteral(") STORED")});
    columns.append({QStringLiteral("AnswerBits"), QStringLiteral("bit varying GENERATED ALWAYS AS (")
                                                      + answerBitsExpression() + QStringLiteral(") STORED")});
    return columns;
}

QString memberColumnType(const QString &column)
{
    if (MemberSchema::NumberColumns().contains(column))
        return QStringLiteral("double precision");
    if (MemberSchema::AnswerColumns().contains(column))
        return QStringLiteral("integer");
    return QStringLiteral("text");
}

// The types a member column may have in a table another tool made.
bool acceptedType(const QString &column, const QString &type)
{
    // The types are compared as information_schema's data_type reports them. Answers accept any
    // integer width, and text accepts varchar.
    if (MemberSchema::NumberColumns().contains(column))
        return type == QLatin1String("double precision");
    if (MemberSchema::AnswerColumns().contains(column))
        return type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint");
    return type == QLatin1String("text") || type == QLatin1String("character varying");
}

QList<QPair<QString, QString>> indexes()
{
    // IF NOT EXISTS makes EnsureSchema safe to run again on every start. People_Match's INCLUDE
    // columns let a candidate search be answered from the index alone.
    return {
        {QStringLiteral("People_Member"), QStringLiteral("CREATE INDEX IF NOT EXISTS People_Member ON People "
                                                         "(LastNameKey, FirstNameKey, HomePhoneKey)")},
        // Finds by last name go in stored order.
        {QStringLiteral("People_LastName"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS People_LastName ON People (LastNameKey, rowid)")},
        // A search's candidates and their scores come from the index alone.
        {QStringLiteral("People_Match"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS People_Match ON People "
                        "(SexKey, AgeValue, AgeMinValue, AgeMaxValue) INCLUDE (AnswerBits, rowid)")},
    };
}

// Only one desk sets the table up at a time: two desks starting at once
// on a new database would otherwise both create it.
const QString schemaLockKey = QStringLiteral("7301946236");

bool tableExists(MemberConnection &connection, bool *exists)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // to_regclass gives null, not an error, when no table named people is visible on the search
    // path.
    if (!connection.prepare(query, QStringLiteral("SELECT to_regclass('people') IS NOT NULL"))
        || !connection.exec(query) || !query.next())
        return false;
    *exists = query.value(0).toBool();
    return true;
}

// Column name (lower case) -> type, of the table People.
bool existingColumns(MemberConnection &connection, QHash<QString, QString> *columns)
{
    // Unquoted identifiers are folded to lower case on the server, so the names come back in lower
    // case and are looked up with toLower.
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!connection.prepare(query, QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                                  "WHERE table_schema = current_schema() AND table_name = 'people'"))
        || !connection.exec(query))
        return false;
    while (query.next())
        columns->insert(query.value(0).toString(), query.value(1).toString());
    return true;
}

bool failWith(MemberConnection &connection, const QString &problem)
{
    connection.fail(problem);
    return false;
}

// A table another tool made: the member columns it lacks and Pairwell's
// own are added; a member column of a type the store cannot bind to is a
// problem the user is told of, with the change that cures it.
bool completeTable(MemberConnection &connection)
{
    QHash<QString, QString> columns;
    if (!existingColumns(connection, &columns))
        return false;
    for (const QString &column : MemberSchema::MemberColumns() + MemberSchema::AnswerColumns()) {
        const auto found = columns.constFind(column.toLower());
        if (found == columns.constEnd()) {
            if (!connection.exec(
                    QStringLiteral("ALTER TABLE People ADD COLUMN %1 %2").arg(column, memberColumnType(column))))
                return false;
        } else if (!acceptedType(column, *found)) {
            return failWith(connection,
                            QStringLiteral("The column %1 of the table People is of type %2; Pairwell needs %3. "
                                           "Change it on the server (ALTER TABLE People ALTER COLUMN %1 TYPE %3 "
                                           "USING ...) and start Pairwell again.")
                                .arg(column, *found, memberColumnType(column)));
        }
    }
    for (const auto &[column, definition] : pairwellColumns()) {
        // A generated column added to an existing table is filled for the rows it already holds.
        if (!columns.contains(column.toLower())
            && !connection.exec(QStringLiteral("ALTER TABLE People ADD COLUMN %1 %2").arg(column, definition)))
            return false;
    }
    return true;
}

} // namespace

bool CreateTable(MemberConnection &connection)
{
    QStringList definitions;
    for (const QString &column : MemberSchema::MemberColumns() + MemberSchema::AnswerColumns())
        definitions.append(column + QLatin1Char(' ') + memberColumnType(column));
    for (const auto &[column, definition] : pairwellColumns())
        definitions.append(column + QLatin1Char(' ') + definition);
    // Member columns, then answer columns, then Pairwell's own, each with its type or generated
    // definition.
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS People (")
                           + definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

bool CreateIndexes(MemberConnection &connection)
{
    for (const auto &index : indexes()) {
        if (!connection.exec(index.second))
            return false;
    }
    return true;
}

// Runs every step in one transaction under the schema lock. DDL on PostgreSQL is transactional, so
// the rollback on any failure leaves no half-made table or index.
bool EnsureSchema(MemberConnection &connection)
{
    bool exists = false;
    // "Index exists already" notices are no news.
    const bool done = connection.begin() && connection.exec(QStringLiteral("SET LOCAL client_min_messages = warning"))
                      && connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(") + schemaLockKey
                                         + QLatin1Char(')'))
                      && tableExists(connection, &exists)
                      && (exists ? completeTable(connection) : PostgresDatabase::CreateTable(connection))
                      && PostgresDatabase::CreateIndexes(connection) && connection.commit();
    if (!done)
        connection.rollback();
    return done;
}

namespace {

// An array literal of PostgreSQL's for `values`, each quoted.
QString arrayLiteral(const QVariantList &values)
{
    // PostgreSQL's array text form, with each element in double quotes and backslashes and quotes
    // escaped. Null elements are written as unquoted NULL. For example, Ann, O"Neil and null give
    // {"Ann","O\"Neil",NULL}.
    QString literal = QStringLiteral("{");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            literal += QLatin1Char(',');
        const QVariant &value = values.at(i);
        if (value.isNull()) {
            literal += QStringLiteral("NULL");
            continue;
        }
        // Seventeen significant digits give back the same double once the server parses the text.
        QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                           : value.toString();
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        literal += QLatin1Char('"') + text + QLatin1Char('"');
    }
    return literal + QLatin1Char('}');
}

QString arrayType(const QString &column)
{
    // The element type matches the column's type: float8 for number columns, int8 for answers,
    // text otherwise.
    if (MemberSchema::NumberColumns().contains(column))
        return QStringLiteral("float8[]");
    if (MemberSchema::AnswerColumns().contains(column))
        return QStringLiteral("int8[]");
    return QStringLiteral("text[]");
}

} // namespace

bool InsertRows(MemberConnection &connection, const QStringList &columns, const QList<QVariantList> &rows)
{
    // No rows means no statement at all, and success.
    if (rows.isEmpty())
        return true;
    // One array per column, taken apart by the server side by side: a
    // batch of rows costs one statement.
    QStringList arrays;
    // Two columns give: INSERT INTO People (FirstName, Age) SELECT c0, c1 FROM unnest(CAST(? AS
    // text[]), CAST(? AS float8[])) WITH ORDINALITY AS r(c0, c1, n) ORDER BY n.
    QStringList names;
    for (int i = 0; i < columns.size(); ++i) {
        arrays.append(QStringLiteral("CAST(? AS %1)").arg(arrayType(columns.at(i))));
        names.append(QStringLiteral("c%1").arg(i));
    }
    QSqlQuery query(connection.database());
    // Multi-argument unnest lines the arrays up row by row, and ORDER BY n inserts them in batch
    // order, so identity rowids follow the source's order.
    if (!connection.prepare(query, QStringLiteral("INSERT INTO People (") + columns.join(QStringLiteral(", "))
                                       + QStringLiteral(") SELECT ") + names.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM unnest(") + arrays.join(QStringLiteral(", "))
                                       + QStringLiteral(") WITH ORDINALITY AS r(") + names.join(QStringLiteral(", "))
                                       + QStringLiteral(", n) ORDER BY n")))
        return false;
    for (int i = 0; i < columns.size(); ++i) {
        QVariantList column;
        column.reserve(rows.size());
        for (const QVariantList &row : rows)
            column.append(row.value(i));
        query.addBindValue(arrayLiteral(column));
    }
    return connection.exec(query);
}

bool ScoreCandidates(MemberConnection &connection, const QStringList &sexKeys, double age, double ageMin, double ageMax,
                     const QStringList &answers, const QByteArray &codes, QList<qint64> *rows, QList<int> *scores)
{
    // An answer coded by a digit or as empty is compared by its bit, which
    // the index holds; any other (a whole number beyond 9 typed by another
    // tool) by its value. A text that is no whole number equals no stored
    // answer.
    QStringList terms = {QStringLiteral("bit_count(AnswerBits & CAST(? AS bit varying))")};
    // The first term counts the bits the member's and a candidate's answers share: equal digits,
    // or both missing, add one each.
    QVariantList values = {memberBits(codes)};
    for (int k = 0; k < AnswerCount; ++k) {
        if (k < codes.size() && codes.at(k) != MemberSchema::OtherAnswerCode)
            continue;
        bool whole = false;
        const qlonglong value = answers.value(k).toLongLong(&whole);
        // Only exact whole-number text is compared: "12" gives a term, while "012" or "12.0" give
        // none and so can never score.
        if (!whole || QString::number(value) != answers.value(k))
            continue;
        terms.append(QStringLiteral("(%1 = ?)::int").arg(MemberSchema::AnswerColumn(k + 1)));
        values.append(value);
    }
    QVariantList sexes;
    for (const QString &key : sexKeys)
        sexes.append(key);
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // A candidate must fit both ways: its age within the member's range, and the member's age
    // within its own. A member aged 30 looking for 25–35 finds a candidate aged 28 whose range is
    // 27–40.
    if (!connection.prepare(query, QStringLiteral("SELECT rowid, ") + terms.join(QStringLiteral(" + "))
                                       + QStringLiteral(" FROM People WHERE SexKey = ANY (CAST(? AS text[])) "
                                                        "AND AgeValue >= ? AND AgeValue <= ? "
                                                        "AND AgeMinValue <= ? AND AgeMaxValue >= ? ORDER BY rowid")))
        return false;
    // The bind order follows the order of the placeholders: first the scoring terms in the SELECT
    // list, then sexes, minimum, maximum, and the member's age twice.
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(arrayLiteral(sexes));
    query.addBindValue(ageMin);
    query.addBindValue(ageMax);
    query.addBindValue(age);
    query.addBindValue(age);
    if (!connection.exec(query))
        return false;
    while (query.next()) {
        rows->append(query.value(0).toLongLong());
        scores->append(query.value(1).toInt());
    }
    // An error can also surface while rows are fetched, after exec succeeded, so the error is
    // checked once the loop ends.
    if (query.lastError().isValid()) {
        connection.fail(query.lastError());
        return false;
    }
    return true;
}

} // namespace PostgresDatabase
