#pragma once

#include "corvana/print/Printout.h"
#include "platform/printing/Printer.h"

#include <QPoint>

// Address labels on sheets of 30 (three across, ten down), one label per
// contact of the scope: the name and the address lines that are not empty.
// Each full sheet is a print job of its own.
class LabelPrintout {
public:
    LabelPrintout(platform::Printer &printer, const PrintScope &scope, platform::PrintProgress progress = {});

    // Prints the whole run and ends it; how it ended when not well (a
    // failure is titled "Labels Error"), for the window to show.
    std::optional<PrintProblem> Labels();
    // One line of a label at (x, y) in the label font.
    void PrintLabel(int x, int y, const QString &text);

    // Where the first line of label slot `slot` (1 to 30) goes, before
    // the printer's label offset.
    static QPoint SlotPosition(int slot);
    // The label offset of settings section Print (OffsetX, OffsetY; twips,
    // 0 when missing, at most an inch either way): moves every label for a
    // printer that feeds a little off.
    static QPoint ReadLabelOffset();

private:
    platform::Printer &m_printer;
    PrintScope m_scope;
    platform::PrintProgress m_progress;
    QString m_fontName;
};
