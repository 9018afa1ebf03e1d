#pragma once

#include "platform/printing/Printer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Shows how far a long print run has come and lets the user call it off.
// A printout reports after every page it has sent; the window appears
// only once a run has gone on for a moment, so a short printout shows none.
// Cancel stops the run after the page being sent: the pages sent so far
// stay sent.
class PrintProgressWindow {
public:
    PrintProgressWindow(QWidget *parent, QString label);
    ~PrintProgressWindow();
    PrintProgressWindow(const PrintProgressWindow &) = delete;
    PrintProgressWindow &operator=(const PrintProgressWindow &) = delete;

    // The hook to hand the printout; valid while this object lives.
    platform::PrintProgress hook();

    // How long a run goes on, from its first page, before the window
    // appears. Tests set it to 0.
    static int showAfterMs;

private:
    bool pageSent(qint64 done, qint64 total);

    QWidget *m_parent;
    QString m_label;
    QElapsedTimer m_sinceFirstPage;
    QPointer<QProgressDialog> m_dialog;
};
