// Loading, saving, listing and looking up contacts in large rolodex files,
// against a baseline of reading the same bytes and splitting their lines.

#include "QuietStatusLine.h"
#include "RolodexGenerator.h"

#include "corvana/records/NameListModel.h"
#include "corvana/records/StatusLine.h"
#include "corvana/records/clsRolodex.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

volatile qint64 g_sink = 0; // keeps the baseline's work from being optimised away

// A figure of /proc/self/status in KB ("VmHWM", "VmRSS").
qint64 memoryKb(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Reads the file's bytes and splits them into lines, doing nothing else.
double baselineMs(const QString &path, qint64 &lines)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    lines = 0;
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    qint64 lengths = 0;
    while (p < end) {
        const char *nl = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        // The measured length excludes '\n' but keeps the '\r' of CR LF. The sum only exists to
        // give the loop work that is observed.
        lengths += QByteArrayView(p, lineEnd - p).size();
        ++lines;
        p = nl ? nl + 1 : end;
    }
    g_sink = lengths;
    return ms(timer);
}

// Runs the steps in order on one collection: write, load, memory, baseline, save, list fills,
// single-contact edits, search. It returns early when writing or loading fails.
void run(const QString &folder, qint64 contacts, bool measureMemory)
{
    const QString path = folder + QStringLiteral("/bench-%1.crv").arg(contacts);
    qint64 fileSize = 0;
    {
        RolodexGenerator generator;
        fileSize = generator.writeFile(path, contacts);
    }
    if (fileSize < 0) {
        std::printf("could not write %s\n", qPrintable(path));
        return;
    }
    std::printf("\n-- %lld contacts, Windows-1252 file of %.1f MB (%lld bytes)\n", contacts, mb(fileSize), fileSize);

    QuietStatusLine status;
    NameListModel names;
    clsRolodex rolodex(status, names);
    QElapsedTimer timer;

    // The readings bracket only GetFile, so the generator's earlier work is not counted.
    const qint64 rssBefore = memoryKb("VmRSS:");
    const qint64 hwmBefore = memoryKb("VmHWM:");
    timer.start();
    const bool loaded = rolodex.GetFile(path).succeeded();
    const double getFile = ms(timer);
    const qint64 rssAfter = memoryKb("VmRSS:");
    const qint64 hwmAfter = memoryKb("VmHWM:");
    // A load that succeeds but reads a different number of contacts also counts as a failure.
    if (!loaded || rolodex.TotalRecords() != contacts) {
        std::printf("GetFile failed\n");
        return;
    }
    // Empties the name list and returns freed heap to the system, so the next RSS reading reflects
    // the collection alone.
    names.clear();
    malloc_trim(0);
    const qint64 rssCollection = memoryKb("VmRSS:");
    if (measureMemory) {
        auto line = [&](const char *what, qint64 kb) {
            std::printf("memory: %-52s %7.1f MB = %.2fx the file\n", what, kb / 1024.0, kb * 1024.0 / double(fileSize));
        };
        line("the loaded collection (resident growth)", rssCollection - rssBefore);
        line("collection and its name list after GetFile", rssAfter - rssBefore);
        // VmHWM is a high-water mark for the whole process. It says something about GetFile only
        // when it rose during the call, which is why main runs the largest file first.
        if (hwmAfter > hwmBefore)
            line("peak during GetFile (VmHWM over the start)", hwmAfter - rssBefore);
    }

    qint64 lines = 0;
    const double baseline = baselineMs(path, lines);
    std::printf("baseline: read the bytes and split %lld lines        %8.1f ms\n", lines, baseline);
    std::printf("GetFile (read, index, fill the name list)            %8.1f ms  = %.1fx baseline (aim <= 5x)\n",
                getFile, getFile / baseline);

    const QString savedPath = folder + QStringLiteral("/saved-%1.crv").arg(contacts);
    timer.start();
    // A byte-for-byte match below shows that saving reproduces the Windows-1252 encoding and the
    // CR LF line ends.
    const bool saved = rolodex.SaveFile(savedPath).succeeded();
    const double saveFile = ms(timer);
    std::printf("SaveFile                                             %8.1f ms  = %.1fx baseline (aim <= 5x)%s\n",
                saveFile, saveFile / baseline, saved ? "" : "  FAILED");
    {
        QFile a(path), b(savedPath);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        std::printf("saved file equals the loaded one byte for byte: %s\n", a.readAll() == b.readAll() ? "yes" : "NO");
    }
    QFile::remove(savedPath);

    timer.start();
    rolodex.FillListBox(names, QString());
    std::printf("FillListBox of %d names                          %8.1f ms  (aim < 1000 ms)\n", names.count(),
                ms(timer));
    QStringList nameCopy;
    nameCopy.reserve(names.count());
    // Reverses the order of the names, so setNames receives them opposite to the sorted order.
    for (int i = 0; i < names.count(); ++i)
        nameCopy << names.entry(names.count() - 1 - i);
    NameListModel model;
    timer.start();
    model.setNames(std::move(nameCopy));
    std::printf("NameListModel::setNames of %d names (reversed)  %8.1f ms  (aim < 1000 ms)\n", model.count(),
                ms(timer));
    QStringList distinct;
    distinct.reserve(model.count());
    // 7919 has no factor in common with 100,000 or 1,000,000, so i × 7919 mod count gives every
    // suffix exactly once: with 100,000 names, i = 1 gets 7919 and i = 13 gets 2947.
    for (int i = 0; i < model.count(); ++i)
        distinct << model.entry(i) + QStringLiteral(" %1").arg((i * 7919) % model.count());
    timer.start();
    model.setNames(std::move(distinct));
    std::printf("NameListModel::setNames of %d distinct names    %8.1f ms  (aim < 1000 ms)\n", model.count(),
                ms(timer));

    // The last contact of the collection.
    const QString last = rolodex.GlobalSearch(QString()).section('\t', -2, -2);
    timer.start();
    const QString record = rolodex.GetAddress(last);
    // Multiplying milliseconds by 1000 gives microseconds, which matches the "us" in the report.
    const double get = ms(timer) * 1000.0;
    timer.start();
    // Appends one more field to the record. The contact is then deleted.
    rolodex.UpdateAddress(last, record + "\tchanged");
    const double update = ms(timer) * 1000.0;
    timer.start();
    rolodex.DeleteAddress(last);
    const double remove = ms(timer) * 1000.0;
    std::printf("GetAddress / UpdateAddress / DeleteAddress of the last contact's name \"%s\": "
                "%.1f / %.1f / %.1f us  (aim < 1000 us each)\n",
                qPrintable(last), get, update, remove);

    timer.start();
    // The number of tabs in the result is reported as the number of matches.
    const QString found = rolodex.GlobalSearch(QStringLiteral("zürich"));
    const double search = ms(timer);
    timer.start();
    const QString none = rolodex.GlobalSearch(QStringLiteral("no such text"));
    const double searchNone = ms(timer);
    std::printf("GlobalSearch \"zürich\" over %lld contacts: %lld matches %8.1f ms; no match %8.1f ms\n", contacts,
                qint64(found.count('\t')), search, searchNone);

    QFile::remove(path);
}

