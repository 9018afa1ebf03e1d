#pragma once

#include <QDialog>

class QTextBrowser;

namespace platform {

// The programs' help window: an HTML help file in a browser pane, opened
// at its start (the contents).
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Loads `helpFile`; false with `error` set when it cannot be read.
    bool open(const QString &helpFile, QString *error);
    QString shownFile() const { return m_file; }
    QTextBrowser *browser() const { return m_browser; }

    // Opens the program's one help window on `helpFile` and brings it to
    // the front. False with `error` set when the file cannot be shown.
    static bool showHelp(const QString &helpFile, const QString &caption, QString *error);
    static HelpWindow *current();

private:
    QTextBrowser *m_browser;
    QString m_file;
};

} // namespace platform
