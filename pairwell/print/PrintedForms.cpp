#include "pairwell/print/PrintedForms.h"

#include "pairwell/members/MemberValues.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "platform/printing/Printer.h"

#include <algorithm>

namespace {

// Far beyond any count of copies that could be printed, and small enough to
// stay exact as a whole number.
constexpr double MostCopies = 1e15;

constexpr double FormFontSize = 10;

// The member information form's lines start this far in.
constexpr int FormIndent = 4;

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString underscores(int count)
{
    return QString(count, QLatin1Char('_'));
}

QString formFontName()
{
    return QStringLiteral("MS Sans Serif");
}

void setFormFont(platform::Printer &printer)
{
    printer.setFontName(formFontName());
    printer.setFontSize(FormFontSize);
    printer.setFontItalic(false);
}

void printBlank(platform::Printer &printer)
{
    printer.printLine(QString());
}

void printIndented(platform::Printer &printer, const QString &text)
{
    printer.printLine(spaces(FormIndent) + text);
}

// Questions `first` to `last`, each its question line, its options line and
// an empty line; the empty line after `last` only when asked for, so that a
// page ends with its last question.
void printQuestions(platform::Printer &printer, int first, int last, bool blankAfterLast)
{
    for (int number = first; number <= last; ++number) {
        printer.printLine(QuestionLine(number));
        printer.printLine(OptionsLine(number));
        if (number < last || blankAfterLast)
            printBlank(printer);
    }
}

} // namespace

qint64 RequestedCopies(const QString &copiesText)
{
    const double value = NumericValue(copiesText);
    if (!(value > 0))
        return 0;
    return RoundHalfEven(std::min(value, MostCopies));
}

void PrintMemberInformationForm(platform::Printer &printer, const QString &serviceName)
{
    setFormFont(printer);
    printBlank(printer);
    printer.printLine(spaces(45) + serviceName + QStringLiteral(" Information Form"));
    printBlank(printer);
    printBlank(printer);
    setFormFont(printer);
    printIndented(printer, QStringLiteral("Please provide all the information requested below.  Thank you."));
    printIndented(printer, underscores(87));
    printBlank(printer);
    printIndented(printer, QStringLiteral("First Name ____________________  Last Name _____________________  "
                                          "Age ______  Sex _____"));
    printBlank(printer);
    printIndented(printer, QStringLiteral("Home Address ") + underscores(74));
    for (int line = 0; line < 2; ++line)
        printIndented(printer, spaces(29) + underscores(74));
    printBlank(printer);
    printIndented(printer, QStringLiteral("Home Phone _________________"));
    printBlank(printer);
    printBlank(printer);
    printIndented(printer, QStringLiteral("Work Address ") + underscores(74));
    for (int line = 0; line < 2; ++line)
        printIndented(printer, spaces(27) + underscores(74));
    printBlank(printer);
    printIndented(printer, QStringLiteral("Work Phone _________________"));
    printBlank(printer);
    printIndented(printer, QStringLiteral("Minimum Age of Each Match ______     Maximum Age of Each Match ______"));
    printer.endDoc();
}

// Three jobs of one page each. Ending a job ends its page, so no new page
// is started before it: that would send an empty sheet after every page.
void PrintQuestionnaire(platform::Printer &printer, const QString &serviceName)
{
    setFormFont(printer);
    printBlank(printer);
    printer.printLine(spaces(50) + serviceName + QStringLiteral(" Questionnaire"));
    printBlank(printer);
    printBlank(printer);
    setFormFont(printer);
    for (const QString &heading : QuestionnaireHeadingLines())
        printer.printLine(heading);
    printer.printLine(underscores(PrintedUnderscoreCount));
    printBlank(printer);
    printQuestions(printer, 1, 18, false);
    printer.endDoc();

    printBlank(printer);
    printBlank(printer);
    printer.setFontName(formFontName());
    printer.setFontSize(FormFontSize);
    printQuestions(printer, 19, 38, false);
    printer.endDoc();

    printBlank(printer);
    printBlank(printer);
    printer.setFontName(formFontName());
    printer.setFontSize(FormFontSize);
    printQuestions(printer, 39, QuestionCount, true);
    printer.endDoc();
}

void PrintForms(platform::Printer &printer, PrintedForm form, const QString &serviceName, qint64 copies,
                const platform::PrintProgress &progress)
{
    const QString title = TrimSpaces(serviceName);
    for (qint64 copy = 0; copy < copies && !printer.isStopped(); ++copy) {
        if (form == PrintedForm::MemberInformation)
            PrintMemberInformationForm(printer, title);
        else
            PrintQuestionnaire(printer, title);
        if (progress && !progress(copy + 1, copies))
            break;
    }
}
