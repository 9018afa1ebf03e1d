#pragma once

#include "platform/printing/PrintRunSettings.h"

// How Pairwell's print runs are started: the job name, the PDF file proposed
// when there is no printer, and PAIRWELL_PRINT_PDF.
platform::PrintRunSettings PairwellPrintRunSettings();
