/*
 * These functions edit the associated files of a contact as plain text, with no state between
 * calls. associationPairs() splits the on-screen text (TAB title TAB command line, repeated) and
 * joinAssociationPairs() rebuilds it; renaming and removing parse, change one pair and rejoin.
 * Reading a record skips its fixed fields and takes title/command pairs from FixedFieldCount on.
 * Titles pass through asFieldText() so they never carry a field or record separator.
 */
#include "corvana/associations/Associations.h"

#include "corvana/records/FieldToolkit.h"
#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

namespace {

// Takes its own copy and turns each TAB, CR and LF into a space, so the length never changes;
// fitsInRecord() relies on that by comparing with the input.
QString asFieldText(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

QList<Association> associationPairs(const QString &pairs)
{
    // The text starts with TAB: the part before it is empty and no pair.
    const QStringList parts = pairs.split(TAB);
    QList<Association> associations;
    // Example: "\tA\tcmdA\tB\tcmdB" splits into "", "A", "cmdA", "B", "cmdB", giving pairs (A,
    // cmdA) and (B, cmdB). value() gives an empty command line to a trailing title that has none.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        associations.append({parts.at(i), parts.value(i + 1)});
    return associations;
}

QString joinAssociationPairs(const QList<Association> &associations)
{
    QString pairs;
    // Each pair adds its own leading TAB, so an empty list gives the empty text, which
    // associationPairs() reads back as no pairs.
    for (const Association &association : associations)
        pairs += TAB + association.title + TAB + association.commandLine;
    return pairs;
}

QString appendAssociation(const QString &pairs, const QString &title, const QString &commandLine)
{
    // Only the title is cleaned; the command line goes in as it is.
    return pairs + TAB + asFieldText(title) + TAB + commandLine;
}

QString renameAssociation(const QString &pairs, int index, const QString &title)
{
    QList<Association> associations = associationPairs(pairs);
    // An index out of range returns the input untouched, without rebuilding it.
    if (index < 0 || index >= associations.size())
        return pairs;
    associations[index].title = asFieldText(title);
    return joinAssociationPairs(associations);
}

QString removeAssociation(const QString &pairs, int index)
{
    QList<Association> associations = associationPairs(pairs);
    // The remaining pairs keep their order, so later indices shift down by one.
    if (index < 0 || index >= associations.size())
        return pairs;
    associations.removeAt(index);
    return joinAssociationPairs(associations);
}

QList<Association> associationsInRecord(const QString &record)
{
    QList<Association> associations;
    if (record.isEmpty())
        return associations;
    const QStringList fields = record.split(TAB);
    // Fields before FixedFieldCount belong to the contact itself. From there, even offsets are
    // titles and the field after each is its command line.
    for (qsizetype title = FixedFieldCount; title < fields.size(); title += 2) {
        // One TAB at the very end of a record adds no field.
        if (title == fields.size() - 1 && fields.at(title).isEmpty())
            break;
        QString commandLine = fields.value(title + 1);
        // Only leading spaces go, one at a time; trailing ones stay because they can be part of a
        // file name.
        qsizetype leadingSpaces = 0;
        while (leadingSpaces < commandLine.size() && commandLine.at(leadingSpaces) == QLatin1Char(' '))
            ++leadingSpaces;
        commandLine.remove(0, leadingSpaces);
        associations.append({platform::trimSpaces(fields.at(title)), commandLine});
    }
    return associations;
}

QString associationsOfRecord(const QString &record)
{
    return joinAssociationPairs(associationsInRecord(record));
}

QString associationCommandLine(const QString &record, int index)
{
    const QList<Association> associations = associationsInRecord(record);
    // An index out of range, including any index for a record with no associations, gives the
    // empty text.
    return index >= 0 && index < associations.size() ? associations.at(index).commandLine : QString();
}

QString MakeCommandLine(const QString &programPath, const QString &filePath)
{
    // No quoting: splitCommandLine() later finds where the program ends.
    return programPath + QLatin1Char(' ') + filePath;
}

bool fitsInRecord(const QString &path)
{
    return asFieldText(path) == path;
}

platform::OpenFileRequest associationFileRequest(const QString &programTitle)
{
    struct Kind {
        const char *titleHolds;
        const char *fileName;
    };
    // In the order of the filter list; the first the title holds wins.
    static const Kind kinds[] = {
        {"WORD", "*.doc"},
        {"EXCEL", "*.xls"},
        {"POWERPOINT", "*.ppt"},
        {"VISUAL BASIC", "*.vbp"},
    };
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Associate file with ") + programTitle;
    request.filter = QStringLiteral("Microsoft Word (*.doc)|*.doc|"
                                    "Microsoft Excel (*.xls)|*.xls|"
                                    "Microsoft PowerPoint (*.ppt)|*.ppt|"
                                    "Microsoft Visual Basic (*.vbp)|*.vbp|"
                                    "All files (*.*)|*.*");
    request.initialName = QStringLiteral("*.*");
    request.filterIndex = int(std::size(kinds)) + 1;
    // The title is compared in capitals and the loop stops at the first hit, so a title holding
    // both "WORD" and "EXCEL" gets the Word filter.
    const QString upper = programTitle.toUpper();
    for (size_t i = 0; i < std::size(kinds); ++i) {
        if (upper.contains(QLatin1String(kinds[i].titleHolds))) {
            request.initialName = QString::fromLatin1(kinds[i].fileName);
            request.filterIndex = int(i) + 1;
            break;
        }
    }
    return request;
}
