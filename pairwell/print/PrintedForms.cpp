#include "pairwell/print/PrintedForms.h"

#include "pairwell/members/MemberValues.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "platform/printing/Printer.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Far beyond any count of copies that could be printed, and small enough to
// stay exact as a whole number.
constexpr double MostCopies = 1e15;

constexpr double FormFontSize = 10;
// A title too wide for the paper shrinks, in half points, down to this
// size; too wide even then, it goes on two lines.
constexpr double SmallestTitleSize = 6;

// The line on which a returned questionnaire names its member.
constexpr int NameUnderscoreCount = 50;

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

// The title split at the space nearest its middle (at its middle when it
// has no space), for two lines.
QStringList titleHalves(const QString &title)
{
    const qsizetype middle = title.size() / 2;
    qsizetype split = -1;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == QLatin1Char(' ') && (split < 0 || qAbs(i - middle) < qAbs(split - middle)))
            split = i;
    }
    if (split <= 0)
        return {title.left(middle), title.mid(middle)};
    return {title.left(split), title.mid(split + 1)};
}

// The title after its centring spaces, as many of them as leave it on the
// paper; too wide even without them, it is printed smaller, and split in
// two when it needs to be.
void printTitle(platform::Printer &printer, int centringSpaces, const QString &title)
{
    const qint32 room = printer.printableWidth();
    for (int leading = centringSpaces; leading >= 0; --leading) {
        const QString line = spaces(leading) + title;
        if (room <= 0 || printer.textWidth(line) <= room) {
            printer.printLine(line);
            return;
        }
    }
    const double fitting = std::floor(2 * FormFontSize * room / std::max(1, printer.textWidth(title))) / 2;
    printer.setFontSize(std::clamp(fitting, SmallestTitleSize, FormFontSize));
    if (printer.textWidth(title) <= room) {
        printer.printLine(title);
    } else {
        for (const QString &half : titleHalves(title))
            printer.printLine(half, room); // a half too wide even so ends in an ellipsis
    }
    printer.setFontSize(FormFontSize);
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

QString NoCopiesMessage(const QString &copiesText)
{
    const QString typed = TrimSpaces(copiesText);
    if (typed.isEmpty())
        return QStringLiteral("Nothing was printed: the number of copies to print is empty.");
    static const QRegularExpression startsWithNumber(QStringLiteral(R"(^[+-]?(\d|\.\d))"));
    if (!startsWithNumber.match(typed).hasMatch())
        return QStringLiteral("Nothing was printed: \"%1\" is not a number of copies.").arg(typed);
    const double value = NumericValue(typed);
    if (value > 0)
        return QStringLiteral("Nothing was printed: the number of copies to print, %1, rounds to 0.")
            .arg(DecimalText(value));
    return QStringLiteral("Nothing was printed: the number of copies to print is %1.").arg(DecimalText(value));
}

void PrintMemberInformationForm(platform::Printer &printer, const QString &serviceName)
{
    setFormFont(printer);
    printBlank(printer);
    printTitle(printer, 45, serviceName + QStringLiteral(" Information Form"));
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
    printTitle(printer, 50, serviceName + QStringLiteral(" Questionnaire"));
    printBlank(printer);
    printer.printLine(QStringLiteral("Name ") + underscores(NameUnderscoreCount));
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

qint64 PrintForms(platform::Printer &printer, PrintedForm form, const QString &serviceName, qint64 copies,
                  const platform::PrintProgress &progress)
{
    const QString title = TrimSpaces(serviceName);
    qint64 printed = 0;
    for (qint64 copy = 0; copy < copies && !printer.isStopped(); ++copy) {
        if (form == PrintedForm::MemberInformation)
            PrintMemberInformationForm(printer, title);
        else
            PrintQuestionnaire(printer, title);
        if (printer.isStopped())
            break;
        printed = copy + 1;
        if (progress && !progress(printed, copies)) {
            printer.cancelRun();
            break;
        }
    }
    return printed;
}

QString FormsCancelledMessage(PrintedForm form, const platform::Printer &printer, qint64 printed, qint64 asked)
{
    if (!printer.sendsEachJob())
        return QStringLiteral("Printing cancelled. No PDF file was saved.");
    const QString forms = form == PrintedForm::MemberInformation ? QStringLiteral("member information forms")
                                                                 : QStringLiteral("questionnaires");
    return QStringLiteral("Printing cancelled. %1 of %2 %3 %4 sent to the printer.")
        .arg(printed)
        .arg(asked)
        .arg(forms, printed == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}
