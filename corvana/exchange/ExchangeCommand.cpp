/*
 * Runs a contact import or export from the command line, with no window. runExchangeCommandLine
 * makes the core application and prints the outcome; runExchangeCommand parses the options and
 * checks their combination before importContacts or exportContacts does the work. Each step
 * returns an ExchangeOutcome whose exit code is 2 for a wrong command line and 1 for a failed read
 * or write. An import reads the whole source file, plans it against the names already in the
 * rolodex, and writes the old records followed by the added ones.
 */
#include "corvana/exchange/ExchangeCommand.h"

#include "corvana/exchange/ContactExport.h"
#include "corvana/exchange/Csv.h"
#include "corvana/exchange/ImportPlan.h"
#include "corvana/exchange/VCard.h"
#include "corvana/records/ContactStore.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/RolodexFile.h"
#include "corvana/records/clsCorvana.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace {

const QString ImportOption = QStringLiteral("import");
const QString IntoOption = QStringLiteral("into");
const QString ExportOption = QStringLiteral("export");
const QString ToOption = QStringLiteral("to");
const QString VersionOption = QStringLiteral("vcard-version");

// Every error line carries the "corvana: " prefix, and the output line stays empty.
ExchangeOutcome failure(int exitCode, const QString &message)
{
    return {exitCode, QString(), QStringLiteral("corvana: ") + message};
}

// Only the last suffix counts, in lower case: "Friends.VCF" matches "vcf", and "list.tar.csv"
// gives "csv".
bool hasSuffix(const QString &path, std::initializer_list<const char *> suffixes)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return std::any_of(suffixes.begin(), suffixes.end(), [&](const char *s) { return suffix == QLatin1String(s); });
}

bool readWhole(const QString &path, QByteArray &bytes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

// isVCardFile decides from the path and the bytes; anything it rejects is read as CSV.
ImportResult readContactFile(const QByteArray &bytes, const QString &path)
{
    return isVCardFile(path, bytes) ? readVCards(bytes, path) : readCsv(bytes, path);
}

// One problem is shown alone; with several, only their count and the first one's text.
QString problemsLine(const QList<ExchangeProblem> &problems)
{
    if (problems.size() == 1)
        return problems.first().text();
    return QStringLiteral("%1 cards or rows could not be read and were left out; the first: %2")
        .arg(problems.size())
        .arg(problems.first().text());
}

ExchangeOutcome importContacts(const QString &source, const QString &rolodex)
{
    QByteArray bytes;
    QString error;
    if (!readWhole(source, bytes, error))
        return failure(1, error);
    const ImportResult imported = readContactFile(bytes, source);
    // The import fails outright only when nothing was read and something went wrong. An empty file
    // without problems goes on, and for a missing rolodex it still creates an empty one.
    if (imported.contacts.isEmpty() && !imported.problems.isEmpty())
        return failure(1, imported.problems.first().text());

    QStringList records;
    RolodexFormat format;
    FileSnapshot snapshot;
    // A missing rolodex is to be created: records stay empty and format keeps its default.
    const bool exists = QFileInfo::exists(rolodex);
    if (exists) {
        if (!FileLooksLikeText(rolodex))
            return failure(1, QStringLiteral("%1 is not a rolodex file: it is not text").arg(rolodex));
        const QString readFailure = readRolodexRecords(rolodex, records, format, snapshot);
        if (!readFailure.isEmpty())
            return failure(1, QStringLiteral("cannot read %1: %2").arg(rolodex, readFailure));
    }
    // The first contact of a name is the one looked up, as in the window.
    QHash<QString, qsizetype> byName;
    // When several records share a name, the lowest position wins, because later ones are not
    // inserted. Deleted records never enter the map.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString name = recordName(records.at(i)).toString();
        if (records.at(i) != DeletedRecord && !byName.contains(name))
            byName.insert(name, i);
    }
    // The lookup gives the existing record of a name, or an empty string when there is none. With
    // ExistingNamePolicy::Skip, a name already present is counted in plan.skipped.
    const ImportPlan plan = planImport(imported.contacts, ExistingNamePolicy::Skip, [&](const QString &name) {
        const auto at = byName.constFind(name);
        return at == byName.constEnd() ? QString() : records.at(*at);
    });

    // The file is written only when something was added or it does not exist yet. An import that
    // skipped every contact leaves an existing file untouched.
    if (plan.added > 0 || !exists) {
        ContactStore contacts;
        // Existing records come first and keep their positions; the planned records follow in plan
        // order.
        contacts.reserve(records.size() + plan.changes.size());
        for (const QString &record : std::as_const(records))
            contacts.append(record);
        for (const ImportChange &change : plan.changes)
            contacts.append(change.record);
        const QString writeFailure = writeRolodexFile(rolodex, contacts, format);
        if (!writeFailure.isEmpty())
            return failure(1, QStringLiteral("cannot write %1: %2").arg(rolodex, writeFailure));
    }

    ExchangeOutcome outcome;
    outcome.output = QStringLiteral("%1 contacts added to %2, %3 skipped (name already there), %4 values "
                                    "appended to Comment")
                         .arg(plan.added)
                         .arg(rolodex)
                         .arg(plan.skipped)
                         .arg(plan.commentItems);
    // Some contacts failed to read, yet the good ones were already written: the exit code is 1,
    // the summary still goes to output, and the problems go to the error line.
    if (!imported.problems.isEmpty()) {
        outcome.exitCode = 1;
        outcome.error = QStringLiteral("corvana: ") + problemsLine(imported.problems);
    }
    return outcome;
}

