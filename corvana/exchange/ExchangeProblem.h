#pragma once

#include "corvana/exchange/ContactBuilder.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// Something wrong in a file being imported: the file, the line (counted
// from 1; 0 when the whole file is meant) and what is wrong.
struct ExchangeProblem {
    QString path;
    qint64 line = 0;
    QString message;

    // "friends.vcf, line 12: the card has no END:VCARD (the file is cut)"
    QString text() const;
};

// One contact read from a file, with the line its card or row began on.
struct ImportedContact {
    ContactFields contact;
    // The record string exactly as it was exported from a rolodex, when the
    // card carried it and was not edited since; otherwise empty.
    QString rawRecord;
    int commentItems = 0; // values appended to Comment as "Label: value"
    qint64 line = 0;

    QString record() const { return rawRecord.isNull() ? contact.record() : rawRecord; }
};

// What reading a file gave: the good contacts, the problems (a broken card
// is listed and left out; a file that is no vCard or CSV at all gives one
// problem and no contacts) and the names of the properties or columns that
// were left out because they carry nothing a field can show (photos, ids).
struct ImportResult {
    QList<ImportedContact> contacts;
    QList<ExchangeProblem> problems;
    QSet<QString> leftOut;
    bool cancelled = false;
};

// Called now and then while a file is read, with the bytes read so far and
// the total; reading stops (and `cancelled` is set) when it returns false.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;
