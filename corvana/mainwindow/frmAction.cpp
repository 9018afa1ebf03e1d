#include "corvana/mainwindow/frmAction.h"

#include "corvana/mainwindow/FormBuilder.h"
#include "corvana/mainwindow/ProgramState.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

const ControlSpec LauncherControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, 60, 30, 6675, 1785, "Action"},
    {"cmdCreate", ControlKind::LargeButton, "Frame1", 150, 270, 1425, 885, "&Create New File"},
    {"cmdOpen", ControlKind::LargeButton, "Frame1", 1830, 270, 1425, 885, "&Open Existing File"},
    {"cmdClone", ControlKind::LargeButton, "Frame1", 3480, 270, 1425, 885, "&Clone Existing File"},
    {"cmdSet", ControlKind::LargeButton, "Frame1", 5130, 270, 1425, 885, "&Set Preferences"},
    {"Stat", ControlKind::Button, "Frame1", 180, 1320, 4725, 315, "(None)"},
    {"Label1", ControlKind::Label, "Frame1", 150, 1200, 0, 0, "Last file"},
    {"cmdQuit", ControlKind::Button, "Frame1", 5190, 1350, 1395, 315, "E&xit Program"},
};

constexpr int LauncherWidth = 6780;
constexpr int LauncherHeight = 1845;

const QString StatCaptionPrefix = QStringLiteral("Open last file: ");

} // namespace

frmAction::frmAction(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_form(new FormBuilder(this))
{
    setObjectName(QStringLiteral("frmAction"));
    setWindowTitle(QStringLiteral("Corvana Version 2.0"));
    setModal(true);
    QFont designFont = font();
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    m_form->buildAll(LauncherControls);
    setFixedSize(platform::twipsToPixels(LauncherWidth), platform::twipsToPixels(LauncherHeight));

    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    m_form->control(QStringLiteral("Label1"))->setFont(labelFont);

    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        qint16 action;
    } choices[] = {
        {"cmdCreate", QStyle::SP_FileIcon, ActionNewFile},
        {"cmdOpen", QStyle::SP_DialogOpenButton, ActionOpenFile},
        {"cmdClone", QStyle::SP_FileDialogNewFolder, ActionCloneFile},
        {"cmdSet", QStyle::SP_FileDialogDetailedView, ActionPreferences},
    };
    for (const auto &choice : choices) {
        auto *button = m_form->control<QToolButton>(QString::fromLatin1(choice.name));
        button->setIcon(style()->standardIcon(choice.icon));
        const qint16 action = choice.action;
        connect(button, &QToolButton::clicked, this, [this, action] { chooseAction(action); });
    }
    connect(m_form->control<QPushButton>(QStringLiteral("Stat")), &QPushButton::clicked, this,
            &frmAction::Stat_Click);
    connect(m_form->control<QPushButton>(QStringLiteral("cmdQuit")), &QPushButton::clicked, this,
            &frmAction::QuitProgram);

    // The launcher sees every key before its controls do.
    for (QWidget *control : m_form->controls())
        control->installEventFilter(this);

    Form_Load();
}

frmAction::~frmAction()
{
    delete m_form;
}

void frmAction::Form_Load()
{
    platform::CenterForm(this);
    auto *stat = m_form->control<QPushButton>(QStringLiteral("Stat"));
    stat->setText(QStringLiteral("(None)"));
    stat->setEnabled(false);
    const QString lastFile = GetLastFile();
    if (!lastFile.isEmpty()) {
        stat->setEnabled(true);
        programState().CurrentFile = lastFile;
        stat->setText(StatCaptionPrefix + lastFile);
        stat->setToolTip(lastFile);
    }
}

void frmAction::chooseAction(qint16 action)
{
    programState().LauncherAction = action;
    m_leaving = true;
    accept();
}

void frmAction::Stat_Click()
{
    programState().CurrentFile = GetLastFile();
    chooseAction(ActionOpenCurrentFile);
}

void frmAction::QuitProgram()
{
    m_programEnded = true;
    EndProgram();
    // Reached only where ending the program is not immediate (tests).
    m_leaving = true;
    done(QDialog::Rejected);
}

bool frmAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        QuitProgram();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAction::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        QuitProgram();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAction::closeEvent(QCloseEvent *event)
{
    if (!m_leaving)
        event->ignore();
}

void frmAction::reject()
{
    // Only QuitProgram leaves the launcher without a choice.
    if (m_leaving)
        QDialog::reject();
}
