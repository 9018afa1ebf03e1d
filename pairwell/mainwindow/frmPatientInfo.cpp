/*
 * Runs the main window. It builds menus and control rows into a fixed-size page, binds member
 * boxes to two browsing views (Data1 on the edit tab, Data2 on the match tab), and routes each
 * button to a handler. Questionnaire answers live in m_enteredAnswers, indexed by question number,
 * while the current question is kept only in the frame's title. Member changes go through Data1 or
 * m_store and are followed by a Refresh or Redisplay of both views. Matching finds the member in
 * m_store, ranks with m_matchEngine and sends the result to the screen lists, a results file or
 * the printer, with messages shown only after the hourglass ends.
 */
#include "pairwell/mainwindow/frmPatientInfo.h"

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/DatabaseMessage.h"
#include "pairwell/mainwindow/OptionGroupFocus.h"
#include "pairwell/mainwindow/PairwellControls.h"
#include "pairwell/mainwindow/QuoteFilter.h"
#include "pairwell/mainwindow/SpinButton.h"
#include "pairwell/mainwindow/frmAbout.h"
#include "pairwell/mainwindow/frmPatientInfoControls.h"
#include "pairwell/match/MatchReport.h"
#include "pairwell/match/ResultsFile.h"
#include "pairwell/members/MemberValidation.h"
#include "pairwell/members/MemberValues.h"
#include "pairwell/print/PairwellPrinting.h"
#include "pairwell/print/PrintedForms.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/printing/PrintProgressWindow.h"
#include "platform/printing/PrintRuns.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

const QString Title = QStringLiteral("Pairwell");
// Title for messages about saving edits on the edit tab.
const QString EditTitle = QStringLiteral("Changes not saved");
// The resolution of the progress bar while the database is prepared.
constexpr int ProgressSteps = 1000;

// The smallest size a caption is made to shrink to.
constexpr double SmallestCaptionPoints = 6;

// A button's caption is shown whole: when it is wider than the button,
// the button's font is made smaller until it fits.
void FitCaption(QPushButton *button)
{
    button->setFont(QFont()); // the window's own font first
    QFont font = button->font();
    // The font shrinks in half-point steps. From 8 points the tries are 7.5, 7, 6.5 and 6, after
    // which the loop stops whether the caption fits or not.
    while (button->sizeHint().width() > button->width() && font.pointSizeF() > SmallestCaptionPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        button->setFont(font);
    }
}

} // namespace

frmPatientInfo::frmPatientInfo(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPatientInfo"));
    setWindowTitle(QStringLiteral("Pairwell 1.0"));
    // Index 0 stays unused so that m_enteredAnswers[n] holds question n's answer. With
    // QuestionCount questions the list has QuestionCount + 1 entries.
    for (int n = 0; n <= QuestionCount; ++n)
        m_enteredAnswers.append(QString());
    buildMenus();
    buildControls();
    // connectControls uses the controls that buildControls looked up, so this order is needed.
    connectControls();
}

void frmPatientInfo::buildMenus()
{
    auto *exitAction = menuBar()->addAction(QStringLiteral("&Exit"));
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    connect(exitAction, &QAction::triggered, this, &frmPatientInfo::mnuExit_Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // The Help menu and its menu-bar action both carry the name "mnuHelp".
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    QAction *contents = help->addAction(QStringLiteral("Contents"));
    contents->setObjectName(QStringLiteral("mnuContents"));
    connect(contents, &QAction::triggered, this, &frmPatientInfo::mnuContents_Click);
    QAction *separator = help->addSeparator();
    separator->setObjectName(QStringLiteral("mnuSeparator"));
    QAction *about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &frmPatientInfo::mnuAbout_Click);
}

