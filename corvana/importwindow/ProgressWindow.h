#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

// Shows how far a long step of an exchange (reading a file, adding its
// contacts, grouping duplicates) has come and lets the user call it off.
// The window appears only once the step has gone on for a moment, so a
// short one shows none.
class ProgressWindow {
public:
    ProgressWindow(QWidget *parent, QString title, QString label);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // To be called with the work done so far and the whole; false once the
    // user cancelled.
    bool report(qint64 done, qint64 total);
    std::function<bool(qint64, qint64)> hook()
    {
        return [this](qint64 done, qint64 total) { return report(done, total); };
    }
    bool cancelled() const { return m_cancelled; }

    // How long a step goes on before the window appears. Tests set it to 0.
    static int showAfterMs;

private:
    QWidget *m_parent;
    QString m_title;
    QString m_label;
    QElapsedTimer m_since;
    QPointer<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};
