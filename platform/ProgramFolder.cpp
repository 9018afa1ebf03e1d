/*
 * Finds where a program keeps its data, settings and help. It uses an environment override, the
 * executable's location and Qt's per-user standard locations. installedDataFolder decides whether
 * the program runs installed, and programFolder, settingsFolder and helpFilePath choose their
 * folder from that. adoptFile and adoptEarlierSettings copy a settings file from earlier places,
 * but only when the settings folder has none.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    // size > 1 keeps a lone root "/" intact; "C:\data\\" becomes "C:\data".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

bool isWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString overriddenFolder(const char *overrideVariable)
{
    const QString overridden = qEnvironmentVariable(overrideVariable);
    if (overridden.isEmpty())
        return QString();
    // The folder is created before the path is resolved, and a relative value is taken against the
    // current working directory.
    QDir().mkpath(overridden);
    return withoutTrailingSeparator(QDir::cleanPath(QDir(overridden).absolutePath()));
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    return withoutTrailingSeparator(folder);
}

} // namespace

QString programFolder(const char *overrideVariable)
{
    const QString overridden = overriddenFolder(overrideVariable);
    if (!overridden.isEmpty())
        return overridden;
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // An installed program never uses the executable's folder, even when that folder can be
    // written.
    if (!isInstalled() && isWritableFolder(executableFolder))
        return withoutTrailingSeparator(executableFolder);
    return userFolder(QStandardPaths::AppDataLocation);
}

QString settingsFolder(const char *overrideVariable)
{
    // With the override set, settings go to programFolder, which then returns the override folder.
    if (qEnvironmentVariableIsEmpty(overrideVariable) && isInstalled())
        return userFolder(QStandardPaths::AppConfigLocation);
    return programFolder(overrideVariable);
}

QString pathInFolder(const QString &folder, const QString &fileName)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

QString helpFilePath(const char *overrideVariable, const QString &fileName)
{
    const QString inProgramFolder = pathInFolder(programFolder(overrideVariable), fileName);
    if (QFileInfo::exists(inProgramFolder))
        return inProgramFolder;
    // Without a user copy, the installed share folder is used; in the build layout it is empty,
    // and the executable's folder is used instead.
    const QString shipped = installedDataFolder(QCoreApplication::applicationFilePath());
    return pathInFolder(shipped.isEmpty() ? QCoreApplication::applicationDirPath() : shipped, fileName);
}

QString installedDataFolder(const QString &executablePath)
{
    const QFileInfo executable(executablePath);
    const QDir binFolder = executable.absoluteDir();
    // Example: "/opt/app/bin/prog" gives "/opt/app/share/prog", returned only when that folder
    // exists.
    if (binFolder.dirName() != QLatin1String("bin"))
        return QString();
    const QString shared = QDir::cleanPath(
        binFolder.absoluteFilePath(QStringLiteral("../share/") + executable.fileName()));
    return QFileInfo(shared).isDir() ? shared : QString();
}

bool isInstalled()
{
    return !installedDataFolder(QCoreApplication::applicationFilePath()).isEmpty();
}

QString adoptFile(const QString &fileName, const QString &folder, const QStringList &earlierFolders)
{
    const QString target = pathInFolder(folder, fileName);
    // An existing file in the target folder is never replaced, and no earlier folder is read.
    if (QFileInfo::exists(target))
        return QString();
    for (const QString &earlierFolder : earlierFolders) {
        if (earlierFolder.isEmpty())
            continue;
        const QString earlier = pathInFolder(earlierFolder, fileName);
        // When the copy fails, the next earlier folder is tried.
        if (QFileInfo(earlier).isFile() && QFile::copy(earlier, target))
            return earlier;
    }
    return QString();
}

QString adoptEarlierSettings(const char *overrideVariable, const QString &fileName, const QString &buildFolder)
{
    // Only an installed program without the override has a settings folder apart from its program
    // folder, so only then is there anything to adopt.
    if (!qEnvironmentVariableIsEmpty(overrideVariable) || !isInstalled())
        return QString();
    return adoptFile(fileName, settingsFolder(overrideVariable),
                     {buildFolder, userFolder(QStandardPaths::AppDataLocation)});
}

} // namespace platform
