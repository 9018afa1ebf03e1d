#include "corvana/exchange/DuplicateFinder.h"

#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// ---- names ----------------------------------------------------------------

enum class Fold {
    Letters, // appended to the word
    Join,    // left out, the word goes on (apostrophes, accents)
    Part     // ends the word
};

// Letters that carry their accent in the letter itself, so Unicode gives
// them no decomposition, and letters folded to two.
struct Special {
    char16_t unit;
    const char16_t *folded;
};
constexpr Special SpecialLetters[] = {
    {u'ß', u"ss"}, {u'\u1E9E', u"ss"}, {u'æ', u"ae"}, {u'Æ', u"ae"}, {u'œ', u"oe"}, {u'Œ', u"oe"}, {u'ø', u"o"},
    {u'Ø', u"o"},  {u'đ', u"d"},       {u'Đ', u"d"},  {u'ð', u"d"},  {u'Ð', u"d"},  {u'ł', u"l"},  {u'Ł', u"l"},
    {u'ħ', u"h"},  {u'Ħ', u"h"},       {u'ı', u"i"},  {u'þ', u"th"}, {u'Þ', u"th"},
};

bool isApostrophe(char16_t unit)
{
    return unit == u'\'' || unit == u'`' || unit == u'\u2019' || unit == u'\u2018' || unit == u'\u02BC'
           || unit == u'\u00B4';
}

Fold fold(char16_t unit, QString &word);

Fold foldNonAscii(char16_t unit, QString &word)
{
    for (const Special &special : SpecialLetters) {
        if (special.unit == unit) {
            word += QStringView(special.folded);
            return Fold::Letters;
        }
    }
    if (isApostrophe(unit))
        return Fold::Join;
    if (QChar::isSurrogate(unit)) {
        // Half of a character beyond the first plane: kept as it is.
        word += QChar(unit);
        return Fold::Letters;
    }
    const QChar c(unit);
    if (c.isMark())
        return Fold::Join;
    if (c.decompositionTag() != QChar::NoDecomposition) {
        // "é" is "e" and a mark, "ﬁ" is "f" "i": the decomposition folded.
        Fold result = Fold::Join;
        for (const QChar part : c.decomposition()) {
            const Fold partFold = fold(part.unicode(), word);
            if (partFold == Fold::Part)
                return Fold::Part;
            if (partFold == Fold::Letters)
                result = Fold::Letters;
        }
        return result;
    }
    if (c.isLetterOrNumber()) {
        word += QChar(char16_t(QChar::toCaseFolded(unit)));
        return Fold::Letters;
    }
    return Fold::Part;
}

Fold fold(char16_t unit, QString &word)
{
    if (unit < 0x80) {
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')) {
            word += QChar(unit);
            return Fold::Letters;
        }
        if (unit >= u'A' && unit <= u'Z') {
            word += QChar(unit + (u'a' - u'A'));
            return Fold::Letters;
        }
        return isApostrophe(unit) ? Fold::Join : Fold::Part;
    }
    return foldNonAscii(unit, word);
}

struct Span {
    qsizetype start;
    qsizetype length;
};

// ---- telephone numbers -----------------------------------------------------

constexpr int MinPhoneDigits = 7;
constexpr int MaxPhoneDigits = 15; // the longest number the international plan has

