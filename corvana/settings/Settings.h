#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Corvana.ini in the program folder, read and written one key at a time.
// Section and key names are compared without regard to letter case; a
// missing file, section or key reads as the empty text; a value reads back
// with NULs turned into spaces, trimmed, and at most 254 characters long.

QString SettingsFilePath();

// A value that could not be stored: the system's description of why, the
// settings file and what was to be written there. The window that asked
// for the write shows it (the "Error" box) and goes on as if it had been
// written.
struct SettingsProblem {
    QString description;
    QString path;
    QString section;
    QString key;
    QString value;
};
// In the order the writes failed; a step that writes several keys reports
// each one that failed.
using SettingsProblems = QList<SettingsProblem>;

QString ReadIniString(const QString &section, const QString &key);
// Stores the value; true when it was written, otherwise the failure is
// added to `problems`.
bool WriteIniString(const QString &section, const QString &key, const QString &value, SettingsProblems &problems);
QString CleanIniValue(const QString &text);

// Values read at start-up that the program keeps for the whole run (in its
// session); only the preferences window changes them.
struct ProgramSettings {
    QString DefaultFont = QStringLiteral("Arial");
    QString DefaultSize = QStringLiteral("8");
    QString ModemPort;
};

ProgramSettings ReadIniSettings();
void SaveFontSettings(const ProgramSettings &settings, SettingsProblems &problems);

QString GetLastFile();
void SaveLastFile(const QString &path, SettingsProblems &problems);

bool IsMinimizeSet();
void SaveMinimize(bool minimize, SettingsProblems &problems);

QString GetProgramTitle(qint16 n);
QString GetProgramPath(qint16 n);
// Titles of programs 0, 1, 2, ... up to the first missing or empty title.
QStringList RegisteredProgramTitles();

// A list control that shows the registered programs.
class ProgramList {
public:
    virtual ~ProgramList() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString &title) = 0;
    virtual int count() const = 0;
    virtual void setCurrentRow(int row) = 0;
};
void FillProgramList(ProgramList &list);

// The Associate menu as a control array: element 0 always exists.
class ProgramMenu {
public:
    virtual ~ProgramMenu() = default;
    virtual void setCaption(int index, const QString &caption) = 0;
    // Creates element `index` (the next one) with `caption`.
    virtual void addElement(int index, const QString &caption) = 0;
};
void LoadProgramMenu(ProgramMenu &menu);
