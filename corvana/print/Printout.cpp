/*
 * Sets up Corvana's print runs and ends a printout's run. FinishPrintout finishes the run, then
 * reads its status and makes a PrintProblem only for a failure or for a cancel after at least one
 * job has ended.
 */
#include "corvana/print/Printout.h"

#include "platform/printing/Printer.h"

platform::PrintRunSettings CorvanaPrintRunSettings()
{
    platform::PrintRunSettings settings;
    settings.documentName = QStringLiteral("Corvana");
    settings.pdfVariable = QStringLiteral("CORVANA_PRINT_PDF");
    settings.boxTitle = QStringLiteral("Print");
    return settings;
}

QString PrintoutCancelledMessage(const platform::Printer &printer)
{
    const QString cancelled = QStringLiteral("Printing cancelled.");
    if (!printer.sendsEachJob())
        return cancelled + QStringLiteral(" No PDF file was saved.");
    // Example: with 3 pages delivered the message ends "The 3 pages already sent to the printer
    // will still be printed."; exactly one page gets the singular sentence.
    const qint64 pages = printer.pagesDelivered();
    if (pages == 1)
        return cancelled + QStringLiteral(" The page already sent to the printer will still be printed.");
    return cancelled + QStringLiteral(" The %1 pages already sent to the printer will still be printed.").arg(pages);
}

std::optional<PrintProblem> FinishPrintout(platform::Printer &printer, const QString &errorTitle)
{
    printer.finishRun();
    switch (printer.status()) {
    case platform::Printer::Status::Ready:
        break;
    case platform::Printer::Status::Failed:
        return PrintProblem{PrintProblem::Kind::Failed, errorTitle, printer.failureDescription()};
    case platform::Printer::Status::Cancelled:
        // A cancel is titled with the run settings' box title, "Print", never with errorTitle.
        if (printer.jobsEnded() > 0)
            return PrintProblem{PrintProblem::Kind::Cancelled, CorvanaPrintRunSettings().boxTitle,
                                PrintoutCancelledMessage(printer)};
        break;
    }
    return std::nullopt;
}
