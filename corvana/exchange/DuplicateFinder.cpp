#include "corvana/exchange/DuplicateFinder.h"

#include "corvana/records/clsCorvana.h"
#include "platform/TrimSpaces.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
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

Fold fold(char16_t unit, std::u16string &word);

Fold foldNonAscii(char16_t unit, std::u16string &word)
{
    for (const Special &special : SpecialLetters) {
        if (special.unit == unit) {
            word += special.folded;
            return Fold::Letters;
        }
    }
    if (isApostrophe(unit))
        return Fold::Join;
    if (QChar::isSurrogate(unit)) {
        // Half of a character beyond the first plane: kept as it is.
        word += unit;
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
        word += char16_t(QChar::toCaseFolded(unit));
        return Fold::Letters;
    }
    return Fold::Part;
}

Fold fold(char16_t unit, std::u16string &word)
{
    if (unit < 0x80) {
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')) {
            word += unit;
            return Fold::Letters;
        }
        if (unit >= u'A' && unit <= u'Z') {
            word += char16_t(unit + (u'a' - u'A'));
            return Fold::Letters;
        }
        return isApostrophe(unit) ? Fold::Join : Fold::Part;
    }
    return foldNonAscii(unit, word);
}

struct Span {
    size_t start;
    size_t length;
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
        const char16_t unit = c.unicode();
        const int digit = unit >= u'0' && unit <= u'9' ? unit - u'0' : (unit < 0x80 ? -1 : c.digitValue());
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

// ---- records ---------------------------------------------------------------

constexpr int FieldsRead = FieldEmail2; // the name, the numbers and the e-mail addresses

// The fields 1 to FieldsRead of `record`, without the spaces at their ends.
std::array<QStringView, FieldsRead> leadingFields(QStringView record)
{
    std::array<QStringView, FieldsRead> fields;
    qsizetype start = 0;
    for (int i = 0; i < FieldsRead && start <= record.size(); ++i) {
        // Fields are short: a plain scan beats a vectorised search here.
        qsizetype end = start;
        while (end < record.size() && record[end] != u'\t')
            ++end;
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

// The first contact seen with each key, in one flat table: a grouping of
// a hundred thousand contacts makes no allocation per key. A key is a
// 64-bit number (a telephone number's digits) or a text, kept in one
// buffer and compared whole, so that two texts with the same hash stay
// apart.
class FirstWithKey {
public:
    explicit FirstWithKey(qsizetype expected) { resize(size_t(expected) * 2); }

    // The contact first seen with the key; -1 (and `contact` is recorded)
    // when this is the first.
    qint32 firstWith(quint64 number, std::u16string_view text, qint32 contact)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        Slot &slot = m_slots[place(number, text)];
        if (slot.contact >= 0)
            return slot.contact;
        slot = {number, contact, quint32(text.size()), quint32(m_texts.size())};
        m_texts.append(text);
        m_maybe[filterBit(number)] = true;
        ++m_used;
        return -1;
    }
    qint32 find(quint64 number, std::u16string_view text = {}) const
    {
        // Most numbers looked up are no key: the small filter says so
        // without a visit to the large table.
        if (!m_maybe[filterBit(number)])
            return -1;
        return m_slots[place(number, text)].contact;
    }
    // Visits the number of every key.
    template <typename Visit>
    void forEachNumber(Visit visit) const
    {
        for (const Slot &slot : m_slots) {
            if (slot.contact >= 0)
                visit(slot.number, slot.contact);
        }
    }

    static quint64 hashOf(std::u16string_view text) { return qHash(QStringView(text.data(), text.size()), 0); }

private:
    struct Slot {
        quint64 number = 0;
        qint32 contact = -1;
        quint32 length = 0;
        quint32 offset = 0; // in m_texts
    };

    void resize(size_t wanted)
    {
        m_bits = 4;
        while ((size_t(1) << m_bits) < wanted)
            ++m_bits;
        m_slots.assign(size_t(1) << m_bits, Slot());
        m_maybe.assign(size_t(1) << (m_bits + 2), false);
    }
    size_t filterBit(quint64 number) const { return size_t((number * 0xC2B2AE3D27D4EB4Full) >> (62 - m_bits)); }

    // The slot that holds the key, or the empty one where it would go.
    size_t place(quint64 number, std::u16string_view text) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = size_t((number * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
        for (;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.contact < 0
                || (slot.number == number && slot.length == text.size()
                    && std::u16string_view(m_texts).substr(slot.offset, slot.length) == text))
                return i;
        }
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        resize(old.size() * 2);
        for (const Slot &slot : old) {
            if (slot.contact >= 0) {
                m_slots[place(slot.number, std::u16string_view(m_texts).substr(slot.offset, slot.length))] = slot;
                m_maybe[filterBit(slot.number)] = true;
            }
        }
    }

    int m_bits = 0;
    std::vector<Slot> m_slots;
    std::vector<bool> m_maybe; // a bit for each key's number
    size_t m_used = 0;
    std::u16string m_texts;
};

// Builds the keys of one contact after another in buffers that are reused.
class KeyBuilder {
public:
    std::u16string_view name(QStringView name)
    {
        m_words.clear();
        m_spans.clear();
        size_t start = 0;
        for (const QChar c : name) {
            if (fold(c.unicode(), m_words) == Fold::Part && m_words.size() > start) {
                m_spans.push_back({start, m_words.size() - start});
                start = m_words.size();
            }
        }
        if (m_words.size() > start)
            m_spans.push_back({start, m_words.size() - start});
        if (m_spans.size() <= 1)
            return m_words;
        const std::u16string_view words(m_words);
        std::sort(m_spans.begin(), m_spans.end(), [&](const Span &a, const Span &b) {
            return words.substr(a.start, a.length) < words.substr(b.start, b.length);
        });
        m_key.clear();
        for (const Span &span : m_spans)
            m_key += words.substr(span.start, span.length);
        return m_key;
    }

    std::u16string_view email(QStringView field)
    {
        const QStringView address = emailAddress(field);
        m_key.clear();
        for (const QChar c : address) {
            const char16_t unit = c.unicode();
            m_key += unit < 0x80 ? char16_t(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit)
                                 : char16_t(QChar::toCaseFolded(unit));
        }
        return m_key;
    }

private:
    std::u16string m_words;
    std::u16string m_key;
    std::vector<Span> m_spans;
};

QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), text.size()).toString();
}

} // namespace

