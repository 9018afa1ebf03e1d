/*
 * Prints the contact listing in landscape and keeps the title the user gave. Tabular walks the
 * name list in order, skipping unselected entries when only the selection is wanted. printContact
 * prints one row across the six columns, then the further address lines under the address column.
 * Every line goes through advanceLine, which moves the shared y and line counter. At the fortieth
 * line it calls startNewPage, which ends the page as its own document, asks the progress hook
 * whether to go on and opens the next page with its header.
 */
#include "corvana/print/Tabular.h"

#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameList.h"
#include "corvana/records/clsCorvana.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"

#include <algorithm>

namespace {

constexpr int FontSize = 10;
constexpr qint32 LinePitch = 250;
constexpr int LinesPerPage = 40;
constexpr qint32 PageTop = 100;
constexpr qint32 FooterX = 100;
constexpr qint32 FooterY = 11000;
// The title is centred on this x, taking 100 twips per character each side.
constexpr qint32 TitleCentre = 9000;

constexpr qint32 NameX = 100;
constexpr qint32 AddressX = 4000;
constexpr qint32 TelephoneX = 7000;
constexpr qint32 TelefaxX = 9000;
constexpr qint32 HomeTelephoneX = 11000;
constexpr qint32 ModemX = 13000;
// Each column's text stops this far before the next column begins; the
// last column is as wide as the other numbers.
constexpr qint32 ColumnGap = 100;
// NumberWidth = 11000 - 9000 - 100 = 1900 twips, so the modem column ends at TableRight = 13000 +
// 1900 = 14900.
constexpr qint32 NumberWidth = HomeTelephoneX - TelefaxX - ColumnGap;
constexpr qint32 TableRight = ModemX + NumberWidth;

// Example: the address column at 4000, followed by the telephone column at 7000, gets 7000 - 4000
// - 100 = 2900 twips.
constexpr qint32 widthFrom(qint32 x, qint32 nextX)
{
    return nextX - x - ColumnGap;
}

const QString TitleSection = QStringLiteral("Report");
const QString TitleKey = QStringLiteral("Title");

} // namespace

QString RememberedReportTitle()
{
    return ReadIniString(TitleSection, TitleKey);
}

void RememberReportTitle(const QString &title, SettingsProblems &problems)
{
    WriteIniString(TitleSection, TitleKey, title, problems);
}

TabularPrintout::TabularPrintout(platform::Printer &printer, const PrintScope &scope, TabularHeadings headings,
                                 QString title, platform::PrintProgress progress)
    : m_printer(printer)
    , m_scope(scope)
    , m_headings(std::move(headings))
    , m_progress(std::move(progress))
    , m_fontName(scope.fontName)
    , m_title(std::move(title))
{
}

// Size, weight and name are set on every call, so a line's look never depends on what was printed
// before it.
void TabularPrintout::PrintRow(qint32 x, qint32 y, const QString &text, qint16 iBold, qint32 width)
{
    m_printer.moveTo(x, y);
    m_printer.setFontSize(FontSize);
    m_printer.setFontBold(iBold != 0);
    m_printer.setFontName(m_fontName);
    m_printer.printLine(text, width);
}

void TabularPrintout::printColumns(const std::array<QString, 6> &texts, qint16 iBold)
{
    PrintRow(NameX, m_y, texts[0], iBold, widthFrom(NameX, AddressX));
    PrintRow(AddressX, m_y, texts[1], iBold, widthFrom(AddressX, TelephoneX));
    PrintRow(TelephoneX, m_y, texts[2], iBold, widthFrom(TelephoneX, TelefaxX));
    PrintRow(TelefaxX, m_y, texts[3], iBold, widthFrom(TelefaxX, HomeTelephoneX));
    PrintRow(HomeTelephoneX, m_y, texts[4], iBold, widthFrom(HomeTelephoneX, ModemX));
    PrintRow(ModemX, m_y, texts[5], iBold, NumberWidth);
}

