#pragma once

#include "platform/printing/Printer.h"

#include <QList>
#include <memory>

namespace platform {

// One output operation as the recording printer saw it: its arguments and
// the state it ran in.
struct PrintCall {
    enum class Kind { Line, Rectangle, NewPage };

    Kind kind = Kind::Line;
    QString text;          // Line
    qint32 widthLimit = 0; // Line: 0 for none
    qint32 x = 0;          // Line: the position; Rectangle: the first corner
    qint32 y = 0;
    qint32 x2 = 0; // Rectangle: the second corner
    qint32 y2 = 0;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    PrinterOrientation orientation = PrinterOrientation::Portrait;
};

// What one job printed: its calls in order, and the orientation each of its
// pages started with.
struct PrintJob {
    QList<PrintCall> calls;
    QList<PrinterOrientation> pageOrientations;

    int pageCount() const { return int(pageOrientations.size()); }
    // The calls that printed a line, in order.
    QList<PrintCall> lines() const;
};

// Everything a recorded run did.
struct PrintRecording {
    QList<PrintJob> jobs; // sent with endDoc()
    PrintJob openJob;     // started and not sent
    bool jobOpen = false;
    bool finished = false;
    bool outputKept = false; // what finishRun() decided
};

// A printer for tests: keeps every job as a list of calls. Line heights are
// 1.15 times the font size, the line spacing of Arial; every character is
// half as wide as the font size. It can be told to
// fail like a spooler that refuses a job, or to be cancelled like a file
// dialog that the user closes.
class RecordingPrinter : public Printer {
public:
    RecordingPrinter();
    ~RecordingPrinter() override;

    // The recording outlives the printer, for a test that hands the
    // printer to code that destroys it.
    std::shared_ptr<const PrintRecording> recording() const { return m_recording; }
    const QList<PrintJob> &jobs() const { return m_recording->jobs; }

    // The job numbered `job` (from 1) fails when it is sent.
    void failAtJobEnd(int job, const QString &description);
    // The job numbered `job` fails as it starts.
    void failAtJobStart(int job, const QString &description);
    // The first job is cancelled as it starts.
    void cancelAtFirstJob() { m_cancelAtFirstJob = true; }
    // Holds the jobs back until the run is complete, as a PDF file does.
    void holdJobsUntilRunEnds() { m_sendsEachJob = false; }
    bool sendsEachJob() const override { return m_sendsEachJob; }
    // A US Letter page with margins of a quarter inch, like the PDF file.
    qint32 printableWidth() const override;

protected:
    void startJob() override;
    qint32 drawTextLine(const QString &text, qint32 widthLimit) override;
    void drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2) override;
    // Every character half as wide as the font is high.
    qint32 measureText(const QString &text) const override;
    void startNewPage() override;
    void endJob() override;
    void endRun(bool keepOutput) override;

private:
    PrintCall stateCall(PrintCall::Kind kind) const;

    std::shared_ptr<PrintRecording> m_recording;
    int m_jobsStarted = 0;
    int m_failingJobEnd = 0;
    int m_failingJobStart = 0;
    QString m_failure;
    bool m_cancelAtFirstJob = false;
    bool m_sendsEachJob = true;
};

} // namespace platform
