/*
 * Keeps the one installed Dialogs pointer behind dialogs() and implements the recording test
 * double. The recorder logs each request in a list and answers from its queues in first-in,
 * first-out order. When a queue is empty, it falls back to a fixed default. Constructing the
 * recorder installs it, and destroying it restores the previous instance.
 */
#include "platform/Dialogs.h"

namespace platform {

namespace {
Dialogs *g_installed = nullptr;
}

Dialogs &dialogs()
{
    // qFatal ends the program, so a box is never silently dropped.
    if (!g_installed)
        qFatal("platform::dialogs(): no dialogs installed; main() installs the Qt ones, a test RecordingDialogs");
    return *g_installed;
}

Dialogs *installDialogs(Dialogs *instance)
{
    Dialogs *previous = g_installed;
    g_installed = instance;
    return previous;
}

void showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    dialogs().messageBox(text, title, icon, MessageButtons::Ok);
}

RecordingDialogs::RecordingDialogs()
    : m_previous(installDialogs(this))
{
}

RecordingDialogs::~RecordingDialogs()
{
    installDialogs(m_previous);
}

MessageAnswer RecordingDialogs::messageBox(const QString &text, const QString &title, MessageIcon icon,
                                           MessageButtons buttons)
{
    boxes.append({text, title, icon, buttons});
    // A queued answer is returned even when it matches none of the shown buttons, such as No for
    // an OK-only box.
    if (!answers.isEmpty())
        return answers.dequeue();
    // With nothing queued, the first button is the answer: Ok for Ok and OkCancel, Yes for YesNo
    // and YesNoCancel.
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    }
    // Reached only for a value outside the enumerators.
    return MessageAnswer::Ok;
}

std::optional<QString> RecordingDialogs::inputBox(const QString &prompt, const QString &title,
                                                  const QString &defaultText)
{
    inputs.append({prompt, title, defaultText});
    if (!inputAnswers.isEmpty())
        return inputAnswers.dequeue();
    return std::nullopt;
}

QString RecordingDialogs::openFileName(const OpenFileRequest &request)
{
    fileRequests.append(request);
    if (!fileAnswers.isEmpty())
        return fileAnswers.dequeue();
    return QString();
}

QString RecordingDialogs::saveFileName(const SaveFileRequest &request)
{
    saveRequests.append(request);
    if (!saveAnswers.isEmpty())
        return saveAnswers.dequeue();
    return QString();
}

int RecordingDialogs::choiceBox(const ChoiceRequest &request)
{
    choiceRequests.append(request);
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.dequeue();
    // With nothing queued, this gives the request's defaultChoice, which is 0 unless the caller
    // set it.
    return request.defaultChoice;
}

// The queues are kept, so answers queued for later boxes survive.
void RecordingDialogs::clearShown()
{
    boxes.clear();
    choiceRequests.clear();
    inputs.clear();
    fileRequests.clear();
    saveRequests.clear();
}

} // namespace platform
