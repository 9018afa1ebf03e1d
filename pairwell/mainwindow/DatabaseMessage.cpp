/*
 * Builds the text shown when the member database cannot be used, and shows it in a critical
 * message box titled "Pairwell".
 */
#include "pairwell/mainwindow/DatabaseMessage.h"

#include "platform/Dialogs.h"

#include <QDir>

QString DatabaseProblemMessage(const DatabaseProblem &problem)
{
    // A path written with forward slashes is shown with the platform's own separators.
    return QStringLiteral("Pairwell cannot use the member database\n%1\n\n%2\n\n"
                          "Nothing was changed by this step.")
        .arg(QDir::toNativeSeparators(problem.file), problem.description);
}

void ReportDatabaseProblem(const DatabaseProblem &problem)
{
    platform::showMessage(DatabaseProblemMessage(problem), QStringLiteral("Pairwell"), platform::MessageIcon::Critical);
}
