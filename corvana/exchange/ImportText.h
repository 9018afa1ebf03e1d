#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text encodings an imported file may come in, told by its first bytes:
// a UTF-16 byte order mark (either order), else UTF-8 with or without its
// byte order mark when every byte is valid UTF-8, else Windows-1252.
QString decodeImportText(QByteArrayView bytes);

// The same file as UTF-8 bytes without a byte order mark: a UTF-16 file is
// converted, any other left as it is apart from its mark, so that a format
// whose parts may name their own character sets is read byte by byte.
QByteArray asUtf8Bytes(const QByteArray &bytes);

// `bytes` in the named character set (CHARSET of a vCard 2.1 property);
// UTF-8 when no set is named and the bytes are valid UTF-8, else
// Windows-1252.
QString decodeCharset(QByteArrayView bytes, const QString &charset);
