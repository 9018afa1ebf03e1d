#pragma once

#include "platform/printing/PrintRunSettings.h"
#include "platform/printing/RecordingPrinter.h"

#include <QList>
#include <memory>

namespace platform {

// Where print runs go. Every printout starts its run through the one
// installed instance, so tests can take the runs of a window's printouts.
class PrintRuns {
public:
    virtual ~PrintRuns() = default;
    virtual std::unique_ptr<Printer> startRun(const PrintRunSettings &settings) = 0;
};

// The installed instance. Unless another one was installed, a run goes to
// the PDF file that the settings' environment variable names, when it is
// set; else to the system's default printer; else to a PDF file that the
// user is asked for when the first job starts.
PrintRuns &printRuns();
// Installs `instance` (not owned) and returns the previous one; nullptr
// goes back to the default.
PrintRuns *installPrintRuns(PrintRuns *instance);

// Starts every run on a recording printer and keeps its recording.
class RecordingPrintRuns : public PrintRuns {
public:
    RecordingPrintRuns();           // installs itself
    ~RecordingPrintRuns() override; // restores the previous instance

    std::unique_ptr<Printer> startRun(const PrintRunSettings &settings) override;

    QList<PrintRunSettings> settings;
    QList<std::shared_ptr<const PrintRecording>> runs;
    // Set up the printer of the next run (to fail, say) before it starts.
    std::function<void(RecordingPrinter &)> prepareNext;

private:
    PrintRuns *m_previous = nullptr;
};

} // namespace platform
