/*
 * Shows a progress dialog lazily. The timer starts at construction, and the dialog is created only
 * by a report that comes after showAfterMs with the work unfinished. Each later report updates the
 * bar, lets pending events run and records a cancel. From then on, report returns false at once.
 */
#include "corvana/importwindow/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <limits>

// Shared by every instance, and read on each report until a dialog exists.
int ProgressWindow::showAfterMs = 400;

ProgressWindow::ProgressWindow(QWidget *parent, QString title, QString label)
    : m_parent(parent)
    , m_title(std::move(title))
    , m_label(std::move(label))
{
    m_since.start();
}

ProgressWindow::~ProgressWindow()
{
    // m_dialog is a QPointer, so it reads null if the dialog was already destroyed elsewhere, and
    // deleting null does nothing.
    delete m_dialog;
}

bool ProgressWindow::report(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    if (!m_dialog) {
        // A report with done >= total never opens a window, so a step that ends in time shows
        // none.
        if (done >= total || m_since.elapsed() < showAfterMs)
            return true;
        // A range of 0 to 0 makes a busy bar until setMaximum below gives the real range.
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Cancel"), 0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("prgExchange"));
        m_dialog->setWindowTitle(m_title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    // A progress bar counts in int: long work is shown in thousandths.
    const bool scaled = total > std::numeric_limits<int>::max();
    m_dialog->setMaximum(int(scaled ? 1000 : total));
    m_dialog->setValue(int(scaled ? done * 1000 / qMax<qint64>(total, 1) : done));
    // The work holds the event loop: this is when a click on Cancel arrives.
    QCoreApplication::processEvents();
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}
