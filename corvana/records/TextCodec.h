#pragma once

#include "corvana/records/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

// A file that is valid UTF-8 is taken as UTF-8, any other as Windows-1252,
// and each is written back in the encoding it was read in.

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), so that decoding and encoding again gives the
// very same bytes.
bool isValidUtf8(QByteArrayView bytes);

// Windows-1252 with every byte defined: the five bytes the code page leaves
// open stand for the control characters of the same number (U+0081, U+008D,
// U+008F, U+0090, U+009D), so any byte sequence decodes and encodes back
// unchanged.
QString decodeWindows1252(QByteArrayView bytes);
// Appends `text` to `out`; false (with `out` partly appended) when the text
// holds a character Windows-1252 cannot carry.
bool appendWindows1252(QStringView text, QByteArray &out);
bool fitsWindows1252(QStringView text);

QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// The collection holds each record (and each name cut from one) as UTF-8
// of its own: it is converted on its own, and a byte order mark at its
// start is one of its characters (the file's own mark is no part of a
// line).
inline QStringDecoder recordDecoder()
{
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}
inline QStringEncoder recordEncoder()
{
    return QStringEncoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
}

// The UTF-8 byte order mark.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
