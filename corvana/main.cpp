#include "corvana/mainwindow/FirstStart.h"
#include "corvana/mainwindow/ProgramState.h"
#include "corvana/mainwindow/frmMain.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvana"));
    platform::installQtPlatform();

    // Ending from the launcher or from Exit without an open file is
    // immediate: no window is asked and nothing is saved. Every file the
    // program writes is complete when its write returns, so nothing is cut.
    setEndProgramHandler([] {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    });

    CreateFirstSettings();

    // The command line is one path, even when it holds spaces.
    const QStringList arguments = app.arguments().mid(1);
    frmMain window(arguments.join(QLatin1Char(' ')));
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
