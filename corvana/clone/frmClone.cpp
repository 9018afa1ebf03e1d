/*
 * The dialog that copies one rolodex file to another. The constructor builds the controls from the
 * table and wires the buttons; focus-in events on the two boxes are caught by eventFilter().
 * Focusing the empty target pre-fills it with the source's folder, and the caret goes to the end.
 * OK checks the target name, adds ".crv" when needed, asks before overwriting, copies, and only on
 * success stores the path in m_clonedFile and accepts.
 */
#include "corvana/clone/frmClone.h"

#include "corvana/controls/CorvanaControls.h"
#include "corvana/records/FileCopy.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/ProgramFolder.h"

#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString CloneTitle = QStringLiteral("Clone File");

// A box that gets the focus shows the end of its text, nothing selected:
// after the box's own focus handling, which may select it all.
void moveToEndSoon(QLineEdit *box)
{
    // Queued, so it runs after the current event is handled, which is after QLineEdit's own
    // focus-in handling.
    QMetaObject::invokeMethod(
        box,
        [box] {
            box->deselect();
            box->end(false);
        },
        Qt::QueuedConnection);
}

} // namespace

frmClone::frmClone(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmClone"), CloneTitle, DesignWidth, DesignHeight);
    m_controls.addAll(controlTable());
    txtSource = m_controls.control<QLineEdit>(QStringLiteral("txtSource"));
    txtTarget = m_controls.control<QLineEdit>(QStringLiteral("txtTarget"));
    // Both boxes report their focus-in through eventFilter() below.
    txtSource->installEventFilter(this);
    txtTarget->installEventFilter(this);

    auto *ok = m_controls.control<QPushButton>(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmClone::cmdOK_Click);
    // Esc reaches QDialog::reject as well, which is all Cancel does.
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdBrowse1")), &QPushButton::clicked, this,
            [this] { CommonDlg(txtSource); });
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdBrowse2")), &QPushButton::clicked, this,
            [this] { CommonDlg(txtTarget); });

    // Runs last, once every control exists.
    Form_Load();
}

frmClone::~frmClone() = default;

void frmClone::Form_Load()
{
    platform::CenterForm(this);
    // The source starts at the file GetLastFile() returns, with the focus on it.
    txtSource->setText(GetLastFile());
    txtSource->setFocus();
}

bool frmClone::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtSource)
            txtSource_GotFocus();
        else if (watched == txtTarget)
            txtTarget_GotFocus();
    }
    // The event is passed on, never consumed, so the boxes still handle their own focus.
    return QDialog::eventFilter(watched, event);
}

void frmClone::txtSource_GotFocus()
{
    moveToEndSoon(txtSource);
}

void frmClone::txtTarget_GotFocus()
{
    // The user only types the new file's name beside the source.
    if (!txtTarget->text().isEmpty())
        return;
    // Example: source "C:\data\club.crv" fills the target with "C:\data\", and the caret waits
    // after it.
    txtTarget->setText(pathPos(txtSource->text()));
    moveToEndSoon(txtTarget);
}

QString frmClone::pathPos(const QString &path)
{
    // The search runs from the end. "docs/x.crv" gives "docs/", "A:x" gives "A:", and "x.crv"
    // gives the empty text.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return path.left(i + 1);
    }
    return QString();
}

void frmClone::CommonDlg(QLineEdit *box)
{
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Open Corvana file");
    request.initialFolder = platform::programFolder("CORVANA_HOME");
    request.defaultExtension = QStringLiteral("crv");
    request.filter = QStringLiteral("Corvana (*.crv)|*.crv");
    request.initialName = QString();
    const QString name = platform::dialogs().openFileName(request);
    // A cancelled dialog gives the empty text; a name holding '*' is left out as well, and the box
    // keeps its text.
    if (name.isEmpty() || name.contains(QLatin1Char('*')))
        return;
    box->setText(name);
}

bool frmClone::targetMayBeWritten(const QString &source, const QString &target)
{
    if (isSameFile(source, target)) {
        platform::showMessage(QStringLiteral("The target file %1 is the source file itself.\n"
                                             "Choose another name for the copy.")
                                  .arg(target),
                              CloneTitle, platform::MessageIcon::Exclamation);
        return false;
    }
    // A folder is never replaced; the copy then reports why it failed.
    const QFileInfo existing(target);
    // A target that does not exist, or is a folder, goes straight to the copy.
    if (!existing.exists() || existing.isDir())
        return true;
    return platform::dialogs().messageBox(
               QStringLiteral("The file %1 already exists.\nDo you want to replace it with a copy of %2?")
                   .arg(target, source),
               CloneTitle, platform::MessageIcon::Question, platform::MessageButtons::YesNo)
           == platform::MessageAnswer::Yes;
}

void frmClone::cmdOK_Click()
{
    // A target that stops at its folder (as the box is filled on getting
    // the focus) names no file: the extension alone would make a hidden
    // ".crv" there.
    const QString typed = txtTarget->text();
    // Example: "C:\data\" equals pathPos("C:\data\"), so it is refused, as is a target of only
    // spaces.
    if (typed.trimmed().isEmpty() || pathPos(typed) == typed) {
        platform::showMessage(QStringLiteral("Type the name of the new file after its folder."), CloneTitle,
                              platform::MessageIcon::Exclamation);
        txtTarget->setFocus();
        return;
    }
    // Any dot anywhere in the text, folder part included, counts as an extension.
    if (!txtTarget->text().contains(QLatin1Char('.')))
        txtTarget->setText(txtTarget->text() + QStringLiteral(".crv"));
    const QString source = txtSource->text();
    const QString target = txtTarget->text();
    if (!targetMayBeWritten(source, target))
        return;
    // copyFile() returns the empty text on success and a message otherwise.
    const QString failure = copyFile(source, target);
    if (!failure.isEmpty()) {
        platform::showMessage(failure, QStringLiteral("Error"), platform::MessageIcon::Critical);
        return;
    }
    // Set only after a complete copy, so clonedFile() is empty whenever the dialog was not
    // accepted.
    m_clonedFile = target;
    accept();
}
