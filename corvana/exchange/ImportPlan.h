#pragma once

#include "corvana/exchange/ExchangeProblem.h"

#include <QString>
#include <functional>

class clsRolodex;

// What an import does with a contact whose name is already in the rolodex.
enum class ExistingNamePolicy {
    Skip,           // as adding a contact by hand does
    AddSecond,      // a second contact of the same name
    FillEmptyFields // the existing contact gets the values of its empty fields
};

// One change an import makes to the collection.
struct ImportChange {
    enum class Kind { Add, Replace } kind = Kind::Add;
    QString name;   // for Replace: the contact whose record string changes
    QString record; // the new record string
};

struct ImportPlan {
    QList<ImportChange> changes;
    int added = 0;
    int skipped = 0;
    int filled = 0;       // existing contacts that got values
    int commentItems = 0; // values appended to Comment, over the contacts taken in
};

// The changes that import `contacts` into a collection whose contact of a
// name `existing` gives (the empty text when there is none). A name that
// comes twice in the import counts as present the second time.
ImportPlan planImport(const QList<ImportedContact> &contacts, ExistingNamePolicy policy,
                      const std::function<QString(const QString &name)> &existing);

// `record` with each of its fourteen fields that is empty taken from
// `incoming`, and the associated files of `incoming` it lacks appended.
QString fillEmptyFields(const QString &record, const ContactFields &incoming);

// Makes the plan's changes in the open collection: unsaved changes, which
// Abort Changes drops like any edit. The name list is to be filled again.
void applyImportPlan(const ImportPlan &plan, clsRolodex &rolodex);
