/*
 * Writes the contacts as vCards or CSV through a FileReplacer, which replaces the target only on
 * commit. Records are encoded one by one into a buffer, which is written out each time it reaches
 * a mebibyte and once more at the end. Any failed write or commit reports the error and sets the
 * count to zero.
 */
#include "corvana/exchange/ContactExport.h"

#include "corvana/exchange/Csv.h"
#include "corvana/exchange/VCard.h"
#include "corvana/records/FileReplacer.h"
#include "corvana/records/clsCorvana.h"

namespace {
// 1 << 20 is 1048576 bytes.
constexpr qsizetype WriteBlockSize = 1 << 20; // bytes handed to the file at a time
} // namespace

ExportOutcome writeContactFile(const QString &target, const QStringList &records, ExportFormat format)
{
    ExportOutcome outcome;
    const bool vcard = format != ExportFormat::Csv;
    const VCardVersion version = format == ExportFormat::VCard4 ? VCardVersion::V4 : VCardVersion::V3;
    FileReplacer file(target);
    bool written = file.open();
    // A CSV file starts with its header row, even when no contact follows.
    QByteArray block = vcard ? QByteArray() : csvHeaderRow();
    for (qsizetype i = 0; written && i < records.size(); ++i) {
        if (records.at(i) == DeletedRecord)
            continue;
        block += vcard ? writeVCard(records.at(i), version) : csvRow(records.at(i));
        ++outcome.count;
        if (block.size() >= WriteBlockSize) {
            written = file.write(block);
            block.resize(0);
        }
    }
    // The last partial buffer is written only if everything before it was. The old file is
    // replaced only when commit succeeds.
    written = written && (block.isEmpty() || file.write(block));
    if (!written || !file.commit()) {
        outcome.failure = file.errorString();
        outcome.count = 0;
    }
    return outcome;
}
