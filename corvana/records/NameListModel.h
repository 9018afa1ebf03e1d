#pragma once

#include "corvana/records/NameList.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <utility>

// The name list's entries as a model, kept sorted alphabetically without
// regard to letter case, with its own selection model: a list view shows
// it directly, and a fill of a million names is one sort, not a million
// inserts. It tells the user's choice of an entry in a view apart from the
// program's own changes, which go through its functions.
class NameListModel : public QAbstractListModel, public NameList {
    Q_OBJECT
public:
    explicit NameListModel(QObject *parent = nullptr);

    QItemSelectionModel *selectionModel() const { return m_selection; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void clear() override;
    void setNames(QStringList names) override;
    int count() const override;
    QString entry(int index) const override;
    int indexOf(const QString &name) const override;
    void setSelected(int index, bool selected) override;
    bool isSelected(int index) const override;
    void clearSelection() override;
    QList<int> selectedIndexes() const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;

    // Replaces the selection by the rows of `runs` (first, last) in one
    // step; the current entry stays where it is.
    void selectRuns(const QList<std::pair<int, int>> &runs);

signals:
    // The user moved the current entry in a view (a click, a key, a drag).
    // Changes made through this class's functions do not count.
    void currentChosen(int index);

private:
    // Marks the program's own changes while it lives.
    class ProgramChange;

    int m_programChanges = 0;
    QStringList m_names;
    QItemSelectionModel *m_selection;
};
