#include "corvana/print/Printout.h"

#include "platform/Dialogs.h"
#include "platform/printing/Printer.h"

platform::PrintRunSettings CorvanaPrintRunSettings()
{
    platform::PrintRunSettings settings;
    settings.documentName = QStringLiteral("Corvana");
    settings.pdfVariable = QStringLiteral("CORVANA_PRINT_PDF");
    settings.boxTitle = QStringLiteral("Print");
    return settings;
}

void FinishPrintout(platform::Printer &printer, const QString &errorTitle)
{
    printer.finishRun();
    if (printer.status() == platform::Printer::Status::Failed)
        platform::showMessage(printer.failureDescription(), errorTitle, platform::MessageIcon::Critical);
}
