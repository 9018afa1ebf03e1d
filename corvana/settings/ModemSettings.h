#pragma once

#include "corvana/settings/Settings.h"

#include <QString>
#include <optional>

// Where the modem port of the settings leads, and how numbers are dialled.

// The port number that `portText` (the stored [Modem] Port) names, or
// nothing when it names none (empty, not a whole number, below 1).
std::optional<int> ModemPortNumber(const QString &portText);

// The device of serial port `port` (counted from 1): [Modem] Device<port>
// when the settings name one (Device3=/dev/ttyUSB0 for a USB modem),
// otherwise the system's port of that number, COM<port> on Windows and
// /dev/ttyS<port - 1> elsewhere.
QString ModemDevice(int port);

// Numbers go to the modem unless [Modem] DialThrough is "Desktop": then the
// desktop's telephone application gets them as tel: links. The key sits
// beside Port, which keeps the modem's port either way, so settings files
// of earlier versions read as before and they read ours.
bool DialsThroughDesktop();
void SaveDialsThroughDesktop(bool desktop, SettingsProblems &problems);
