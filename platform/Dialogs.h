#pragma once

#include "platform/OpenFileRequest.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What a save-file dialog is set up with; the filter as for opening.
struct SaveFileRequest {
    QString title;
    QString initialFolder;
    QString defaultExtension;
    QString filter;
    QString initialName;
    // False when the caller asks itself before an existing file is
    // replaced; the dialog then takes such a name without a question.
    bool confirmReplacing = true;
};

// A question answered by one of several choices, each a button whose
// caption says what it does (`&` marks its key).
struct ChoiceRequest {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Question;
    QStringList choices;
    int defaultChoice = 0; // Enter
    int cancelChoice = -1; // Esc and the close box; -1: they do nothing
};

// The modal boxes the programs show. Everything that asks the user or
// reports a failure goes through the one installed instance, so tests can
// answer the boxes in advance instead of blocking on them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer messageBox(const QString &text, const QString &title, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    // The chosen path, or the empty text when the user cancelled.
    virtual QString openFileName(const OpenFileRequest &request) = 0;
    // The path to write, or the empty text when the user cancelled.
    virtual QString saveFileName(const SaveFileRequest &request) = 0;
    // The index of the choice taken.
    virtual int choiceBox(const ChoiceRequest &request) = 0;
};

// The installed instance: the Qt dialogs that main() installs
// (QtPlatform.h), or the recording ones of a test. Asking with none
// installed ends the program with a message: no box may go unseen.
Dialogs &dialogs();
// Installs `instance` (not owned) and returns the previous one; nullptr
// leaves none installed.
Dialogs *installDialogs(Dialogs *instance);

// Shorthand for the most common box: text, title, icon, OK button.
void showMessage(const QString &text, const QString &title, MessageIcon icon);

// Keeps every box shown and answers from queues: a message box takes the
// next queued answer (or its first button when none is queued), an input
// box the next queued text (or cancel), an open-file dialog the next queued
// name (or cancel), a save-file dialog the next queued save name (or cancel),
// a choice box the next queued choice (or its default choice).
class RecordingDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
    };
    struct Input {
        QString prompt;
        QString title;
        QString defaultText;
    };

    RecordingDialogs();                   // installs itself
    ~RecordingDialogs() override;         // restores the previous instance
    Q_DISABLE_COPY_MOVE(RecordingDialogs) // a copy would not be the installed one

    MessageAnswer messageBox(const QString &text, const QString &title, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const OpenFileRequest &request) override;
    QString saveFileName(const SaveFileRequest &request) override;
    int choiceBox(const ChoiceRequest &request) override;

    QList<Box> boxes;
    QList<ChoiceRequest> choiceRequests;
    QList<Input> inputs;
    QList<OpenFileRequest> fileRequests;
    QList<SaveFileRequest> saveRequests;

    QQueue<MessageAnswer> answers;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<QString> fileAnswers;
    QQueue<QString> saveAnswers;
    QQueue<int> choiceAnswers;

    // Forgets what was shown (the queues stay).
    void clearShown();

private:
    Dialogs *m_previous = nullptr;
};

} // namespace platform
