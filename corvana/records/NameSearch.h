#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

class NameList;

// Finds, in one pass over a text, whether it contains any of a set of texts,
// ignoring letter case by the program's one rule (CaseFolding.h). A global
// search can name tens of thousands of contacts; checking each of them
// against every entry of the name list would take minutes, so the texts are
// merged into one automaton that reads each entry once.
class ContainedTextMatcher {
public:
    // An empty text stands for a contact without a name: it is found only in
    // an empty entry. Taken as "contained anywhere" it would be found in
    // every entry, and one nameless hit would select the whole list.
    explicit ContainedTextMatcher(const QStringList &texts);

    bool foundIn(QStringView entry) const;

private:
    struct State {
        int fallback = 0;      // longest proper suffix that is also a prefix of a text
        bool endsText = false; // a text ends here or at a state of its fallback chain
    };
    int next(int state, char16_t unit) const;
    int addState();
    static quint64 edgeKey(int state, char16_t unit) { return (quint64(quint32(state)) << 16) | unit; }

    std::vector<State> m_states;
    std::vector<std::vector<std::pair<char16_t, int>>> m_children;
    QHash<quint64, int> m_edges;
    bool m_findsEmptyEntry = false;
};

// The names in GlobalSearch's answer: each name followed by one TAB. Any
// number of names, in order, duplicates removed.
QStringList namesInSearchResult(const QString &result);

// Rows of `list` whose entry contains one of `texts` ignoring case, as runs
// of consecutive rows (first, last), in list order.
QList<std::pair<int, int>> rowsContaining(const NameList &list, const QStringList &texts);
