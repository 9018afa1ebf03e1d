#pragma once

#include "platform/printing/PrintRunSettings.h"

#include <QString>
#include <optional>

class NameList;
class clsRolodex;

namespace platform {
class Printer;
}

// The contacts a printout walks: the entries of the main window's name list
// in the list's (sorted) order, all of them or only the selected ones, each
// fetched from the collection by its name.
struct PrintScope {
    const clsRolodex &rolodex;
    const NameList &names;
    bool selectedOnly = false;
    // The font the labels and the listing print in: the default font of
    // the settings.
    QString fontName = QStringLiteral("Arial");
};

// How Corvana's print runs are started: the job name, the PDF file proposed
// when there is no printer, and CORVANA_PRINT_PDF.
platform::PrintRunSettings CorvanaPrintRunSettings();

// How a printout's run ended other than well, for the print window to tell
// the user: a failure (the system's description, in a critical box) or a
// run called off midway (what became of the pages printed before, for
// information), under `title`.
struct PrintProblem {
    enum class Kind { Failed, Cancelled };
    Kind kind = Kind::Failed;
    QString title;
    QString description;
};

// Ends a printout's run. A failure is titled `errorTitle`; a run called
// off before anything was printed (the PDF file dialog closed) is nothing
// to tell.
std::optional<PrintProblem> FinishPrintout(platform::Printer &printer, const QString &errorTitle);

// What the box says after a run called off midway.
QString PrintoutCancelledMessage(const platform::Printer &printer);
