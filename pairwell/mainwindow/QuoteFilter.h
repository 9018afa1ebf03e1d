#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps the apostrophe and the double quote out of what is typed, pasted or
// dropped into one text box: a typed one is discarded, and inserted text
// arrives without them. Text the box already holds keeps its quotes, so a
// value shown as stored is edited around them. One filter per box.
class QuoteFilter : public QValidator {
    Q_OBJECT
public:
    explicit QuoteFilter(QLineEdit *box);
    State validate(QString &input, int &position) const override;

    static bool isRefused(QChar character);

private:
    // The box's text before the change being validated.
    QString m_before;
};
