#pragma once

#include <QString>
#include <QVariant>

// Operations on text split by a one-character delimiter (the program always
// passes TAB). Each hands its own failures to the installed problem handler
// (the window side shows them in a box titled after the operation) and then
// returns the empty text (the count returns 0).

// A toolkit operation that failed: its title (the operation's name) and the
// system's description of the failure.
struct ToolkitProblem {
    QString title;
    QString description;
};

// Where the toolkit's failures go. The operations are called deep inside
// the records and printouts, which have no way to hand a problem back, so
// the program installs the one handler at start; tests install their own.
// Without one a failure is only logged. Returns the previous handler.
using ToolkitProblemHandler = void (*)(const ToolkitProblem &problem);
ToolkitProblemHandler installToolkitProblemHandler(ToolkitProblemHandler handler);

// The n-th field (counted from 1), spaces at both ends removed; the empty
// text when there is no such field.
QString Delimiter(const QString &sText, const QString &sDelimiter, qint16 n);

// The number of fields: a text without a delimiter is one field, and one
// delimiter at the very end does not add a field. Counted in full width, so
// record strings of any length are counted correctly.
qint64 DelimiterFieldCount(const QString &sText, const QString &sDelimiter);

// The text without its n-th field and the delimiter in front of it.
QString DeleteDelimiter(const QString &sText, const QString &sDelimiter, qint16 n);

// The text with its n-th field replaced by `value` (turned into text).
QString ReplaceDelimiter(const QString &sText, const QString &sDelimiter, qint16 n, const QVariant &value);

// The text with the first occurrence of `sFind`, matched without regard to
// letter case, replaced by `sReplacement`.
QString SrhRpl(const QString &sText, const QString &sFind, const QString &sReplacement);

inline const QString TAB = QStringLiteral("\t");
