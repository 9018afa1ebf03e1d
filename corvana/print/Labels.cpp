#include "corvana/print/Labels.h"

#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameList.h"
#include "corvana/records/clsCorvana.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"

#include <algorithm>

namespace {

constexpr int SlotsPerSheet = 30;
constexpr int RowsPerColumn = 10;
constexpr int LabelFontSize = 10;
constexpr int LinePitch = 220;

// The label sheet's grid: column lefts and row tops, in twips. The rows lie
// unevenly, as the sheets' labels do.
constexpr int ColumnX[] = {90, 4060, 8060};
constexpr int RowY[RowsPerColumn] = {500, 2010, 3500, 4950, 6400, 7800, 9200, 10700, 12000, 13430};
// A line longer than this is cut, so that it stays on its own label, off
// the one beside it and, in the right column, inside the printable area.
constexpr int LabelTextWidth = 3450;

// The offset is for a printer that feeds a little off: a larger one would
// put whole labels off the sheet, and a huge one the positions beyond the
// range of their numbers.
constexpr int LargestOffset = 1440;

int offsetSetting(const QString &key)
{
    bool ok = false;
    const int twips = ReadIniString(QStringLiteral("Print"), key).toInt(&ok);
    return ok ? std::clamp(twips, -LargestOffset, LargestOffset) : 0;
}

} // namespace

LabelPrintout::LabelPrintout(platform::Printer &printer, const PrintScope &scope, platform::PrintProgress progress)
    : m_printer(printer)
    , m_scope(scope)
    , m_progress(std::move(progress))
    , m_fontName(scope.fontName)
{
}

QPoint LabelPrintout::SlotPosition(int slot)
{
    const int index = slot - 1;
    return QPoint(ColumnX[index / RowsPerColumn], RowY[index % RowsPerColumn]);
}

QPoint LabelPrintout::ReadLabelOffset()
{
    return QPoint(offsetSetting(QStringLiteral("OffsetX")), offsetSetting(QStringLiteral("OffsetY")));
}

void LabelPrintout::PrintLabel(int x, int y, const QString &text)
{
    m_printer.moveTo(x, y);
    m_printer.setFontSize(LabelFontSize);
    m_printer.setFontBold(false);
    m_printer.setFontName(m_fontName);
    m_printer.printLine(text, LabelTextWidth);
}

std::optional<PrintProblem> LabelPrintout::Labels()
{
    const QPoint offset = ReadLabelOffset();
    m_printer.setOrientation(platform::PrinterOrientation::Portrait);
    // Opens the document in the label font, so that even an empty list
    // gives a sheet.
    PrintLabel(0, 0, QString());

    int slot = 1;
    const int entries = m_scope.names.count();
    for (int j = 0; j < entries && !m_printer.isStopped(); ++j) {
        if (m_scope.selectedOnly && !m_scope.names.isSelected(j))
            continue; // takes no slot
        const QString record = m_scope.rolodex.GetAddress(m_scope.names.entry(j));
        const QPoint position = SlotPosition(slot) + offset;
        int y = position.y();
        PrintLabel(position.x(), y, Delimiter(record, TAB, FieldName));
        for (qint16 field = FieldAddressLine1; field <= FieldAddressLine4; ++field) {
            const QString line = Delimiter(record, TAB, field);
            if (line.isEmpty())
                continue;
            y += LinePitch;
            PrintLabel(position.x(), y, line);
        }

        if (++slot > SlotsPerSheet) {
            m_printer.endDoc();
            m_printer.moveTo(0, 0);
            slot = 1;
            if (m_progress && !m_progress(j + 1, entries)) {
                m_printer.cancelRun();
                break;
            }
        }
    }
    m_printer.endDoc();
    return FinishPrintout(m_printer, QStringLiteral("Labels Error"));
}
