/*
 * Checks the questionnaire through its free functions. It covers the exact wording of sampled
 * lines, each question's kind and option count, and the shape of every Question record. It also
 * checks that numbers outside the range give empty results, and that the full text is built from
 * CR LF lines around a rule of underscores. Each data-driven slot pairs a _data function that adds
 * named rows with a test function that fetches them by column name, so names and types must match
 * between the two.
 */
#include <QtTest>

#include "pairwell/questionnaire/Questionnaire.h"

class tst_questionnaire : public QObject {
    Q_OBJECT

private slots:
    void quotedQuestionsAreWordForWord_data();
    void quotedQuestionsAreWordForWord();
    void kindAndOptionCount_data();
    void kindAndOptionCount();
    void everyQuestionIsCompleteForItsKind();
    void numbersOutsideTheQuestionnaireHaveNothing_data();
    void numbersOutsideTheQuestionnaireHaveNothing();
    void textLayout_data();
    void textLayout();
};

void tst_questionnaire::quotedQuestionsAreWordForWord_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("questionLine");
    QTest::addColumn<QString>("optionsLine");

    // The adjacent string literals join into one options line with no trailing spaces. Two-digit
    // question numbers get a seven-space indent against six for one digit, and five spaces
    // separate the options.
    QTest::newRow("1") << 1 << "1) Which of the following activities do you enjoy the most?"
                       << "      a) Reading     b) Watching T.V.     c) Playing sports     d) Hiking"
                          "     e) Using the Internet";
    QTest::newRow("13") << 13 << "13) I find telephone calls to be welcome interruptions."
                        << "       a) True     b) False";
    QTest::newRow("15") << 15 << "15) How frequently do you go to bars?"
                        << "       a) Very frequently     b) Occasionally     c) Seldom     d) Never";
}

void tst_questionnaire::quotedQuestionsAreWordForWord()
{
    QFETCH(int, number);
    QFETCH(QString, questionLine);
    QFETCH(QString, optionsLine);

    // QCOMPARE on QString prints both sides on failure, so a wording mismatch shows the whole
    // expected and actual line.
    QCOMPARE(QuestionLine(number), questionLine);
    QCOMPARE(OptionsLine(number), optionsLine);
}

void tst_questionnaire::kindAndOptionCount_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("trueFalse");
    QTest::addColumn<int>("optionCount");

    // The edges of each run of kinds: 1-12 five, 13-14 TF, 15 four, 16-49 TF, 50 five.
    const struct {
        int number;
        bool trueFalse;
        int optionCount;
    } rows[] = {
        {1, false, 5}, {12, false, 5}, {13, true, 2}, {14, true, 2},  {15, false, 4},
        {16, true, 2}, {30, true, 2},  {49, true, 2}, {50, false, 5},
    };
    // addRow formats each row name from the number, so failures are reported as row "1", "12" and
    // so on; the struct keeps the three columns of a row side by side.
    for (const auto &row : rows)
        QTest::addRow("%d", row.number) << row.number << row.trueFalse << row.optionCount;
}

void tst_questionnaire::kindAndOptionCount()
{
    QFETCH(int, number);
    QFETCH(bool, trueFalse);
    QFETCH(int, optionCount);

    QCOMPARE(IsTrueFalseQuestion(number), trueFalse);
    QCOMPARE(OptionCount(number), optionCount);
}

void tst_questionnaire::everyQuestionIsCompleteForItsKind()
{
    // Holding a reference to the returned list lets the loop check by address that QuestionAt
    // hands back the stored element itself rather than a copy.
    const QList<Question> &questions = Questionnaire();
    QCOMPARE(questions.size(), QuestionCount);

    for (int number = 1; number <= QuestionCount; ++number) {
        const Question &question = QuestionAt(number);
        const QByteArray where = "question " + QByteArray::number(number);
        // Address equality with element number-1 proves that numbering is one-based and that
        // QuestionAt indexes this same list.
        QVERIFY2(&question == &questions.at(number - 1), where);
        QVERIFY2(question.number == number, where);

        // The kind runs are recomputed here independently of the code under test: 13, 14 and 16
        // through 49 are true/false, 15 has four options and all others five.
        const bool expectTrueFalse = number == 13 || number == 14 || (number >= 16 && number <= 49);
        const QuestionKind expectedKind = expectTrueFalse ? QuestionKind::TrueFalse
                                          : number == 15  ? QuestionKind::FourOptions
                                                          : QuestionKind::FiveOptions;
        QVERIFY2(question.kind == expectedKind, where);
        QVERIFY2(IsTrueFalseQuestion(number) == expectTrueFalse, where);
        QVERIFY2(OptionCount(number) == question.options.size(), where);

        QVERIFY2(!question.text.trimmed().isEmpty(), where);
        // The text and every option must carry no leading or trailing whitespace; the spacing of
        // the laid-out lines is checked on its own further down.
        QVERIFY2(question.text == question.text.trimmed(), where);
        if (expectTrueFalse)
            QVERIFY2(question.options == QStringList({"True", "False"}), where);
        else
            QVERIFY2(question.options.size() == (number == 15 ? 4 : 5), where);
        for (const QString &option : question.options)
            QVERIFY2(!option.trimmed().isEmpty() && option == option.trimmed(), where);

        // Each line must stay one line on paper and in the viewer.
        const QString questionLine = QuestionLine(number);
        const QString optionsLine = OptionsLine(number);
        for (const QString &line : {questionLine, optionsLine}) {
            QVERIFY2(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), where);
            // A line over 100 characters fails with the offending line appended to the message.
            QVERIFY2(line.size() <= 100, where + ": " + line.toUtf8());
        }
        QVERIFY2(questionLine.startsWith(QString::number(number) + ") " + question.text.left(1)), where);
        QVERIFY2(optionsLine.contains("a) " + question.options.first()), where);
        // The last option's letter is 'a' plus the option count minus one. For question 15 with
        // four options, 'a'+3 gives 'd', so the line must end with "d) Never".
        QVERIFY2(optionsLine.endsWith(QChar(char16_t(u'a' + question.options.size() - 1)) + QString(") ")
                                      + question.options.last()),
                 where);
    }
}

