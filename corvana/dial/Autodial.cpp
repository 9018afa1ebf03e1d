/*
 * Dials a number along one of two routes chosen from the settings on each call. The desktop route
 * turns the number into a tel: link for the desktop to open. The modem route turns the port text
 * into a port number and a device name, opens that serial port, sends a reset, waits, then sends
 * the dial command before closing the port again. Every failure before the dial command goes
 * through showDialError and makes the call return false.
 */
#include "corvana/dial/Autodial.h"

#include "corvana/records/StatusLine.h"
#include "corvana/settings/ModemSettings.h"
#include "corvana/settings/Settings.h"
#include "platform/DesktopLinks.h"
#include "platform/Dialogs.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <QUrl>

namespace {

// How long a command may take to leave for the port before it counts as
// failed.
constexpr int WriteTimeoutMilliseconds = 2000;

// Both routes end with the same status text, so the status line reads alike whichever route
// dialled.
const QString DialingText = QStringLiteral("Dialing ");

void showDialError(const QString &text)
{
    // Every dialling failure uses this one critical message box titled "Error".
    platform::showMessage(text, QStringLiteral("Error"), platform::MessageIcon::Critical);
}

bool send(QSerialPort &port, const QByteArray &command)
{
    // Both parts must hold: the whole command must be queued, then written out within two seconds.
    // The && skips the wait when write queued fewer bytes than the command has.
    return port.write(command) == command.size() && port.waitForBytesWritten(WriteTimeoutMilliseconds);
}

// Waits while every window goes on painting and timers run; what the user
// types or clicks meanwhile waits until afterwards.
void waitTakingNoInput(int milliseconds)
{
    // A private event loop ends when the single-shot timer, owned by the loop, calls quit after
    // `milliseconds`.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

const QByteArray Autodial::ResetCommand = QByteArrayLiteral("ATZ\r");

QByteArray Autodial::dialCommand(const QString &number)
{
    // For example "123" becomes the bytes "ATDT123" followed by a carriage return.
    return QByteArrayLiteral("ATDT") + number.toLatin1() + '\r';
}

QString Autodial::linkNumber(const QString &number)
{
    // For example "(01) 23-45 #6" keeps "012345#6", and "n/a" keeps nothing.
    QString dialable;
    for (QChar character : number) {
        if (character.isDigit() || character == u'+' || character == u'*' || character == u'#')
            dialable += character;
    }
    return dialable;
}

bool Autodial::dial(const QString &number, const QString &modemPort, StatusLine &status)
{
    // The route is read from the settings on every call; on the desktop route `modemPort` is not
    // used.
    if (DialsThroughDesktop())
        return dialDesktop(number, status);
    return dialModem(modemPort, number, status);
}

bool Autodial::dialModem(const QString &portText, const QString &number, StatusLine &status)
{
    // An empty result means the text names no port. The message tells a blank setting apart from
    // text that names no port.
    const std::optional<int> portNumber = ModemPortNumber(portText);
    if (!portNumber) {
        showDialError(portText.trimmed().isEmpty()
                          ? QStringLiteral("Invalid port number: no modem port is set.\n"
                                           "Choose the modem's port on the Autodial tab of the Preferences.")
                          : QStringLiteral("Invalid port number: \"%1\" names no modem port.\n"
                                           "Choose the modem's port on the Autodial tab of the Preferences.")
                                .arg(portText));
        return false;
    }
    const QString device = ModemDevice(*portNumber);
    QSerialPort port;
    // The line settings are given before open, so the port opens with 9600 baud, 8 data bits, no
    // parity and one stop bit.
    port.setPortName(device);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    if (!port.open(QIODevice::ReadWrite)) {
        showDialError(QStringLiteral("The modem port COM %1 (%2) cannot be opened: %3")
                          .arg(QString::number(*portNumber), device, port.errorString()));
        return false;
    }
    if (!send(port, ResetCommand)) {
        showDialError(QStringLiteral("The modem on COM %1 (%2) cannot be reached: %3")
                          .arg(QString::number(*portNumber), device, port.errorString()));
        return false; // the port closes with `port`
    }
    // This gives the modem ResetWaitMilliseconds (two seconds) to finish the reset before the dial
    // command arrives.
    waitTakingNoInput(ResetWaitMilliseconds);
    // From here on the user is about to take over the line: whatever fails
    // is not reported and the remaining steps still run.
    send(port, dialCommand(number));
    // The status is shown and the port closed whatever the dial command's send returned.
    status.setStatusText(DialingText + number);
    port.close();
    return true;
}

bool Autodial::dialDesktop(const QString &number, StatusLine &status)
{
    // Anything but digits, +, * and # is dropped first, so a number with no dialable character is
    // refused before any link is built.
    const QString dialable = linkNumber(number);
    if (dialable.isEmpty()) {
        showDialError(QStringLiteral("There is no number to dial."));
        return false;
    }
    QUrl link;
    link.setScheme(QStringLiteral("tel"));
    // In DecodedMode the text is taken as plain characters, so a # stays part of the path and does
    // not start a fragment.
    link.setPath(dialable, QUrl::DecodedMode);
    // A false result means nothing opened the link. The message then shows the number as it was
    // typed, not the stripped one.
    if (!platform::desktopLinks().openLink(link)) {
        showDialError(QStringLiteral("The desktop has no telephone application to dial %1.").arg(number));
        return false;
    }
    status.setStatusText(DialingText + number);
    return true;
}
