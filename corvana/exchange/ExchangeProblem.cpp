/*
 * Formats a problem as its path and message, with a line when positive.
 */
#include "corvana/exchange/ExchangeProblem.h"

QString ExchangeProblem::text() const
{
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(path, message);
    return QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(message);
}
