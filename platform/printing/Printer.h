#pragma once

#include <QString>
#include <functional>

namespace platform {

enum class PrinterOrientation { Portrait = 1, Landscape = 2 };

// The printer of one print run, shaped like the classic printer object:
// positions are twips (1/1440 inch) from the top-left corner of the
// printable area, font and position are state that each output operation
// uses as it stands, and the output goes out one print job at a time.
//
// A job opens with its first output (a line, a rectangle or a new page)
// and goes to the printer at endDoc(); an endDoc() with nothing printed
// since the last one sends nothing, so no empty sheet comes out.
//
// A failure stops the run: status() says so, failureDescription() holds
// the system's words for it, and every later operation does nothing, so a
// layout may run on and look once at a convenient point. The owner ends
// every run with finishRun(), which sends or keeps what was completed (or
// throws away what a failure left); a printer destroyed without it keeps
// nothing of its open job.
class Printer {
public:
    enum class Status {
        Ready,
        Failed,    // see failureDescription()
        Cancelled, // the user called off the run: see cancelRun()
    };

    Printer();
    virtual ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // Takes effect from the next page that starts.
    void setOrientation(PrinterOrientation orientation) { m_orientation = orientation; }
    PrinterOrientation orientation() const { return m_orientation; }

    void setCurrentX(qint32 twips) { m_currentX = twips; }
    void setCurrentY(qint32 twips) { m_currentY = twips; }
    void moveTo(qint32 x, qint32 y)
    {
        m_currentX = x;
        m_currentY = y;
    }
    qint32 currentX() const { return m_currentX; }
    qint32 currentY() const { return m_currentY; }

    void setFontName(const QString &name) { m_fontName = name; }
    void setFontSize(double points) { m_fontSize = points; }
    void setFontBold(bool bold) { m_fontBold = bold; }
    void setFontItalic(bool italic) { m_fontItalic = italic; }
    const QString &fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_fontBold; }
    bool fontItalic() const { return m_fontItalic; }

    // Prints `text` with its top-left corner at the current position;
    // afterwards the position is the start of the next line (x 0, y one
    // line of the current font further down). A line wider than
    // `widthLimit` twips (when above 0) is cut to that width and ends in an
    // ellipsis, so that it stays out of the space of its neighbours.
    void printLine(const QString &text, qint32 widthLimit = 0);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2), in
    // black; afterwards the position is (x2, y2).
    void drawRectangle(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    // The width of `text` in the current font as it is printed, and the
    // width of a page's printable area in the current orientation, both in
    // twips, so that a layout can fit what it prints to the paper. They can
    // be asked before anything is printed.
    qint32 textWidth(const QString &text) const { return measureText(text); }
    virtual qint32 printableWidth() const = 0;
    // Ends the page and starts the next one of the same job; the position
    // goes back to (0, 0).
    void newPage();
    // Sends the open job; the position goes back to (0, 0).
    void endDoc();

    // Ends the run: an open job is sent, the run's output is completed
    // (a PDF file is put in place and the user told where it is). After a
    // failure or a cancel it throws away what is unfinished instead.
    void finishRun();

    // The user called off the run midway (a backend cancels by itself when
    // the user declines to choose its PDF file). Nothing more is printed;
    // jobs already sent to a printer stay sent, while a PDF file is thrown
    // away whole at finishRun(): a file with part of a printout would pass
    // for all of it, and must not replace an earlier file of that name.
    void cancelRun() { cancel(); }
    // Whether each job is out of the program's hands once sent, as on a
    // printer. A PDF file holds the run's jobs back until the run is
    // complete, and keeps none when it is not.
    virtual bool sendsEachJob() const { return true; }

    Status status() const { return m_status; }
    bool isStopped() const { return m_status != Status::Ready || m_finished; }
    QString failureDescription() const { return m_failure; }
    // Jobs ended so far, and their pages.
    qint64 jobsEnded() const { return m_jobsEnded; }
    qint64 pagesEnded() const { return m_pagesEnded; }
    // What of them reached its destination for good: on a printer every
    // job ended; into a PDF file nothing until the file is in place.
    qint64 jobsDelivered() const { return outputDelivered() ? m_jobsEnded : 0; }
    qint64 pagesDelivered() const { return outputDelivered() ? m_pagesEnded : 0; }
    bool isJobOpen() const { return m_jobOpen; }

protected:
    // The backend's side of each operation. They run only while the run is
    // ready; a backend that cannot carry one out calls fail() or cancel().
    virtual void startJob() = 0;
    // Draws the line at the current position and returns its height, in
    // twips, for the current font; see printLine() for `widthLimit`.
    virtual qint32 drawTextLine(const QString &text, qint32 widthLimit) = 0;
    virtual void drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2) = 0;
    virtual qint32 measureText(const QString &text) const = 0;
    virtual void startNewPage() = 0;
    virtual void endJob() = 0;
    // `keepOutput` is false after a failure or cancel: nothing unfinished
    // may stay behind.
    virtual void endRun(bool keepOutput) = 0;

    void fail(const QString &description);
    void cancel();

private:
    bool openJobIfNeeded();
    bool outputDelivered() const { return sendsEachJob() || (m_finished && m_status == Status::Ready); }

    PrinterOrientation m_orientation = PrinterOrientation::Portrait;
    qint32 m_currentX = 0;
    qint32 m_currentY = 0;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_fontBold = false;
    bool m_fontItalic = false;

    Status m_status = Status::Ready;
    QString m_failure;
    bool m_jobOpen = false;
    bool m_finished = false;
    qint64 m_jobsEnded = 0;
    qint64 m_pagesEnded = 0;
    qint64 m_pagesInOpenJob = 0;
};

// Told by a long printout after each page it has sent: how many of its
// items are done out of how many. Answers false to stop the printout
// there; what was sent stays sent.
using PrintProgress = std::function<bool(qint64 done, qint64 total)>;

} // namespace platform