// 0, -1 and 51 sit just past both ends of the valid numbers.
void tst_questionnaire::numbersOutsideTheQuestionnaireHaveNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("51") << 51;
    QTest::newRow("-1") << -1;
}

void tst_questionnaire::numbersOutsideTheQuestionnaireHaveNothing()
{
    QFETCH(int, number);
    QVERIFY(!IsTrueFalseQuestion(number));
    QCOMPARE(OptionCount(number), 0);
    // QuestionAt is called directly on invalid numbers, so it must return an empty Question rather
    // than fail.
    QVERIFY(QuestionAt(number).text.isEmpty());
    QVERIFY(QuestionAt(number).options.isEmpty());
    QVERIFY(QuestionLine(number).isEmpty());
    QVERIFY(OptionsLine(number).isEmpty());
}

void tst_questionnaire::textLayout_data()
{
    QTest::addColumn<int>("underscores");
    QTest::newRow("viewer") << ViewerUnderscoreCount;
    QTest::newRow("printed") << PrintedUnderscoreCount;
}

void tst_questionnaire::textLayout()
{
    QFETCH(int, underscores);
    // Pins both widths on every row, so changing either constant fails here even though each row
    // uses only one.
    QCOMPARE(ViewerUnderscoreCount, 97);
    QCOMPARE(PrintedUnderscoreCount, 89);

    const QString text = QuestionnaireText(underscores);
    QVERIFY(text.endsWith("\r\n"));
    // Every line break is CR LF: no bare CR or LF anywhere.
    QCOMPARE(text.count('\r'), text.count("\r\n"));
    QCOMPARE(text.count('\n'), text.count("\r\n"));

    QStringList lines = text.split("\r\n");
    // split leaves an empty element after the trailing CR LF, and it is removed before the lines
    // are counted.
    QVERIFY(lines.last().isEmpty()); // after the final CR LF
    lines.removeLast();
    // Four lines of heading (two sentences, the underscore rule, a blank) followed by three lines
    // per question: question, options, blank.
    QCOMPARE(lines.size(), 4 + 3 * QuestionCount);

    QCOMPARE(lines.at(0), "Please answer all the following questions.  "
                          "Please choose only *one* answer for each question.");
    QCOMPARE(lines.at(1), "There are no right or wrong answers; "
                          "this is only a survey of your likes, dislikes, and feelings.");
    QCOMPARE(QuestionnaireHeadingLines(), lines.mid(0, 2));
    QCOMPARE(lines.at(2), QString(underscores, '_'));
    QCOMPARE(lines.at(3), QString());

    for (int number = 1; number <= QuestionCount; ++number) {
        // Question 1's block starts at index 4, question 2's at 7, each three lines after the
        // last.
        const int first = 4 + 3 * (number - 1);
        QCOMPARE(lines.at(first), QuestionLine(number));
        QCOMPARE(lines.at(first + 1), OptionsLine(number));
        QCOMPARE(lines.at(first + 2), QString());

        // The options line's indent grows by one with the two-digit numbers.
        const QString options = lines.at(first + 1);
        const int indent = number <= 9 ? 6 : 7;
        QVERIFY2(options.startsWith(QString(indent, ' ') + "a) "), qPrintable(options));
        // Starting at the second option, each letter must be preceded by exactly five spaces: five
        // present but not six rules out wider gaps.
        for (int i = 1; i < OptionCount(number); ++i)
            QVERIFY2(options.contains(QString(5, ' ') + QChar(char16_t(u'a' + i)) + ") ")
                         && !options.contains(QString(6, ' ') + QChar(char16_t(u'a' + i)) + ") "),
                     qPrintable(options));
    }
}

QTEST_MAIN(tst_questionnaire)
#include "tst_questionnaire.moc"
