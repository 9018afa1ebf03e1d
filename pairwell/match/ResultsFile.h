#pragma once

#include "pairwell/match/MatchEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// results.txt: the best matches of the last search written to or printed
// from a file in the program folder.

// Where the file lies: results.txt in the program folder.
QString ResultsFilePath();

// "Best matches for " + names + ":".
QString ResultsTitle(const QString &firstName, const QString &lastName);

// The file's lines: title, a line with one space, the column headings, 76
// hyphens, and one line per row. A row's columns start where the first
// row's do: each gap shrinks by as much as the value before it is longer
// (spaces at its ends not counted) than the first row's, and grows by as
// much as it is shorter; a gap never shrinks below one space, so columns
// never run together. A TAB in a name or phone is written as a space.
QStringList ResultsFileLines(const QString &firstName, const QString &lastName, const QList<MatchRow> &rows);

// The lines as stored: each ended by CR LF, in Windows-1252 when every
// character fits, otherwise in UTF-8 after a byte order mark (which tells
// the two apart when the file is read back).
QByteArray EncodeResultsFile(const QStringList &lines);
QStringList DecodeResultsFile(const QByteArray &bytes);

// Replaces the file at `path` with `lines`, only once they are complete.
// False with the system's description in `error` when it cannot.
bool WriteResultsFile(const QString &path, const QStringList &lines, QString *error);
// The lines of the file at `path`; false with the system's description in
// `error` when it cannot be read.
bool ReadResultsFile(const QString &path, QStringList *lines, QString *error);