QString nameKey(QStringView name)
{
    return toQString(KeyBuilder().name(name));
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
    return toQString(KeyBuilder().email(field));
}

QList<DuplicateGroup> findDuplicates(const QStringList &records)
{
    const qsizetype count = records.size();
    Groups groups(count);
    FirstWithKey names(count);
    FirstWithKey emails(count);
    FirstWithKey phones(2 * count);
    KeyBuilder keys;
    auto add = [&](FirstWithKey &table, quint64 number, std::u16string_view text, qint32 contact,
                   DuplicateReason reason) {
        const qint32 first = table.firstWith(number, text, contact);
        if (first >= 0 && first != contact)
            groups.join(first, contact, reason);
    };

    for (qint32 contact = 0; contact < count; ++contact) {
        const QString &record = records.at(contact);
        if (record.isEmpty() || record == DeletedRecord)
            continue;
        const auto fields = leadingFields(record);
        const std::u16string_view name = keys.name(fields[FieldName - 1]);
        if (!name.empty())
            add(names, FirstWithKey::hashOf(name), name, contact, DuplicateReason::SameName);
        for (const int field : {FieldTelephone, FieldTelefax, FieldHomeTelephone, FieldModem}) {
            forEachPhone(fields[size_t(field - 1)], [&](quint64 digits, int length) {
                add(phones, phoneKeyValue(digits, length), {}, contact, DuplicateReason::SamePhone);
            });
        }
        for (const int field : {FieldEmail1, FieldEmail2}) {
            const std::u16string_view address = keys.email(fields[size_t(field - 1)]);
            if (!address.empty())
                add(emails, FirstWithKey::hashOf(address), address, contact, DuplicateReason::SameEmail);
        }
    }

    // A shorter number is the same as a longer one it ends: look each
    // number's endings up among the numbers (a few look-ups per number, no
    // pairs). Endings that begin with 0 are no number's key.
    phones.forEachNumber([&](quint64 key, qint32 contact) {
        const int length = int(key >> 56);
        const quint64 digits = key & ((quint64(1) << 56) - 1);
        for (int ending = MinPhoneDigits; ending < length; ++ending) {
            const quint64 endDigits = digits % PowerOfTen[size_t(ending)];
            if (endDigits < PowerOfTen[size_t(ending - 1)])
                continue;
            const qint32 other = phones.find(phoneKeyValue(endDigits, ending));
            if (other >= 0)
                groups.join(contact, other, DuplicateReason::SamePhone);
        }
    });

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
