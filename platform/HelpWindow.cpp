#include "platform/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {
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
    m_browser->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    m_browser->moveCursor(QTextCursor::Start);
    return true;
}

bool HelpWindow::showHelp(const QString &helpFile, const QString &caption, QString *error)
{
    if (!g_current) {
        g_current = new HelpWindow;
        g_current->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!g_current->open(helpFile, error))
        return false;
    g_current->setWindowTitle(caption);
    g_current->show();
    g_current->raise();
    g_current->activateWindow();
    return true;
}

HelpWindow *HelpWindow::current()
{
    return g_current.data();
}

} // namespace platform
