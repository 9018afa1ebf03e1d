#pragma once

// A temporary folder that is a program's folder while the object lives: the
// environment variable the program reads its folder from (CORVANA_HOME,
// PAIRWELL_HOME) points at the folder, and gets its old value back, or is
// unset again, when the object goes. Shared by the tests and the benchmarks.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const char *variable)
        : m_variable(variable)
        , m_hadPrevious(qEnvironmentVariableIsSet(variable))
        , m_previous(qgetenv(variable))
    {
        if (!m_dir.isValid())
            qFatal("cannot create a temporary program folder: %s", qPrintable(m_dir.errorString()));
        qputenv(m_variable, m_dir.path().toLocal8Bit());
    }
    ~ScopedProgramFolder()
    {
        if (m_hadPrevious)
            qputenv(m_variable, m_previous);
        else
            qunsetenv(m_variable);
    }
    Q_DISABLE_COPY_MOVE(ScopedProgramFolder)

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    const char *m_variable;
    bool m_hadPrevious;
    QByteArray m_previous;
    QTemporaryDir m_dir;
};
