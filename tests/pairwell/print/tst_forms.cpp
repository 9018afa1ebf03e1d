/*
 * Tests how the member information form and the three-page questionnaire are printed, using a
 * recording printer that keeps every job's calls. A second path makes a real print run write a
 * PDF, when PAIRWELL_PRINT_PDF names the file, and reads the words back with their positions. Each
 * test calls PrintForms and then finishRun before it inspects jobs, status or output. The helpers
 * in the anonymous namespace build the expected texts and check that every line sits at the left
 * edge, one line height below the one before. Other tests cover reading the copy count from text,
 * stopping on printer failure, and the messages for no copies or for cancelled copies.
 */
#include "pairwell/print/PairwellPrinting.h"
#include "pairwell/print/PrintedForms.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "platform/printing/PrintRuns.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/PdfText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using platform::PrintCall;
using platform::PrintJob;
using platform::RecordingPrinter;

namespace {

// The recording printer's line height for a 10-point font.
constexpr int LineHeight = 230;

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString underscores(int count)
{
    return QString(count, QLatin1Char('_'));
}

// Every line of `job` starts at the left edge, one line below the one
// before, in "MS Sans Serif" 10, neither bold nor italic.
void checkLayout(const PrintJob &job)
{
    const QList<PrintCall> lines = job.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const PrintCall &line = lines.at(i);
        // The label is kept in a named QByteArray so that its constData() stays valid for every
        // QVERIFY2 below.
        const QByteArray where = QStringLiteral("line %1: %2").arg(i).arg(line.text).toUtf8();
        QVERIFY2(line.x == 0 && line.y == i * LineHeight, where.constData());
        QVERIFY2(line.fontName == QLatin1String("MS Sans Serif") && line.fontSize == 10, where.constData());
        QVERIFY2(!line.bold && !line.italic, where.constData());
    }
}

QStringList textsOf(const PrintJob &job)
{
    QStringList texts;
    for (const PrintCall &line : job.lines())
        texts << line.text;
    return texts;
}

// Question lines and options lines of `first` to `last`, with the blank
// lines between them, and one after `last` when asked.
QStringList questionLines(int first, int last, bool blankAfterLast)
{
    QStringList lines;
    for (int number = first; number <= last; ++number) {
        lines << QuestionLine(number) << OptionsLine(number);
        // Every question except the last is followed by a blank line, and the last one too when
        // asked. Questions 1 to 18 without the final blank give 18 * 3 - 1 = 53 lines.
        if (number < last || blankAfterLast)
            lines << QString();
    }
    return lines;
}

} // namespace

class tst_Forms : public QObject {
    Q_OBJECT
private slots:
    void memberInformationFormLineByLine_data();
    void memberInformationFormLineByLine();
    void questionnaireIsThreeOnePageJobs();
    void copiesFromTheBoxText_data();
    void copiesFromTheBoxText();
    void aFailingPrinterStopsTheCopies();
    void questionnaireInAPdf();
    void aLongServiceNameFitsThePaper_data();
    void aLongServiceNameFitsThePaper();
    void noCopiesSayWhyNothingWasPrinted_data();
    void noCopiesSayWhyNothingWasPrinted();
    void calledOffCopiesSayHowManyWentOut();
};

void tst_Forms::memberInformationFormLineByLine_data()
{
    QTest::addColumn<QString>("serviceName");
    QTest::addColumn<QString>("title");
    // The service name is trimmed and placed behind 45 spaces. With no name, the space before
    // "Information Form" is still printed.
    QTest::newRow("name trimmed") << "  Sunrise Dating  " << spaces(45) + "Sunrise Dating Information Form";
    QTest::newRow("no name") << "" << spaces(45) + " Information Form";
}

