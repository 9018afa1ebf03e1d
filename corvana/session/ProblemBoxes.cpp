/*
 * Turns what the records, settings, print and field-toolkit code report into message boxes through
 * platform::showMessage, so each kind of problem always gets the same text layout, icon and title.
 * The FileOutcome overload shows the save or load failure first and then one box for each setting
 * that could not be recorded, so one failed save can raise several boxes in a row. confirmLoad
 * asks its Yes/No question only when FileLooksLikeText rejects the path.
 */
#include "corvana/session/ProblemBoxes.h"

#include "corvana/records/RolodexFile.h"
#include "platform/Dialogs.h"

namespace {

const QString ErrorTitle = QStringLiteral("Error");

} // namespace

void showProblem(const FileProblem &problem)
{
    // The description comes first and the path last. Any step other than Saving is worded as
    // getting, so a load failure needs no case of its own.
    const QString what = problem.step == FileProblem::Step::Saving ? QStringLiteral("- Error with saving file ")
                                                                   : QStringLiteral("- Error with getting file ");
    platform::showMessage(problem.description + what + problem.path, ErrorTitle, platform::MessageIcon::Critical);
}

void showProblems(const SettingsProblems &problems)
{
    for (const SettingsProblem &problem : problems) {
        platform::showMessage(problem.description + QStringLiteral("- Could not write profile ") + problem.section
                                  + QLatin1Char(' ') + problem.key + QLatin1Char(' ') + problem.value,
                              ErrorTitle, platform::MessageIcon::Critical);
    }
}

void showProblems(const FileOutcome &outcome)
{
    if (outcome.failure)
        showProblem(*outcome.failure);
    showProblems(outcome.settings);
}

void showProblem(const PrintProblem &problem)
{
    platform::showMessage(problem.description, problem.title,
                          problem.kind == PrintProblem::Kind::Failed ? platform::MessageIcon::Critical
                                                                     : platform::MessageIcon::Information);
}

void showProblem(const ToolkitProblem &problem)
{
    platform::showMessage(problem.description, problem.title, platform::MessageIcon::Critical);
}

void showToolkitProblemsInBoxes()
{
    // From this call on, each problem the toolkit reports is passed to the ToolkitProblem overload
    // above.
    installToolkitProblemHandler([](const ToolkitProblem &problem) { showProblem(problem); });
}

bool confirmLoad(const QString &path)
{
    if (FileLooksLikeText(path))
        return true;
    // Only a Yes answer lets a file that does not look like text load; every other answer returns
    // false.
    return platform::dialogs().messageBox(NotTextQuestion(path), NotTextTitle, platform::MessageIcon::Question,
                                          platform::MessageButtons::YesNo)
           == platform::MessageAnswer::Yes;
}
