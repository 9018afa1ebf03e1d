// Importing 100,000 vCards into a new rolodex file and exporting 100,000
// contacts to vCard and CSV, each through the command line's own work (read,
// map, write whole), against a baseline of reading the same bytes and
// splitting their lines. Grouping 100,000 contacts that may be duplicates,
// against a baseline of one pass over the fields the grouping reads.

#include "RolodexGenerator.h"

#include "corvana/exchange/DuplicateFinder.h"
#include "corvana/exchange/ExchangeCommand.h"
#include "corvana/records/clsCorvana.h"
#include "support/ScopedProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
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

// A rolodex's contacts as people keep them: mostly different people (names
// with two initials, so that about one in thirty shares a name by chance),
// and one contact in twenty entered a second time in another way: the name
// turned round and in small letters, a number written with its country
// code, or the e-mail address in capitals under another name.
QStringList contactsWithDuplicates(qint64 count)
{
    RolodexGenerator generator(2024);
    QRandomGenerator random(7);
    QStringList records;
    records.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        if (i > 0 && random.bounded(20) == 0) {
            QStringList fields = records.at(random.bounded(int(records.size()))).split('\t');
            switch (random.bounded(3)) {
            case 0: {
                const QStringList parts = fields[FieldName - 1].split(QStringLiteral(", "));
                fields[FieldName - 1] = (parts.value(1) + ' ' + parts.value(0)).toLower();
                break;
            }
            case 1:
                fields[FieldName - 1] = QStringLiteral("Office %1").arg(i);
                fields[FieldTelephone - 1] = QStringLiteral("00") + fields[FieldTelephone - 1].mid(1);
                break;
            default:
                fields[FieldName - 1] = QStringLiteral("Contact %1").arg(i);
                fields[FieldEmail1 - 1] = fields[FieldEmail1 - 1].toUpper();
                break;
            }
            records.append(fields.join('\t'));
            continue;
        }
        QStringList fields = generator.contact(i).split('\t');
        fields[FieldName - 1] += QStringLiteral(" %1.").arg(QChar(u'A' + random.bounded(26)));
        for (const int field : {FieldEmail1, FieldEmail2}) {
            if (!fields[field - 1].isEmpty())
                fields[field - 1].replace('@', QString::number(i) + '@');
        }
        records.append(fields.join('\t'));
    }
    return records;
}

// What every grouping must do at least: walk the fields it reads.
double fieldPassMs(const QStringList &records)
{
    QElapsedTimer timer;
    timer.start();
    qint64 characters = 0;
    for (const QString &record : records) {
        const QStringView text(record);
        qsizetype start = 0;
        for (int field = FieldName; field <= FieldEmail2 && start <= text.size(); ++field) {
            qsizetype end = text.indexOf(u'\t', start);
            if (end < 0)
                end = text.size();
            characters += text.mid(start, end - start).trimmed().size();
            start = end + 1;
        }
    }
    g_sink = characters;
    return ms(timer);
}

void timeGrouping(qint64 count)
{
    const QStringList records = contactsWithDuplicates(count);
    double best = 1e18;
    QList<DuplicateGroup> groups;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        groups = findDuplicates(records);
        best = std::min(best, ms(timer));
    }
    double baseline = 1e18;
    for (int run = 0; run < 3; ++run)
        baseline = std::min(baseline, fieldPassMs(records));
    qsizetype grouped = 0;
    for (const DuplicateGroup &group : std::as_const(groups))
        grouped += group.positions.size();
    std::printf("%-44s %8.1f ms (aim < 1000 ms); baseline: one pass over the fields read %8.1f ms = %.1fx\n",
                "grouping of possible duplicates", best, baseline, best / baseline);
    std::printf("    %lld contacts, %lld groups holding %lld contacts\n", count, qint64(groups.size()),
                qint64(grouped));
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
    timeGrouping(contacts);
    return ok ? 0 : 1;
}
