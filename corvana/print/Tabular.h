#pragma once

#include "corvana/print/Printout.h"
#include "corvana/settings/Settings.h"
#include "platform/printing/Printer.h"

#include <QString>

#include <array>

// The headings of the four telephone columns: the captions of the main
// window's telephone labels as the user currently sees them.
struct TabularHeadings {
    QString telephone = QStringLiteral("Telephone");
    QString telefax = QStringLiteral("Telefax");
    QString homeTelephone = QStringLiteral("Home Phone");
    QString modem = QStringLiteral("Modem");
};

// The listing's title the user gave last time ([Report] Title), which the
// prompt for the next one proposes, and storing the one given now.
QString RememberedReportTitle();
void RememberReportTitle(const QString &title, SettingsProblems &problems);

// The contacts of the scope as a titled table in landscape: name, first
// address line and the four numbers in a row, the further address lines
// below it, 36 lines to a page, each page a print job of its own with its
// number at the foot.
class TabularPrintout {
public:
    // `title` heads every page; the window asks the user for it.
    TabularPrintout(platform::Printer &printer, const PrintScope &scope, TabularHeadings headings, QString title,
                    platform::PrintProgress progress = {});

    // Prints the whole run and ends it; how it ended when not well (a
    // failure is titled "Print Error"), for the window to show.
    std::optional<PrintProblem> Tabular();
    // One line of text at (x, y) in the listing's font, cut to `width`
    // twips when that is above 0.
    void PrintRow(qint32 x, qint32 y, const QString &text, qint16 iBold, qint32 width = 0);

private:
    // One text in each of the six columns at the current y, each cut to
    // its column so that a long one cannot run into the next.
    void printColumns(const std::array<QString, 6> &texts, qint16 iBold);
    void printContact(const QString &record);
    void advanceLine();
    void startNewPage();
    void printPageHeader();
    void printFooter();

    platform::Printer &m_printer;
    PrintScope m_scope;
    TabularHeadings m_headings;
    platform::PrintProgress m_progress;
    QString m_fontName;

    QString m_title;
    int m_pageNumber = 1;
    int m_lineCounter = 0;
    qint32 m_y = 0;
    qint64 m_entriesDone = 0;
};
