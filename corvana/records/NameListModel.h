#pragma once

#include "corvana/records/NameCollation.h"
#include "corvana/records/NameList.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <utility>
#include <vector>

// The name list's entries as a model, kept in alphabetical order as the
// user's language has it, letter case ignored (NameCollation), with its own
// selection model: a list view shows it directly, and a fill of a million
// names is one sort, not a million inserts. A single contact's change is a
// change of one row, found by binary search, so that the view keeps its
// selection and scroll position and no change costs a refill. It tells the user's choice of an
// entry in a view apart from the program's own changes, which go through its
// functions.
class NameListModel : public QAbstractListModel, public NameList {
    Q_OBJECT
public:
    // Sorts as the user's language (QLocale()) does.
    explicit NameListModel(QObject *parent = nullptr);
    explicit NameListModel(const QLocale &locale, QObject *parent = nullptr);

    QItemSelectionModel *selectionModel() const { return m_selection; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void clear() override;
    using NameList::setNames;
    void setNames(NameTexts names) override;
    int count() const override;
    QString entry(int index) const override;
    int indexOf(const QString &name) const override;
    int insertEntry(const QString &name, qsizetype equalBefore) override;
    void removeEntry(int index) override;
    int renameEntry(int index, const QString &name, qsizetype equalBefore) override;
    void setSelected(int index, bool selected) override;
    bool isSelected(int index) const override;
    void clearSelection() override;
    QList<int> selectedIndexes() const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;

    // Replaces the selection by the rows of `runs` (first, last) in one
    // step; the current entry stays where it is.
    void selectRuns(const QList<std::pair<int, int>> &runs);

    // True when an entry, upper-cased and without the spaces at its ends,
    // equals `name` treated the same way.
    bool hasEntryLike(const QString &name) const;

signals:
    // The user moved the current entry in a view (a click, a key, a drag).
    // Changes made through this class's functions do not count.
    void currentChosen(int index);

private:
    // Marks the program's own changes while it lives.
    class ProgramChange;

    int m_programChanges = 0;

    // Where `name` goes among the entries as they stand, after (at most)
    // `equalBefore` entries equal to it.
    int placeOf(const QString &name, qsizetype equalBefore) const;

    // The names as hasEntryLike compares them, hashed and sorted: made at
    // the first question after a fill (a fill alone does not need them)
    // and from then on kept in step with every entry added, removed or
    // renamed.
    static quint64 likeKeyOf(QStringView name);
    void addLikeKey(QStringView name);
    void removeLikeKey(QStringView name);
    mutable std::vector<quint64> m_likeKeys;
    mutable bool m_likeKeysMade = false;

    NameCollation m_collation;
    NameTexts m_names;
    QItemSelectionModel *m_selection;
};
