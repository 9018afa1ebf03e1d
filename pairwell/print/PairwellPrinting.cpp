/*
 * Fills the platform's print run settings with Pairwell's document name, box title and PDF
 * variable name.
 */
#include "pairwell/print/PairwellPrinting.h"

platform::PrintRunSettings PairwellPrintRunSettings()
{
    platform::PrintRunSettings settings;
    settings.documentName = QStringLiteral("Pairwell");
    settings.pdfVariable = QStringLiteral("PAIRWELL_PRINT_PDF");
    settings.boxTitle = QStringLiteral("Pairwell");
    return settings;
}
