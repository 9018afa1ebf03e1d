/*
 * Reads and writes single keys of the settings file, loading the whole file afresh on every call.
 * Each read therefore sees the file as it is on disk, and each write keeps every other key it
 * finds there. Writes collect their failures in a SettingsProblems list instead of stopping. The
 * typed getters and savers for fonts, last file, minimize flag and registered programs all go
 * through ReadIniString and WriteIniString.
 */
#include "corvana/settings/Settings.h"

#include "corvana/settings/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TrimSpaces.h"

#include <limits>

namespace {

// What one read hands back at most: the value must fit a buffer of 255
// characters, the last one kept for the terminator.
constexpr qsizetype MaxValueLength = 254;

// Builds a key of the Programs section: n = 3 with "_Path" gives "3_Path".
QString programKey(qint16 n, const char *suffix)
{
    return QString::number(n) + QLatin1String(suffix);
}

// A value is one line of the file: a line break inside it would end the
// key's line and start a stray one.
QString asOneLineValue(QString value)
{
    // Each CR, LF or NUL becomes one space, so a two-character line break turns into two spaces.
    for (QChar &c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return value;
}

} // namespace

QString SettingsFilePath()
{
    return platform::pathInFolder(platform::settingsFolder("CORVANA_HOME"), QStringLiteral("Corvana.ini"));
}

QString CleanIniValue(const QString &text)
{
    QString cleaned = text;
    // NULs become spaces before trimming, so trimming treats them like any other space.
    cleaned.replace(QChar(0), QLatin1Char(' '));
    return platform::trimSpaces(cleaned);
}

QString ReadIniString(const QString &section, const QString &key)
{
    IniFile ini;
    // Any load result other than Loaded reads as the empty text, just as a missing key does.
    if (ini.load(SettingsFilePath()) != IniFile::LoadResult::Loaded)
        return QString();
    QString value = ini.value(section, key).value_or(QString());
    if (value.isEmpty())
        return QString();
    // A 300-character value keeps 254 characters, or 253 when the 254th is the first half of a
    // surrogate pair.
    if (value.size() > MaxValueLength) {
        qsizetype length = MaxValueLength;
        if (value[length - 1].isHighSurrogate())
            --length; // never half a character
        value.truncate(length);
    }
    return CleanIniValue(value);
}

bool WriteIniString(const QString &section, const QString &key, const QString &value, SettingsProblems &problems)
{
    const QString path = SettingsFilePath();
    IniFile ini;
    QString failure;
    // A file that is there but cannot be read is never replaced by one that
    // holds only this key.
    if (ini.load(path) == IniFile::LoadResult::Unreadable) {
        failure = ini.errorString();
    } else {
        // Every load result other than Unreadable goes on to set and save; save gives the empty
        // text on success.
        ini.setValue(section, key, asOneLineValue(value));
        failure = ini.save(path);
    }
    if (failure.isEmpty())
        return true;
    // The value recorded is the one given, before its line breaks were turned into spaces.
    problems.append({failure, path, section, key, value});
    return false;
}

ProgramSettings ReadIniSettings()
{
    ProgramSettings settings;
    settings.DefaultFont = ReadIniString(QStringLiteral("Font"), QStringLiteral("DefaultFont"));
    // ReadIniString returns the empty text for a missing key and overwrites the struct's default,
    // so the default is put back here.
    if (settings.DefaultFont.isEmpty())
        settings.DefaultFont = QStringLiteral("Arial");
    settings.DefaultSize = ReadIniString(QStringLiteral("Font"), QStringLiteral("DefaultSize"));
    if (settings.DefaultSize.isEmpty())
        settings.DefaultSize = QStringLiteral("8");
    settings.ModemPort = ReadIniString(QStringLiteral("Modem"), QStringLiteral("Port"));
    return settings;
}

void SaveFontSettings(const ProgramSettings &settings, SettingsProblems &problems)
{
    WriteIniString(QStringLiteral("Font"), QStringLiteral("DefaultFont"), settings.DefaultFont, problems);
    WriteIniString(QStringLiteral("Font"), QStringLiteral("DefaultSize"), settings.DefaultSize, problems);
}

QString GetLastFile()
{
    return ReadIniString(QStringLiteral("LastFile"), QStringLiteral("File"));
}

void SaveLastFile(const QString &path, SettingsProblems &problems)
{
    WriteIniString(QStringLiteral("LastFile"), QStringLiteral("File"), path, problems);
}

bool IsMinimizeSet()
{
    // Compared exactly after cleaning: only "True" counts, and "true" or "1" read as not set.
    return ReadIniString(QStringLiteral("Screen"), QStringLiteral("Minimize")) == QLatin1String("True");
}

void SaveMinimize(bool minimize, SettingsProblems &problems)
{
    WriteIniString(QStringLiteral("Screen"), QStringLiteral("Minimize"),
                   minimize ? QStringLiteral("True") : QStringLiteral("False"), problems);
}

QString GetProgramTitle(qint16 n)
{
    return ReadIniString(QStringLiteral("Programs"), programKey(n, "_Prog"));
}

QString GetProgramPath(qint16 n)
{
    return ReadIniString(QStringLiteral("Programs"), programKey(n, "_Path"));
}

QStringList RegisteredProgramTitles()
{
    QStringList titles;
    // Each title read costs a full load of the file.
    for (qint16 n = 0;; ++n) {
        const QString title = GetProgramTitle(n);
        if (title.isEmpty())
            break;
        titles.append(title);
        // Stops at the largest qint16 before ++n would overflow it.
        if (n == std::numeric_limits<qint16>::max())
            break;
    }
    return titles;
}

void FillProgramList(ProgramList &list)
{
    list.clear();
    for (const QString &title : RegisteredProgramTitles())
        list.addItem(title);
    if (list.count() > 0)
        list.setCurrentRow(0);
}

void LoadProgramMenu(ProgramMenu &menu)
{
    const QStringList titles = RegisteredProgramTitles();
    // Element 0 always exists, so it takes the first title, or the empty text when none is
    // registered; the rest are created in order.
    menu.setCaption(0, titles.value(0));
    for (int n = 1; n < titles.size(); ++n)
        menu.addElement(n, titles.at(n));
}
