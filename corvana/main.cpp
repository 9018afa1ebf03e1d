#include "corvana/mainwindow/ProgramState.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/settings/Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdlib>

namespace {

// A first start has no settings file yet; it gets the field captions the
// program ships with, so the contact panel is labelled from the start.
void createFirstSettings()
{
    if (QFileInfo::exists(SettingsFilePath()))
        return;
    const QStringList captions = frmMain::designFieldCaptions();
    for (int i = 0; i < captions.size(); ++i)
        WriteIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(i + 1), captions[i]);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvana"));

    // Ending from the launcher or from Exit without an open file is
    // immediate: no window is asked and nothing is saved.
    setEndProgramHandler([] { std::exit(EXIT_SUCCESS); });

    createFirstSettings();

    // The command line is one path, even when it holds spaces.
    const QStringList arguments = app.arguments().mid(1);
    frmMain window(arguments.join(QLatin1Char(' ')));
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
