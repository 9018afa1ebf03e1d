#pragma once

#include <QDialog>

class QTextBrowser;

namespace platform {

// The programs' help window: an HTML help file in a browser pane, opened
// at its start (the contents). It belongs to the program's main window and
// closes with it, so it never keeps the program running on its own.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Loads `helpFile`; false with `error` set when it cannot be read.
    bool open(const QString &helpFile, QString *error);
    QString shownFile() const { return m_file; }
    QTextBrowser *browser() const { return m_browser; }

    // Opens the program's one help window, owned by `mainWindow`, on
    // `helpFile`, maximised and with the focus. False with `error` set when
    // the file cannot be shown.
    static bool showHelp(QWidget *mainWindow, const QString &helpFile, const QString &caption, QString *error);
    static HelpWindow *current();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *m_browser;
    QString m_file;
};

} // namespace platform
