#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The service's fixed questionnaire of fifty multiple-choice questions.
// An answer is stored as the 0-based position of the chosen option
// (a = 0 ... e = 4; True = 0, False = 1); two members agree on a question
// when their codes are equal.

enum class QuestionKind { FiveOptions, FourOptions, TrueFalse };

struct Question {
    int number; // 1 to 50
    QuestionKind kind;
    QString text;        // the question, without its number
    QStringList options; // option texts, without their letters
};

constexpr int QuestionCount = 50;
// Lines of underscores under the heading: on paper and in the viewer.
constexpr int PrintedUnderscoreCount = 89;
constexpr int ViewerUnderscoreCount = 97;

// All fifty questions, in order (element i is question i + 1).
const QList<Question> &Questionnaire();
const Question &QuestionAt(int number);

// 13, 14 and 16 to 49.
bool IsTrueFalseQuestion(int number);
int OptionCount(int number);

// The question line ("1) Which of ...") and the options line ("      a) Reading     b) ...").
QString QuestionLine(int number);
QString OptionsLine(int number);

// The whole questionnaire as text: the two heading lines, a line of
// `underscoreCount` underscores, an empty line, then for each question its
// question line, its options line and an empty line; every line ended by CR LF.
QString QuestionnaireText(int underscoreCount);
QStringList QuestionnaireHeadingLines();
