#pragma once

// Mistakes that must end the program (a look-up of a control that is not
// there, a box with no dialogs installed) are checked in a child process:
// the test program runs itself with "--fatal-case NAME", and the parent
// checks that the child died and what it said.

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace fatal_case {

constexpr const char *Option = "--fatal-case";

// The case's name when this process is a child started by run(), else empty.
inline QString requested(int argc, char *argv[])
{
    return argc == 3 && qstrcmp(argv[1], Option) == 0 ? QString::fromLocal8Bit(argv[2]) : QString();
}

struct Outcome {
    bool died = false;
    QString output;
};

// Runs this test program on `name` and returns how the child ended.
inline Outcome run(const QString &name)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_UNIX
    // A deliberate abort needs no core file.
    child.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
#endif
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Option), name});
    Outcome outcome;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        outcome.output = QStringLiteral("the child did not finish");
        return outcome;
    }
    outcome.died = child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0;
    outcome.output = QString::fromLocal8Bit(child.readAll());
    return outcome;
}

} // namespace fatal_case
