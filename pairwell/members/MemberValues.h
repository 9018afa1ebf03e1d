#pragma once

#include <QString>

// How Pairwell reads the texts staff type: numbers, spaces and letter case.
// Every screen and the member store go through these, so a rule changes in
// one place only.

// Removes spaces (character 32 only) at both ends.
QString TrimSpaces(const QString &text);

// The leading decimal number of the text (spaces before it skipped), as a
// double; empty or non-numeric text is 0. "25.5 years" gives 25.5.
double NumericValue(const QString &text);

// Whether the whole text reads as one decimal number, spaces around it allowed.
bool IsNumber(const QString &text);

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double value);

// Plain decimal text of a number as a person writes it, to fifteen
// significant digits and never with an exponent: 30 -> "30", 26.5 -> "26.5",
// 1e20 -> "100000000000000000000", 1.5e-7 -> "0.00000015", 0.1 + 0.2 -> "0.3".
QString DecimalText(double value);

// The form under which names, phones and the sex are compared: letter case
// folded the Unicode way, so "Müller" and "MÜLLER" give the same key.
QString TextKey(const QString &text);

// Sex as checked by the program: "M" or "F" after trimming and upper-casing.
bool IsValidSex(const QString &text);

// The spin buttons beside the age boxes: up adds one; down takes one away
// unless the value is already 0 (then the text stays as it is).
QString SpinUpText(const QString &text);
QString SpinDownText(const QString &text);
