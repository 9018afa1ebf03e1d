#include "platform/QtPlatform.h"

#include "platform/DesktopLinks.h"
#include "platform/Dialogs.h"
#include "platform/FocusRing.h"
#include "platform/MousePointer.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// A window manager cuts a title that is wider than its window ("Associ...
// VIEWER"); a box is made at least as wide as its whole title, with room
// for the title bar's icon and buttons, but never wider than the screen.
constexpr int TitleBarFurniture = 160;

void widenForTitle(QInputDialog &dialog, const QString &title)
{
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    int wanted = QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarFurniture;
    if (const QScreen *screen = dialog.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    // The dialog's layout sets its size from its contents, so the text box
    // is what is made wide enough.
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    if (auto *textBox = dialog.findChild<QLineEdit *>())
        textBox->setMinimumWidth(std::max(textBox->minimumWidth(), wanted - margins.left() - margins.right()));
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// "Corvana (*.crv)|*.crv" becomes "Corvana (*.crv)"; a pair whose
// description lacks the pattern gets it added in brackets.
QString toQtFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (parts[i].contains(QLatin1Char('('))
                        ? parts[i]
                        : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

// Lists the folders and the files the user may run. (A QDir::Executable
// filter on the dialog's model would hide the folders too, as long as the
// model has not read them.)
class ProgramsOnlyFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

class QtDialogs : public Dialogs {
public:
    MessageAnswer messageBox(const QString &text, const QString &title, MessageIcon icon,
                             MessageButtons buttons) override
    {
        const FocusReturn focusBack;
        QMessageBox box(toQt(icon), title, text, toQt(buttons), QApplication::activeWindow());
        // The text often holds a contact's name or a path: never markup.
        box.setTextFormat(Qt::PlainText);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return MessageAnswer::Ok;
        }
    }

    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        const FocusReturn focusBack;
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setInputMode(QInputDialog::TextInput);
        // A prompt may start a few lines down with carriage returns, the way
        // the system's input box shows them.
        QString shownPrompt = prompt;
        shownPrompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        dialog.setLabelText(shownPrompt);
        dialog.setTextValue(defaultText);
        widenForTitle(dialog, title);
        // QInputDialog has no setting for its prompt's format; its label is
        // made by now, and a prompt is never markup.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    QString openFileName(const OpenFileRequest &request) override
    {
        const QString filters = toQtFilter(request.filter);
        const FocusReturn focusBack;
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder, filters);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A name that does not exist yet may be typed, as for a new file.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultExtension);
        if (request.programsOnly) {
            // Qt's own dialog takes a filter model; a desktop's may not.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setProxyModel(new ProgramsOnlyFilter(&dialog));
        }
        const QStringList filterList = filters.split(QStringLiteral(";;"));
        if (request.filterIndex >= 1 && request.filterIndex <= filterList.size())
            dialog.selectNameFilter(filterList.at(request.filterIndex - 1));
        if (!request.initialName.isEmpty())
            dialog.selectFile(request.initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    QString saveFileName(const SaveFileRequest &request) override
    {
        const FocusReturn focusBack;
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder,
                           toQtFilter(request.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplacing);
        dialog.setDefaultSuffix(request.defaultExtension);
        if (!request.initialName.isEmpty())
            dialog.selectFile(request.initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    int choiceBox(const ChoiceRequest &request) override
    {
        QMessageBox box(toQt(request.icon), request.title, request.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QList<QAbstractButton *> buttons;
        for (int i = 0; i < request.choices.size(); ++i) {
            const auto role = i == request.cancelChoice ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
            QPushButton *button = box.addButton(request.choices[i], role);
            buttons << button;
            if (i == request.defaultChoice)
                box.setDefaultButton(button);
        }
        if (request.cancelChoice >= 0 && request.cancelChoice < buttons.size())
            box.setEscapeButton(buttons[request.cancelChoice]);
        // The close box is Esc; without a cancelling choice it asks again.
        for (;;) {
            box.exec();
            const qsizetype chosen = buttons.indexOf(box.clickedButton());
            if (chosen >= 0)
                return int(chosen);
            if (request.cancelChoice >= 0)
                return request.cancelChoice;
        }
    }
};

class QtDesktopLinks : public DesktopLinks {
public:
    bool openLink(const QUrl &link) override { return QDesktopServices::openUrl(link); }
};

class OverrideCursorDisplay : public PointerDisplay {
public:
    void showHourglass() override { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    void showDefault() override { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void installQtPlatform()
{
    static QtDialogs dialogs;
    static OverrideCursorDisplay cursor;
    static QtDesktopLinks links;
    installDialogs(&dialogs);
    installDesktopLinks(&links);
    mousePointer().setDisplay(&cursor);
}

} // namespace platform