void tst_Forms::memberInformationFormLineByLine()
{
    QFETCH(QString, serviceName);
    QFETCH(QString, title);
    RecordingPrinter printer;
    PrintForms(printer, PrintedForm::MemberInformation, serviceName, 1);
    printer.finishRun();

    QCOMPARE(printer.jobs().size(), 1);
    QCOMPARE(printer.jobs()[0].pageCount(), 1);
    // Every body line of the form is indented by four spaces.
    const QString in = spaces(4);
    const QStringList expected = {
        "",
        title,
        "",
        "",
        in + "Please provide all the information requested below.  Thank you.",
        in + underscores(87),
        "",
        in + "First Name ____________________  Last Name _____________________  Age ______  Sex _____",
        "",
        in + "Home Address " + underscores(74),
        in + spaces(29) + underscores(74),
        in + spaces(29) + underscores(74),
        "",
        in + "Home Phone _________________",
        "",
        "",
        in + "Work Address " + underscores(74),
        in + spaces(27) + underscores(74),
        in + spaces(27) + underscores(74),
        "",
        in + "Work Phone _________________",
        "",
        in + "Minimum Age of Each Match ______     Maximum Age of Each Match ______",
    };
    QCOMPARE(textsOf(printer.jobs()[0]), expected);
    checkLayout(printer.jobs()[0]);
    // A run that ends normally keeps its output.
    QVERIFY(printer.recording()->outputKept);
}

void tst_Forms::questionnaireIsThreeOnePageJobs()
{
    RecordingPrinter printer;
    // The name is trimmed in the title, which comes out as "Sunrise Questionnaire".
    PrintForms(printer, PrintedForm::Questionnaire, " Sunrise ", 1);
    printer.finishRun();

    const QList<PrintJob> &jobs = printer.jobs();
    QCOMPARE(jobs.size(), 3);
    for (const PrintJob &job : jobs) {
        checkLayout(job);
        // A failed QVERIFY2 inside checkLayout only returns from the helper, so the test stops
        // here on its own.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(job.pageCount(), 1);
        // Each page is a separate job made only of Line calls.
        for (const PrintCall &call : job.calls)
            QVERIFY(call.kind == PrintCall::Kind::Line);
    }

    const QStringList first = textsOf(jobs[0]);
    QStringList expectedFirst = {
        "",
        spaces(50) + "Sunrise Questionnaire",
        "",
        "Name " + underscores(50),
        "",
        "Please answer all the following questions.  Please choose only *one* answer for each question.",
        "There are no right or wrong answers; this is only a survey of your likes, dislikes, and feelings.",
        underscores(89),
        "",
    };
    // Page one has nine heading lines and then questions 1 to 18.
    expectedFirst += questionLines(1, 18, false);
    QCOMPARE(first, expectedFirst);
    // The questions as they are worded on paper.
    QCOMPARE(first.mid(9, 2), (QStringList{"1) Which of the following activities do you enjoy the most?",
                                           "      a) Reading     b) Watching T.V.     c) Playing sports     "
                                           "d) Hiking     e) Using the Internet"}));
    QCOMPARE(first.mid(9 + 12 * 3, 2),
             (QStringList{"13) I find telephone calls to be welcome interruptions.", "       a) True     b) False"}));
    QCOMPARE(first.mid(9 + 14 * 3, 2), (QStringList{"15) How frequently do you go to bars?",
                                                    "       a) Very frequently     b) Occasionally     c) Seldom     "
                                                    "d) Never"}));
    // Page one ends with the options of question 18 and has no blank line after them.
    QVERIFY(first.constLast().startsWith(QLatin1String("       a) True")));

    // Pages two and three each start with two blank lines. Only the last page ends with a blank,
    // so its question 50 is third from the end.
    QCOMPARE(textsOf(jobs[1]), QStringList({"", ""}) + questionLines(19, 38, false));
    const QStringList third = textsOf(jobs[2]);
    QCOMPARE(third, QStringList({"", ""}) + questionLines(39, 50, true));
    QVERIFY(third.at(third.size() - 3).startsWith(QLatin1String("50) ")));
}

void tst_Forms::copiesFromTheBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("copies");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("text") << "many" << 0;
    // Copy counts are rounded half to even, so 0.4 gives none and 3.5 gives 4. Negative counts and
    // text that is not a number give none, and " 3 copies" takes its leading number.
    QTest::newRow("0.4 rounds to none") << "0.4" << 0;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("1.5 to even") << "1.5" << 2;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("leading number") << " 3 copies" << 3;
}

