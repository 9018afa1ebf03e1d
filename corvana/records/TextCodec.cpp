/*
 * Checks whether bytes are well-formed UTF-8 and converts between bytes and text in Windows-1252,
 * one UTF-16 unit per byte. Decoding is the identity, except for bytes 0x80 to 0x9F, which go
 * through a 32-entry table. Encoding reverses this: units in the identity ranges pass through and
 * others are searched in that table. decodeText() picks one decoder by the encoding given.
 */
#include "corvana/records/TextCodec.h"

#include <array>
#include <cstring>

namespace {

// Characters of bytes 0x80 to 0x9F; 0xA0 to 0xFF are the Latin-1 characters
// of the same number, 0x00 to 0x7F are ASCII.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character outside ASCII and Latin-1's upper half, or -1.
int windows1252ByteOf(char16_t unit)
{
    // A linear search of the 32 entries; the index found is the offset from byte 0x80.
    for (int i = 0; i < int(HighControlRange.size()); ++i) {
        if (HighControlRange[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

inline int windows1252Byte(char16_t unit)
{
    // ASCII and 0xA0 to 0xFF map to themselves, and every other unit needs the table.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    return windows1252ByteOf(unit);
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Most text is ASCII: step over it eight bytes at a time.
        while (i + 8 <= n) {
            quint64 chunk;
            // memcpy reads the eight bytes without an aligned load; the mask tests the top bit of
            // each, so one byte of 0x80 or more stops the fast path there.
            memcpy(&chunk, s + i, 8);
            if (chunk & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        // Outside the special cases below, the second byte is any continuation byte, 0x80 to 0xBF.
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // C0 and C1 are left out because they only start overlong two-byte forms; F5 and above are
        // rejected with every lone continuation byte.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 80 80 would be a three-byte form of U+0000, so after E0 the second byte must be
            // at least 0xA0.
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes is invalid.
        if (i + length > n)
            return false;
        if (s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            // The third and fourth bytes only need to be continuation bytes; their range is
            // settled by the second.
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // Every byte gives exactly one unit, so the size is known up front.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Example: 0x41 gives 'A' and 0xE9 gives U+00E9; only 0x80 to 0x9F are looked up.
        out[i] = (byte >= 0x80 && byte < 0xA0) ? HighControlRange[byte - 0x80] : char16_t(byte);
    }
    return text;
}

bool appendWindows1252(QStringView text, QByteArray &out)
{
    const qsizetype start = out.size();
    // The buffer grows by one byte per unit first; on failure it is cut back so that only the
    // bytes before the failing unit stay.
    out.resize(start + text.size());
    char *dest = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = windows1252Byte(text[i].unicode());
        if (byte < 0) {
            out.truncate(start + i);
            return false;
        }
        dest[i] = char(byte);
    }
    return true;
}

bool fitsWindows1252(QStringView text)
{
    // Each UTF-16 unit is tested on its own.
    for (const QChar c : text) {
        if (windows1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    // Any encoding other than Utf8 goes through the Windows-1252 decoder.
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}
