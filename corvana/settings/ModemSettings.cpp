/*
 * Maps the [Modem] settings to a port number, a serial device name and a choice of dialling
 * through the modem or the desktop, all read and written through ReadIniString and WriteIniString.
 */
#include "corvana/settings/ModemSettings.h"

#include "corvana/settings/Settings.h"

namespace {

const QString ModemSection = QStringLiteral("Modem");
const QString DialThroughKey = QStringLiteral("DialThrough");
const QString DesktopValue = QStringLiteral("Desktop");
const QString ModemValue = QStringLiteral("Modem");

} // namespace

std::optional<int> ModemPortNumber(const QString &portText)
{
    bool isNumber = false;
    const int port = portText.trimmed().toInt(&isNumber);
    // " 3 " gives 3; "0", "-2", "3a" and the empty text give nothing.
    if (!isNumber || port < 1)
        return std::nullopt;
    return port;
}

QString ModemDevice(int port)
{
    const QString named = ReadIniString(ModemSection, QStringLiteral("Device") + QString::number(port));
    if (!named.isEmpty())
        return named;
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + QString::number(port);
#else
    // Ports count from 1 and these device names from 0, so port 1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS") + QString::number(port - 1);
#endif
}

bool DialsThroughDesktop()
{
    // Desktop in any letter case counts; a missing key or any other value means the modem.
    return ReadIniString(ModemSection, DialThroughKey).compare(DesktopValue, Qt::CaseInsensitive) == 0;
}

void SaveDialsThroughDesktop(bool desktop, SettingsProblems &problems)
{
    WriteIniString(ModemSection, DialThroughKey, desktop ? DesktopValue : ModemValue, problems);
}