void tst_Forms::copiesFromTheBoxText()
{
    QFETCH(QString, text);
    QFETCH(int, copies);
    QCOMPARE(RequestedCopies(text), qint64(copies));

    RecordingPrinter forms;
    PrintForms(forms, PrintedForm::MemberInformation, "Sunrise", RequestedCopies(text));
    forms.finishRun();
    // A member information form is one job per copy, and a questionnaire is three.
    QCOMPARE(forms.jobs().size(), copies);

    RecordingPrinter questionnaires;
    PrintForms(questionnaires, PrintedForm::Questionnaire, "Sunrise", RequestedCopies(text));
    questionnaires.finishRun();
    QCOMPARE(questionnaires.jobs().size(), 3 * copies);
    // Every copy starts afresh at the top of its own sheet.
    for (int job = 0; job < questionnaires.jobs().size(); job += 3)
        QCOMPARE(questionnaires.jobs()[job].lines().at(1).text, spaces(50) + "Sunrise Questionnaire");
}

void tst_Forms::aFailingPrinterStopsTheCopies()
{
    // A count far beyond what could be printed: the copies must stop with
    // the printer instead of running on without end.
    QVERIFY(RequestedCopies("1e300") > 1000000000);

    RecordingPrinter refusing;
    // The very first job fails to start. No job is recorded, and the printer's description is kept
    // as given.
    refusing.failAtJobStart(1, "The printer is out of paper.");
    PrintForms(refusing, PrintedForm::Questionnaire, "Sunrise", RequestedCopies("1e300"));
    refusing.finishRun();
    QCOMPARE(refusing.status(), platform::Printer::Status::Failed);
    QCOMPARE(refusing.failureDescription(), QStringLiteral("The printer is out of paper."));
    QVERIFY(refusing.jobs().isEmpty());

    // The second page of the first copy fails: the first went out.
    RecordingPrinter failingLater;
    // Ending the second job fails. Only the first job counts as ended, and no second copy is
    // started.
    failingLater.failAtJobEnd(2, "Spooler error");
    PrintForms(failingLater, PrintedForm::Questionnaire, "Sunrise", 2);
    failingLater.finishRun();
    QCOMPARE(failingLater.status(), platform::Printer::Status::Failed);
    QCOMPARE(failingLater.jobs().size(), 1);
    QCOMPARE(failingLater.jobsEnded(), 1);
}

