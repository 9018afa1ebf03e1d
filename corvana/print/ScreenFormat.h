#pragma once

#include "corvana/print/Printout.h"
#include "platform/printing/Printer.h"

#include <QList>
#include <QRect>
#include <QString>

// One control of the main window's field area as the screen format prints
// it: its kind, its place at the moment of printing in twips relative to
// the field frame, and what it shows.
struct ScreenControl {
    enum class Kind { Label, TextBox };
    Kind kind = Kind::Label;
    QRect place;
    QString text; // a label's caption, a text box's text
    // A caption that the screen shows cut to its label's width (in twips)
    // is cut to that width on paper too; 0: printed whole.
    qint32 captionWidth = 0;
};

// What the main window hands the screen format: the labels and text boxes
// of its field area in the order of its control collection, and the
// default font the page is printed in.
struct ScreenContents {
    QList<ScreenControl> controls;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 8;
};

// The contact on screen as a picture of the main window's field area, on
// one portrait page: each caption at its place, each field's text inside a
// box drawn where the field is.
class ScreenFormatPrintout {
public:
    ScreenFormatPrintout(platform::Printer &printer, ScreenContents contents);

    // Prints the page and ends the run; how it ended when not well (a
    // failure is titled "Print Error"), for the window to show.
    std::optional<PrintProblem> ScreenFormat();

private:
    void useScreenFont();

    platform::Printer &m_printer;
    ScreenContents m_contents;
};
