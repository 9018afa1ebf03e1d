/*
 * Plans and applies the merge of a group of contacts. proposeMerge suggests, field by field, the
 * contact whose value is kept. planMerge checks the group and the choice, builds the merged
 * record, and can add values not kept to Comment as "Label: value" items. It unites the files and
 * stores the sorted positions with their records as they were. applyMerge runs later on the
 * collection and refuses if any of those records changed or the name is now taken.
 */
#include "corvana/exchange/ContactMerge.h"

#include "corvana/associations/Associations.h"
#include "corvana/exchange/ContactBuilder.h"
#include "corvana/records/CaseFolding.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/clsRolodex.h"

#include <QSet>
#include <algorithm>

namespace {

// One separator both splits an existing comment and joins new items, so appended items can be read
// back as items.
const QString CommentSeparator = QStringLiteral("; ");

QString tooFewText()
{
    return QStringLiteral("Choose at least two contacts to merge.");
}

QString blankNameText()
{
    return QStringLiteral("The merged contact needs a name.");
}

QString nameTakenText(const QString &name)
{
    return QStringLiteral("Another contact is already named \"%1\". Keep another name, or merge that contact too.")
        .arg(name);
}

QString outdatedText()
{
    return QStringLiteral("The contacts have changed since the duplicates were found. Find the duplicates again.");
}

// One contact as the merge reads it: its fourteen fields as the contact
// panel shows them and its associated files as the panel lists them.
struct MergedContact {
    std::array<QString, FixedFieldCount> fields;
    QList<Association> files;

    // Fields are read by their 1-based numbers from Name to Comment; a missing field stays empty.
    explicit MergedContact(const QString &record)
    {
        for (int field = FieldName; field <= FieldComment; ++field)
            fields[size_t(field - 1)] = delimitedField(record, u'\t', field).toString();
        files = associationPairs(associationsOfRecord(record));
    }
};

// Texts compared without regard to letter case and runs of spaces.
QString comparable(const QString &text)
{
    // For example "  Ann   SMITH " and "ann smith" compare equal.
    return foldedText(text.simplified());
}

// What the merged contact already holds, so that a value not kept is
// appended to Comment only when it would otherwise be lost.
class HeldValues {
public:
    void addField(const QString &value) { add(value); }
    // The whole comment, each of its items, and for "Label: value" items the value alone are held.
    // So "Telephone: 123" also holds "123".
    void addComment(const QString &comment)
    {
        add(comment);
        for (const QString &item : comment.split(CommentSeparator))
            addItem(item);
    }
    void addItem(const QString &item)
    {
        add(item);
        const qsizetype colon = item.indexOf(QLatin1String(": "));
        // A colon at position 0 means the item has no label, so only the whole item is held.
        if (colon > 0)
            add(item.mid(colon + 2));
    }
    bool holds(const QString &value) const { return m_texts.contains(comparable(value)); }

private:
    void add(const QString &text)
    {
        if (!text.trimmed().isEmpty())
            m_texts.insert(comparable(text));
    }
    QSet<QString> m_texts;
};

bool sameFile(const Association &a, const Association &b)
{
    // Title and command line must both match exactly.
    return a.title == b.title && a.commandLine == b.commandLine;
}

// True when a contact outside `positions` is named `name` exactly.
bool nameTakenOutside(const QStringList &records, const QList<qsizetype> &positions, const QString &name)
{
    for (qsizetype p = 0; p < records.size(); ++p) {
        const QString &record = records.at(p);
        // The name comparison is exact, with no folding of case or spaces, and deleted records are
        // skipped.
        if (record != DeletedRecord && recordName(record) == name && !positions.contains(p))
            return true;
    }
    return false;
}

} // namespace

// Fourteen labels in field order: index 0 is Name and index 13 Comments.
QStringList defaultFieldLabels()
{
    return {QStringLiteral("Name"),           QStringLiteral("Address line 1"), QStringLiteral("Address line 2"),
            QStringLiteral("Address line 3"), QStringLiteral("Address line 4"), QStringLiteral("Telephone"),
            QStringLiteral("Telefax"),        QStringLiteral("Home Phone"),     QStringLiteral("Modem"),
            QStringLiteral("E-mail 1"),       QStringLiteral("E-mail 2"),       QStringLiteral("URL 1"),
            QStringLiteral("URL 2"),          QStringLiteral("Comments")};
}

MergeChoice proposeMerge(const QStringList &groupRecords)
{
    MergeChoice choice;
    // Name is never proposed here and keeps MergeChoice's own value. Each other field takes the
    // first contact in group order with a non-empty value; a field empty in every contact also
    // keeps that value.
    for (int field = FieldAddressLine1; field <= FieldComment; ++field) {
        for (qsizetype i = 0; i < groupRecords.size(); ++i) {
            if (!delimitedField(groupRecords.at(i), u'\t', field).isEmpty()) {
                choice.keptFrom[size_t(field - 1)] = int(i);
                break;
            }
        }
    }
    return choice;
}

