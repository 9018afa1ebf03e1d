/*
 * Shows an HTML help file in a single non-modal window per program. showHelp keeps that window in
 * a guarded pointer and makes a new one when none exists or when it belongs to another main
 * window. It then loads the file through open and brings the window up maximised, with the browser
 * focused. The window deletes itself on close, which clears the pointer. It also watches its main
 * window through an event filter, so that closing the main window closes help too.
 */
#include "platform/HelpWindow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {
// Guarded pointer: it turns null by itself once the window deletes itself on close, so showHelp
// and current() never reach a destroyed window.
QPointer<HelpWindow> g_current;
}

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The size it takes when the user restores it from maximised.
    resize(760, 560);
}

bool HelpWindow::open(const QString &helpFile, QString *error)
{
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_file = QFileInfo(helpFile).absoluteFilePath();
    // The page's own folder is the search path, so relative images and links in the help page
    // resolve beside the help file.
    m_browser->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    m_browser->moveCursor(QTextCursor::Start);
    return true;
}

bool HelpWindow::showHelp(QWidget *mainWindow, const QString &helpFile, const QString &caption, QString *error)
{
    // A window owned by another main window is destroyed rather than reused, so the new one gets
    // the right parent and event filter.
    if (g_current && g_current->parentWidget() != mainWindow)
        delete g_current.data();
    if (!g_current) {
        g_current = new HelpWindow(mainWindow);
        g_current->setAttribute(Qt::WA_DeleteOnClose);
        // Not modal: the user reads help while working in the main window.
        g_current->setWindowModality(Qt::NonModal);
        // Lets eventFilter see the main window's Hide events.
        if (mainWindow)
            mainWindow->installEventFilter(g_current);
    }
    // On a read failure an existing window is left as it was, and a newly made one is never shown.
    if (!g_current->open(helpFile, error))
        return false;
    g_current->setWindowTitle(caption);
    g_current->showMaximized();
    g_current->raise();
    g_current->activateWindow();
    g_current->m_browser->setFocus();
    return true;
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The main window was closed (a spontaneous hide is only minimising):
    // help goes with it, and the program can end.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    // The event always goes on to the main window; the filter only reacts and never swallows it.
    return QDialog::eventFilter(watched, event);
}

HelpWindow *HelpWindow::current()
{
    return g_current.data();
}

} // namespace platform
