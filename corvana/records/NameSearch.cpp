/*
 * Decides which name-list rows contain any of a set of texts, ignoring case. ContainedTextMatcher
 * folds every text into a tree of states joined by edges keyed on (state, folded unit), then gives
 * each state a fallback so that an entry is read once, one unit at a time, without backing up.
 * rowsContaining builds one matcher, asks foundIn of each entry in list order and merges
 * consecutive hits into (first, last) runs. namesInSearchResult splits a TAB-ended search answer
 * into distinct trimmed names.
 */
#include "corvana/records/NameSearch.h"

#include "corvana/records/CaseFolding.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/NameList.h"

#include <QSet>
#include <deque>

ContainedTextMatcher::ContainedTextMatcher(const QStringList &texts)
{
    // State 0 is the root: next() returns it when no edge leads anywhere, and its fallback stays
    // 0.
    addState(); // the start: nothing read yet
    for (const QString &text : texts) {
        if (text.isEmpty()) {
            m_findsEmptyEntry = true;
            continue;
        }
        int state = 0;
        for (const QChar unit : text) {
            // The same foldedUnit is applied in foundIn, so both sides meet under one case rule.
            const char16_t folded = foldedUnit(unit.unicode());
            const auto edge = m_edges.constFind(edgeKey(state, folded));
            if (edge != m_edges.cend()) {
                state = *edge;
                continue;
            }
            const int child = addState();
            m_edges.insert(edgeKey(state, folded), child);
            // m_edges, keyed by (state, unit), cannot list one state's edges; m_children keeps
            // them so the breadth-first pass below can visit them.
            m_children[size_t(state)].emplace_back(folded, child);
            state = child;
        }
        // A duplicate text ends at the same state and only sets this flag again.
        m_states[size_t(state)].endsText = true;
    }

    // Breadth first, so every state's fallback is settled before its children's.
    std::deque<int> pending;
    // The root's children keep the default fallback 0, so the walk starts with them rather than
    // with the root.
    for (const auto &[unit, child] : m_children[0])
        pending.push_back(child);
    while (!pending.empty()) {
        const int state = pending.front();
        pending.pop_front();
        for (const auto &[unit, child] : m_children[size_t(state)]) {
            // A child falls back to where its parent's fallback goes on the same unit. With texts
            // "ab" and "b", state "a" falls back to 0, next(0, 'b') is state "b", so "ab" falls
            // back to "b".
            const int fallback = next(m_states[size_t(state)].fallback, unit);
            m_states[size_t(child)].fallback = fallback;
            // Taking over endsText from the fallback lets foundIn stop at the first hit without
            // walking the fallback chain itself.
            if (m_states[size_t(fallback)].endsText)
                m_states[size_t(child)].endsText = true;
            pending.push_back(child);
        }
    }
    // Only the build walks the children; reading goes through the edges.
    m_children = {};
}

int ContainedTextMatcher::addState()
{
    m_states.emplace_back();
    m_children.emplace_back();
    return int(m_states.size()) - 1;
}

// Follows fallbacks until a state has an edge for `unit`; at the root without one, reading
// restarts at 0.
int ContainedTextMatcher::next(int state, char16_t unit) const
{
    for (;;) {
        const auto edge = m_edges.constFind(edgeKey(state, unit));
        if (edge != m_edges.cend())
            return *edge;
        if (state == 0)
            return 0;
        state = m_states[size_t(state)].fallback;
    }
}

bool ContainedTextMatcher::foundIn(QStringView entry) const
{
    if (entry.isEmpty())
        return m_findsEmptyEntry;
    // Only the root exists when every text was empty, so no entry that is not empty can match.
    if (m_states.size() == 1)
        return false;
    int state = 0;
    for (const QChar unit : entry) {
        state = next(state, foldedUnit(unit.unicode()));
        if (m_states[size_t(state)].endsText)
            return true;
    }
    return false;
}

QStringList namesInSearchResult(const QString &result)
{
    QStringList names;
    // The set holds views into `result`, which outlives the loop. Duplicates are judged after
    // trimming, so " Ann" and "Ann" give one name.
    QSet<QStringView> seen;
    // Every name is closed by its TAB, so the text after the last one is
    // no name.
    QStringView rest(result);
    // "Ann\tBob\tAnn\tx" gives Ann and Bob; the second Ann is dropped and the trailing "x" has no
    // TAB.
    for (qsizetype end = rest.indexOf(QLatin1Char('\t')); end >= 0; end = rest.indexOf(QLatin1Char('\t'))) {
        const QStringView name = platform::trimSpaces(rest.first(end));
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name.toString());
        }
        rest = rest.sliced(end + 1);
    }
    return names;
}

QList<std::pair<int, int>> rowsContaining(const NameList &list, const QStringList &texts)
{
    const ContainedTextMatcher matcher(texts);
    QList<std::pair<int, int>> runs;
    const int count = list.count();
    // -1 means no run is open. Hits at rows 2, 3, 4 and 7 of 8 rows give (2, 4) and (7, 7); the
    // last is closed after the loop.
    int runStart = -1;
    for (int row = 0; row < count; ++row) {
        const bool found = matcher.foundIn(list.entry(row));
        if (found && runStart < 0)
            runStart = row;
        else if (!found && runStart >= 0) {
            runs.append({runStart, row - 1});
            runStart = -1;
        }
    }
    if (runStart >= 0)
        runs.append({runStart, count - 1});
    return runs;
}
