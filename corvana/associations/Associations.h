#pragma once

#include "platform/OpenFileRequest.h"

#include <QList>
#include <QString>

// The files associated with a contact. A record holds them from field 15
// on, as pairs of a title chosen by the user and the command line that
// opens the file; while a contact is on screen they are held as one text,
// TAB title TAB command line for each pair, in the order they were added.

struct Association {
    QString title;
    QString commandLine;
};

// The pairs of such a text (TAB title TAB command line ...).
QList<Association> associationPairs(const QString &pairs);
QString joinAssociationPairs(const QList<Association> &associations);

// The text with a pair added at the end, with the title of pair `index`
// replaced, or without pair `index`. An index that names no pair leaves
// the text as it is. A title never holds TAB, CR or LF, which separate the
// fields and records of a rolodex file: each becomes a space.
QString appendAssociation(const QString &pairs, const QString &title, const QString &commandLine);
QString renameAssociation(const QString &pairs, int index, const QString &title);
QString removeAssociation(const QString &pairs, int index);

// The associations of the record string `record` (fields 15 and up), as
// the text TAB title TAB command line for each pair. A title is taken
// without the spaces at its ends, like every other field; a command line
// only without those at its start, since the file's name, which ends it,
// may end in a space and then names another file without it.
QString associationsOfRecord(const QString &record);

// The command line of association `index` (0 for the first) of the record
// string `record`, read as associationsOfRecord() reads it; the empty text
// when it has none.
QString associationCommandLine(const QString &record, int index);

// The command line stored for a file opened by a program: the program's
// path, one space, the file's path, nothing quoted.
QString MakeCommandLine(const QString &programPath, const QString &filePath);

// Whether `path` can be stored in a record: a rolodex file has no room for
// TAB, CR or LF inside a field.
bool fitsInRecord(const QString &path);

// The file dialog that asks for the file to associate with the program
// titled `programTitle`: its filter list, and the file name and filter
// chosen by what sort of program the title names.
platform::OpenFileRequest associationFileRequest(const QString &programTitle);
