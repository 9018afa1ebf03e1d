#include "corvana/records/FieldToolkit.h"

#include "corvana/records/CaseFolding.h"
#include "corvana/records/FieldParsing.h"
#include "platform/TrimSpaces.h"

#include <limits>
#include <new>
#include <optional>
#include <utility>

namespace {

// The descriptions the toolkit's failure boxes show.
const QString Overflow = QStringLiteral("Overflow");
const QString InvalidArgument = QStringLiteral("Invalid procedure call or argument");
const QString OutOfMemory = QStringLiteral("Out of memory");

struct ToolkitFailure {
    QString description;
};

ToolkitProblemHandler installedHandler = nullptr;

void reportFailure(const QString &description, const QString &title)
{
    const ToolkitProblem problem{title, description};
    if (installedHandler)
        installedHandler(problem);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(description));
}

// Runs one toolkit operation; a failure shows the operation's box and
// yields `onFailure`.
template <typename Result, typename Body>
Result guarded(const QString &title, Result onFailure, Body body)
{
    try {
        return body();
    } catch (const ToolkitFailure &failure) {
        reportFailure(failure.description, title);
    } catch (const std::bad_alloc &) {
        reportFailure(OutOfMemory, title);
    }
    return onFailure;
}

// The toolkit works with one-character delimiters; only the first character
// of a longer one counts, and an empty delimiter splits nothing.
std::optional<QChar> delimiterChar(const QString &sDelimiter)
{
    if (sDelimiter.isEmpty())
        return std::nullopt;
    return sDelimiter.front();
}

// Where field `n` starts and ends in `text`, the text given a leading
// delimiter when it has none: `a` is the index of the delimiter in front of
// the field, `p` the index of the one after it or -1 at the end of the
// text. Nothing when the text has fewer than `n` fields.
struct FieldSpan {
    qsizetype a;
    qsizetype p;
};

std::optional<FieldSpan> spanOfField(const QString &text, QChar d, qint16 n)
{
    qsizetype a = -1;
    for (qint16 k = 0; k < n; ++k) {
        a = text.indexOf(d, a + 1);
        if (a < 0)
            return std::nullopt;
    }
    return FieldSpan{a, text.indexOf(d, a + 1)};
}

// Removing or replacing field 0 or below asks for a negative number of
// leading characters.
void requirePositive(qint16 n)
{
    if (n <= 0)
        throw ToolkitFailure{InvalidArgument};
}

QString withLeadingDelimiter(const QString &sText, QChar d)
{
    return sText.startsWith(d) ? sText : QString(d) + sText;
}

QString finishedEdit(QString result, QChar d)
{
    if (result.startsWith(d))
        result.remove(0, 1);
    return platform::trimSpaces(result);
}

} // namespace

ToolkitProblemHandler installToolkitProblemHandler(ToolkitProblemHandler handler)
{
    return std::exchange(installedHandler, handler);
}

QString Delimiter(const QString &sText, const QString &sDelimiter, qint16 n)
{
    return guarded(QStringLiteral("Error - Kitbag32.clsStrMan.Delimiter"), QString(), [&] {
        // The field number is 16-bit, so the one before the first cannot be
        // counted down to.
        if (n == std::numeric_limits<qint16>::min())
            throw ToolkitFailure{Overflow};
        const std::optional<QChar> d = delimiterChar(sDelimiter);
        if (!d)
            return n == 1 ? platform::trimSpaces(sText) : QString();
        return delimitedField(sText, *d, n).toString();
    });
}

qint64 DelimiterFieldCount(const QString &sText, const QString &sDelimiter)
{
    return guarded(QStringLiteral("Kitbag.DelimiterFieldCount"), qint64(0), [&] {
        const std::optional<QChar> d = delimiterChar(sDelimiter);
        if (!d)
            return qint64(1);
        const qint64 count = sText.count(*d);
        return sText.endsWith(*d) ? count : count + 1;
    });
}

QString DeleteDelimiter(const QString &sText, const QString &sDelimiter, qint16 n)
{
    return guarded(QStringLiteral("DeleteDelimiter"), QString(), [&] {
        requirePositive(n);
        const std::optional<QChar> d = delimiterChar(sDelimiter);
        if (!d)
            return sText;
        const QString text = withLeadingDelimiter(sText, *d);
        const std::optional<FieldSpan> span = spanOfField(text, *d, n);
        if (!span)
            return sText;
        QString result = text.left(span->a);
        if (span->p >= 0)
            result += QStringView(text).mid(span->p);
        return finishedEdit(std::move(result), *d);
    });
}

QString ReplaceDelimiter(const QString &sText, const QString &sDelimiter, qint16 n, const QVariant &value)
{
    return guarded(QStringLiteral("ReplaceDelimiter"), QString(), [&] {
        requirePositive(n);
        const std::optional<QChar> d = delimiterChar(sDelimiter);
        if (!d)
            return sText;
        const QString text = withLeadingDelimiter(sText, *d);
        const std::optional<FieldSpan> span = spanOfField(text, *d, n);
        if (!span)
            return sText;
        QString result = text.left(span->a) + *d + value.toString();
        if (span->p >= 0)
            result += QStringView(text).mid(span->p);
        return finishedEdit(std::move(result), *d);
    });
}

QString SrhRpl(const QString &sText, const QString &sFind, const QString &sReplacement)
{
    return guarded(QStringLiteral("Error - Kitbag32.clsStrMan.SrhRpl"), QString(), [&] {
        const qsizetype p = sFind.isEmpty() ? -1 : indexOfFolded(sText, foldedText(sFind));
        if (p < 0)
            return sText;
        return sText.left(p) + sReplacement + sText.mid(p + sFind.size());
    });
}
