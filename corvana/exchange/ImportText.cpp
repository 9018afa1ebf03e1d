/*
 * Decodes imported file bytes by looking at their first bytes: a UTF-16 byte order mark selects
 * that byte order, otherwise valid UTF-8 is read as UTF-8 and anything else as Windows-1252.
 * asUtf8Bytes applies the same test but returns bytes for a byte-level parser. decodeCharset
 * decodes one value by a named character set and falls back to the same UTF-8 or Windows-1252
 * choice.
 */
#include "corvana/exchange/ImportText.h"

#include "corvana/records/TextCodec.h"

#include <QStringDecoder>

namespace {

enum class Utf16 { None, LittleEndian, BigEndian };

Utf16 utf16Order(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

QString decodeUtf16(QByteArrayView bytes, Utf16 order)
{
    QStringDecoder decoder(order == Utf16::LittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // The two mark bytes are dropped so they do not become a character of the text.
    return decoder(bytes.sliced(2));
}

QString utf8OrWindows1252(QByteArrayView bytes)
{
    // The three-byte UTF-8 mark is removed before the validity test and the decoding.
    if (bytes.startsWith(Utf8Bom))
        bytes = bytes.sliced(3);
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}

} // namespace

QString decodeImportText(QByteArrayView bytes)
{
    const Utf16 order = utf16Order(bytes);
    return order == Utf16::None ? utf8OrWindows1252(bytes) : decodeUtf16(bytes, order);
}

QByteArray asUtf8Bytes(const QByteArray &bytes)
{
    const Utf16 order = utf16Order(bytes);
    if (order != Utf16::None)
        return decodeUtf16(bytes, order).toUtf8();
    if (bytes.startsWith(Utf8Bom))
        return bytes.mid(3);
    return bytes;
}

QString decodeCharset(QByteArrayView bytes, const QString &charset)
{
    const QString name = charset.trimmed().toUpper();
    if (name.isEmpty() || name == QLatin1String("UTF-8") || name == QLatin1String("UTF8"))
        return utf8OrWindows1252(bytes);
    if (name == QLatin1String("WINDOWS-1252") || name == QLatin1String("CP1252") || name == QLatin1String("ISO-8859-1")
        || name == QLatin1String("US-ASCII") || name == QLatin1String("ASCII"))
        return decodeWindows1252(bytes); // a superset of Latin-1 in its printable range
    QStringDecoder decoder(name.toLatin1().constData());
    if (decoder.isValid())
        return decoder(bytes);
    // A charset name the decoder does not know falls back to the same guess as an unnamed one.
    return utf8OrWindows1252(bytes);
}