constexpr std::array<quint64, MaxPhoneDigits + 1> powersOfTen()
{
    std::array<quint64, MaxPhoneDigits + 1> powers{};
    quint64 power = 1;
    for (auto &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}
constexpr auto PowerOfTen = powersOfTen();

// A number's significant digits (no leading zero) as a value and a count,
// one 64-bit key: the count keeps "1234567" apart from "01234567".
quint64 phoneKeyValue(quint64 digits, int count)
{
    return (quint64(count) << 56) | digits;
}

// Calls `found(digits, count)` for each number of `field` with enough digits.
template <typename Found>
void forEachPhone(QStringView field, Found found)
{
    quint64 digits = 0;
    int count = 0;
    auto flush = [&] {
        if (count >= MinPhoneDigits)
            found(digits, count);
        digits = 0;
        count = 0;
    };
    for (const QChar c : field) {
        if (c == u',' || c == u';') {
            flush();
            continue;
        }
        const int digit = c.digitValue();
        if (digit < 0 || (digit == 0 && count == 0))
            continue;
        // Only the last fifteen digits count.
        digits = (digits * 10 + quint64(digit)) % PowerOfTen[MaxPhoneDigits];
        count = std::min(count + 1, MaxPhoneDigits);
    }
    flush();
}

// ---- e-mail ----------------------------------------------------------------

QStringView emailAddress(QStringView field)
{
    QStringView address = platform::trimSpaces(field);
    const qsizetype open = address.lastIndexOf(u'<');
    if (open >= 0) {
        const qsizetype close = address.indexOf(u'>', open);
        address = address.mid(open + 1, close < 0 ? -1 : close - open - 1);
    }
    address = address.trimmed();
    if (address.startsWith(u"mailto:", Qt::CaseInsensitive))
        address = address.mid(7).trimmed();
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1)
        return {};
    return address;
}

QString foldedAddress(QStringView address)
{
    QString key(address.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t unit = address[i].unicode();
        key[i] = unit < 0x80 ? QChar(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit)
                             : QChar(char16_t(QChar::toCaseFolded(unit)));
    }
    return key;
}

// ---- records ---------------------------------------------------------------

constexpr int FieldsRead = FieldEmail2; // the name, the numbers and the e-mail addresses

