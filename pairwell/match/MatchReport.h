#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Printer;
}

// The printed match report, made from the lines of results.txt: two empty
// lines, the title (built again from the names), an empty line, the column
// headings of the file, a line of 76 underscores, and the file's rows after
// its line of hyphens, at most ten. One job, in a fixed-pitch font so the
// columns of the file line up on paper. The report fits the paper: when its
// widest line is too wide for a portrait page it is printed in landscape,
// and smaller when even that is too narrow; a line too wide at the
// smallest size is cut in its middle, so that every row keeps its phone
// and score. results.txt keeps its lines whole.
void PrintMatchReport(platform::Printer &printer, const QString &firstName, const QString &lastName,
                      const QStringList &fileLines);

// The font the report is printed in.
inline const QString MatchReportFont = QStringLiteral("Courier New");
constexpr double MatchReportFontSize = 10;