void frmPatientInfo::buildControls()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The banner is hidden until setPracticeMode shows it, so the window's height depends on it.
    m_practiceBanner = new QLabel(QStringLiteral("Practice database: made-up members"), page);
    m_practiceBanner->setObjectName(QStringLiteral("lblPractice"));
    m_practiceBanner->setAlignment(Qt::AlignCenter);
    m_practiceBanner->setStyleSheet(
        QStringLiteral("QLabel { background: #f5c518; color: black; font-weight: bold; padding: 4px; }"));
    m_practiceBanner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_practiceBanner->hide();
    column->addWidget(m_practiceBanner);
    auto *clientArea = new QWidget(page);
    clientArea->setFixedSize(platform::twipsToPixels(ClientWidth), platform::twipsToPixels(ClientHeight));
    column->addWidget(clientArea);
    // Should a window manager enlarge the window anyway, the band stays a band.
    column->addStretch(1);
    setCentralWidget(page);
    platform::WindowBuilder builder(clientArea, PairwellControlFactory());
    builder.addAll(patientInfoControls);
    // The controls are looked up once, after every row is built, and m_ui keeps them for the
    // window's life.
    m_ui = std::make_unique<const PatientInfoControls>(builder);

    QLineEdit *const matchBoxes[] = {m_ui->txtFirstName, m_ui->txtLastName, m_ui->txtPhone};
    // A member's values have no length limit: no box may cut one it is given.
    for (const MemberBoxes &boxes : memberBoxes) {
        for (MemberTab tab : {MemberTab::AddMember, MemberTab::EditMember}) {
            QLineEdit *box = m_ui->memberBox(tab, boxes.field);
            box->setMaxLength(std::numeric_limits<int>::max());
            // The filter goes on both the Add and the Edit copy of each field. The Edit copy is
            // also bound to Data1, so browsing fills it.
            box->setValidator(new QuoteFilter(box));
        }
        m_ui->Data1->bind(boxes.field, m_ui->memberBox(MemberTab::EditMember, boxes.field));
    }
    for (QLineEdit *box : matchBoxes)
        box->setMaxLength(std::numeric_limits<int>::max());
    // Data2 fills the three match boxes with the member it shows.
    m_ui->Data2->bind(MemberField::FirstName, m_ui->txtFirstName);
    m_ui->Data2->bind(MemberField::LastName, m_ui->txtLastName);
    m_ui->Data2->bind(MemberField::HomePhone, m_ui->txtPhone);
    // The member to match is chosen with the view or the search, not typed.
    for (QLineEdit *box : matchBoxes)
        box->setReadOnly(true);
    // Data1 is handed the same question that closing the window and Save All ask before leaving
    // unsaved edits.
    m_ui->Data1->setLeaveCheck([this] { return ConfirmLeaveEditedMember(); });

    // Clicking into a member box of the tab "Match" goes on to "Find
    // Matches": the boxes show the member picked, they take no typing, and
    // Tab passes them by for the controls that pick and match the member.
    for (QLineEdit *box : matchBoxes) {
        box->installEventFilter(this);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    // The screen is the output chosen at start. ChosenMatchOutput also falls back to it when
    // neither of the other two options is checked.
    m_ui->optMatchUp[0]->setChecked(true);
    // The answer group's helper is kept, because arrangeOptions asks it where the Tab stop is
    // after hiding options. The match group's helper is owned through its parent and needs no
    // pointer.
    m_answerFocus = new OptionGroupFocus(QList<QRadioButton *>(m_ui->optAnswer.begin(), m_ui->optAnswer.end()), this);
    new OptionGroupFocus(QList<QRadioButton *>(m_ui->optMatchUp.begin(), m_ui->optMatchUp.end()), this);
    for (QLabel *label : m_ui->matchHeadings) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    for (QListWidget *list : m_ui->lstMatches) {
        list->setFocusPolicy(Qt::NoFocus);
        // The four lists read as one table: a scroll bar under one of them
        // would put its rows out of line with the others.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QPlainTextEdit *viewer = m_ui->Text4;
    viewer->setReadOnly(true);
    viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    viewer->setFont(fixed);
    // The viewer is read-only, unwrapped and fixed-pitch, so the questionnaire text keeps its
    // columns.
    viewer->setPlainText(QuestionnaireText(ViewerUnderscoreCount));

    // Question 1 is shown at start, so there is no previous question. Match Next stays off until a
    // match search finds someone.
    m_ui->cmdPreviousQuestion->setEnabled(false);
    m_ui->cmdMatchNext->setEnabled(false);
}

void frmPatientInfo::connectControls()
{
    const QPair<QPushButton *, void (frmPatientInfo::*)()> clicks[] = {
        {m_ui->cmdNextQuestion, &frmPatientInfo::cmdNextQuestion_Click},
        {m_ui->cmdPreviousQuestion, &frmPatientInfo::cmdPreviousQuestion_Click},
        {m_ui->cmdSaveAll, &frmPatientInfo::cmdSaveAll_Click},
        {m_ui->cmdClearAll, &frmPatientInfo::cmdClearAll_Click},
        {m_ui->cmdSaveChanges, &frmPatientInfo::cmdSaveChanges_Click},
        {m_ui->cmdDelete, &frmPatientInfo::cmdDelete_Click},
        {m_ui->cmdSearch, &frmPatientInfo::cmdSearch_Click},
        {m_ui->cmdMatchSearch, &frmPatientInfo::cmdMatchSearch_Click},
        {m_ui->cmdMatchNext, &frmPatientInfo::cmdMatchNext_Click},
        {m_ui->SSCommand9, &frmPatientInfo::SSCommand9_Click},
        {m_ui->SSCommand3, &frmPatientInfo::SSCommand3_Click},
        {m_ui->cmdMatch, &frmPatientInfo::cmdMatch_Click},
    };
    // Each button's clicked signal runs the handler paired with it in the table.
    for (const auto &[button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, handler);

    // ageSpinners and ageSpinButtons are paired by index: the i-th spinner steps the box named by
    // the i-th entry.
    for (std::size_t i = 0; i < ageSpinners.size(); ++i) {
        SpinButton *spin = m_ui->ageSpinButtons[i];
        QLineEdit *box = memberBox(ageSpinners[i].tab, ageSpinners[i].field);
        spin->stepWithArrowKeys(box);
        // The new text comes from SpinUpText or SpinDownText applied to the box's current text.
        // The box is the connection's context, so the lambda goes away with it.
        connect(spin, &SpinButton::SpinUp, box, [box] { box->setText(SpinUpText(box->text())); });
        connect(spin, &SpinButton::SpinDown, box, [box] { box->setText(SpinDownText(box->text())); });
    }
    // Page Down and Page Up step through the members on the two tabs that
    // show one, as the view's arrows do.
    const QPair<QWidget *, DataControl *> browsingTabs[] = {{m_ui->matchPage, m_ui->Data2},
                                                            {m_ui->editPage, m_ui->Data1}};
    for (const auto &[page, view] : browsingTabs) {
        auto *next = new QShortcut(QKeySequence(Qt::Key_PageDown), page);
        auto *previous = new QShortcut(QKeySequence(Qt::Key_PageUp), page);
        for (QShortcut *shortcut : {next, previous})
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(next, &QShortcut::activated, view, &DataControl::MoveNext);
        connect(previous, &QShortcut::activated, view, &DataControl::MovePrevious);
    }
    QLineEdit *copies = m_ui->Text3;
    SpinButton *copiesSpin = m_ui->SpinButton1;
    // The copies box steps with the arrow keys and the spinner, just as the age boxes do.
    copiesSpin->stepWithArrowKeys(copies);
    connect(copiesSpin, &SpinButton::SpinUp, copies, [copies] { copies->setText(SpinUpText(copies->text())); });
    connect(copiesSpin, &SpinButton::SpinDown, copies, [copies] { copies->setText(SpinDownText(copies->text())); });
}

void frmPatientInfo::setPracticeMode(bool practice)
{
    // Showing or hiding the banner changes the height the layout wants, so the fixed size is taken
    // again.
    m_practiceBanner->setVisible(practice);
    fitWindowToContents();
}

void frmPatientInfo::fitWindowToContents()
{
    // The client area has a fixed size, so the size hint changes only with the banner.
    setFixedSize(sizeHint());
}

void frmPatientInfo::Start()
{
    // The window is sized before it is centred, so it is centred at its final size.
    fitWindowToContents();
    platform::CenterForm(this, 150);

    const QString path = DefaultDatabasePath();
    m_store = MemberStore(path);
    // Both views get the path before preparing, so they know the database even if preparing fails.
    m_ui->Data1->setDatabasePath(path);
    m_ui->Data2->setDatabasePath(path);
    if (!PrepareDatabase(path))
        return; // every operation tries the set-up again
    // Refresh(false) runs only once the schema is ready.
    m_ui->Data1->Refresh(false);
    m_ui->Data2->Refresh(false);
}

bool frmPatientInfo::PrepareDatabase(const QString &path)
{
    // A table that another program made, or an earlier Pairwell left, is
    // set up once, row by row: on a large table that takes a while, which
    // a progress window shows. A table already set up needs no window.
    std::unique_ptr<QProgressDialog> progress;
    std::optional<platform::HourglassScope> hourglass;
    // EnsureSchema reports only while it works through rows. The first report raises the hourglass
    // and the progress window, so a table that needs no work shows neither.
    auto report = [&](qint64 done, qint64 total) {
        if (!progress) {
            hourglass.emplace();
            progress = std::make_unique<QProgressDialog>(this);
            progress->setObjectName(QStringLiteral("frmPreparing"));
            progress->setWindowTitle(Title);
            progress->setLabelText(QStringLiteral("Preparing the member database for Pairwell. This is done once for "
                                                  "a table written by another program. Please wait..."));
            // With no cancel button and application modality, the set-up runs to its end and the
            // window can't be used meanwhile.
            progress->setCancelButton(nullptr);
            progress->setWindowModality(Qt::ApplicationModal);
            // A zero minimum duration, and no auto close or reset, keep the window up from its
            // first value until it is destroyed below.
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->setRange(0, ProgressSteps);
        }
        // Progress is scaled to 0..1000. For example, 250 of 1000 rows gives 250 and 3 of 7 gives
        // 428. A total of 0 is divided as if it were 1.
        progress->setValue(static_cast<int>(done * ProgressSteps / qMax<qint64>(1, total)));
    };
    DatabaseProblem problem;
    const bool ready = EnsureSchema(path, &problem, report);
    // The window and the hourglass go first, so a problem message doesn't appear under a progress
    // window with a busy pointer.
    progress.reset();
    hourglass.reset();
    if (!ready)
        ReportDatabaseProblem(problem);
    return ready;
}

// Maps a Text1 index to a box. Each MemberBoxes entry has one index for its Add Member box and one
// for its Edit Member box. An index in neither ends the program through qFatal.
QLineEdit *frmPatientInfo::Text1(int index) const
{
    for (const MemberBoxes &boxes : memberBoxes) {
        if (boxes.addMemberBox == index)
            return m_ui->memberBox(MemberTab::AddMember, boxes.field);
        if (boxes.editBox == index)
            return m_ui->memberBox(MemberTab::EditMember, boxes.field);
    }
    qFatal("frmPatientInfo has no control \"Text1(%d)\"", index);
}

QLineEdit *frmPatientInfo::memberBox(MemberTab tab, MemberField field) const
{
    return m_ui->memberBox(tab, field);
}

QRadioButton *frmPatientInfo::optAnswer(int index) const
{
    return m_ui->optAnswer.at(index);
}

QString frmPatientInfo::helpFile() const
{
    return platform::helpFilePath("PAIRWELL_HOME", QStringLiteral("pairwell.html"));
}

// ---- Questionnaire entry ----------------------------------------------

int frmPatientInfo::CurrentQuestion() const
{
    // The number is read back from the frame's title, the only place it is kept. "Question 7"
    // gives " 7" and then "7", while "Question 12" gives "12". Only the last two characters are
    // read.
    QString lastTwo = m_ui->fmeQuestion->title().right(2);
    lastTwo.remove(QLatin1Char(' '));
    return static_cast<int>(NumericValue(lastTwo));
}

void frmPatientInfo::storeSelectedAnswer(int question)
{
    // Numbers outside 1..QuestionCount store nothing.
    if (question < 1 || question > QuestionCount)
        return;
    // The checked option's index, 0 to 4, is stored as text, for example "2". With nothing
    // checked, the stored answer stays as it was.
    for (int i = 0; i <= 4; ++i) {
        if (optAnswer(i)->isChecked()) {
            m_enteredAnswers[question] = QString::number(i);
            return;
        }
    }
}

void frmPatientInfo::arrangeOptions(int question)
{
    // A true/false question shows two options labelled True and False. Any other shows
    // OptionCount(question) of the five, and the first two go back to "Answer 1" and "Answer 2".
    const bool trueFalse = IsTrueFalseQuestion(question);
    optAnswer(0)->setText(trueFalse ? QStringLiteral("True") : QStringLiteral("Answer 1"));
    optAnswer(1)->setText(trueFalse ? QStringLiteral("False") : QStringLiteral("Answer 2"));
    const int shown = trueFalse ? 2 : OptionCount(question);
    // Focus is checked before the options are hidden, because hiding the focused option moves the
    // focus out of the frame.
    const bool focusInGroup = m_ui->fmeQuestion->isAncestorOf(QApplication::focusWidget());
    for (int i = 2; i <= 4; ++i)
        optAnswer(i)->setVisible(i < shown);
    // An answer the question does not offer is no answer to it: it is not
    // stored in its place, and no other answer is chosen for the user.
    for (int i = shown; i <= 4; ++i) {
        if (optAnswer(i)->isChecked())
            clearAnswerSelection();
    }
    // Focus is put back on the group's Tab stop only when it was on an option that got hidden.
    // Focus elsewhere in the window is left alone.
    if (focusInGroup && !m_ui->fmeQuestion->isAncestorOf(QApplication::focusWidget()))
        m_answerFocus->tabStop()->setFocus(Qt::OtherFocusReason);
}

void frmPatientInfo::clearAnswerSelection()
{
    for (int i = 0; i <= 4; ++i) {
        // Options that exclude each other cannot all be off while they do.
        optAnswer(i)->setAutoExclusive(false);
        optAnswer(i)->setChecked(false);
        optAnswer(i)->setAutoExclusive(true);
    }
}

void frmPatientInfo::setQuestion(int question)
{
    // The title is the question state, and CurrentQuestion parses it back.
    m_ui->fmeQuestion->setTitle(QStringLiteral("Question %1").arg(question));
}

void frmPatientInfo::cmdNextQuestion_Click()
{
    const int current = CurrentQuestion();
    // The answer is stored before the title changes, because CurrentQuestion reads the title.
    storeSelectedAnswer(current);
    const int next = current + 1;
    setQuestion(next);
    arrangeOptions(next);
    // Next turns off at the last question. Previous comes on as soon as the question is past 1.
    if (next == QuestionCount)
        m_ui->cmdNextQuestion->setEnabled(false);
    QPushButton *previous = m_ui->cmdPreviousQuestion;
    if (next > 1 && !previous->isEnabled())
        previous->setEnabled(true);
}

void frmPatientInfo::cmdPreviousQuestion_Click()
{
    const int current = CurrentQuestion();
    storeSelectedAnswer(current);
    const int previous = current - 1;
    setQuestion(previous);
    arrangeOptions(previous);
    if (previous == 1)
        m_ui->cmdPreviousQuestion->setEnabled(false);
    // Going back from the last question turns Next on again.
    if (previous < QuestionCount)
        m_ui->cmdNextQuestion->setEnabled(true);
}

void frmPatientInfo::cmdClearAll_Click()
{
    // Clears the Add Member boxes and puts the questionnaire display back to question 1, with all
    // five options shown under plain labels.
    for (const MemberBoxes &boxes : memberBoxes)
        Text1(boxes.addMemberBox)->clear();
    m_ui->cmdPreviousQuestion->setEnabled(false);
    m_ui->cmdNextQuestion->setEnabled(true);
    setQuestion(1);
    for (int i = 2; i <= 4; ++i)
        optAnswer(i)->setVisible(true);
    optAnswer(0)->setText(QStringLiteral("Answer 1"));
    optAnswer(1)->setText(QStringLiteral("Answer 2"));
}

// ---- Member boxes -----------------------------------------------------

Member frmPatientInfo::memberInBoxes(MemberTab tab) const
{
    Member member;
    for (const MemberBoxes &boxes : memberBoxes)
        FieldText(member, boxes.field) = memberBox(tab, boxes.field)->text();
    return member;
}

void frmPatientInfo::focusBox(QLineEdit *box)
{
    // The tab page holding the box is brought forward first, so the box a message is about is in
    // view when it takes the focus.
    for (int page = 0; page < m_ui->SSTab1->count(); ++page) {
        if (m_ui->SSTab1->widget(page)->isAncestorOf(box) && m_ui->SSTab1->currentIndex() != page)
            m_ui->SSTab1->setCurrentIndex(page);
    }
    box->setFocus(Qt::OtherFocusReason);
}

void frmPatientInfo::cmdSaveAll_Click()
{
    const QString unfinished = QStringLiteral(
        "Please finish entering answers to questionnaire before saving all data.");
    const Member member = memberInBoxes(MemberTab::AddMember);
    // Member fields are checked first, and the box of the field that fails gets the focus.
    if (const auto failure = ValidateNewMember(member)) {
        platform::showMessage(failure->message, Title, MessageIcon::Exclamation);
        focusBox(memberBox(MemberTab::AddMember, failure->field));
        return;
    }
    // Questions 1 to QuestionCount - 1 must already have answers, stored by Next and Previous as
    // the user moved on.
    for (int n = 1; n < QuestionCount; ++n) {
        if (TrimSpaces(m_enteredAnswers.at(n)).isEmpty()) {
            platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
            return;
        }
    }
    // The last question is never left through Next, so its answer is taken from the options here,
    // but only while it is the question shown.
    if (CurrentQuestion() == QuestionCount)
        storeSelectedAnswer(QuestionCount);
    if (TrimSpaces(m_enteredAnswers.at(QuestionCount)).isEmpty()) {
        platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
        return;
    }
    // Adding shows the table anew on the edit tab, and may replace the very
    // member edited there: the edits are saved or dropped before that.
    if (m_ui->Data1->isEdited() && !ConfirmLeaveEditedMember())
        return;
    bool added = false;
    {
        // The hourglass ends at the closing brace, before any message is shown.
        const platform::HourglassScope hourglass;
        // mid(1) drops the unused slot 0, so answers 1 to QuestionCount go in their order.
        added = m_store.AddMember(member, m_enteredAnswers.mid(1));
    }
    if (!added) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    // Both views reload so the new member can be browsed on either tab.
    m_ui->Data1->Refresh(false);
    m_ui->Data2->Refresh(false);
    platform::showMessage(QStringLiteral("New member successfully added to database!"), Title,
                          MessageIcon::Information);
}

// ---- Editing, deleting and finding members ----------------------------

bool frmPatientInfo::SaveChanges()
{
    // Validation runs on the edit boxes before anything is written. A failure focuses the field's
    // box and returns false, so ConfirmLeaveEditedMember keeps the user on the member.
    if (const auto failure = ValidateEditedMember(memberInBoxes(MemberTab::EditMember))) {
        platform::showMessage(failure->message, EditTitle, MessageIcon::Exclamation);
        focusBox(memberBox(MemberTab::EditMember, failure->field));
        return false;
    }
    // With no current row there is nothing to write back to.
    if (!m_ui->Data1->hasRow()) {
        platform::showMessage(QStringLiteral("There is no member to save. New members are added on the "
                                             "tab \"Add Member\"."),
                              EditTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!m_ui->Data1->WriteBack()) {
        // The typing stays on screen, to be saved again or dropped.
        switch (m_ui->Data1->cursor().lastOutcome()) {
        case WriteOutcome::MemberGone:
            platform::showMessage(QStringLiteral("This member is no longer in the database: another program deleted "
                                                 "it, or saved it again, after it was shown here. Your changes have "
                                                 "not been saved and are still on screen."),
                                  EditTitle, MessageIcon::Exclamation);
            break;
        case WriteOutcome::ChangedMeanwhile:
            platform::showMessage(QStringLiteral("Another program changed this member after it was shown here. Your "
                                                 "changes have not been saved and are still on screen; the other "
                                                 "boxes now show the member as stored. Press Save Now again to save "
                                                 "your changes."),
                                  EditTitle, MessageIcon::Exclamation);
            break;
        default:
            break; // a database problem, reported where it happened
        }
        return false;
    }
    // After a write succeeds, both views are redisplayed.
    m_ui->Data1->Redisplay();
    m_ui->Data2->Redisplay();
    return true;
}

void frmPatientInfo::cmdSaveChanges_Click()
{
    if (SaveChanges())
        platform::showMessage(QStringLiteral("Changes successfully saved."), Title, MessageIcon::Information);
}

bool frmPatientInfo::ConfirmLeaveEditedMember()
{
    // The question can come from another tab ("Save All Info", closing), so
    // it names the member and the tab whose edits it is about.
    const QString firstName = TrimSpaces(memberBox(MemberTab::EditMember, MemberField::FirstName)->text());
    const QString lastName = TrimSpaces(memberBox(MemberTab::EditMember, MemberField::LastName)->text());
    // Names are trimmed and joined: "Ann" and "" give "Ann". Both empty give "this member".
    QString member = TrimSpaces(firstName + QLatin1Char(' ') + lastName);
    if (member.isEmpty())
        member = QStringLiteral("this member");
    QString tab;
    for (int page = 0; page < m_ui->SSTab1->count(); ++page) {
        // The tab named is the page that holds Data1, whichever tab is current.
        if (m_ui->SSTab1->widget(page)->isAncestorOf(m_ui->Data1))
            tab = QString(m_ui->SSTab1->tabText(page)).remove(QLatin1Char('&')); // the caption without its key
    }
    const QString question =
        QStringLiteral("The changes to %1 on the tab \"%2\" have not been saved.\n\nSave them?").arg(member, tab);
    const MessageAnswer answer = platform::dialogs().messageBox(question, Title, MessageIcon::Question,
                                                                MessageButtons::YesNoCancel);
    // Yes leaves only if the save succeeds. No leaves and drops the edits. Cancel, or closing the
    // box, stays.
    switch (answer) {
    case MessageAnswer::Yes:
        return SaveChanges();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void frmPatientInfo::closeEvent(QCloseEvent *event)
{
    // Unsaved edits on the edit tab can stop the close. With no edits the window closes at once.
    if (m_ui->Data1->isEdited() && !ConfirmLeaveEditedMember()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void frmPatientInfo::cmdDelete_Click()
{
    // A failed count is reported before its value is used. With no members, nothing is asked.
    const int count = m_store.CountMembers();
    if (m_store.failed()) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    if (count <= 0)
        return;
    const MessageAnswer answer = platform::dialogs().messageBox(
        QStringLiteral("Are you sure you wish to delete this person from the database?"), Title, MessageIcon::Question,
        MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    // On failure, lastOutcome says why the member shown in Data1 was not deleted.
    if (!m_ui->Data1->DeleteCurrent()) {
        switch (m_ui->Data1->cursor().lastOutcome()) {
        case WriteOutcome::MemberGone:
            platform::showMessage(QStringLiteral("This member had already been deleted by another program."), Title,
                                  MessageIcon::Exclamation);
            // The member is gone, so both views reload, since the row they show no longer exists.
            m_ui->Data1->Refresh(false);
            m_ui->Data2->Refresh(false);
            break;
        case WriteOutcome::ChangedMeanwhile:
            platform::showMessage(QStringLiteral("Another program changed this member after it was shown here, so it "
                                                 "was not deleted. It is now shown as stored; press Delete again if "
                                                 "you still wish to delete this person."),
                                  Title, MessageIcon::Exclamation);
            // The member stays, and both views show it as it is now stored.
            m_ui->Data1->Redisplay();
            m_ui->Data2->Redisplay();
            break;
        default:
            break; // a database problem, reported where it happened
        }
        return;
    }
    // The edits shown belonged to the member just deleted.
    m_ui->Data1->Refresh(false);
    m_ui->Data2->Refresh(false);
}

void frmPatientInfo::cmdSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name to find:"), QStringLiteral("Search for a Member"), QString());
    // No value and a blank answer both end here quietly.
    const QString lastName = TrimSpaces(answer.value_or(QString()));
    if (lastName.isEmpty())
        return;
    // Only NotFound gets a message; other results need none here.
    if (m_ui->Data1->FindFirst(lastName) == DataControl::FindResult::NotFound)
        platform::showMessage(QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found."),
                              Title, MessageIcon::Exclamation);
}

void frmPatientInfo::cmdMatchSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name of member to find:"), QStringLiteral("Search for a Member"), QString());
    // The untrimmed answer is kept for Match Next, which trims it again.
    m_matchSearchName = answer.value_or(QString());
    const QString lastName = TrimSpaces(m_matchSearchName);
    if (lastName.isEmpty())
        return;
    const QString notFound = QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found.");
    // A name holding a quote is reported as not found without any search.
    if (lastName.contains(QLatin1Char('"')) || lastName.contains(QLatin1Char('\''))) {
        platform::showMessage(notFound, Title, MessageIcon::Exclamation);
        return;
    }
    switch (m_ui->Data2->FindFirst(lastName)) {
    case DataControl::FindResult::Found:
        // Match Next turns on only after a first hit, because it continues that search.
        m_ui->cmdMatchNext->setEnabled(true);
        break;
    case DataControl::FindResult::NotFound:
        platform::showMessage(notFound, Title, MessageIcon::Exclamation);
        break;
    default:
        break;
    }
}

void frmPatientInfo::cmdMatchNext_Click()
{
    const QString lastName = TrimSpaces(m_matchSearchName);
    if (m_ui->Data2->FindNext(lastName) == DataControl::FindResult::NotFound) {
        platform::showMessage(QStringLiteral("No other members found with last name ") + lastName + QStringLiteral("."),
                              Title, MessageIcon::Exclamation);
        // With no further member, Match Next stays off until a new search finds one.
        m_ui->cmdMatchNext->setEnabled(false);
    }
}

// ---- Matching -----------------------------------------------------------

bool frmPatientInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (QLineEdit *box : {m_ui->txtFirstName, m_ui->txtLastName, m_ui->txtPhone}) {
            // Focus arriving in a match box is passed to Execute Match. Returning false still
            // delivers the event to the box.
            if (watched == box) {
                m_ui->cmdMatch->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPatientInfo::cmdMatch_Click()
{
    // Only "exactly one" matters here, so counting stops at two.
    const int members = m_store.CountMembers(2);
    if (m_store.failed()) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    // A count of 0 or 2 goes on to the search.
    if (members == 1) {
        platform::showMessage(QStringLiteral("Matches cannot be found since only one person is in the database!"),
                              Title, MessageIcon::Exclamation);
        return;
    }
    const QString firstName = m_ui->txtFirstName->text();
    const QString lastName = m_ui->txtLastName->text();
    const QString phone = m_ui->txtPhone->text();
    // Fields of spaces alone count as empty. The untrimmed texts are what FindMember is given.
    if (TrimSpaces(firstName).isEmpty() || TrimSpaces(lastName).isEmpty() || TrimSpaces(phone).isEmpty()) {
        platform::showMessage(
            QStringLiteral("First Name, Last Name, and Home Phone must be supplied before a search can be executed."),
            Title, MessageIcon::Exclamation);
        return;
    }
    const QString executeCaption = QStringLiteral("Execute Match");
    setMatchCaption(QStringLiteral("Finding Matches...Please Wait"));
    m_ui->cmdMatch->repaint(); // the search runs before the next paint would

    const std::optional<MatchProfile> member = m_store.FindMember(firstName, lastName, phone);
    if (!member) {
        // The caption goes back before any message on both failure paths.
        setMatchCaption(executeCaption);
        if (m_store.failed()) {
            ReportDatabaseProblem(m_store.lastProblem());
            return;
        }
        platform::showMessage(QStringLiteral("No member found with the name ") + TrimSpaces(firstName)
                                  + QLatin1Char(' ') + TrimSpaces(lastName) + QStringLiteral(" and the phone number ")
                                  + TrimSpaces(phone)
                                  + QStringLiteral(".  Please be sure the you've entered the correct information "
                                                   "into the above fields."),
                              Title, MessageIcon::Exclamation);
        return;
    }
    // Whatever the search has to say waits for the pointer to be normal again.
    std::optional<Notice> notice;
    {
        const platform::HourglassScope hourglass;
        // The work runs under the hourglass, and its message is returned rather than shown.
        notice = FindAndSendMatches(*member, ChosenMatchOutput());
    }
    if (notice)
        platform::showMessage(notice->text, Title, notice->icon);
    // The caption is restored after the notice has been shown.
    setMatchCaption(executeCaption);
}

frmPatientInfo::MatchOutput frmPatientInfo::ChosenMatchOutput() const
{
    // optMatchUp[1] means the file and [2] the printer. Anything else, including [0], means the
    // screen.
    if (m_ui->optMatchUp[1]->isChecked())
        return MatchOutput::File;
    if (m_ui->optMatchUp[2]->isChecked())
        return MatchOutput::Printer;
    return MatchOutput::Screen;
}

std::optional<frmPatientInfo::Notice> frmPatientInfo::FindAndSendMatches(const MatchProfile &member, MatchOutput output)
{
    const std::optional<MatchRanking> ranking = m_matchEngine.Rank(member);
    // A ranking that fails is a database problem and becomes a critical notice.
    if (!ranking)
        return DatabaseNotice(m_store.lastProblem());
    QString path;
    if (ranking->candidateCount == 0) {
        // The file gets its headings all the same, so an old result is never
        // taken for this search's.
        const std::optional<Notice> failure = output == MatchOutput::Screen ? std::nullopt
                                                                            : WriteMatches(*ranking, &path);
        clearMatchLists();
        if (failure)
            return failure;
        return Notice{NoCandidateMessage(member, *ranking), MessageIcon::Information};
    }
    switch (output) {
    case MatchOutput::Screen:
        // Screen output needs no message, because the lists show the result.
        ShowMatches(*ranking);
        return std::nullopt;
    case MatchOutput::File:
        if (std::optional<Notice> failure = WriteMatches(*ranking, &path))
            return failure;
        return Notice{QStringLiteral("Results successfully written to ") + QDir::toNativeSeparators(path)
                          + QLatin1Char('.'),
                      MessageIcon::Information};
    case MatchOutput::Printer:
        // Printer output goes through the results file as well.
        return PrintMatches(*ranking);
    }
    // Reached only for a value outside the three outputs.
    return std::nullopt;
}

QString frmPatientInfo::NoCandidateMessage(const MatchProfile &member, const MatchRanking &ranking)
{
    const QString noMatches = QStringLiteral("No matches for ") + ranking.FirstName + QLatin1Char(' ')
                              + ranking.LastName + QLatin1Char(':');
    const QList<MemberField> missing = MissingAgeValues(member.Age, member.AgeMin, member.AgeMax);
    // With every age value present, the lack of matches comes from the two ranges. Otherwise the
    // missing values are named.
    if (missing.isEmpty())
        return noMatches
               + QStringLiteral(" no member of the other sex fits both age ranges (the member's range for "
                                "the partner's age, and the partner's range for the member's age).");
    QStringList names;
    for (MemberField field : missing) {
        switch (field) {
        case MemberField::Age:
            names.append(QStringLiteral("age"));
            break;
        case MemberField::AgeMin:
            names.append(QStringLiteral("minimum age of each match"));
            break;
        default:
            names.append(QStringLiteral("maximum age of each match"));
            break;
        }
    }
    // The last name is joined with "and". [age] gives "age is", while all three give "age, minimum
    // age of each match and maximum age of each match are". "it" or "them" follows the same count.
    const QString last = names.takeLast();
    const QString list = names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    const bool one = missing.size() == 1;
    return noMatches + QStringLiteral(" the member's ") + list + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
           + QStringLiteral(" missing, so no member can be matched. Enter ")
           + (one ? QStringLiteral("it") : QStringLiteral("them"))
           + QStringLiteral(" on the tab \"Delete, Update, Search\", press Save Now and search again.");
}

void frmPatientInfo::setMatchCaption(const QString &caption)
{
    m_ui->cmdMatch->setText(caption);
    // The caption is refitted on each change, because "Finding Matches...Please Wait" needs more
    // room than "Execute Match".
    FitCaption(m_ui->cmdMatch);
}

void frmPatientInfo::clearMatchLists()
{
    for (QListWidget *list : m_ui->lstMatches)
        list->clear();
}

void frmPatientInfo::ShowMatches(const MatchRanking &ranking)
{
    clearMatchLists();
    // The four lists are bound by position as first name, last name, phone and score. Adding one
    // item to each per row keeps row i of every list on the same match.
    const auto &[first, last, phone, score] = m_ui->lstMatches;
    // A name wider than its list is cut short with "..."; the whole of it
    // shows when the mouse rests on it.
    auto add = [](QListWidget *list, const QString &text) {
        auto *item = new QListWidgetItem(text, list);
        item->setToolTip(text);
    };
    for (const MatchRow &row : ranking.best) {
        add(first, row.FirstName);
        add(last, row.LastName);
        add(phone, row.HomePhone);
        add(score, row.Score);
    }
}

std::optional<frmPatientInfo::Notice> frmPatientInfo::WriteMatches(const MatchRanking &ranking, QString *path)
{
    *path = ResultsFilePath();
    QString error;
    if (WriteResultsFile(*path, ResultsFileLines(ranking.FirstName, ranking.LastName, ranking.best), &error))
        return std::nullopt;
    return Notice{QStringLiteral("The results could not be written to ") + QDir::toNativeSeparators(*path)
                      + QStringLiteral(":\n") + error,
                  MessageIcon::Critical};
}

std::optional<frmPatientInfo::Notice> frmPatientInfo::PrintMatches(const MatchRanking &ranking)
{
    QString path;
    if (std::optional<Notice> failure = WriteMatches(ranking, &path))
        return failure;
    QStringList lines;
    QString error;
    // The report is printed from the lines read back from the file, so the paper and the file
    // agree.
    if (!ReadResultsFile(path, &lines, &error))
        return Notice{QStringLiteral("The results could not be read back from ") + QDir::toNativeSeparators(path)
                          + QStringLiteral(":\n") + error,
                      MessageIcon::Critical};
    // The run is started, filled and finished in that order. Its status afterwards decides the
    // notice.
    std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
    PrintMatchReport(*printer, ranking.FirstName, ranking.LastName, lines);
    printer->finishRun();
    // With an empty cancel message, a cancelled run ends without a notice.
    return PrintRunNotice(*printer, QStringLiteral("Results have been sent to the printer."),
                          QStringLiteral("The results could not be printed:\n"), QString());
}

frmPatientInfo::Notice frmPatientInfo::DatabaseNotice(const DatabaseProblem &problem)
{
    return Notice{DatabaseProblemMessage(problem), MessageIcon::Critical};
}

std::optional<frmPatientInfo::Notice> frmPatientInfo::PrintRunNotice(const platform::Printer &printer,
                                                                     const QString &sentMessage,
                                                                     const QString &failurePrefix,
                                                                     const QString &cancelledMessage)
{
    switch (printer.status()) {
    case platform::Printer::Status::Ready:
        return Notice{sentMessage, MessageIcon::Information};
    case platform::Printer::Status::Failed:
        return Notice{failurePrefix + printer.failureDescription(), MessageIcon::Critical};
    case platform::Printer::Status::Cancelled:
        break;
    }
    // A cancelled run gets cancelledMessage, or no notice when that is empty.
    if (cancelledMessage.isEmpty())
        return std::nullopt;
    return Notice{cancelledMessage, MessageIcon::Information};
}

// ---- Menus --------------------------------------------------------------

void frmPatientInfo::mnuExit_Click()
{
    // Ends the event loop with code 0.
    QCoreApplication::exit(0);
}

void frmPatientInfo::mnuContents_Click()
{
    QString error;
    const QString file = helpFile();
    // On failure, the error is shown together with the help file's path in native separators.
    if (!platform::HelpWindow::showHelp(this, file, QStringLiteral("Pairwell Help"), &error))
        platform::showMessage(error + QStringLiteral("\n") + QDir::toNativeSeparators(file), QStringLiteral("Help"),
                              MessageIcon::Critical);
}

void frmPatientInfo::mnuAbout_Click()
{
    // The box lives on the stack, and exec() blocks until it is closed.
    frmAbout about(this);
    about.exec();
}

// ---- Printed forms ------------------------------------------------------

void frmPatientInfo::SSCommand9_Click()
{
    // Prints member information forms in the number of copies given in the copies box.
    PrintFormCopies(PrintedForm::MemberInformation,
                    QStringLiteral("Member Information Forms have been sent to the printer."));
}

void frmPatientInfo::SSCommand3_Click()
{
    // Prints questionnaires in the number of copies given in the copies box.
    PrintFormCopies(PrintedForm::Questionnaire, QStringLiteral("Questionnaires have been sent to the printer."));
}

void frmPatientInfo::PrintFormCopies(PrintedForm form, const QString &sentMessage)
{
    const QString copiesText = m_ui->Text3->text();
    // RequestedCopies turns the box's text into a count. Below 1, nothing is printed and
    // NoCopiesMessage explains, quoting the text.
    const qint64 copies = RequestedCopies(copiesText);
    if (copies < 1) {
        platform::showMessage(NoCopiesMessage(copiesText), Title, MessageIcon::Information);
        return;
    }
    const QString serviceName = m_ui->Text2->text();

    // The progress window reaches PrintForms through its hook.
    PrintProgressWindow progress(this, QStringLiteral("Printing the forms..."));
    std::unique_ptr<platform::Printer> printer;
    qint64 printed = 0;
    {
        const platform::HourglassScope hourglass;
        printer = platform::printRuns().startRun(PairwellPrintRunSettings());
        // PrintForms returns how many were printed, which is used below when the run is cancelled.
        printed = PrintForms(*printer, form, serviceName, copies, progress.hook());
        printer->finishRun();
    }

    // A printer that fails takes no further job, so the failure is the
    // user's news rather than a message that the forms went out. A run the
    // user called off before anything was printed (no file chosen for the
    // PDF) ends quietly; one called off midway says what went out.
    const QString cancelledMessage = printed > 0 ? FormsCancelledMessage(form, *printer, printed, copies) : QString();
    // Only a message that PrintRunNotice produces is shown; a quiet cancel shows nothing.
    if (const std::optional<Notice> notice = PrintRunNotice(*printer, sentMessage, QString(), cancelledMessage))
        platform::showMessage(notice->text, Title, notice->icon);
}
