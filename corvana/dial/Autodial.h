#pragma once

#include <QByteArray>
#include <QString>

class StatusLine;

// Dials a contact's number. The user then takes over on the telephone; no
// answer is read and the call is not followed.
//
// Through the modem on the port `modemPort` (the settings' port) names (9600 baud, 8 data bits, no
// parity, 1 stop bit): the port is opened, the modem reset, and after two
// seconds, in which the windows keep painting but take no input, the dial
// command goes out, the status line shows "Dialing " and the number, and
// the port is closed again. A port that is not set or cannot be opened, or
// a reset that cannot be sent, is reported in the "Error" box and nothing
// more happens; after the reset nothing is reported any more.
//
// Through the desktop, when the settings say so: the number goes to the
// telephone application as a tel: link.
class Autodial {
public:
    static const QByteArray ResetCommand; // "ATZ" and a carriage return
    static constexpr int ResetWaitMilliseconds = 2000;

    // The modem's command that dials `number`, exactly as typed.
    static QByteArray dialCommand(const QString &number);
    // The tel: link text of `number`: its digits and the characters a
    // telephone dials (+ * #), without spaces, dashes or brackets.
    static QString linkNumber(const QString &number);

    // Dials `number` the way the settings say; returns whether it went out.
    static bool dial(const QString &number, const QString &modemPort, StatusLine &status);

private:
    static bool dialModem(const QString &portText, const QString &number, StatusLine &status);
    static bool dialDesktop(const QString &number, StatusLine &status);
};
