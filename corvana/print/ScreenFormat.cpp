#include "corvana/print/ScreenFormat.h"

#include "corvana/print/Printout.h"

#include <algorithm>

namespace {
// The text stands this far inside its box.
constexpr qint32 TextInset = 50;
} // namespace

ScreenFormatPrintout::ScreenFormatPrintout(platform::Printer &printer, ScreenContents contents)
    : m_printer(printer)
    , m_contents(std::move(contents))
{
}

void ScreenFormatPrintout::useScreenFont()
{
    m_printer.setFontSize(m_contents.fontSize);
    m_printer.setFontName(m_contents.fontName);
}

std::optional<PrintProblem> ScreenFormatPrintout::ScreenFormat()
{
    m_printer.setOrientation(platform::PrinterOrientation::Portrait);
    useScreenFont();
    m_printer.moveTo(0, 0);
    m_printer.printLine(QString()); // opens the document

    for (const ScreenControl &control : std::as_const(m_contents.controls)) {
        const QRect &place = control.place;
        m_printer.moveTo(place.left(), place.top());
        useScreenFont();
        if (control.kind == ScreenControl::Kind::TextBox) {
            // QRect's right() and bottom() stop one short of left + width.
            m_printer.drawRectangle(place.left(), place.top(), place.left() + place.width(),
                                    place.top() + place.height());
            m_printer.moveTo(place.left() + TextInset, place.top() + TextInset);
            // Like the box on screen, the box on paper shows no more than
            // fits inside it.
            m_printer.printLine(control.text, std::max<qint32>(1, place.width() - 2 * TextInset));
            continue;
        }
        // A caption cut on screen would otherwise run across its box.
        m_printer.printLine(control.text, control.captionWidth);
    }
    m_printer.endDoc();
    return FinishPrintout(m_printer, QStringLiteral("Print Error"));
}
