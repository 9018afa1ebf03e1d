#pragma once

#include <QString>
#include <QStringList>

// The formats contacts are exported to.
enum class ExportFormat { VCard3, VCard4, Csv };

struct ExportOutcome {
    int count = 0;   // contacts written
    QString failure; // the system's description when the file was not written
    bool ok() const { return failure.isEmpty(); }
};

// Writes the contacts of `records` (record strings; deleted ones, "*", are
// left out) to `target` in `format`. The file is written whole or not at
// all: it takes the place of the old one only once every byte is written,
// as saving a rolodex file does.
ExportOutcome writeContactFile(const QString &target, const QStringList &records, ExportFormat format);