void tst_Forms::questionnaireInAPdf()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("questionnaire.pdf");
    // The variable sends the run to a PDF at `path`. The inner block destroys the printer before
    // the file is read, and the variable is unset afterwards so later runs print normally.
    qputenv("PAIRWELL_PRINT_PDF", path.toLocal8Bit());
    {
        const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
        PrintForms(*printer, PrintedForm::Questionnaire, "Sunrise", 1);
        printer->finishRun();
        QCOMPARE(printer->status(), platform::Printer::Status::Ready);
    }
    qunsetenv("PAIRWELL_PRINT_PDF");

    QString error;
    const QList<PdfPage> pages = readPdfText(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pages.size(), 3); // one page per job, no empty sheet between them

    // The printable area starts a quarter inch in; lines follow one another
    // at one line height of the font, whatever font stands in.
    constexpr double Margin = 18;
    const PdfWord *please = pages[0].find("Please");
    const PdfWord *first = pages[0].find("1)");
    const PdfWord *second = pages[0].find("2)");
    QVERIFY(please && first && second);
    // Questions 1 and 2 are three lines apart (question, options, blank), so the gap is divided by
    // three.
    const double lineHeight = (second->yMin - first->yMin) / 3;
    QVERIFY2(lineHeight > 10 && lineHeight < 14, qPrintable(QString::number(lineHeight)));
    QVERIFY(qAbs(please->xMin - Margin) <= 1);
    QVERIFY(qAbs(first->xMin - Margin) <= 1);
    QVERIFY(qAbs(first->yMin - please->yMin - 4 * lineHeight) <= 1);
    const PdfWord *title = pages[0].find("Questionnaire");
    QVERIFY(title);
    QVERIFY(qAbs(title->yMin - please->yMin + 4 * lineHeight) <= 1);
    QVERIFY(title->xMin > 100); // behind its fifty spaces
    // The member's name goes on a line of its own between title and heading.
    const PdfWord *name = pages[0].find("Name");
    QVERIFY(name);
    QVERIFY(qAbs(name->yMin - please->yMin + 2 * lineHeight) <= 1);
    QVERIFY(qAbs(name->xMin - Margin) <= 1);

    // Each page starts with the question that the previous one left off at,
    // two lines down, and nothing runs off the right of the printable area.
    const QList<QPair<QString, QString>> pageStarts = {{"19)", "18)"}, {"39)", "38)"}};
    for (int page = 1; page <= 2; ++page) {
        const PdfWord *start = pages[page].find(pageStarts[page - 1].first);
        QVERIFY2(start, qPrintable(pageStarts[page - 1].first));
        QVERIFY(qAbs(start->yMin - please->yMin + 3 * lineHeight) <= 1);
        // A page does not repeat the last question of the page before.
        QVERIFY(!pages[page].find(pageStarts[page - 1].second));
    }
    QVERIFY(pages[0].find("18)"));
    QVERIFY(pages[2].find("50)"));
    for (const PdfPage &page : pages) {
        for (const PdfWord &word : page.words) {
            // Words may reach within half a point of the right and bottom margins.
            QVERIFY2(word.xMax <= page.width - Margin + 0.5, qPrintable(word.text));
            QVERIFY2(word.yMax <= page.height - Margin + 0.5, qPrintable(word.text));
        }
    }
}

void tst_Forms::aLongServiceNameFitsThePaper_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("titleLines");
    QTest::addColumn<int>("leadingSpaces");
    QTest::addColumn<double>("fontSize");
    // The form goes through the test data as an int and is turned back with PrintedForm(form).
    const int forms = int(PrintedForm::MemberInformation);
    const int questionnaires = int(PrintedForm::Questionnaire);
    // The recording printer's characters are 100 twips wide at 10 points,
    // on a line of 11520 twips.
    QTest::newRow("form: fits behind its spaces") << forms << 49 << 1 << 45 << 10.0;
    QTest::newRow("form: fewer spaces") << forms << 89 << 1 << 9 << 10.0;
    QTest::newRow("form: smaller, at the left") << forms << 119 << 1 << 0 << 8.0;
    QTest::newRow("questionnaire: smaller, at the left") << questionnaires << 119 << 1 << 0 << 8.5;
    // At 6 points a character takes 60 twips, so a line holds at most 192 characters, and a
    // 249-character name needs two title lines.
    QTest::newRow("form: two lines") << forms << 249 << 2 << 0 << 6.0;
    QTest::newRow("questionnaire: two lines") << questionnaires << 249 << 2 << 0 << 6.0;
}

void tst_Forms::aLongServiceNameFitsThePaper()
{
    QFETCH(int, form);
    QFETCH(int, nameLength);
    QFETCH(int, titleLines);
    QFETCH(int, leadingSpaces);
    QFETCH(double, fontSize);
    QStringList words;
    // Words "Sunrise00", "Sunrise01" and so on are ten characters each with the space between
    // them. Five words joined give exactly 49 characters before the cut.
    for (int length = 0; length < nameLength; length += 10)
        words << QStringLiteral("Sunrise%1").arg(length / 10, 2, 10, QLatin1Char('0'));
    const QString serviceName = words.join(' ').left(nameLength);
    QCOMPARE(serviceName.size(), nameLength);
    RecordingPrinter printer;
    PrintForms(printer, PrintedForm(form), serviceName, 1);
    printer.finishRun();

    const QList<PrintCall> lines = printer.jobs()[0].lines();
    const QString suffix = form == int(PrintedForm::Questionnaire) ? " Questionnaire" : " Information Form";
    QStringList title;
    for (int line = 1; line <= titleLines; ++line) {
        const PrintCall &call = lines.at(line);
        title << call.text.trimmed();
        // The text width in twips, its character count times fontSize * 10, must fit eight inches.
        QVERIFY2(call.text.size() * call.fontSize * 10 <= 8 * 1440, qPrintable(call.text));
        QCOMPARE(call.fontSize, fontSize);
    }
    QCOMPARE(lines.at(1).text.indexOf(QLatin1String("Sunrise")), leadingSpaces);
    // The title lines, trimmed and joined with one space, rebuild the name and its suffix. This
    // shows the title is only broken at spaces.
    QCOMPARE(title.join(' '), serviceName + suffix);
    // The form below the title is printed as always.
    const PrintCall &after = lines.at(titleLines + 1);
    // The line after the title is blank and back at 10 points.
    QCOMPARE(after.text, QString());
    QCOMPARE(after.fontSize, 10.0);
}