MergePlan planMerge(const QStringList &records, const QList<qsizetype> &positions, const MergeChoice &choice,
                    const QStringList &labels)
{
    MergePlan plan;
    // Each position must lie in range, not be deleted and appear once. Otherwise the group no
    // longer matches the records.
    const bool valid = std::all_of(positions.cbegin(), positions.cend(), [&](qsizetype p) {
        return p >= 0 && p < records.size() && records.at(p) != DeletedRecord && positions.count(p) == 1;
    });
    if (!valid) {
        plan.problem = outdatedText();
        return plan;
    }
    if (positions.size() < 2) {
        plan.problem = tooFewText();
        return plan;
    }
    // keptFrom indexes into `positions`, so it must be below the group's size.
    const bool choiceValid = std::all_of(choice.keptFrom.cbegin(), choice.keptFrom.cend(),
                                         [&](int from) { return from >= 0 && from < positions.size(); });
    if (!choiceValid) {
        plan.problem = outdatedText();
        return plan;
    }

    QList<MergedContact> contacts;
    for (const qsizetype p : positions)
        contacts.append(MergedContact(records.at(p)));

    std::array<QString, FixedFieldCount> merged;
    for (size_t i = 0; i < merged.size(); ++i)
        merged[i] = contacts.at(choice.keptFrom[i]).fields[i];
    const QString &name = merged[FieldName - 1];
    if (clsRolodex::IsBlankName(name)) {
        plan.problem = blankNameText();
        return plan;
    }
    if (nameTakenOutside(records, positions, name)) {
        plan.problem = nameTakenText(name);
        return plan;
    }

    if (choice.commentOthers) {
        HeldValues held;
        // Every kept field except Comment is held as a whole; the kept comment is held item by
        // item.
        for (int field = FieldName; field < FieldComment; ++field)
            held.addField(merged[size_t(field - 1)]);
        QString &comment = merged[FieldComment - 1];
        held.addComment(comment);
        QStringList items;
        for (int field = FieldName; field <= FieldComment; ++field) {
            const size_t i = size_t(field - 1);
            for (qsizetype c = 0; c < contacts.size(); ++c) {
                const QString &value = contacts.at(c).fields[i];
                // The kept contact's value is skipped, and so are empty values and values already
                // held. For example, with "a@x" kept in E-mail 1, another contact's "A@X" is
                // dropped, while "b@x" becomes "E-mail 1: b@x".
                if (c == choice.keptFrom[i] || value.isEmpty() || held.holds(value))
                    continue;
                // labels.value gives an empty label when `labels` has fewer entries than the
                // fields.
                const QString item = asFieldValue(labels.value(qsizetype(i))) + QStringLiteral(": ") + value;
                items.append(item);
                // The new item is held as well, so the same value from a third contact is not
                // added twice.
                held.addItem(item);
            }
        }
        plan.commentItems = int(items.size());
        if (!items.isEmpty()) {
            // The kept comment comes first and the new items follow it, joined by "; ".
            if (!comment.isEmpty())
                items.prepend(comment);
            comment = items.join(CommentSeparator);
        }
    }

    QList<Association> files;
    for (const MergedContact &contact : std::as_const(contacts)) {
        for (const Association &file : contact.files) {
            // Files from every contact are kept in group order, and a file equal in title and
            // command line to one already kept is dropped.
            if (std::none_of(files.cbegin(), files.cend(),
                             [&](const Association &kept) { return sameFile(kept, file); }))
                files.append(file);
        }
    }

    plan.record = QStringList(merged.begin(), merged.end()).join(u'\t') + joinAssociationPairs(files);
    plan.positions = positions;
    // Positions are sorted ascending, so the first is the lowest; `before` is filled in that same
    // order.
    std::sort(plan.positions.begin(), plan.positions.end());
    for (const qsizetype p : std::as_const(plan.positions))
        plan.before.append(records.at(p));
    return plan;
}

QString applyMerge(const MergePlan &plan, clsRolodex &rolodex)
{
    if (!plan.ok())
        return plan.problem;
    const QStringList records = rolodex.AllRecords();
    for (qsizetype i = 0; i < plan.positions.size(); ++i) {
        const qsizetype p = plan.positions.at(i);
        // Each record must still match, character for character, its text when the merge was
        // planned.
        if (p >= records.size() || records.at(p) != plan.before.at(i))
            return outdatedText();
    }
    const QString name = recordName(plan.record).toString();
    if (nameTakenOutside(records, plan.positions, name))
        return nameTakenText(name);

    // The lowest position takes the merged record, then the other positions are deleted in
    // ascending order.
    rolodex.ReplaceAddressAt(plan.positions.first(), plan.record);
    for (qsizetype i = 1; i < plan.positions.size(); ++i)
        rolodex.DeleteAddressAt(plan.positions.at(i));
    return QString();
}
