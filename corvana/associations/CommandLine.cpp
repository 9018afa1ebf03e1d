/*
 * Turns an unquoted "program file" command line into a program and a single argument, then starts
 * it detached without a shell. splitCommandLine() first matches registered program paths,
 * case-sensitively and then case-insensitively, taking the longest match. Failing that it shortens
 * the line at spaces until what is left is an existing executable given by an absolute path.
 * startCommandLine() feeds it the paths from registeredProgramPaths().
 */
#include "corvana/associations/CommandLine.h"

#include "corvana/settings/Settings.h"

#include <QFileInfo>
#include <QProcess>

namespace {

bool startsWithProgram(const QString &line, const QString &program, Qt::CaseSensitivity sensitivity)
{
    if (program.isEmpty() || !line.startsWith(program, sensitivity))
        return false;
    // The program must end the line or be followed by a space, so "/bin/ed" does not match
    // "/bin/editor x".
    return line.size() == program.size() || line.at(program.size()) == QLatin1Char(' ');
}

ProgramCall callOf(const QString &line, const QString &program, qsizetype programLength)
{
    ProgramCall call{program, {}};
    // Everything after that one space becomes a single argument, spaces and all; a line that is
    // only the program gets none.
    if (line.size() > programLength + 1)
        call.arguments << line.mid(programLength + 1);
    return call;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

} // namespace

std::optional<ProgramCall> splitCommandLine(const QString &line, const QStringList &registeredPrograms)
{
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const QString *longest = nullptr;
        for (const QString &program : registeredPrograms) {
            if (startsWithProgram(line, program, sensitivity) && (!longest || program.size() > longest->size()))
                longest = &program;
        }
        if (longest)
            return callOf(line, *longest, longest->size());
    }
    // Example: "/opt/my app/run a b.txt" tries the whole line, then "/opt/my app/run a", "/opt/my
    // app/run", "/opt/my". The loop stops when lastIndexOf finds no earlier space (-1) or reaches
    // 0.
    for (qsizetype end = line.size(); end > 0; end = line.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString program = line.left(end);
        if (isExecutableFile(program))
            return callOf(line, program, end);
    }
    return std::nullopt;
}

QStringList registeredProgramPaths()
{
    QStringList paths;
    const qsizetype count = RegisteredProgramTitles().size();
    // Each program is read by its index among the registered titles, in that order.
    for (qsizetype n = 0; n < count; ++n)
        paths << GetProgramPath(qint16(n));
    return paths;
}

StartResult startCommandLine(const QString &line)
{
    if (line.isEmpty())
        return {false, QStringLiteral("The command line is empty.")};
    const std::optional<ProgramCall> call = splitCommandLine(line, registeredProgramPaths());
    if (!call)
        return {false, QStringLiteral("No registered program or program file was found at the start of the command "
                                      "line.")};
    QProcess process;
    process.setProgram(call->program);
    process.setArguments(call->arguments);
    // startDetached() returns without waiting, so only a failure to start is reported.
    if (!process.startDetached())
        return {false, process.errorString()};
    return {true, QString()};
}
