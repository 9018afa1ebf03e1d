#pragma once

#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/frmAction.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QAction>
#include <QDialog>
#include <QListView>
#include <functional>
#include <memory>

// A temporary program folder (CORVANA_HOME) with its own Corvana.ini and
// rolodex files, for one test.
class CorvanaFolder : public ScopedProgramFolder {
public:
    CorvanaFolder();

    using ScopedProgramFolder::path;
    // The file `fileName` in the folder.
    QString path(const QString &fileName) const { return filePath(fileName); }
    // Writes `lines` as a rolodex file with CR LF line ends (UTF-8).
    QString writeRolodex(const QString &fileName, const QStringList &lines) const;
    void writeSettings(const QString &iniText) const;
    QString settingsText() const;
    static QStringList readLines(const QString &path);
};

// Starts the main window of `session` on `file` as its command line and
// waits until the start-up timer has loaded it.
std::unique_ptr<frmMain> startOn(CorvanaSession &session, const QString &file);
// Starts the main window of `session` without a command line; the launcher
// is answered by `choose`. Waits until the start-up timer has ticked.
std::unique_ptr<frmMain> startWithLauncher(CorvanaSession &session, std::function<void(frmAction *)> choose);

// The base of the main window's test classes: each test function gets a
// fresh program folder, a fresh session and its own recorded boxes, and the
// window goes before any of them.
class MainWindowTest : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<CorvanaFolder> folder;
    std::unique_ptr<platform::RecordingDialogs> dialogs;
    std::unique_ptr<CorvanaSession> session;
    std::unique_ptr<frmMain> window;

    // The main window of this test's session, started as above.
    std::unique_ptr<frmMain> startOn(const QString &file) { return ::startOn(*session, file); }
    std::unique_ptr<frmMain> startWithLauncher(std::function<void(frmAction *)> choose)
    {
        return ::startWithLauncher(*session, std::move(choose));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

// Record strings: fields joined by TAB.
QString record(const QStringList &fields);

// Runs `choose` on the launcher as soon as it is shown modally. The watch
// ends with `owner` (the window under test), shown or not.
void whenLauncherShows(QObject *owner, std::function<void(frmAction *)> choose);
// Runs `answer` on the modal window named `objectName` (frmPrefer, ...) as
// soon as it is shown. The watch ends with `owner`, shown or not.
void whenModalShows(QObject *owner, const QString &objectName, std::function<void(QDialog *)> answer);
// Alt+`menuKey`, then `itemKey` in the menu that opens, as the user opens a
// window from the menu bar; `act` works the modal window `objectName` when
// it shows, and the window is closed afterwards even when a check in `act`
// failed. False when that window never showed.
bool openThroughMenu(frmMain *window, int menuKey, int itemKey, const QString &objectName,
                     std::function<void(QDialog *)> act);

template <typename T>
T *control(QObject *window, const QString &name)
{
    return window->findChild<T *>(name);
}
QAction *menuItem(frmMain *window, const QString &name);
FieldBox *box(frmMain *window, const QString &name);
QListView *nameListView(frmMain *window);
QStringList listedNames(frmMain *window);
QStringList selectedNames(frmMain *window);

// Real input.
void moveMouseOver(QWidget *widget, QPoint position = QPoint(-1, -1));
void clickEntry(frmMain *window, const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeInto(FieldBox *field, const QString &text);
void replaceText(FieldBox *field, const QString &text);
void pressKey(frmMain *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Waits until the start-up timer has carried out its action.
bool waitForTimer(frmMain *window);
