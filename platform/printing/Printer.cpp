/*
 * Shared run logic behind every backend. Each output operation opens a job on demand through
 * startJob() and then calls the backend's hook. endDoc() counts a job only while the status stays
 * Ready, and finishRun() calls endRun() once. The first fail() or cancel() wins and stops every
 * later operation.
 */
#include "platform/printing/Printer.h"

namespace platform {

Printer::Printer() = default;
Printer::~Printer() = default;

bool Printer::openJobIfNeeded()
{
    if (isStopped())
        return false;
    if (!m_jobOpen) {
        startJob();
        // startJob() reports trouble only through fail() or cancel(), so the status is checked
        // here.
        if (m_status != Status::Ready)
            return false;
        m_jobOpen = true;
        m_pagesInOpenJob = 1;
    }
    return true;
}

void Printer::printLine(const QString &text, qint32 widthLimit)
{
    if (!openJobIfNeeded())
        return;
    const qint32 height = drawTextLine(text, widthLimit);
    m_currentX = 0;
    m_currentY += height;
}

void Printer::drawRectangle(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    if (!openJobIfNeeded())
        return;
    drawRectangleOutline(x1, y1, x2, y2);
    moveTo(x2, y2);
}

void Printer::newPage()
{
    if (!openJobIfNeeded())
        return;
    startNewPage();
    // A newPage() as the first output opens the job at page 1 and makes this page 2.
    ++m_pagesInOpenJob;
    moveTo(0, 0);
}

void Printer::endDoc()
{
    if (isStopped() || !m_jobOpen)
        return;
    endJob();
    m_jobOpen = false;
    moveTo(0, 0);
    if (m_status == Status::Ready) {
        ++m_jobsEnded;
        m_pagesEnded += m_pagesInOpenJob;
    }
    m_pagesInOpenJob = 0;
}

void Printer::finishRun()
{
    if (m_finished)
        return;
    endDoc();
    m_finished = true;
    endRun(m_status == Status::Ready);
}

void Printer::fail(const QString &description)
{
    if (m_status != Status::Ready)
        return;
    m_status = Status::Failed;
    m_failure = description;
}

void Printer::cancel()
{
    if (m_status == Status::Ready)
        m_status = Status::Cancelled;
}

} // namespace platform
