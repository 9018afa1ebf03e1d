#pragma once

#include <QString>

namespace platform {

// What a program tells the printing layer about its print runs.
struct PrintRunSettings {
    // The name of each job in the printer's queue, and of the PDF file
    // proposed when there is no printer ("Corvana" proposes "Corvana.pdf").
    QString documentName;
    // The environment variable that, when set, names a PDF file that takes
    // every run without asking (CORVANA_PRINT_PDF, PAIRWELL_PRINT_PDF).
    QString pdfVariable;
    // The title of the boxes that ask for and report the PDF file.
    QString boxTitle = QStringLiteral("Print");
};

} // namespace platform
