#include "corvana/records/ContactStore.h"

#include "corvana/records/TextCodec.h"

void ContactStore::clear()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_blocks.clear();
}

ContactStore::Place ContactStore::keep(QStringView text)
{
    // Three bytes of UTF-8 at most for each UTF-16 unit.
    QStringEncoder encoder = recordEncoder();
    char *room = m_blocks.reserve(3 * text.size());
    char *end = encoder.appendToBuffer(room, text);
    return m_blocks.commit(end - room);
}

QString ContactStore::decodeRecord(QByteArrayView utf8)
{
    QStringDecoder decoder = recordDecoder();
    return decoder.decode(utf8);
}

QByteArrayView ContactStore::nameUtf8(qsizetype i) const
{
    // As recordName: up to the first TAB, without spaces at the ends.
    const QByteArrayView record = utf8(i);
    qsizetype end = 0;
    while (end < record.size() && record[end] != '\t')
        ++end;
    qsizetype begin = 0;
    while (begin < end && record[begin] == ' ')
        ++begin;
    while (end > begin && record[end - 1] == ' ')
        --end;
    return record.sliced(begin, end - begin);
}

bool ContactStore::isDeleted(qsizetype i) const
{
    const Place &place = m_records[size_t(i)];
    return place.size == 1 && *m_blocks.data(place) == '*';
}

QStringView ContactStore::decode(qsizetype i, std::vector<char16_t> &buffer) const
{
    const QByteArrayView bytes = utf8(i);
    // UTF-8 never takes fewer bytes than UTF-16 takes units.
    if (buffer.size() < size_t(bytes.size()))
        buffer.resize(size_t(bytes.size()));
    QStringDecoder decoder = recordDecoder();
    QChar *begin = reinterpret_cast<QChar *>(buffer.data());
    const QChar *end = decoder.appendToBuffer(begin, bytes);
    return QStringView(begin, end - begin);
}

bool ContactStore::compact()
{
    qint64 recordBytes = 0;
    for (const Place &place : m_records)
        recordBytes += place.size;
    const qint64 added = m_blocks.unitsAdded();
    if ((added - recordBytes) * 4 <= added)
        return false;
    // Nothing changes until the copy is whole, so running out of memory
    // half-way leaves the records as they were.
    TextBlocks<char> fresh;
    std::vector<Place> places;
    places.reserve(m_records.size());
    for (const Place &place : m_records)
        places.push_back(fresh.add(m_blocks.data(place), place.size));
    m_blocks = std::move(fresh);
    m_records = std::move(places);
    return true;
}

QStringList recordStrings(const ContactStore &records)
{
    QStringList strings;
    strings.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        strings.append(records.text(i));
    return strings;
}
