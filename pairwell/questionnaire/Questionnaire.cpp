/*
 * Builds the fixed table of fifty questions on first use and answers lookups by 1-based question
 * number. It also renders the questions as text. QuestionAt is the one way in for a number; it
 * maps a number outside 1..50 to an empty placeholder, and QuestionLine and OptionsLine give empty
 * text for such a number. QuestionnaireText puts the heading lines, an underscore rule and each
 * question's two lines together, ending every line with CR LF.
 */
#include "pairwell/questionnaire/Questionnaire.h"

namespace {

// Tags the question FiveOptions and reads its text as UTF-8; the option list is stored as passed.
Question FiveOptionQuestion(int number, const char *text, const QStringList &options)
{
    return {number, QuestionKind::FiveOptions, QString::fromUtf8(text), options};
}

// The options are always "True" then "False", so answer code 0 means True and 1 means False.
Question TrueFalseQuestion(int number, const char *text)
{
    return {
        number, QuestionKind::TrueFalse, QString::fromUtf8(text), {QStringLiteral("True"), QStringLiteral("False")}};
}

// Each number is written out by hand and must match its position, since QuestionAt reads element
// number - 1. Question 15 is built inline as the only FourOptions entry, so OptionCount(15) is 4.
QList<Question> BuildQuestions()
{
    return {
        FiveOptionQuestion(1, "Which of the following activities do you enjoy the most?",
                           {"Reading", "Watching T.V.", "Playing sports", "Hiking", "Using the Internet"}),
        FiveOptionQuestion(2, "Which of the following religions is closest to your own?",
                           {"Christianity", "Judaism", "Islam", "Buddhism or Hinduism", "Other or none"}),
        FiveOptionQuestion(3, "Would you like to have children?",
                           {"Yes, soon", "Yes, some day", "Undecided", "No", "I already have children"}),
        FiveOptionQuestion(4, "Which academic field interests you the most?",
                           {"Arts and literature", "History", "Sciences", "Mathematics", "Business"}),
        FiveOptionQuestion(5, "How many hours of television do you watch each week?",
                           {"None", "1 to 5", "6 to 10", "11 to 20", "More than 20"}),
        FiveOptionQuestion(6, "Which type of television program do you like best?",
                           {"News", "Comedies", "Dramas", "Sports", "Documentaries"}),
        FiveOptionQuestion(7, "Which type of movie do you like best?",
                           {"Comedy", "Drama", "Action", "Romance", "Science fiction"}),
        FiveOptionQuestion(8, "Which sport do you most like to watch?",
                           {"Football", "Baseball", "Basketball", "Tennis", "I do not watch sports"}),
        FiveOptionQuestion(9, "Which kind of music do you like best?", {"Rock", "Classical", "Country", "Jazz", "Pop"}),
        FiveOptionQuestion(10, "How do you feel about pets?",
                           {"Love them", "Like them", "Indifferent", "Dislike them", "Allergic to them"}),
        FiveOptionQuestion(11, "Which of the following best describes your job?",
                           {"Office", "Manual or trade", "Professional", "Self-employed", "Not working"}),
        FiveOptionQuestion(12, "How would you describe your eating habits?",
                           {"I eat anything", "Health-conscious", "Vegetarian", "Fast food", "Gourmet"}),
        TrueFalseQuestion(13, "I find telephone calls to be welcome interruptions."),
        TrueFalseQuestion(14, "I would rather talk with several people at once than with one person."),
        {15,
         QuestionKind::FourOptions,
         QStringLiteral("How frequently do you go to bars?"),
         {"Very frequently", "Occasionally", "Seldom", "Never"}},
        TrueFalseQuestion(16, "I enjoy dancing."),
        TrueFalseQuestion(17, "I can read or talk with the television or radio on."),
        TrueFalseQuestion(18, "I tend to talk first and think later."),
        TrueFalseQuestion(19, "I find listening harder than talking."),
        TrueFalseQuestion(20, "I spend most of my free time alone."),
        TrueFalseQuestion(21, "I would rather brainstorm in a group than think things through alone."),
        TrueFalseQuestion(22, "People see me as reserved and shy."),
        TrueFalseQuestion(23, "I prefer a few close friends to many acquaintances."),
        TrueFalseQuestion(24, "I dislike being interrupted."),
        TrueFalseQuestion(25, "I rehearse what I am going to say before I speak."),
        TrueFalseQuestion(26, "After being in a crowd, I need some time alone."),
        TrueFalseQuestion(27, "Other people take advantage of my willingness to listen."),
        TrueFalseQuestion(28, "When someone asks me the time, I give it to the exact minute."),
        TrueFalseQuestion(29, "I read magazines from cover to cover."),
        TrueFalseQuestion(30, "I enjoy puns and word games."),
        TrueFalseQuestion(31, "My friends say that I am absent-minded."),
        TrueFalseQuestion(32, "I am curious about how things work."),
        TrueFalseQuestion(33, "I am annoyed when people ask me for specifics."),
        TrueFalseQuestion(34, "I would rather balance the accounts than plan how to spend the money."),
        TrueFalseQuestion(35, "I put little emphasis on being on time."),
        TrueFalseQuestion(36, "I look for the meaning behind everyday events."),
        TrueFalseQuestion(37, "I stay calm when the people around me are upset."),
        TrueFalseQuestion(38, "I take things too personally."),
        TrueFalseQuestion(39, "I find it hard to say no to people."),
        TrueFalseQuestion(40, "I remember numbers better than names."),
        TrueFalseQuestion(41, "Being correct matters more to me than being liked."),
        TrueFalseQuestion(42, "I speak up when I disagree with someone."),
        TrueFalseQuestion(43, "I dislike surprises."),
        TrueFalseQuestion(44, "I keep my home neat and tidy."),
        TrueFalseQuestion(45, "I must finish one task before I start the next."),
        TrueFalseQuestion(46, "People think I am cold when I am only being objective."),
        TrueFalseQuestion(47, "I dress for comfort rather than for looks."),
        TrueFalseQuestion(48, "A couple should live together before getting married."),
        TrueFalseQuestion(49, "When I give directions, I give them in detail."),
        FiveOptionQuestion(50, "How important is physical attractiveness in a partner?",
                           {"Essential", "Very", "Somewhat", "Slightly", "Not at all"}),
    };
}

// Inclusive on both ends: 1 and 50 pass, while 0 and 51 fail.
bool IsQuestionNumber(int number)
{
    return number >= 1 && number <= QuestionCount;
}

// Literals rather than namespace-scope QStrings: the table may be asked for
// while other files' statics are still being set up.
constexpr QLatin1StringView OptionGap("     ");
// Ends every line of QuestionnaireText, including the empty line after each question.
constexpr QLatin1StringView LineEnd("\r\n");

} // namespace

