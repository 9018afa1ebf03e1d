/*
 * Chooses the printer a print run goes to. printRuns() returns the instance set by
 * installPrintRuns(), or else a built-in one. The built-in one uses the system printer unless the
 * environment variable is set or no printer is available; otherwise it uses a PdfPrinter.
 * RecordingPrintRuns installs itself for its lifetime and restores the previous instance when
 * destroyed.
 */
#include "platform/printing/PrintRuns.h"

#include "platform/printing/PdfPrinter.h"
#include "platform/printing/SystemPrinter.h"

namespace platform {

namespace {

class SystemPrintRuns : public PrintRuns {
public:
    std::unique_ptr<Printer> startRun(const PrintRunSettings &settings) override
    {
        if (qEnvironmentVariableIsEmpty(settings.pdfVariable.toLatin1().constData()) && SystemPrinter::isAvailable())
            return std::make_unique<SystemPrinter>(settings);
        return std::make_unique<PdfPrinter>(settings);
    }
};

PrintRuns *g_installed = nullptr;

} // namespace

PrintRuns &printRuns()
{
    static SystemPrintRuns systemRuns;
    return g_installed ? *g_installed : systemRuns;
}

PrintRuns *installPrintRuns(PrintRuns *instance)
{
    PrintRuns *previous = g_installed;
    g_installed = instance;
    return previous;
}

RecordingPrintRuns::RecordingPrintRuns()
    : m_previous(installPrintRuns(this))
{
}

RecordingPrintRuns::~RecordingPrintRuns()
{
    installPrintRuns(m_previous);
}

// prepareNext applies to the next run only. settings and runs grow together, so index i of each
// belongs to the same run.
std::unique_ptr<Printer> RecordingPrintRuns::startRun(const PrintRunSettings &runSettings)
{
    auto printer = std::make_unique<RecordingPrinter>();
    if (prepareNext) {
        prepareNext(*printer);
        prepareNext = nullptr;
    }
    settings.append(runSettings);
    runs.append(printer->recording());
    return printer;
}

} // namespace platform
