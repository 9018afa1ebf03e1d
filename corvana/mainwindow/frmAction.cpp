/*
 * Runs the launcher dialog. Four picture buttons each record a start-up action and accept. The
 * last-file button records ActionOpenCurrentFile with the file named in the settings. Quit marks
 * the program ended and rejects. m_leaving gates the ways out: closeEvent and reject refuse to
 * close the dialog until chooseAction or QuitProgram has set it. An event filter on each control
 * makes Escape quit and Enter click the focused button.
 */
#include "corvana/mainwindow/frmAction.h"

#include "corvana/controls/CorvanaControls.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/FixedDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString StatCaptionPrefix = QStringLiteral("Open last file: ");

// The caption of the last-file button within `room` pixels: the prefix and
// the file name stay whole; a folder too long for the rest is cut at its
// end, so its start (the drive or home folder) still shows.
QString lastFileCaption(const QString &path, const QFontMetrics &metrics, int room)
{
    const QString whole = StatCaptionPrefix + path;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // The name starts after the last slash or backslash; with neither, nameStart is 0 and the
    // whole path counts as the name.
    const qsizetype nameStart = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString folder = path.left(nameStart);
    const QString name = path.mid(nameStart);
    // A bare name has no folder to shorten, so the whole caption is cut at its end instead.
    if (folder.isEmpty())
        return metrics.elidedText(whole, Qt::ElideRight, room);
    // The folder's final separator moves into the tail so it stays beside the name. For example,
    // with C:\Data\contacts.crv the tail is \contacts.crv and C:\Data is shortened to fit the room
    // that is left.
    const QString tail = folder.right(1) + name;
    const int folderRoom = room - metrics.horizontalAdvance(StatCaptionPrefix + tail);
    const QString shortFolder = metrics.elidedText(folder.chopped(1), Qt::ElideRight, qMax(0, folderRoom));
    // When the elided folder comes back empty, an ellipsis stands in for it.
    return StatCaptionPrefix + (shortFolder.isEmpty() ? QStringLiteral("\u2026") : shortFolder) + tail;
}

} // namespace

frmAction::frmAction(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmAction"), QStringLiteral("Corvana Version 2.0"), DesignWidth,
                               DesignHeight);
    m_controls.addAll(controlTable());

    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    m_controls.control(QStringLiteral("Label1"))->setFont(labelFont);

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
        auto *button = m_controls.control<QToolButton>(QString::fromLatin1(choice.name));
        button->setIcon(style()->standardIcon(choice.icon));
        const qint16 action = choice.action;
        // action is captured by value, so each button keeps its own action after the loop ends.
        connect(button, &QToolButton::clicked, this, [this, action] { chooseAction(action); });
    }
    connect(m_controls.control<QPushButton>(QStringLiteral("Stat")), &QPushButton::clicked, this,
            &frmAction::Stat_Click);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdQuit")), &QPushButton::clicked, this,
            &frmAction::QuitProgram);

    // Enter works the focused button (eventFilter); no push button becomes
    // the dialog's hidden default, which would take Enter from the large
    // picture buttons.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The launcher sees every key before its controls do.
    for (QWidget *control : m_controls.controls())
        control->installEventFilter(this);

    // Runs after every control is built and placed, because it needs the Stat button and its
    // width.
    Form_Load();
}

frmAction::~frmAction() = default;

void frmAction::Form_Load()
{
    platform::CenterForm(this);
    auto *stat = m_controls.control<QPushButton>(QStringLiteral("Stat"));
    stat->setText(QStringLiteral("(None)"));
    stat->setEnabled(false);
    // Stat stays disabled and shows (None) unless a last file is recorded; when one is, the
    // tooltip holds the full path even when the caption is shortened.
    const QString lastFile = GetLastFile();
    if (!lastFile.isEmpty()) {
        stat->setEnabled(true);
        m_currentFile = lastFile;
        // The button's frame and margins take a few pixels of its width.
        const int room = stat->width() - 2 * stat->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, stat) - 8;
        stat->setText(lastFileCaption(lastFile, stat->fontMetrics(), room));
        stat->setToolTip(lastFile);
    }
}

void frmAction::chooseAction(qint16 action)
{
    m_chosenAction = action;
    m_leaving = true;
    accept();
}

void frmAction::Stat_Click()
{
    // The file is read from the settings again at click time, not taken from what Form_Load
    // stored.
    m_currentFile = GetLastFile();
    chooseAction(ActionOpenCurrentFile);
}

void frmAction::QuitProgram()
{
    // m_programEnded lets the caller tell Quit apart from a chosen action; m_leaving lets the
    // dialog close.
    m_programEnded = true;
    m_leaving = true;
    done(QDialog::Rejected);
}

bool frmAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            QuitProgram();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a control that is not a button, or on a disabled button, is swallowed and
            // does nothing.
            if (auto *button = qobject_cast<QAbstractButton *>(watched); button && button->isEnabled())
                button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAction::keyPressEvent(QKeyEvent *event)
{
    // Escape is caught here too, for when the dialog itself rather than a filtered control gets
    // the key.
    if (event->key() == Qt::Key_Escape) {
        QuitProgram();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAction::closeEvent(QCloseEvent *event)
{
    // A close from the title bar is ignored until a choice or Quit has set m_leaving.
    if (!m_leaving)
        event->ignore();
}

void frmAction::reject()
{
    // Only QuitProgram leaves the launcher without a choice.
    if (m_leaving)
        QDialog::reject();
}
