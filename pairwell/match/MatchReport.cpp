#include "pairwell/match/MatchReport.h"

#include "pairwell/match/MatchEngine.h"
#include "pairwell/match/ResultsFile.h"
#include "platform/printing/Printer.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest size the report shrinks to, in landscape, before a line is
// cut.
constexpr double SmallestReportSize = 6;

qint32 widestLine(const platform::Printer &printer, const QStringList &lines)
{
    qint32 widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, printer.textWidth(line));
    return widest;
}

// Sets the orientation and the size at which the widest line fits the
// paper: portrait at the report's size when it fits, else landscape,
// smaller when it must be.
void fitToPaper(platform::Printer &printer, const QStringList &lines)
{
    printer.setOrientation(platform::PrinterOrientation::Portrait);
    printer.setFontSize(MatchReportFontSize);
    const qint32 portraitWidest = widestLine(printer, lines);
    if (portraitWidest <= printer.printableWidth())
        return;
    printer.setOrientation(platform::PrinterOrientation::Landscape);
    const qint32 room = printer.printableWidth();
    if (portraitWidest <= room)
        return;
    // Half points, rounded down, so the widest line fits.
    const double fitting = std::floor(2 * MatchReportFontSize * room / portraitWidest) / 2;
    printer.setFontSize(std::max(fitting, SmallestReportSize));
}

// A line too wide even at the smallest size loses characters from its
// middle, marked by an ellipsis: a row's phone and score stand at its end,
// and its first name at its start.
QString fittedLine(const platform::Printer &printer, const QString &line, qint32 room)
{
    const qint32 width = printer.textWidth(line);
    if (width <= room || line.size() < 3)
        return line;
    // The report's font has one pitch: characters share the room alike.
    const qsizetype fitting = std::max<qsizetype>(2, line.size() * room / width - 1);
    const qsizetype head = fitting / 3;
    return line.left(head) + QChar(0x2026) + line.right(fitting - head - 1);
}

} // namespace

void PrintMatchReport(platform::Printer &printer, const QString &firstName, const QString &lastName,
                      const QStringList &fileLines)
{
    // Lines 1 and 2 of the file are read past: the title is built again.
    // Line 4, the hyphens, is dropped; the rows follow.
    QStringList lines = {ResultsTitle(firstName, lastName), QString(), fileLines.value(2),
                         QString(76, QLatin1Char('_'))};
    for (qsizetype line = 4; line < fileLines.size() && line < 4 + BestMatchCount; ++line)
        lines.append(fileLines.at(line));

    printer.setFontName(MatchReportFont);
    fitToPaper(printer, lines);
    const qint32 room = printer.printableWidth();
    printer.printLine(QString());
    printer.printLine(QString());
    for (const QString &line : std::as_const(lines))
        printer.printLine(fittedLine(printer, line, room), room);
    printer.endDoc();
}
