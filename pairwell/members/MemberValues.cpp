/*
 * Defines how typed text is read as numbers and keys, using a single regular expression for
 * numbers. NumericValue takes the leading number of a text, while IsNumber requires the whole
 * trimmed text to be one. DecimalText writes a double back as plain decimal text, and the spin
 * helpers combine the two.
 */
#include "pairwell/members/MemberValues.h"

#include "platform/TrimSpaces.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// Digits with an optional sign, decimal point and exponent, as typed.
const QRegularExpression &numberPattern()
{
    // Built once and shared. Both parsers anchor it at their start offset, so the match must begin
    // there.
    static const QRegularExpression pattern(QStringLiteral(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    return pattern;
}

} // namespace

QString TrimSpaces(const QString &text)
{
    return platform::trimSpaces(text);
}

double NumericValue(const QString &text)
{
    // Skips only character 32, the same character TrimSpaces removes. Tabs before the number leave
    // no match, so the result is 0.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const QRegularExpressionMatch match = numberPattern().match(text, start, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    // Text such as "1e999" parses to infinity and is read as 0, like text that is not a number at
    // all.
    return ok && std::isfinite(value) ? value : 0.0;
}

bool IsNumber(const QString &text)
{
    const QString trimmed = TrimSpaces(text);
    if (trimmed.isEmpty())
        return false;
    const QRegularExpressionMatch match = numberPattern().match(trimmed, 0, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchorAtOffsetMatchOption);
    // The match must cover the whole trimmed text, so "25 years" is refused, and "1e999" fails the
    // finiteness test.
    return match.hasMatch() && match.capturedLength(0) == trimmed.size() && std::isfinite(trimmed.toDouble());
}

long long RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return static_cast<long long>(floor) + 1;
    if (fraction < 0.5)
        return static_cast<long long>(floor);
    const long long lower = static_cast<long long>(floor);
    // For negative halves, -2.5 has floor -3 and fraction 0.5; -3 is odd, so the result is -2.
    return lower % 2 == 0 ? lower : lower + 1;
}

QString DecimalText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits is what a double holds of any decimal
    // typed, so binary leftovers (0.1 + 0.2) fall away; the rounded value
    // is then written out in full, never with an exponent.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QString TextKey(const QString &text)
{
    return text.toUpper();
}

bool IsValidSex(const QString &text)
{
    const QString sex = TrimSpaces(text).toUpper();
    return sex == QLatin1String("M") || sex == QLatin1String("F");
}

QString SpinUpText(const QString &text)
{
    return DecimalText(NumericValue(text) + 1);
}

QString SpinDownText(const QString &text)
{
    const double value = NumericValue(text);
    // Non-numeric text also reads as 0, so it too is returned unchanged.
    if (value == 0)
        return text;
    return DecimalText(value - 1);
}
