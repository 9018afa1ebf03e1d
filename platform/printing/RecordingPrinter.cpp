/*
 * Records each backend call into a PrintRecording held by a shared pointer, so a test can read it
 * after the printer is gone. Configured job numbers turn startJob() or endJob() into a failure or
 * a cancel, and sizes follow fixed formulas instead of real fonts.
 */
#include "platform/printing/RecordingPrinter.h"

#include <cmath>

namespace platform {

QList<PrintCall> PrintJob::lines() const
{
    QList<PrintCall> result;
    for (const PrintCall &call : calls) {
        if (call.kind == PrintCall::Kind::Line)
            result.append(call);
    }
    return result;
}

RecordingPrinter::RecordingPrinter()
    : m_recording(std::make_shared<PrintRecording>())
{
}

RecordingPrinter::~RecordingPrinter() = default;

void RecordingPrinter::failAtJobEnd(int job, const QString &description)
{
    m_failingJobEnd = job;
    m_failure = description;
}

void RecordingPrinter::failAtJobStart(int job, const QString &description)
{
    m_failingJobStart = job;
    m_failure = description;
}

PrintCall RecordingPrinter::stateCall(PrintCall::Kind kind) const
{
    PrintCall call;
    call.kind = kind;
    call.x = currentX();
    call.y = currentY();
    call.fontName = fontName();
    call.fontSize = fontSize();
    call.bold = fontBold();
    call.italic = fontItalic();
    call.orientation = orientation();
    return call;
}

void RecordingPrinter::startJob()
{
    // Job numbers count from 1 and include jobs that fail or are cancelled, so they match
    // failAtJobStart() and failAtJobEnd(). The cancel is checked first.
    ++m_jobsStarted;
    if (m_cancelAtFirstJob && m_jobsStarted == 1) {
        cancel();
        return;
    }
    if (m_jobsStarted == m_failingJobStart) {
        fail(m_failure);
        return;
    }
    // The first page's orientation is taken here and each later page adds its own in
    // startNewPage(), so pageCount() equals the pages printed.
    m_recording->openJob = PrintJob();
    m_recording->openJob.pageOrientations.append(orientation());
    m_recording->jobOpen = true;
}

qint32 RecordingPrinter::drawTextLine(const QString &text, qint32 widthLimit)
{
    PrintCall call = stateCall(PrintCall::Kind::Line);
    call.text = text;
    call.widthLimit = widthLimit;
    m_recording->openJob.calls.append(call);
    // Points times 20 gives twips: a 10-point font gives 10 * 20 * 1.15 = 230.
    return qint32(std::lround(fontSize() * 20 * 1.15));
}

void RecordingPrinter::drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    PrintCall call = stateCall(PrintCall::Kind::Rectangle);
    call.x = x1;
    call.y = y1;
    call.x2 = x2;
    call.y2 = y2;
    m_recording->openJob.calls.append(call);
}

qint32 RecordingPrinter::measureText(const QString &text) const
{
    // Counts QString code units: "abc" at 10 points is 3 * 10 * 20 / 2 = 300 twips.
    return qint32(std::lround(text.size() * fontSize() * 20 / 2));
}

qint32 RecordingPrinter::printableWidth() const
{
    constexpr qint32 LetterShortSide = 8 * 1440; // 8.5 inches less the margins
    constexpr qint32 LetterLongSide = 10.5 * 1440;
    return orientation() == PrinterOrientation::Landscape ? LetterLongSide : LetterShortSide;
}

void RecordingPrinter::startNewPage()
{
    m_recording->openJob.calls.append(stateCall(PrintCall::Kind::NewPage));
    m_recording->openJob.pageOrientations.append(orientation());
}

void RecordingPrinter::endJob()
{
    // On failure the job stays in openJob with jobOpen true, so a test can see what was never
    // sent.
    if (m_jobsStarted == m_failingJobEnd) {
        fail(m_failure);
        return;
    }
    m_recording->jobs.append(m_recording->openJob);
    m_recording->openJob = PrintJob();
    m_recording->jobOpen = false;
}

void RecordingPrinter::endRun(bool keepOutput)
{
    m_recording->finished = true;
    m_recording->outputKept = keepOutput;
}

} // namespace platform