void tst_Forms::noCopiesSayWhyNothingWasPrinted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Each reason has its own wording. " -2 " is trimmed in the message, and "0.4" is quoted as it
    // was typed.
    QTest::newRow("empty") << "  "
                           << "Nothing was printed: the number of copies to print is empty.";
    QTest::newRow("text") << "abc"
                          << "Nothing was printed: \"abc\" is not a number of copies.";
    QTest::newRow("0.4") << "0.4"
                         << "Nothing was printed: the number of copies to print, 0.4, rounds to 0.";
    QTest::newRow("0") << "0"
                       << "Nothing was printed: the number of copies to print is 0.";
    QTest::newRow("-2") << " -2 "
                        << "Nothing was printed: the number of copies to print is -2.";
}

void tst_Forms::noCopiesSayWhyNothingWasPrinted()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(RequestedCopies(text), qint64(0));
    QCOMPARE(NoCopiesMessage(text), message);
}

void tst_Forms::calledOffCopiesSayHowManyWentOut()
{
    // callOffAfter builds a predicate that receives the copies done and the total, and it goes on
    // while done < copies. With 3, three questionnaires, or nine jobs, go out before the run is
    // cancelled, and PrintForms returns 3.
    const auto callOffAfter = [](qint64 copies) { return [copies](qint64 done, qint64) { return done < copies; }; };
    RecordingPrinter printer;
    QCOMPARE(PrintForms(printer, PrintedForm::Questionnaire, "Sunrise", 5000, callOffAfter(3)), qint64(3));
    printer.finishRun();
    QCOMPARE(printer.status(), platform::Printer::Status::Cancelled);
    QCOMPARE(printer.jobs().size(), 9);
    // The count decides between "was" for one form and "were" for more.
    QCOMPARE(FormsCancelledMessage(PrintedForm::Questionnaire, printer, 3, 5000),
             QStringLiteral("Printing cancelled. 3 of 5000 questionnaires were sent to the printer."));
    QCOMPARE(FormsCancelledMessage(PrintedForm::MemberInformation, printer, 1, 20),
             QStringLiteral("Printing cancelled. 1 of 20 member information forms was sent to the printer."));

    // A PDF file keeps nothing of a run called off.
    QTemporaryDir folder;
    const QString path = folder.filePath("forms.pdf");
    qputenv("PAIRWELL_PRINT_PDF", path.toLocal8Bit());
    {
        // A PDF run called off after two copies delivers no pages and says no file was saved.
        const std::unique_ptr<platform::Printer> pdf = platform::printRuns().startRun(PairwellPrintRunSettings());
        PrintForms(*pdf, PrintedForm::MemberInformation, "Sunrise", 5000, callOffAfter(2));
        pdf->finishRun();
        QCOMPARE(pdf->pagesDelivered(), qint64(0));
        QCOMPARE(FormsCancelledMessage(PrintedForm::MemberInformation, *pdf, 2, 5000),
                 QStringLiteral("Printing cancelled. No PDF file was saved."));
    }
    qunsetenv("PAIRWELL_PRINT_PDF");
    // Hidden files are listed too, so no temporary file may remain either.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(tst_Forms)
#include "tst_forms.moc"
