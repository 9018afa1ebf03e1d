#pragma once

#include "corvana/records/clsCorvana.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class clsRolodex;

// Merging contacts that are one person into one contact. The user picks,
// field by field, which contact's value the merged contact keeps; the
// values not kept can go to Comment as "Label: value" (items separated by
// "; ", as an import appends what has no field of its own); every
// associated file of every merged contact stays, each once.
struct MergeChoice {
    // For each of the fourteen fields (index 0 is the Name), the index,
    // among the contacts merged, of the one whose value is kept.
    std::array<int, FixedFieldCount> keptFrom{};
    bool commentOthers = true;
};

// The labels of the fourteen fields in Comment items, the contact panel's
// design captions ("Telephone", "Home Phone", "E-mail 1", ...). A window
// that shows the user's own captions passes those instead.
QStringList defaultFieldLabels();

// What the user is offered first: each field from the first contact that
// has a value in it (the Name from the first contact).
MergeChoice proposeMerge(const QStringList &groupRecords);

struct MergePlan {
    QString problem; // why the merge cannot be made; empty when it can
    // The contacts merged, by place in the collection (ascending), and
    // their record strings as the plan found them. The merged contact
    // takes the place of the first; the others are deleted.
    QList<qsizetype> positions;
    QStringList before;
    QString record; // the merged contact's record string
    int commentItems = 0;

    bool ok() const { return problem.isEmpty(); }
};

// Plans the merge of the contacts at `positions` of `records` (the
// collection as clsRolodex::AllRecords gives it), in the order the choice
// counts them. A merged name that is blank, or that another contact of the
// collection has, is refused: look-ups by name would find only one of them.
MergePlan planMerge(const QStringList &records, const QList<qsizetype> &positions, const MergeChoice &choice,
                    const QStringList &labels = defaultFieldLabels());

// Makes the merge in the open collection: unsaved changes, which Abort
// Changes drops like any edit; the name list loses the entries of the
// contacts merged into the first and follows its new name. Refused (the
// problem text returned, nothing changed) when a contact changed since the
// plan was made.
QString applyMerge(const MergePlan &plan, clsRolodex &rolodex);
