#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// The program's contact exchange from the command line, without a window:
//   corvana --import FILE --into ROLODEX.crv
//   corvana --export ROLODEX.crv --to FILE.vcf|FILE.csv [--vcard-version 3.0|4.0]
struct ExchangeOutcome {
    int exitCode = 0;
    QString output; // what standard output gets, one line
    QString error;  // what standard error gets, one line
};

// The options of an import or export, for this command and for the
// program's --help.
QList<QCommandLineOption> exchangeOptions();

// True when the arguments (the program's name first) ask for an import or
// an export, so that no window is to be made.
bool isExchangeCommand(const QStringList &arguments);
bool isExchangeCommand(int argc, char **argv);
// Reads the arguments and does the work. Exit codes: 0 done, 1 the work
// failed or a part of the file could not be read (the good contacts are
// imported all the same), 2 the command line is wrong.
ExchangeOutcome runExchangeCommand(const QStringList &arguments);
// Runs on a QCoreApplication made here, prints the outcome and returns the
// exit code: what main() calls.
int runExchangeCommandLine(int &argc, char **argv);