const QList<Question> &Questionnaire()
{
    // Built once on the first call; C++ makes that first initialization thread-safe. Every caller
    // gets a reference to this same list, which lives until the program exits.
    static const QList<Question> questions = BuildQuestions();
    return questions;
}

const Question &QuestionAt(int number)
{
    // A number outside 1..50 gets a question with no text and no options
    // rather than a read past the table.
    static const Question none{0, QuestionKind::FiveOptions, QString(), QStringList()};
    if (!IsQuestionNumber(number))
        return none;
    // Question 1 is element 0.
    return Questionnaire().at(number - 1);
}

// The table is the one place that says which kind each question is.
bool IsTrueFalseQuestion(int number)
{
    // An out-of-range number gives false without reading the table.
    return IsQuestionNumber(number) && QuestionAt(number).kind == QuestionKind::TrueFalse;
}

int OptionCount(int number)
{
    // A number outside 1..50 gets the placeholder's empty list, so it gives 0; question 13 gives 2
    // and question 1 gives 5.
    return int(QuestionAt(number).options.size());
}

QString QuestionLine(int number)
{
    if (!IsQuestionNumber(number))
        return QString();
    // For example, QuestionLine(7) gives "7) Which type of movie do you like best?".
    return QString::number(number) + QStringLiteral(") ") + QuestionAt(number).text;
}

QString OptionsLine(int number)
{
    if (!IsQuestionNumber(number))
        return QString();
    // The indent lines the first option up under the question's text,
    // whose number takes one digit more from question 10 on.
    const int indent = number < 10 ? 6 : 7;
    QStringList labelled;
    const QStringList &options = QuestionAt(number).options;
    // Option i gets the letter 'a' + i, so indexes 0..4 become a..e.
    for (qsizetype i = 0; i < options.size(); ++i)
        labelled << QChar(char16_t(u'a' + i)) + QStringLiteral(") ") + options.at(i);
    // For question 13 this is seven spaces, then "a) True", five spaces, then "b) False".
    return QString(indent, QLatin1Char(' ')) + labelled.join(OptionGap);
}

QStringList QuestionnaireHeadingLines()
{
    return {
        QStringLiteral("Please answer all the following questions.  "
                       "Please choose only *one* answer for each question."),
        QStringLiteral("There are no right or wrong answers; "
                       "this is only a survey of your likes, dislikes, and feelings."),
    };
}

QString QuestionnaireText(int underscoreCount)
{
    QString text;
    for (const QString &heading : QuestionnaireHeadingLines())
        text += heading + LineEnd;
    // qMax turns a negative count into zero underscores, which still leaves an empty rule line
    // ended by CR LF.
    text += QString(qMax(0, underscoreCount), QLatin1Char('_')) + LineEnd;
    // An empty line separates the rule from question 1.
    text += LineEnd;
    for (int number = 1; number <= QuestionCount; ++number) {
        text += QuestionLine(number) + LineEnd;
        text += OptionsLine(number) + LineEnd;
        // Every question, the last one included, is followed by one empty line.
        text += LineEnd;
    }
    return text;
}