std::optional<PrintProblem> TabularPrintout::Tabular()
{
    m_printer.setOrientation(platform::PrinterOrientation::Landscape);
    m_pageNumber = 1;
    PrintRow(0, 0, QString(), 0); // opens the document
    m_y = PageTop;
    printPageHeader();

    const int entries = m_scope.names.count();
    for (int j = 0; j < entries && !m_printer.isStopped(); ++j) {
        m_entriesDone = j + 1; // counts as done from its first row
        if (m_scope.selectedOnly && !m_scope.names.isSelected(j))
            continue;
        printContact(m_scope.rolodex.GetAddress(m_scope.names.entry(j)));
    }
    m_entriesDone = entries;
    printFooter();
    m_printer.endDoc();
    return FinishPrintout(m_printer, QStringLiteral("Print Error"));
}

void TabularPrintout::printContact(const QString &record)
{
    printColumns({Delimiter(record, TAB, FieldName), Delimiter(record, TAB, FieldAddressLine1),
                  Delimiter(record, TAB, FieldTelephone), Delimiter(record, TAB, FieldTelefax),
                  Delimiter(record, TAB, FieldHomeTelephone), Delimiter(record, TAB, FieldModem)},
                 0);
    advanceLine();
    // Empty further address lines take no line, so a contact uses one to four lines.
    for (qint16 field : {FieldAddressLine2, FieldAddressLine3, FieldAddressLine4}) {
        const QString line = Delimiter(record, TAB, field);
        if (line.isEmpty())
            continue;
        PrintRow(AddressX, m_y, line, 0, widthFrom(AddressX, TelephoneX));
        advanceLine();
    }
}

// The header's four lines count too, so a page holds 40 - 4 = 36 contact lines. The last of them
// lies at y = 100 + 39 × 250 = 9850, above the footer at 11000.
void TabularPrintout::advanceLine()
{
    m_y += LinePitch;
    ++m_lineCounter;
    if (m_lineCounter >= LinesPerPage)
        startNewPage();
}

void TabularPrintout::startNewPage()
{
    // The counter and y are reset before the next header, so its four lines start again at the
    // top.
    printFooter();
    ++m_pageNumber;
    m_lineCounter = 0;
    m_y = PageTop;
    m_printer.endDoc();
    // The hook gets the entries passed so far, selected or not, out of all entries. A false answer
    // calls the run off and opens no further page.
    if (m_progress && !m_printer.isStopped() && !m_progress(m_entriesDone, m_scope.names.count())) {
        m_printer.cancelRun();
        return;
    }
    // After endDoc a new document begins, so the orientation and the empty opening line are
    // repeated as at the start of the run.
    m_printer.setOrientation(platform::PrinterOrientation::Landscape);
    PrintRow(0, 0, QString(), 0);
    printPageHeader();
}

// Example: "Clients" has 7 characters, so the upper-cased title starts at 9000 - 700 = 8300 and
// may run 14900 - 8300 = 6600 twips. A title of 90 characters or more starts at 0.
void TabularPrintout::printPageHeader()
{
    // A title too long to centre starts at the left edge instead of off
    // the paper.
    const qint32 titleX = std::max<qint32>(0, TitleCentre - 100 * qint32(m_title.size()));
    PrintRow(titleX, m_y, m_title.toUpper(), 1, TableRight - titleX);
    advanceLine();
    advanceLine();
    printColumns({QStringLiteral("Name"), QStringLiteral("Address"), m_headings.telephone, m_headings.telefax,
                  m_headings.homeTelephone, m_headings.modem},
                 1);
    advanceLine();
    advanceLine();
}

void TabularPrintout::printFooter()
{
    // "Page", a space, and the number as the classic number-to-text
    // conversion writes it, with a space in front.
    PrintRow(FooterX, FooterY, QStringLiteral("Page  ") + QString::number(m_pageNumber), 0);
}