ExchangeOutcome exportContacts(const QString &rolodex, const QString &target, const QString &versionText)
{
    // The suffix alone picks the format (.vcf or .vcard for vCard, .csv for CSV). Any other suffix
    // is rejected with code 2 before the rolodex is touched.
    const bool vcard = hasSuffix(target, {"vcf", "vcard"});
    if (!vcard && !hasSuffix(target, {"csv"}))
        return failure(2, QStringLiteral("%1: the file to export to must end in .vcf or .csv").arg(target));
    VCardVersion version = VCardVersion::V3;
    // An empty version means 3.0, and a version is refused for a CSV target. Only the exact texts
    // "3.0" and "4.0" are accepted.
    if (!versionText.isEmpty()) {
        if (!vcard)
            return failure(2, QStringLiteral("--vcard-version is for a .vcf file"));
        if (versionText == QLatin1String("4.0"))
            version = VCardVersion::V4;
        else if (versionText != QLatin1String("3.0"))
            return failure(2, QStringLiteral("--vcard-version must be 3.0 or 4.0"));
    }
    // Unlike an import, an export needs the rolodex to exist already.
    if (!QFileInfo::exists(rolodex))
        return failure(1, QStringLiteral("%1 does not exist").arg(rolodex));
    QStringList records;
    RolodexFormat format;
    FileSnapshot snapshot;
    const QString readFailure = readRolodexRecords(rolodex, records, format, snapshot);
    if (!readFailure.isEmpty())
        return failure(1, QStringLiteral("cannot read %1: %2").arg(rolodex, readFailure));

    const ExportOutcome written = writeContactFile(
        target, records,
        vcard ? (version == VCardVersion::V4 ? ExportFormat::VCard4 : ExportFormat::VCard3) : ExportFormat::Csv);
    if (!written.ok())
        return failure(1, QStringLiteral("cannot write %1: %2").arg(target, written.failure));
    // The count reported is the number writeContactFile says it wrote.
    const int count = written.count;
    return {0, QStringLiteral("%1 contacts exported from %2 to %3").arg(count).arg(rolodex, target), QString()};
}

} // namespace

QList<QCommandLineOption> exchangeOptions()
{
    return {
        {ImportOption, QStringLiteral("Import the contacts of a vCard or CSV file (with --into)."),
         QStringLiteral("file")},
        {IntoOption, QStringLiteral("The rolodex file to import into; created when missing."),
         QStringLiteral("rolodex")},
        {ExportOption, QStringLiteral("Export the contacts of a rolodex file (with --to)."), QStringLiteral("rolodex")},
        {ToOption, QStringLiteral("The .vcf or .csv file to export to."), QStringLiteral("file")},
        {VersionOption, QStringLiteral("The vCard version written: 3.0 (default) or 4.0."), QStringLiteral("version")},
    };
}

bool isExchangeCommand(const QStringList &arguments)
{
    // The program name is skipped. Only "--import" or "--export", alone or followed by "=", is
    // recognised, so "--into" without an import does not make a command.
    for (const QString &argument : arguments.mid(1)) {
        for (const QString &option : {ImportOption, ExportOption}) {
            if (argument == QLatin1String("--") + option
                || argument.startsWith(QLatin1String("--") + option + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

bool isExchangeCommand(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return isExchangeCommand(arguments);
}

ExchangeOutcome runExchangeCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(exchangeOptions());
    // Parse errors, such as an unknown option or a missing value, give exit code 2 with the
    // parser's text.
    if (!parser.parse(arguments))
        return failure(2, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return failure(2, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    const bool importing = parser.isSet(ImportOption);
    const bool exporting = parser.isSet(ExportOption);
    // Exactly one of --import and --export must be given; both or neither is a usage error.
    if (importing == exporting)
        return failure(2, QStringLiteral("give either --import FILE --into ROLODEX or --export ROLODEX --to FILE"));
    if (importing) {
        // An import needs --into and rejects the export-only options --to and --vcard-version.
        if (!parser.isSet(IntoOption) || parser.isSet(ToOption) || parser.isSet(VersionOption))
            return failure(2, QStringLiteral("usage: corvana --import FILE --into ROLODEX.crv"));
        return importContacts(parser.value(ImportOption), parser.value(IntoOption));
    }
    // An export needs --to and rejects --into; --vcard-version is checked later against the
    // target's suffix.
    if (!parser.isSet(ToOption) || parser.isSet(IntoOption))
        return failure(2, QStringLiteral("usage: corvana --export ROLODEX.crv --to FILE.vcf|FILE.csv "
                                         "[--vcard-version 3.0|4.0]"));
    return exportContacts(parser.value(ExportOption), parser.value(ToOption), parser.value(VersionOption));
}

int runExchangeCommandLine(int &argc, char **argv)
{
    // The application object must exist before QCoreApplication::arguments() is read, and it lives
    // until the outcome is returned.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    const ExchangeOutcome outcome = runExchangeCommand(QCoreApplication::arguments());
    // Each stream gets at most one line, output first; an outcome can fill both, as a partly
    // failed import does.
    if (!outcome.output.isEmpty())
        std::fprintf(stdout, "%s\n", qUtf8Printable(outcome.output));
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(outcome.error));
    return outcome.exitCode;
}