// What first use of fresh memory costs on this machine: loading allocates
// about twice the file's size, so where page faults are slow (some virtual
// machines) they dominate the load time and the baseline alike.
void reportFreshMemoryCost()
{
    // 100 MiB is 104,857,600 bytes. Writing one byte in every 4096 means 25,600 writes.
    constexpr size_t size = 100u << 20;
    QElapsedTimer timer;
    timer.start();
    char *memory = static_cast<char *>(malloc(size));
    for (size_t i = 0; i < size; i += 4096)
        memory[i] = char(i);
    // Reading back into the volatile sink keeps the writes from being removed as unused.
    g_sink = memory[size / 2];
    free(memory);
    std::printf("this machine: first touch of 100 MB of fresh memory takes %.1f ms\n", ms(timer));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Points CORVANA_HOME at a folder of its own for the whole run.
    ScopedProgramFolder folder("CORVANA_HOME");
    platform::RecordingDialogs boxes; // no box may wait for a user
    // The large file first, so that its peak is not hidden by an earlier one.
    run(folder.path(), 1000000, true);
    run(folder.path(), 100000, false);
    std::printf("\n");
    reportFreshMemoryCost();
    for (const auto &box : boxes.boxes)
        std::printf("box shown: %s\n", qPrintable(box.text));
    // Any box shown makes the exit code 1.
    return boxes.boxes.isEmpty() ? 0 : 1;
}
