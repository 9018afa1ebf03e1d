#include "pairwell/mainwindow/frmPatientInfo.h"

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/DatabaseMessage.h"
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
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

const QString Title = QStringLiteral("Pairwell");
const QString EditTitle = QStringLiteral("Changes not saved");

QString text1Name(int index)
{
    return QStringLiteral("Text1(%1)").arg(index);
}

} // namespace

frmPatientInfo::frmPatientInfo(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPatientInfo"));
    setWindowTitle(QStringLiteral("Pairwell 1.0"));
    for (int n = 0; n <= QuestionCount; ++n)
        m_enteredAnswers.append(QString());
    buildMenus();
    buildControls();
    connectControls();
}

void frmPatientInfo::buildMenus()
{
    auto *exitAction = menuBar()->addAction(QStringLiteral("&Exit"));
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    connect(exitAction, &QAction::triggered, this, &frmPatientInfo::mnuExit_Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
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
    m_controls = std::make_unique<platform::WindowBuilder>(clientArea, PairwellControlFactory());
    m_controls->addAll(patientInfoControls);
    m_tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    m_questionFrame = control<QGroupBox>(QStringLiteral("fmeQuestion"));
    m_data1 = control<DataControl>(QStringLiteral("Data1"));
    m_data2 = control<DataControl>(QStringLiteral("Data2"));

    auto *matchFirst = control<QLineEdit>(QStringLiteral("txtFirstName"));
    auto *matchLast = control<QLineEdit>(QStringLiteral("txtLastName"));
    auto *matchPhone = control<QLineEdit>(QStringLiteral("txtPhone"));
    // A member's values have no length limit: no box may cut one it is given.
    for (const MemberBoxes &boxes : memberBoxes) {
        for (QLineEdit *box : {Text1(boxes.addMemberBox), Text1(boxes.editBox)}) {
            box->setMaxLength(std::numeric_limits<int>::max());
            box->setValidator(new QuoteFilter(box));
        }
        m_data1->bind(boxes.field, Text1(boxes.editBox));
    }
    for (QLineEdit *box : {matchFirst, matchLast, matchPhone})
        box->setMaxLength(std::numeric_limits<int>::max());
    m_data2->bind(MemberField::FirstName, matchFirst);
    m_data2->bind(MemberField::LastName, matchLast);
    m_data2->bind(MemberField::HomePhone, matchPhone);
    // The member to match is chosen with the view or the search, not typed.
    for (QLineEdit *box : {matchFirst, matchLast, matchPhone})
        box->setReadOnly(true);
    m_data1->setLeaveCheck([this] { return ConfirmLeaveEditedMember(); });

    // Clicking into a member box of the tab "Match" goes on to "Find
    // Matches": the boxes show the member picked, they take no typing.
    for (QLineEdit *box : {matchFirst, matchLast, matchPhone})
        box->installEventFilter(this);
    control<QRadioButton>(QStringLiteral("optMatchUp(0)"))->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        auto *list = control<QListWidget>(QStringLiteral("lstMatches(%1)").arg(i));
        list->setFocusPolicy(Qt::NoFocus);
        // The four lists read as one table: a scroll bar under one of them
        // would put its rows out of line with the others.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    auto *viewer = control<QPlainTextEdit>(QStringLiteral("Text4"));
    viewer->setReadOnly(true);
    viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    viewer->setFont(fixed);
    viewer->setPlainText(QuestionnaireText(ViewerUnderscoreCount));

    control<QPushButton>(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    control<QPushButton>(QStringLiteral("cmdMatchNext"))->setEnabled(false);
}

void frmPatientInfo::connectControls()
{
    auto onClick = [this](const char *name, void (frmPatientInfo::*handler)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    onClick("cmdNextQuestion", &frmPatientInfo::cmdNextQuestion_Click);
    onClick("cmdPreviousQuestion", &frmPatientInfo::cmdPreviousQuestion_Click);
    onClick("cmdSaveAll", &frmPatientInfo::cmdSaveAll_Click);
    onClick("cmdClearAll", &frmPatientInfo::cmdClearAll_Click);
    onClick("cmdSaveChanges", &frmPatientInfo::cmdSaveChanges_Click);
    onClick("cmdDelete", &frmPatientInfo::cmdDelete_Click);
    onClick("cmdSearch", &frmPatientInfo::cmdSearch_Click);
    onClick("cmdMatchSearch", &frmPatientInfo::cmdMatchSearch_Click);
    onClick("cmdMatchNext", &frmPatientInfo::cmdMatchNext_Click);
    onClick("SSCommand9", &frmPatientInfo::SSCommand9_Click);
    onClick("SSCommand3", &frmPatientInfo::SSCommand3_Click);
    onClick("cmdMatch", &frmPatientInfo::cmdMatch_Click);

    for (const AgeSpinner &spinner : ageSpinners) {
        auto *spin = control<SpinButton>(QString::fromLatin1(spinner.name));
        QLineEdit *box = memberBox(spinner.tab, spinner.field);
        connect(spin, &SpinButton::SpinUp, box, [box] { box->setText(SpinUpText(box->text())); });
        connect(spin, &SpinButton::SpinDown, box, [box] { box->setText(SpinDownText(box->text())); });
    }
    auto *copies = control<QLineEdit>(QStringLiteral("Text3"));
    auto *copiesSpin = control<SpinButton>(QStringLiteral("SpinButton1"));
    connect(copiesSpin, &SpinButton::SpinUp, copies, [copies] { copies->setText(SpinUpText(copies->text())); });
    connect(copiesSpin, &SpinButton::SpinDown, copies, [copies] { copies->setText(SpinDownText(copies->text())); });
}

void frmPatientInfo::setPracticeMode(bool practice)
{
    m_practiceBanner->setVisible(practice);
    fitWindowToContents();
}

void frmPatientInfo::fitWindowToContents()
{
    setFixedSize(sizeHint());
}

void frmPatientInfo::Start()
{
    fitWindowToContents();
    platform::CenterForm(this, 150);

    const QString path = DefaultDatabasePath();
    m_store = MemberStore(path);
    m_data1->setDatabasePath(path);
    m_data2->setDatabasePath(path);
    DatabaseProblem problem;
    if (!EnsureSchema(path, &problem)) {
        ReportDatabaseProblem(problem);
        return;
    }
    m_data1->Refresh(false);
    m_data2->Refresh(false);
}

QLineEdit *frmPatientInfo::Text1(int index) const
{
    return control<QLineEdit>(text1Name(index));
}

QLineEdit *frmPatientInfo::memberBox(MemberTab tab, MemberField field) const
{
    return Text1(MemberBox(tab, field));
}

QRadioButton *frmPatientInfo::optAnswer(int index) const
{
    return control<QRadioButton>(QStringLiteral("optAnswer(%1)").arg(index));
}

QString frmPatientInfo::helpFile() const
{
    return platform::helpFilePath("PAIRWELL_HOME", QStringLiteral("pairwell.html"));
}

// ---- Questionnaire entry ----------------------------------------------

int frmPatientInfo::CurrentQuestion() const
{
    QString lastTwo = m_questionFrame->title().right(2);
    lastTwo.remove(QLatin1Char(' '));
    return static_cast<int>(NumericValue(lastTwo));
}

void frmPatientInfo::storeSelectedAnswer(int question)
{
    if (question < 1 || question > QuestionCount)
        return;
    for (int i = 0; i <= 4; ++i) {
        if (optAnswer(i)->isChecked()) {
            m_enteredAnswers[question] = QString::number(i);
            return;
        }
    }
}

void frmPatientInfo::arrangeOptions(int question, bool movedForward)
{
    if (IsTrueFalseQuestion(question)) {
        for (int i = 2; i <= 4; ++i)
            optAnswer(i)->setVisible(false);
        optAnswer(0)->setText(QStringLiteral("True"));
        optAnswer(1)->setText(QStringLiteral("False"));
        if (!optAnswer(1)->isChecked())
            optAnswer(0)->setChecked(true);
        return;
    }
    optAnswer(0)->setText(QStringLiteral("Answer 1"));
    optAnswer(1)->setText(QStringLiteral("Answer 2"));
    optAnswer(2)->setVisible(true);
    optAnswer(3)->setVisible(true);
    optAnswer(4)->setVisible(OptionCount(question) > 4);
    if (OptionCount(question) == 4 && movedForward)
        optAnswer(0)->setChecked(true);
}

void frmPatientInfo::setQuestion(int question)
{
    m_questionFrame->setTitle(QStringLiteral("Question %1").arg(question));
}

void frmPatientInfo::cmdNextQuestion_Click()
{
    const int current = CurrentQuestion();
    storeSelectedAnswer(current);
    const int next = current + 1;
    setQuestion(next);
    arrangeOptions(next, true);
    if (next == QuestionCount)
        control<QPushButton>(QStringLiteral("cmdNextQuestion"))->setEnabled(false);
    QPushButton *previous = control<QPushButton>(QStringLiteral("cmdPreviousQuestion"));
    if (next > 1 && !previous->isEnabled())
        previous->setEnabled(true);
}

void frmPatientInfo::cmdPreviousQuestion_Click()
{
    const int current = CurrentQuestion();
    storeSelectedAnswer(current);
    const int previous = current - 1;
    setQuestion(previous);
    arrangeOptions(previous, false);
    if (previous == 1)
        control<QPushButton>(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    if (previous < QuestionCount)
        control<QPushButton>(QStringLiteral("cmdNextQuestion"))->setEnabled(true);
}

void frmPatientInfo::cmdClearAll_Click()
{
    for (const MemberBoxes &boxes : memberBoxes)
        Text1(boxes.addMemberBox)->clear();
    control<QPushButton>(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    control<QPushButton>(QStringLiteral("cmdNextQuestion"))->setEnabled(true);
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
    for (int page = 0; page < m_tabs->count(); ++page) {
        if (m_tabs->widget(page)->isAncestorOf(box) && m_tabs->currentIndex() != page)
            m_tabs->setCurrentIndex(page);
    }
    box->setFocus(Qt::OtherFocusReason);
}

void frmPatientInfo::cmdSaveAll_Click()
{
    const QString unfinished = QStringLiteral(
        "Please finish entering answers to questionnaire before saving all data.");
    const Member member = memberInBoxes(MemberTab::AddMember);
    if (const auto failure = ValidateNewMember(member)) {
        platform::showMessage(failure->message, Title, MessageIcon::Exclamation);
        focusBox(memberBox(MemberTab::AddMember, failure->field));
        return;
    }
    for (int n = 1; n < QuestionCount; ++n) {
        if (TrimSpaces(m_enteredAnswers.at(n)).isEmpty()) {
            platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
            return;
        }
    }
    platform::mousePointer().setHourglass();
    if (CurrentQuestion() == QuestionCount)
        storeSelectedAnswer(QuestionCount);
    if (TrimSpaces(m_enteredAnswers.at(QuestionCount)).isEmpty()) {
        platform::mousePointer().setDefault();
        platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
        return;
    }
    // Adding shows the table anew on the edit tab, and may replace the very
    // member edited there: the edits are saved or dropped before that.
    if (m_data1->isEdited()) {
        platform::mousePointer().setDefault();
        if (!ConfirmLeaveEditedMember())
            return;
        platform::mousePointer().setHourglass();
    }
    const bool added = m_store.AddMember(member, m_enteredAnswers.mid(1));
    platform::mousePointer().setDefault();
    if (!added) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    m_data1->Refresh(false);
    m_data2->Refresh(false);
    platform::showMessage(QStringLiteral("New member successfully added to database!"), Title,
                          MessageIcon::Information);
}

// ---- Editing, deleting and finding members ----------------------------

bool frmPatientInfo::SaveChanges()
{
    if (const auto failure = ValidateEditedMember(memberInBoxes(MemberTab::EditMember))) {
        platform::showMessage(failure->message, EditTitle, MessageIcon::Exclamation);
        focusBox(memberBox(MemberTab::EditMember, failure->field));
        return false;
    }
    if (!m_data1->hasRow()) {
        platform::showMessage(QStringLiteral("There is no member to save. New members are added on the "
                                             "tab \"Add Member\"."),
                              EditTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!m_data1->WriteBack()) {
        // The typing stays on screen, to be saved again or dropped.
        switch (m_data1->cursor().lastOutcome()) {
        case WriteOutcome::MemberGone:
            platform::showMessage(QStringLiteral("This member is no longer in the database: another program deleted "
                                                 "it, or saved it again, after it was shown here. Your changes have "
                                                 "not been saved and are still on screen."),
                                  EditTitle, MessageIcon::Exclamation);
            break;
        case WriteOutcome::ChangedMeanwhile:
            platform::showMessage(QStringLiteral("Another program changed this member after it was shown here. Your "
                                                 "changes have not been saved and are still on screen. Press Save "
                                                 "Now again to save them over the other program's changes."),
                                  EditTitle, MessageIcon::Exclamation);
            break;
        default:
            break; // a database problem, reported where it happened
        }
        return false;
    }
    m_data1->Redisplay();
    m_data2->Redisplay();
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
    QString member = TrimSpaces(firstName + QLatin1Char(' ') + lastName);
    if (member.isEmpty())
        member = QStringLiteral("this member");
    QString tab;
    for (int page = 0; page < m_tabs->count(); ++page) {
        if (m_tabs->widget(page)->isAncestorOf(m_data1))
            tab = m_tabs->tabText(page);
    }
    const QString question =
        QStringLiteral("The changes to %1 on the tab \"%2\" have not been saved.\n\nSave them?").arg(member, tab);
    const MessageAnswer answer = platform::dialogs().messageBox(question, Title, MessageIcon::Question,
                                                                MessageButtons::YesNoCancel);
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
    if (m_data1->isEdited() && !ConfirmLeaveEditedMember()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void frmPatientInfo::cmdDelete_Click()
{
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
    if (!m_data1->DeleteCurrent()) {
        switch (m_data1->cursor().lastOutcome()) {
        case WriteOutcome::MemberGone:
            platform::showMessage(QStringLiteral("This member had already been deleted by another program."), Title,
                                  MessageIcon::Exclamation);
            m_data1->Refresh(false);
            m_data2->Refresh(false);
            break;
        case WriteOutcome::ChangedMeanwhile:
            platform::showMessage(QStringLiteral("Another program changed this member after it was shown here, so it "
                                                 "was not deleted. It is now shown as stored; press Delete again if "
                                                 "you still wish to delete this person."),
                                  Title, MessageIcon::Exclamation);
            m_data1->Redisplay();
            m_data2->Redisplay();
            break;
        default:
            break; // a database problem, reported where it happened
        }
        return;
    }
    // The edits shown belonged to the member just deleted.
    m_data1->Refresh(false);
    m_data2->Refresh(false);
}

void frmPatientInfo::cmdSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name to find:"), QStringLiteral("Search for a Member"), QString());
    const QString lastName = TrimSpaces(answer.value_or(QString()));
    if (lastName.isEmpty())
        return;
    if (m_data1->FindFirst(lastName) == DataControl::FindResult::NotFound)
        platform::showMessage(QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found."),
                              Title, MessageIcon::Exclamation);
}

void frmPatientInfo::cmdMatchSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name of member to find:"), QStringLiteral("Search for a Member"), QString());
    m_matchSearchName = answer.value_or(QString());
    const QString lastName = TrimSpaces(m_matchSearchName);
    if (lastName.isEmpty())
        return;
    const QString notFound = QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found.");
    if (lastName.contains(QLatin1Char('"')) || lastName.contains(QLatin1Char('\''))) {
        platform::showMessage(notFound, Title, MessageIcon::Exclamation);
        return;
    }
    switch (m_data2->FindFirst(lastName)) {
    case DataControl::FindResult::Found:
        control<QPushButton>(QStringLiteral("cmdMatchNext"))->setEnabled(true);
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
    if (m_data2->FindNext(lastName) == DataControl::FindResult::NotFound) {
        platform::showMessage(QStringLiteral("No other members found with last name ") + lastName + QStringLiteral("."),
                              Title, MessageIcon::Exclamation);
        control<QPushButton>(QStringLiteral("cmdMatchNext"))->setEnabled(false);
    }
}

// ---- Matching -----------------------------------------------------------

namespace {

enum class MatchOutput { Screen, File, Printer };

} // namespace

bool frmPatientInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (const char *name : {"txtFirstName", "txtLastName", "txtPhone"}) {
            if (watched == control(QString::fromLatin1(name))) {
                control(QStringLiteral("cmdMatch"))->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPatientInfo::cmdMatch_Click()
{
    auto *button = control<QPushButton>(QStringLiteral("cmdMatch"));
    // Only "exactly one" matters here, so counting stops at two.
    const int members = m_store.CountMembers(2);
    if (m_store.failed()) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    if (members == 1) {
        platform::showMessage(QStringLiteral("Matches cannot be found since only one person is in the database!"),
                              Title, MessageIcon::Exclamation);
        return;
    }
    const QString firstName = control<QLineEdit>(QStringLiteral("txtFirstName"))->text();
    const QString lastName = control<QLineEdit>(QStringLiteral("txtLastName"))->text();
    const QString phone = control<QLineEdit>(QStringLiteral("txtPhone"))->text();
    if (TrimSpaces(firstName).isEmpty() || TrimSpaces(lastName).isEmpty() || TrimSpaces(phone).isEmpty()) {
        platform::showMessage(
            QStringLiteral("First Name, Last Name, and Home Phone must be supplied before a search can be executed."),
            Title, MessageIcon::Exclamation);
        return;
    }
    const QString executeCaption = QStringLiteral("Execute Match");
    button->setText(QStringLiteral("Finding Matches...Please Wait"));
    button->repaint(); // the search runs before the next paint would

    const std::optional<MatchProfile> member = m_store.FindMember(firstName, lastName, phone);
    if (!member) {
        button->setText(executeCaption);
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
    platform::mousePointer().setHourglass();
    const std::optional<MatchRanking> ranking = m_matchEngine.Rank(*member);
    MatchOutput output = MatchOutput::Screen;
    if (control<QRadioButton>(QStringLiteral("optMatchUp(1)"))->isChecked())
        output = MatchOutput::File;
    else if (control<QRadioButton>(QStringLiteral("optMatchUp(2)"))->isChecked())
        output = MatchOutput::Printer;

    if (!ranking) {
        platform::mousePointer().setDefault();
        button->setText(executeCaption);
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    if (ranking->candidateCount == 0) {
        // The file gets its headings all the same, so an old result is never
        // taken for this search's.
        QString path;
        const bool written = output == MatchOutput::Screen || WriteMatches(*ranking, &path);
        clearMatchLists();
        platform::mousePointer().setDefault();
        button->setText(executeCaption);
        if (written)
            platform::showMessage(QStringLiteral("No matches for ") + ranking->FirstName + QLatin1Char(' ')
                                      + ranking->LastName
                                      + QStringLiteral(": no member of the other sex fits both age ranges (the "
                                                       "member's range for the partner's age, and the partner's "
                                                       "range for the member's age)."),
                                  Title, MessageIcon::Information);
        return;
    }
    switch (output) {
    case MatchOutput::Screen:
        ShowMatches(*ranking);
        platform::mousePointer().setDefault();
        break;
    case MatchOutput::File: {
        QString path;
        const bool written = WriteMatches(*ranking, &path);
        platform::mousePointer().setDefault();
        if (written)
            platform::showMessage(QStringLiteral("Results successfully written to ") + QDir::toNativeSeparators(path)
                                      + QLatin1Char('.'),
                                  Title, MessageIcon::Information);
        break;
    }
    case MatchOutput::Printer:
        PrintMatches(*ranking);
        platform::mousePointer().setDefault();
        break;
    }
    button->setText(executeCaption);
}

void frmPatientInfo::clearMatchLists()
{
    for (int i = 0; i < 4; ++i)
        control<QListWidget>(QStringLiteral("lstMatches(%1)").arg(i))->clear();
}

void frmPatientInfo::ShowMatches(const MatchRanking &ranking)
{
    clearMatchLists();
    auto *first = control<QListWidget>(QStringLiteral("lstMatches(0)"));
    auto *last = control<QListWidget>(QStringLiteral("lstMatches(1)"));
    auto *phone = control<QListWidget>(QStringLiteral("lstMatches(2)"));
    auto *score = control<QListWidget>(QStringLiteral("lstMatches(3)"));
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

// Writes results.txt; a failure is reported here, with the pointer back
// to normal.
bool frmPatientInfo::WriteMatches(const MatchRanking &ranking, QString *path)
{
    *path = ResultsFilePath();
    QString error;
    if (WriteResultsFile(*path, ResultsFileLines(ranking.FirstName, ranking.LastName, ranking.best), &error))
        return true;
    platform::mousePointer().setDefault();
    platform::showMessage(QStringLiteral("The results could not be written to ") + QDir::toNativeSeparators(*path)
                              + QStringLiteral(":\n") + error,
                          Title, MessageIcon::Critical);
    return false;
}

void frmPatientInfo::PrintMatches(const MatchRanking &ranking)
{
    QString path;
    if (!WriteMatches(ranking, &path))
        return;
    QStringList lines;
    QString error;
    if (!ReadResultsFile(path, &lines, &error)) {
        platform::mousePointer().setDefault();
        platform::showMessage(QStringLiteral("The results could not be read back from ")
                                  + QDir::toNativeSeparators(path) + QStringLiteral(":\n") + error,
                              Title, MessageIcon::Critical);
        return;
    }
    std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
    PrintMatchReport(*printer, ranking.FirstName, ranking.LastName, lines);
    printer->finishRun();
    platform::mousePointer().setDefault();
    switch (printer->status()) {
    case platform::Printer::Status::Ready:
        platform::showMessage(QStringLiteral("Results have been sent to the printer."), Title,
                              MessageIcon::Information);
        break;
    case platform::Printer::Status::Failed:
        platform::showMessage(QStringLiteral("The results could not be printed:\n") + printer->failureDescription(),
                              Title, MessageIcon::Critical);
        break;
    case platform::Printer::Status::Cancelled:
        break;
    }
}

// ---- Menus --------------------------------------------------------------

void frmPatientInfo::mnuExit_Click()
{
    QCoreApplication::exit(0);
}

void frmPatientInfo::mnuContents_Click()
{
    QString error;
    const QString file = helpFile();
    if (!platform::HelpWindow::showHelp(this, file, QStringLiteral("Pairwell Help"), &error))
        platform::showMessage(error + QStringLiteral("\n") + QDir::toNativeSeparators(file), QStringLiteral("Help"),
                              MessageIcon::Critical);
}

void frmPatientInfo::mnuAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

// ---- Printed forms ------------------------------------------------------

void frmPatientInfo::SSCommand9_Click()
{
    PrintFormCopies(PrintedForm::MemberInformation,
                    QStringLiteral("Member Information Forms have been sent to the printer."));
}

void frmPatientInfo::SSCommand3_Click()
{
    PrintFormCopies(PrintedForm::Questionnaire, QStringLiteral("Questionnaires have been sent to the printer."));
}

void frmPatientInfo::PrintFormCopies(PrintedForm form, const QString &sentMessage)
{
    const QString copiesText = control<QLineEdit>(QStringLiteral("Text3"))->text();
    const qint64 copies = RequestedCopies(copiesText);
    if (copies < 1) {
        platform::showMessage(NoCopiesMessage(copiesText), Title, MessageIcon::Information);
        return;
    }
    const QString serviceName = control<QLineEdit>(QStringLiteral("Text2"))->text();

    platform::mousePointer().setHourglass();
    std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
    PrintProgressWindow progress(this, QStringLiteral("Printing the forms..."));
    const qint64 printed = PrintForms(*printer, form, serviceName, copies, progress.hook());
    printer->finishRun();
    platform::mousePointer().setDefault();

    // A printer that fails takes no further job, so the failure is the
    // user's news rather than a message that the forms went out. A run the
    // user called off before anything was printed (no file chosen for the
    // PDF) ends quietly; one called off midway says what went out.
    switch (printer->status()) {
    case platform::Printer::Status::Ready:
        platform::showMessage(sentMessage, Title, MessageIcon::Information);
        break;
    case platform::Printer::Status::Failed:
        platform::showMessage(printer->failureDescription(), Title, MessageIcon::Critical);
        break;
    case platform::Printer::Status::Cancelled:
        if (printed > 0)
            platform::showMessage(FormsCancelledMessage(form, *printer, printed, copies), Title,
                                  MessageIcon::Information);
        break;
    }
}
