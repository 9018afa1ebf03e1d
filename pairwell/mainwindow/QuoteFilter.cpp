#include "pairwell/mainwindow/QuoteFilter.h"

#include <QLineEdit>
#include <algorithm>

QuoteFilter::QuoteFilter(QLineEdit *box)
    : QValidator(box)
    , m_before(box->text())
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
}

bool QuoteFilter::isRefused(QChar character)
{
    return character == QLatin1Char('\'') || character == QLatin1Char('"');
}

QValidator::State QuoteFilter::validate(QString &input, int &position) const
{
    // The change is what lies between the part kept at the start and the
    // part kept at the end; only that part loses its quotes.
    const qsizetype shorter = std::min(input.size(), m_before.size());
    qsizetype head = 0;
    while (head < shorter && input.at(head) == m_before.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && input.at(input.size() - 1 - tail) == m_before.at(m_before.size() - 1 - tail))
        ++tail;
    QString kept = input.left(head);
    int newPosition = position;
    for (qsizetype i = head; i < input.size() - tail; ++i) {
        if (isRefused(input.at(i))) {
            if (i < position)
                --newPosition;
            continue;
        }
        kept.append(input.at(i));
    }
    kept.append(input.right(tail));
    input = kept;
    position = newPosition;
    return Acceptable;
}
