#include "platform/printing/PrintProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <limits>

int PrintProgressWindow::showAfterMs = 400;

PrintProgressWindow::PrintProgressWindow(QWidget *parent, QString label)
    : m_parent(parent)
    , m_label(std::move(label))
{
}

PrintProgressWindow::~PrintProgressWindow()
{
    delete m_dialog;
}

platform::PrintProgress PrintProgressWindow::hook()
{
    return [this](qint64 done, qint64 total) { return pageSent(done, total); };
}

bool PrintProgressWindow::pageSent(qint64 done, qint64 total)
{
    if (!m_sinceFirstPage.isValid())
        m_sinceFirstPage.start();
    if (!m_dialog) {
        if (done >= total || m_sinceFirstPage.elapsed() < showAfterMs)
            return true;
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Cancel"), 0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("PrintProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Print"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    // A progress bar counts in int; a run of more items is shown in
    // thousandths.
    const bool scaled = total > std::numeric_limits<int>::max();
    m_dialog->setMaximum(int(scaled ? 1000 : total));
    m_dialog->setValue(int(scaled ? done * 1000 / total : done));
    // The run holds the event loop: this is when a click on Cancel arrives.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}
