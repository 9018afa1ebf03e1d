#pragma once

#include "platform/printing/PrintRunSettings.h"

#include <QString>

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

// Ends a printout's run and, when it failed, shows the failure's
// description in a critical box titled `errorTitle`. A run that the user
// called off midway is reported as cancelled, with what became of the pages
// printed before; one called off before anything was printed (the PDF file
// dialog closed) ends without a box.
void FinishPrintout(platform::Printer &printer, const QString &errorTitle);

// What the box says after a run called off midway.
QString PrintoutCancelledMessage(const platform::Printer &printer);
