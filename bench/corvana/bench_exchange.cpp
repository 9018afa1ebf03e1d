// Importing 100,000 vCards into a new rolodex file and exporting 100,000
// contacts to vCard and CSV, each through the command line's own work (read,
// map, write whole), against a baseline of reading the same bytes and
// splitting their lines.

#include "RolodexGenerator.h"

#include "corvana/exchange/ExchangeCommand.h"
#include "support/ScopedProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

volatile qint64 g_sink = 0; // keeps the baseline's work from being optimised away

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Reads the file's bytes and splits them into lines, doing nothing else.
double baselineMs(const QString &path, qint64 &bytes)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    bytes = data.size();
    const char *p = data.constData();
    const char *end = p + data.size();
    qint64 lines = 0;
    while (p < end) {
        const char *nl = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        ++lines;
        p = nl ? nl + 1 : end;
    }
    g_sink = lines;
    return ms(timer);
}

bool timed(const char *what, const QStringList &arguments, double aimMs, const QString &measuredFile)
{
    QElapsedTimer timer;
    timer.start();
    const ExchangeOutcome outcome = runExchangeCommand(QStringList{QStringLiteral("corvana")} + arguments);
    const double took = ms(timer);
    if (outcome.exitCode != 0) {
        std::printf("%s FAILED: %s\n", what, qPrintable(outcome.error));
        return false;
    }
    qint64 bytes = 0;
    const double baseline = baselineMs(measuredFile, bytes);
    std::printf("%-44s %8.1f ms (aim < %.0f ms); baseline: read and split the %.1f MB %8.1f ms = %.1fx\n", what, took,
                aimMs, double(bytes) / (1024.0 * 1024.0), baseline, took / baseline);
    std::printf("    %s\n", qPrintable(outcome.output));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ScopedProgramFolder folder("CORVANA_HOME");
    constexpr qint64 contacts = 100000;
    const QString rolodex = folder.filePath(QStringLiteral("source.crv"));
    if (RolodexGenerator().writeFile(rolodex, contacts) < 0) {
        std::printf("could not write %s\n", qPrintable(rolodex));
        return 1;
    }
    std::printf("-- %lld contacts\n", contacts);
    const QString cards = folder.filePath(QStringLiteral("contacts.vcf"));
    const QString cards4 = folder.filePath(QStringLiteral("contacts4.vcf"));
    const QString table = folder.filePath(QStringLiteral("contacts.csv"));
    bool ok = timed("export to vCard 3.0", {"--export", rolodex, "--to", cards}, 2000, cards);
    ok = timed("export to vCard 4.0", {"--export", rolodex, "--to", cards4, "--vcard-version", "4.0"}, 2000, cards4)
         && ok;
    ok = timed("export to CSV", {"--export", rolodex, "--to", table}, 2000, table) && ok;
    ok = timed("import of the vCard 3.0 file into a new rolodex",
               {"--import", cards, "--into", folder.filePath(QStringLiteral("fromvcard.crv"))}, 5000, cards)
         && ok;
    ok = timed("import of the CSV file into a new rolodex",
               {"--import", table, "--into", folder.filePath(QStringLiteral("fromcsv.crv"))}, 5000, table)
         && ok;
    return ok ? 0 : 1;
}
