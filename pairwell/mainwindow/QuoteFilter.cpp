#include "pairwell/mainwindow/QuoteFilter.h"

bool QuoteFilter::isRefused(QChar character)
{
    return character == QLatin1Char('\'') || character == QLatin1Char('"');
}

QValidator::State QuoteFilter::validate(QString &input, int &position) const
{
    QString kept;
    kept.reserve(input.size());
    int newPosition = position;
    for (int i = 0; i < input.size(); ++i) {
        if (isRefused(input.at(i))) {
            if (i < position)
                --newPosition;
            continue;
        }
        kept.append(input.at(i));
    }
    input = kept;
    position = newPosition;
    return Acceptable;
}
