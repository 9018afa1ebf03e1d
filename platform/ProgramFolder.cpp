#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

bool isWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

QString programFolder(const char *overrideVariable)
{
    const QString overridden = qEnvironmentVariable(overrideVariable);
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        return withoutTrailingSeparator(QDir::cleanPath(QDir(overridden).absolutePath()));
    }
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (isWritableFolder(executableFolder))
        return withoutTrailingSeparator(executableFolder);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    return withoutTrailingSeparator(userFolder);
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
    return pathInFolder(QCoreApplication::applicationDirPath(), fileName);
}

} // namespace platform
