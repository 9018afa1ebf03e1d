#pragma once

#include "corvana/exchange/ExchangeProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// vCard files (.vcf): every version in use is read (2.1, 3.0, 4.0); 3.0 is
// written unless 4.0 is asked for.
enum class VCardVersion { V3, V4 };

// Reads every card of `bytes`, the contents of the file `path` (named in
// problems). See ContactBuilder for how properties become fields;
// X-CORVANA-FILE properties give back the associated files.
ImportResult readVCards(const QByteArray &bytes, const QString &path, const ImportProgress &progress = {});

// True when `bytes` begin (after a byte order mark and blank lines) with a
// card.
bool looksLikeVCard(const QByteArray &bytes);

// True when the file `path` with the contents `bytes` is read as vCards: a
// .vcf or .vcard name, or any other name but a CSV one whose first line
// begins a card. Every other file is read as CSV.
bool isVCardFile(const QString &path, const QByteArray &bytes);

// One card for the record string `record`, lines ended by CR LF and folded
// at 75 bytes. Reading it back gives the very same record string.
QByteArray writeVCard(const QString &record, VCardVersion version);
