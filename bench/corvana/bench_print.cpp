// Label sheets and the tabular listing of large rolodexes printed to PDF,
// against a baseline of the same layouts on a printer that only counts:
// what the walk over the contacts costs without any drawing.

#include "QuietStatusLine.h"
#include "RolodexGenerator.h"

#include "corvana/print/Labels.h"
#include "corvana/print/Tabular.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/StatusLine.h"
#include "corvana/records/clsRolodex.h"
#include "platform/Dialogs.h"
#include "platform/printing/PrintRuns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Takes every operation and draws nothing.
class CountingPrinter : public platform::Printer {
public:
    // Counts drawTextLine calls, and the total is printed beside the page count.
    qint64 lines = 0;
    // A fixed width makes the layouts break their lines the same way on every run.
    qint32 printableWidth() const override { return 8 * 1440; }

protected:
    void startJob() override { }
    // Returns the same value for every line without drawing, so only the layout's own work is
    // timed.
    qint32 drawTextLine(const QString &, qint32) override
    {
        ++lines;
        return 230;
    }
    void drawRectangleOutline(qint32, qint32, qint32, qint32) override { }
    // Width is proportional to length alone: "Müller" measures 600.
    qint32 measureText(const QString &text) const override { return qint32(text.size() * 100); }
    void startNewPage() override { }
    void endJob() override { }
    void endRun(bool) override { }
};

// Reads VmRSS in KB. Returns -1 when the file cannot be opened or has no such line.
qint64 residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // mid(6) skips the six characters of "VmRSS:". The first word after trimming is the
        // number, and "kB" is dropped.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of this process: on a machine busy with other work it
// tells what the wall-clock time would be without them.
double cpuMs()
{
    timespec now{};
    // This clock counts the processor time of all the process's threads, so time spent waiting for
    // other processes is left out.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Resident memory at every page after the first tenth of the run: a run
// that held its pages would grow with them.
struct MemoryWatch {
    // Incremented once per call of the hook.
    qint64 pages = 0;
    // The run's expected length, used to find its first tenth. The default of 1 makes every page
    // count.
    qint64 expectedPages = 1;
    // Stays -1 until the first sample.
    qint64 atTenth = -1;
    qint64 highest = 0;

    // Both arguments of the progress callback are ignored. Sampling starts once pages × 10 reaches
    // expectedPages: with 334 expected pages, page 33 gives 330 and is skipped, and page 34 gives
    // 340 and is the first sample.
    platform::PrintProgress hook()
    {
        return [this](qint64, qint64) {
            ++pages;
            if (pages * 10 >= expectedPages) {
                const qint64 kb = residentKb();
                if (atTenth < 0)
                    atTenth = kb;
                highest = std::max(highest, kb);
            }
            // Always returns true.
            return true;
        };
    }
    // If the run ends before a tenth of its expected pages, atTenth is still -1 and the figures
    // use that value.
    void report() const
    {
        std::printf("  memory: resident %.1f MB at a tenth of the run, at most %.1f MB after (growth %.1f MB)\n",
                    atTenth / 1024.0, highest / 1024.0, (highest - atTenth) / 1024.0);
    }
};

struct Rolodex {
    // The members are declared in this order so that status and names are constructed before
    // rolodex, which is given references to both.
    QuietStatusLine status;
    NameListModel names;
    clsRolodex rolodex{status, names};

    explicit Rolodex(int contacts)
    {
        RolodexGenerator generator;
        // Adds the contacts one at a time and then fills the name list once, so the list matches
        // the whole collection before printing.
        for (int i = 0; i < contacts; ++i)
            rolodex.AddNewAddress(generator.contact(i));
        rolodex.FillListBox(names, QString());
    }
    PrintScope scope() const { return {rolodex, names, false}; }
};

template <typename Print>
void runToPdf(const char *what, const QString &path, double aimSeconds, qint64 expectedPages, Print print)
{
    // Runs the same layout first on a printer that only counts, with an empty progress callback,
    // to give the baseline.
    CountingPrinter counting;
    QElapsedTimer timer;
    timer.start();
    print(counting, platform::PrintProgress());
    const double baseline = ms(timer);

    // Sets the variable only while the real run is started and printed, and unsets it afterwards
    // so the later run is not affected.
    qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
    MemoryWatch memory;
    memory.expectedPages = expectedPages;
    timer.start();
    const double cpuStart = cpuMs();
    {
        const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(CorvanaPrintRunSettings());
        print(*printer, memory.hook());
        if (printer->status() != platform::Printer::Status::Ready)
            std::printf("  FAILED: %s\n", qPrintable(printer->failureDescription()));
    }
    const double total = ms(timer);
    const double cpu = cpuMs() - cpuStart;
    qunsetenv("CORVANA_PRINT_PDF");

    // The page count comes from the counting printer. The std::max with 1 keeps the per-page
    // figures from dividing by zero.
    const qint64 pages = counting.jobsEnded();
    std::printf("%s: %lld pages, %lld lines\n", what, pages, counting.lines);
    std::printf("  baseline: the layout on a counting printer          %9.1f ms\n", baseline);
    std::printf("  to PDF                                              %9.1f ms  (aim < %.0f s)  %.2f ms per page\n",
                total, aimSeconds, total / double(std::max<qint64>(pages, 1)));
    std::printf("  processor time of the PDF run                       %9.1f ms  %.2f ms per page\n", cpu,
                cpu / double(std::max<qint64>(pages, 1)));
    std::printf("  PDF file: %.1f MB, %.1f KB per page\n", QFileInfo(path).size() / (1024.0 * 1024.0),
                QFileInfo(path).size() / 1024.0 / double(std::max<qint64>(pages, 1)));
    memory.report();
    // Deletes the PDF after its size has been read.
    QFile::remove(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    // Points the program folder at the temporary directory, which is deleted when main returns.
    qputenv("CORVANA_HOME", folder.path().toLocal8Bit());
    platform::RecordingDialogs boxes; // answers the title prompt

    {
        Rolodex contacts(10000);
        runToPdf("Labels for 10,000 contacts", folder.filePath("labels.pdf"), 5, 334,
                 [&](platform::Printer &printer, const platform::PrintProgress &progress) {
                     LabelPrintout(printer, contacts.scope(), progress).Labels();
                 });
    }
    {
        Rolodex contacts(100000);
        // Integer arithmetic evaluated from left to right: 900000, then 225000, then 6250 pages.
        const qint64 expectedPages = 100000 * 9 / 4 / 36; // the generator's contacts take 2.25 lines each
        runToPdf("Tabular listing of 100,000 contacts", folder.filePath("tabular.pdf"), 30, expectedPages,
                 [&](platform::Printer &printer, const platform::PrintProgress &progress) {
                     TabularPrintout(printer, contacts.scope(), TabularHeadings(), QStringLiteral("All contacts"),
                                     progress)
                         .Tabular();
                 });
    }
    // A box shown during printing is reported, but the exit code stays 0.
    for (const auto &box : boxes.boxes)
        std::printf("unexpected box: %s\n", qPrintable(box.text));
    return 0;
}
