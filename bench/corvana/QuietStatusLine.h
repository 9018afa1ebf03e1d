#pragma once

#include "corvana/records/StatusLine.h"

#include <QString>

// A status line that keeps its text and shows it nowhere, so a benchmark
// times the rolodex and not a window.
class QuietStatusLine : public StatusLine {
public:
    void setStatusText(const QString &text, bool) override { m_text = text; }
    QString statusText() const override { return m_text; }

private:
    QString m_text;
};
