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
        Cancelled, // the user called off the run before anything was printed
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
    // Ends the page and starts the next one of the same job; the position
    // goes back to (0, 0).
    void newPage();
    // Sends the open job; the position goes back to (0, 0).
    void endDoc();

    // Ends the run: an open job is sent, the run's output is completed
    // (a PDF file is put in place and the user told where it is). After a
    // failure or a cancel it throws away what is unfinished instead.
    void finishRun();

    Status status() const { return m_status; }
    bool isStopped() const { return m_status != Status::Ready || m_finished; }
    QString failureDescription() const { return m_failure; }
    // Jobs sent so far.
    int jobsEnded() const { return m_jobsEnded; }
    bool isJobOpen() const { return m_jobOpen; }

protected:
    // The backend's side of each operation. They run only while the run is
    // ready; a backend that cannot carry one out calls fail() or cancel().
    virtual void startJob() = 0;
    // Draws the line at the current position and returns its height, in
    // twips, for the current font; see printLine() for `widthLimit`.
    virtual qint32 drawTextLine(const QString &text, qint32 widthLimit) = 0;
    virtual void drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2) = 0;
    virtual void startNewPage() = 0;
    virtual void endJob() = 0;
    // `keepOutput` is false after a failure or cancel: nothing unfinished
    // may stay behind.
    virtual void endRun(bool keepOutput) = 0;

    void fail(const QString &description);
    void cancel();

private:
    bool openJobIfNeeded();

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
    int m_jobsEnded = 0;
};

// Told by a long printout after each page it has sent: how many of its
// items are done out of how many. Answers false to stop the printout
// there; what was sent stays sent.
using PrintProgress = std::function<bool(qint64 done, qint64 total)>;

} // namespace platform
