/*
 * Turns a list of imported contacts into Add and Replace changes, counts what happens to each
 * contact, and then applies the changes to a rolodex. planImport looks up each name first among
 * the changes it has already planned and only then through the `existing` callback. A later
 * contact with a repeated name therefore sees the record an earlier one planned. Under
 * FillEmptyFields, a contact whose merge changes nothing counts as skipped. applyImportPlan
 * replays the changes in plan order.
 */
#include "corvana/exchange/ImportPlan.h"

#include "corvana/records/clsCorvana.h"
#include "corvana/records/clsRolodex.h"

#include <QHash>

QString fillEmptyFields(const QString &record, const ContactFields &incoming)
{
    // Starts from the existing record's fields, so only fields empty there take the incoming value
    // and nothing already set is overwritten.
    ContactFields merged = ContactFields::fromRecord(record);
    bool changed = false;
    for (int field = FieldName; field <= FieldComment; ++field) {
        if (merged[field].isEmpty() && !incoming[field].isEmpty()) {
            merged[field] = incoming[field];
            changed = true;
        }
    }
    // A file counts as present only when both its title and its command line match; one differing
    // in either is appended.
    for (const Association &file : incoming.files) {
        const bool present = std::any_of(merged.files.cbegin(), merged.files.cend(), [&](const Association &own) {
            return own.title == file.title && own.commandLine == file.commandLine;
        });
        if (!present) {
            merged.files.append(file);
            changed = true;
        }
    }
    // Handing back the very input string when nothing was added lets planImport detect a no-op
    // merge by plain string comparison.
    return changed ? merged.record() : record;
}

ImportPlan planImport(const QList<ImportedContact> &contacts, ExistingNamePolicy policy,
                      const std::function<QString(const QString &name)> &existing)
{
    ImportPlan plan;
    // Records planned so far, by name: what the collection will hold.
    QHash<QString, qsizetype> planned;
    for (const ImportedContact &contact : contacts) {
        const QString &name = contact.contact[FieldName];
        const auto own = planned.constFind(name);
        // A name already planned in this import is judged by its planned record, not by the
        // collection, so its second contact counts as present.
        const QString current = own != planned.constEnd() ? plan.changes.at(*own).record : existing(name);
        if (current.isEmpty() || policy == ExistingNamePolicy::AddSecond) {
            // Under AddSecond a repeated name keeps pointing at its first planned record.
            if (own == planned.constEnd())
                planned.insert(name, plan.changes.size());
            plan.changes.append({ImportChange::Kind::Add, name, contact.record()});
            ++plan.added;
            plan.commentItems += contact.commentItems;
            continue;
        }
        if (policy == ExistingNamePolicy::Skip) {
            ++plan.skipped;
            continue;
        }
        const QString merged = fillEmptyFields(current, contact.contact);
        if (merged == current) {
            ++plan.skipped;
            continue;
        }
        // A name already planned has that change's record amended in place, whether it is an Add
        // or a Replace, so the plan holds one change per merged name.
        if (own != planned.constEnd()) {
            plan.changes[*own].record = merged;
        } else {
            planned.insert(name, plan.changes.size());
            plan.changes.append({ImportChange::Kind::Replace, name, merged});
        }
        ++plan.filled;
    }
    return plan;
}

void applyImportPlan(const ImportPlan &plan, clsRolodex &rolodex)
{
    for (const ImportChange &change : plan.changes) {
        if (change.kind == ImportChange::Kind::Add)
            rolodex.AddNewAddress(change.record);
        else
            rolodex.UpdateAddress(change.name, change.record);
    }
}