// The fields 1 to FieldsRead of `record`, without the spaces at their ends.
std::array<QStringView, FieldsRead> leadingFields(QStringView record)
{
    std::array<QStringView, FieldsRead> fields;
    qsizetype start = 0;
    for (int i = 0; i < FieldsRead && start <= record.size(); ++i) {
        qsizetype end = record.indexOf(u'\t', start);
        if (end < 0)
            end = record.size();
        fields[size_t(i)] = platform::trimSpaces(record.mid(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Contacts joined into groups: each group's root is its first contact.
class Groups {
public:
    explicit Groups(qsizetype contacts)
        : m_parent(size_t(contacts))
        , m_reasons(size_t(contacts))
    {
        for (size_t i = 0; i < m_parent.size(); ++i)
            m_parent[i] = qint32(i);
    }

    qint32 root(qint32 contact)
    {
        while (m_parent[size_t(contact)] != contact) {
            m_parent[size_t(contact)] = m_parent[size_t(m_parent[size_t(contact)])];
            contact = m_parent[size_t(contact)];
        }
        return contact;
    }

    void join(qint32 a, qint32 b, DuplicateReason reason)
    {
        qint32 rootA = root(a);
        qint32 rootB = root(b);
        if (rootB < rootA)
            std::swap(rootA, rootB);
        if (rootA != rootB) {
            m_parent[size_t(rootB)] = rootA;
            m_reasons[size_t(rootA)] |= m_reasons[size_t(rootB)];
        }
        m_reasons[size_t(rootA)] |= reason;
    }

    DuplicateReasons reasons(qint32 root) const { return m_reasons[size_t(root)]; }

private:
    std::vector<qint32> m_parent;
    std::vector<DuplicateReasons> m_reasons;
};

// The first contact seen with each key; later ones join its group.
template <typename Key>
class FirstWithKey {
public:
    FirstWithKey(Groups &groups, DuplicateReason reason, qsizetype expected)
        : m_groups(groups)
        , m_reason(reason)
    {
        m_first.reserve(expected);
    }

    void add(const Key &key, qint32 contact)
    {
        const auto at = m_first.constFind(key);
        if (at == m_first.cend())
            m_first.insert(key, contact);
        else if (*at != contact)
            m_groups.join(*at, contact, m_reason);
    }
    // The contact first seen with `key`, or -1.
    qint32 find(const Key &key) const { return m_first.value(key, -1); }
    const QHash<Key, qint32> &all() const { return m_first; }

private:
    Groups &m_groups;
    DuplicateReason m_reason;
    QHash<Key, qint32> m_first;
};

} // namespace

QString nameKey(QStringView name)
{
    QString words;
    words.reserve(name.size());
    QVarLengthArray<Span, 8> spans;
    qsizetype start = 0;
    for (const QChar c : name) {
        if (fold(c.unicode(), words) == Fold::Part && words.size() > start) {
            spans.append({start, words.size() - start});
            start = words.size();
        }
    }
    if (words.size() > start)
        spans.append({start, words.size() - start});
    if (spans.size() <= 1)
        return words;
    const QStringView text(words);
    std::sort(spans.begin(), spans.end(),
              [&](const Span &a, const Span &b) { return text.mid(a.start, a.length) < text.mid(b.start, b.length); });
    QString key;
    key.reserve(words.size());
    for (const Span &span : spans)
        key += text.mid(span.start, span.length);
    return key;
}

QStringList phoneKeys(QStringView field)
{
    QStringList keys;
    forEachPhone(field, [&](quint64 digits, int count) {
        keys.append(QStringLiteral("%1").arg(digits, count, 10, QLatin1Char('0')));
    });
    return keys;
}

QString emailKey(QStringView field)
{
    const QStringView address = emailAddress(field);
    return address.isEmpty() ? QString() : foldedAddress(address);
}

QList<DuplicateGroup> findDuplicates(const QStringList &records)
{
    const qsizetype count = records.size();
    Groups groups(count);
    FirstWithKey<QString> names(groups, DuplicateReason::SameName, count);
    FirstWithKey<QString> emails(groups, DuplicateReason::SameEmail, count);
    FirstWithKey<quint64> phones(groups, DuplicateReason::SamePhone, 2 * count);

    for (qint32 contact = 0; contact < count; ++contact) {
        const QString &record = records.at(contact);
        if (record.isEmpty() || record == DeletedRecord)
            continue;
        const auto fields = leadingFields(record);
        const QString name = nameKey(fields[FieldName - 1]);
        if (!name.isEmpty())
            names.add(name, contact);
        for (const int field : {FieldTelephone, FieldTelefax, FieldHomeTelephone, FieldModem}) {
            forEachPhone(fields[size_t(field - 1)],
                         [&](quint64 digits, int length) { phones.add(phoneKeyValue(digits, length), contact); });
        }
        for (const int field : {FieldEmail1, FieldEmail2}) {
            const QStringView address = emailAddress(fields[size_t(field - 1)]);
            if (!address.isEmpty())
                emails.add(foldedAddress(address), contact);
        }
    }

    // A shorter number is the same as a longer one it ends: look each
    // number's endings up among the numbers (a few look-ups per number, no
    // pairs). Endings that begin with 0 are no number's key.
    for (auto it = phones.all().cbegin(); it != phones.all().cend(); ++it) {
        const int length = int(it.key() >> 56);
        const quint64 digits = it.key() & ((quint64(1) << 56) - 1);
        for (int ending = MinPhoneDigits; ending < length; ++ending) {
            const quint64 endDigits = digits % PowerOfTen[size_t(ending)];
            if (endDigits < PowerOfTen[size_t(ending - 1)])
                continue;
            const qint32 other = phones.find(phoneKeyValue(endDigits, ending));
            if (other >= 0)
                groups.join(*it, other, DuplicateReason::SamePhone);
        }
    }

    // Each root is its group's first contact, so walking the contacts in
    // order makes the groups in order.
    std::vector<qint32> sizes(size_t(count), 0);
    for (qint32 contact = 0; contact < count; ++contact)
        ++sizes[size_t(groups.root(contact))];
    QList<DuplicateGroup> found;
    QHash<qint32, qsizetype> groupOf;
    for (qint32 contact = 0; contact < count; ++contact) {
        const qint32 root = groups.root(contact);
        if (sizes[size_t(root)] < 2)
            continue;
        if (root == contact) {
            groupOf.insert(root, found.size());
            found.append({{}, groups.reasons(root)});
        }
        found[groupOf.value(root)].positions.append(contact);
    }
    return found;
}
