#pragma once

#include "corvana/records/NameTexts.h"

#include <QString>
#include <QStringList>

// What the rolodex needs of the main window's name list: a list that keeps
// its entries in alphabetical order, letter case ignored, with a
// set of selected entries and one current (focused) entry.
class NameList {
public:
    virtual ~NameList() = default;

    virtual void clear() = 0;
    // Replaces every entry by `names` (in any order; the list sorts them).
    virtual void setNames(NameTexts names) = 0;
    void setNames(const QStringList &names) { setNames(NameTexts(names)); }
    virtual int count() const = 0;
    virtual QString entry(int index) const = 0;
    // Index of the first entry equal to `name` (letter case counts), or -1.
    virtual int indexOf(const QString &name) const = 0;

    // Changes of single entries, each put in its place in the order; entries
    // with equal text keep the order of their contacts, so `equalBefore`
    // tells how many of them come before this one. The selection and the
    // current entry stay on the entries they were on.
    //
    // Adds `name`; returns its index.
    virtual int insertEntry(const QString &name, qsizetype equalBefore) = 0;
    virtual void removeEntry(int index) = 0;
    // Gives the entry at `index` the text `name`; returns its new index.
    virtual int renameEntry(int index, const QString &name, qsizetype equalBefore) = 0;

    virtual void setSelected(int index, bool selected) = 0;
    virtual bool isSelected(int index) const = 0;
    virtual void clearSelection() = 0;
    virtual QList<int> selectedIndexes() const = 0;
    // Selects every entry equal to `name` (they lie side by side).
    void selectEntriesNamed(const QString &name)
    {
        for (int i = indexOf(name); i >= 0 && i < count() && entry(i) == name; ++i)
            setSelected(i, true);
    }

    // The focused entry; -1 when there is none.
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
};
