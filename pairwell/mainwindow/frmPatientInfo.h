#pragma once

#include "pairwell/mainwindow/frmPatientInfoControls.h"
#include "pairwell/match/MatchEngine.h"
#include "pairwell/members/MemberField.h"
#include "pairwell/members/MemberStore.h"
#include "platform/Dialogs.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

class OptionGroupFocus;
class QLabel;
enum class PrintedForm;
namespace platform {
class Printer;
}

// Pairwell's main window: the tabs "Match", "Add Member",
// "Delete, Update, Search" and "Questionnaire", the menu bar, and the two
// browsing views Data1 (edit tab) and Data2 (match tab) over the members.
// The constructor builds it; Start() runs the start-up (size and place,
// open the member database), and main() calls it from the event loop.
class frmPatientInfo : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPatientInfo(QWidget *parent = nullptr);

    void Start();
    // Practice mode: the window works on made-up members and says so in a
    // banner above the tabs, so they are never taken for real ones.
    void setPracticeMode(bool practice);

    // The answers keyed in for the member being added, index 1 to 50
    // (element 0 is unused); each empty or "0" to "4".
    const QStringList &EnteredAnswers() const { return m_enteredAnswers; }
    const QString &MatchSearchName() const { return m_matchSearchName; }
    // The question shown on the tab "Add Member", read back from its frame.
    int CurrentQuestion() const;

    QString databasePath() const { return m_store.databasePath(); }
    QString helpFile() const;

    QLineEdit *Text1(int index) const;
    QRadioButton *optAnswer(int index) const;
    DataControl *Data1() const { return m_ui->Data1; }
    DataControl *Data2() const { return m_ui->Data2; }

    // Event handlers, one per control and event.
    void cmdNextQuestion_Click();
    void cmdPreviousQuestion_Click();
    void cmdSaveAll_Click();
    void cmdClearAll_Click();
    void cmdSaveChanges_Click();
    void cmdDelete_Click();
    void cmdSearch_Click();
    void cmdMatchSearch_Click();
    void cmdMatchNext_Click();
    void SSCommand9_Click();
    void SSCommand3_Click();
    void cmdMatch_Click();
    void mnuExit_Click();
    void mnuContents_Click();
    void mnuAbout_Click();

    // The results of the last search, ascending by score.
    const MatchResults &MatchResultsTable() const { return m_matchEngine.Results(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the window with unsaved edits on the edit tab asks first, as
    // moving to another member does ("Exit" ends at once).
    void closeEvent(QCloseEvent *event) override;

private:
    // The window keeps the size of its contents: the panel is laid out for
    // one size and does not grow with the window.
    void fitWindowToContents();
    // Sets up the member table, with a progress window when that is long
    // work; reports a failure. False when the database cannot be used.
    bool PrepareDatabase(const QString &path);
    void buildMenus();
    void buildControls();
    void connectControls();

    void storeSelectedAnswer(int question);
    // Shows the options question `question` offers, captioned for its kind.
    void arrangeOptions(int question);
    void clearAnswerSelection();
    void setQuestion(int question);
    QLineEdit *memberBox(MemberTab tab, MemberField field) const;
    // The member as the boxes of `tab` hold it, as typed.
    Member memberInBoxes(MemberTab tab) const;
    // "Save Now" without its success message: validate, write the edited
    // member back, show it on the tab "Match". False when nothing was saved.
    bool SaveChanges();
    // Asked before Data1 leaves a member whose boxes were changed.
    bool ConfirmLeaveEditedMember();
    // Shows the tab that holds `box` and gives it the focus.
    void focusBox(QLineEdit *box);
    // Prints the copies of `form` that the tab "Questionnaire" asks for and
    // says how it went; `sentMessage` when all went out.
    void PrintFormCopies(PrintedForm form, const QString &sentMessage);

    // A message for the user that is shown once the long work behind it is
    // over and the pointer is back to normal.
    struct Notice {
        QString text;
        platform::MessageIcon icon;
    };
    static Notice DatabaseNotice(const DatabaseProblem &problem);
    // What a finished print run tells the user: `sentMessage` when all went
    // out, the printer's failure after `failurePrefix`, `cancelledMessage`
    // when the user called the run off (nothing when that is empty).
    static std::optional<Notice> PrintRunNotice(const platform::Printer &printer, const QString &sentMessage,
                                                const QString &failurePrefix, const QString &cancelledMessage);

    // Ranks the member's candidates and sends them to `output` while the
    // caller shows the hourglass; what the user is to be told afterwards.
    enum class MatchOutput { Screen, File, Printer };
    MatchOutput ChosenMatchOutput() const;
    std::optional<Notice> FindAndSendMatches(const MatchProfile &member, MatchOutput output);
    // The three outputs of a search: the lists on the tab, results.txt, and
    // the printed report made from the file. Writing and printing give the
    // failure, if any.
    void ShowMatches(const MatchRanking &ranking);
    std::optional<Notice> WriteMatches(const MatchRanking &ranking, QString *path);
    std::optional<Notice> PrintMatches(const MatchRanking &ranking);
    void clearMatchLists();
    // The caption of "Find Matches", shown whole.
    void setMatchCaption(const QString &caption);
    // What a search that found no candidate tells the user: why.
    static QString NoCandidateMessage(const MatchProfile &member, const MatchRanking &ranking);

    MemberStore m_store;
    MatchEngine m_matchEngine{m_store};
    std::unique_ptr<const PatientInfoControls> m_ui;
    QLabel *m_practiceBanner = nullptr;
    OptionGroupFocus *m_answerFocus = nullptr;
    QStringList m_enteredAnswers;
    QString m_matchSearchName;
};
