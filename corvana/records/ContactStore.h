#pragma once

#include "corvana/records/TextBlocks.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The record strings of a collection, in collection order, held as UTF-8
// in large blocks: one byte for most characters of a name or an address
// and a place per contact, so that a loaded file takes little more memory
// than its bytes on disk. A record read as valid UTF-8 is kept byte for
// byte. A changed record is added anew; what it held before stays in the
// blocks for records that still point there (the file as last read, for
// the merge with another program's changes) until compact().
class ContactStore {
public:
    using Place = TextBlocks<char>::Place;

    qsizetype size() const { return qsizetype(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    void reserve(qsizetype records) { m_records.reserve(size_t(records)); }
    void clear();

    // `utf8` must be valid UTF-8.
    void appendUtf8(QByteArrayView utf8) { m_records.push_back(keepUtf8(utf8)); }
    void append(QStringView text) { m_records.push_back(keep(text)); }
    void set(qsizetype i, QStringView text) { m_records[size_t(i)] = keep(text); }

    QByteArrayView utf8(qsizetype i) const { return utf8At(m_records[size_t(i)]); }
    QString text(qsizetype i) const { return textAt(m_records[size_t(i)]); }
    // The record's name (its first field without the spaces at its ends),
    // as recordName cuts it from the record string.
    QByteArrayView nameUtf8(qsizetype i) const;
    QString name(qsizetype i) const { return decodeRecord(nameUtf8(i)); }
    // The record is the deleted marker "*".
    bool isDeleted(qsizetype i) const;

    // Places of records, to remember a version of the collection without
    // copying it.
    Place place(qsizetype i) const { return m_records[size_t(i)]; }
    // Keeps a text that is no record of the collection (yet).
    Place keep(QStringView text);
    Place keepUtf8(QByteArrayView utf8) { return m_blocks.add(utf8.data(), utf8.size()); }
    QByteArrayView utf8At(const Place &place) const { return {m_blocks.data(place), qsizetype(place.size)}; }
    QString textAt(const Place &place) const { return decodeRecord(utf8At(place)); }

    // A record's bytes as text, as recordDecoder() converts them.
    static QString decodeRecord(QByteArrayView utf8);
    // Decodes record `i` into `buffer` (reused from call to call, so that a
    // walk over every record allocates nothing); valid until the next call.
    QStringView decode(qsizetype i, std::vector<char16_t> &buffer) const;

    // Copies the records into fresh blocks when more than a quarter of the
    // bytes held are no record's (old versions, texts kept with keep()).
    // Places taken before point nowhere once it returns true.
    bool compact();

private:
    TextBlocks<char> m_blocks;
    std::vector<Place> m_records;
};

// Every record of `records`, in order, as record strings.
QStringList recordStrings(const ContactStore &records);
