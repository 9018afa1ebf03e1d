#pragma once

#include "corvana/exchange/ExchangeProblem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a CSV column holds, for the mapping to the fourteen fields
// (ContactBuilder). Columns of one postal address share a group ("Home",
// "Business", "Address 1"); a typed phone column takes its kind from the
// values of its type column ("Work", "Home Fax", "Mobile").
enum class CsvTarget {
    Ignore,
    Name,
    FirstName,
    MiddleName,
    LastName,
    Organisation,
    Street, // one or more lines
    PostOfficeBox,
    City,
    Region,
    PostalCode,
    Country,
    FormattedAddress, // the whole address, lines separated by line breaks
    WorkPhone,
    WorkFax,
    HomePhone,
    Modem,
    OtherPhone, // to Comment, labelled with the header
    TypedPhone,
    Email,
    Url,
    Notes,
    Comment, // to Comment, labelled with the header
    Type,    // the type of another column
};

struct CsvColumn {
    QString header;
    CsvTarget target = CsvTarget::Comment;
    QString group;       // for address parts
    int typeColumn = -1; // for TypedPhone
};

// A CSV file split into rows, with the mapping of its header row. The
// mapping may be changed before contacts() builds them.
struct CsvTable {
    QString path;
    QChar separator = QLatin1Char(',');
    QList<CsvColumn> columns;
    QList<QStringList> rows; // without the header row
    QList<qint64> rowLines;  // the line each row begins on
    QList<ExchangeProblem> problems;
    bool cancelled = false;
};

// Splits `bytes` (RFC 4180: quoted fields may hold separators, quotes
// written twice and line breaks; comma, semicolon or TAB, whichever the
// header row uses most) and maps the header row. A quote left open at the
// end is a cut file: the rows before it are kept.
CsvTable readCsvTable(const QByteArray &bytes, const QString &path, const ImportProgress &progress = {});

// The mapping of a header: the common exports of phone and web contact
// apps and of mail programs are recognised; any other column goes to
// Comment, labelled with its header.
QList<CsvColumn> mapCsvHeader(const QStringList &header);

// The contacts of the table's rows under its mapping; a row without a name
// is listed as a problem.
ImportResult csvContacts(const CsvTable &table);

// Both steps with the mapping as recognised.
ImportResult readCsv(const QByteArray &bytes, const QString &path, const ImportProgress &progress = {});

// The header row written (columns a common web contacts app imports), and
// one row for the record string `record`; each ends with CR LF. The file is
// UTF-8 without a byte order mark.
QByteArray csvHeaderRow();
QByteArray csvRow(const QString &record);
