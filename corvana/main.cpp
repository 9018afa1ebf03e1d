#include "corvana/exchange/ExchangeCommand.h"
#include "corvana/mainwindow/FirstStart.h"
#include "corvana/mainwindow/frmMain.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    // Importing and exporting contacts needs no window, nor a display.
    if (isExchangeCommand(argc, argv))
        return runExchangeCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvana"));
    platform::installQtPlatform();

    CreateFirstSettings();

    // The command line is one path, even when it holds spaces.
    const QStringList arguments = app.arguments().mid(1);
    frmMain window(arguments.join(QLatin1Char(' ')));
    // The program ends when the main window has unloaded: the launcher's
    // Exit, Exit without an open file, or the close box.
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The start-up, the launcher's modal loop included, runs from the event
    // loop, so that its end reaches the application's quit.
    QMetaObject::invokeMethod(&window, &frmMain::Start, Qt::QueuedConnection);
    return app.exec();
}
