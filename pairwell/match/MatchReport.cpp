#include "pairwell/match/MatchReport.h"

#include "pairwell/match/MatchEngine.h"
#include "pairwell/match/ResultsFile.h"
#include "platform/printing/Printer.h"

void PrintMatchReport(platform::Printer &printer, const QString &firstName, const QString &lastName,
                      const QStringList &fileLines)
{
    printer.setFontName(MatchReportFont);
    printer.setFontSize(MatchReportFontSize);
    printer.printLine(QString());
    printer.printLine(QString());
    // Lines 1 and 2 of the file are read past: the title is built again.
    printer.printLine(ResultsTitle(firstName, lastName));
    printer.printLine(QString());
    printer.printLine(fileLines.value(2));
    printer.printLine(QString(76, QLatin1Char('_')));
    // Line 4, the hyphens, is dropped; the rows follow.
    for (qsizetype line = 4; line < fileLines.size() && line < 4 + BestMatchCount; ++line)
        printer.printLine(fileLines.at(line));
    printer.endDoc();
}
