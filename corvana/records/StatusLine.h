#pragma once

#include <QString>

// The main window's one-line status bar, as the rolodex uses it.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    // Sets the text; with `repaintNow` the bar shows it at once, even in
    // the middle of a long operation.
    virtual void setStatusText(const QString &text, bool repaintNow = false) = 0;
    virtual QString statusText() const = 0;
};
