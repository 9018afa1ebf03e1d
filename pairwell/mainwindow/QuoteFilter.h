#pragma once

#include <QValidator>

// Keeps the apostrophe and the double quote out of a text box: a typed one
// is discarded, and pasted text arrives without them.
class QuoteFilter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;

    static bool isRefused(QChar character);
};
