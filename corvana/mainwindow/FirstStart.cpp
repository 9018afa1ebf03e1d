/*
 * On a first start with no settings file, writes each design caption under Settings as Field1,
 * Field2 and so on, then shows any problems collected while writing.
 */
#include "corvana/mainwindow/FirstStart.h"

#include "corvana/mainwindow/frmMain.h"
#include "corvana/session/ProblemBoxes.h"
#include "corvana/settings/Settings.h"

#include <QFileInfo>

void CreateFirstSettings()
{
    if (QFileInfo::exists(SettingsFilePath()))
        return;
    const QStringList captions = frmMain::designFieldCaptions();
    SettingsProblems problems;
    for (int i = 0; i < captions.size(); ++i)
        WriteIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(i + 1), captions[i], problems);
    showProblems(problems);
}
