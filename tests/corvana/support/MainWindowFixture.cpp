/*
 * Drives the main window frmMain in Qt Test through real input: a temporary folder with rolodex
 * and settings files, starting the window and waiting for its start-up timer, polling timers that
 * answer modal windows as soon as they show, lookups of controls by object name, and mouse and key
 * helpers. MainWindowTest creates the folder, the recorded dialogs and the session afresh in init
 * for each test, and cleanup destroys them in reverse order.
 */
#include "MainWindowFixture.h"

#include "corvana/records/NameListModel.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

// Binds the folder to the CORVANA_HOME variable.
CorvanaFolder::CorvanaFolder()
    : ScopedProgramFolder("CORVANA_HOME")
{
}

// WriteOnly truncates any earlier file, and every line gets CR LF, the last one included. A failed
// open stops the whole run with qFatal rather than one test.
QString CorvanaFolder::writeRolodex(const QString &fileName, const QStringList &lines) const
{
    const QString filePath = path(fileName);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(filePath));
    for (const QString &line : lines)
        file.write(line.toUtf8() + "\r\n");
    return filePath;
}

// The text goes out as UTF-8 exactly as given; no line ends are added.
void CorvanaFolder::writeSettings(const QString &iniText) const
{
    QFile file(path(QStringLiteral("Corvana.ini")));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write Corvana.ini");
    file.write(iniText.toUtf8());
}

// A missing or unreadable file gives an empty string.
QString CorvanaFolder::settingsText() const
{
    QFile file(path(QStringLiteral("Corvana.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One trailing CR LF is dropped before splitting, so "a\r\nb\r\n" gives ["a", "b"] instead of a
// third empty entry, and an empty file gives an empty list rather than [""].
QStringList CorvanaFolder::readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QString record(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t'));
}

// Waits at most 5000 ms and returns false if Timer1 is still running then.
bool waitForTimer(frmMain *window)
{
    QTimer *timer = window->findChild<QTimer *>(QStringLiteral("Timer1"));
    // The timer's tick may open boxes that are answered at once; wait until
    // it has stopped and its events ran.
    bool ok = QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000);
    // Runs the events posted by the tick before the caller looks at the window.
    QCoreApplication::processEvents();
    return ok;
}

// Starts the window, waits for it to be exposed and for the start-up timer, then activates it so
// key input reaches it. The waits only warn, so a test goes on and fails at its own checks.
std::unique_ptr<frmMain> startOn(CorvanaSession &session, const QString &file)
{
    auto window = std::make_unique<frmMain>(session, file);
    window->Start();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    waitForTimer(window.get());
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window not active");
    return window;
}

// Polls every 10 ms; the timer is parented to `owner`, so it dies with it. Visibility is checked
// too, since the modal widget may be found before it is shown.
void whenLauncherShows(QObject *owner, std::function<void(frmAction *)> choose)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, choose = std::move(choose)] {
        auto *launcher = qobject_cast<frmAction *>(QApplication::activeModalWidget());
        if (!launcher || !launcher->isVisible())
            return;
        poll->stop();
        choose(launcher);
    });
    poll->start();
}

// Like the launcher watch, but it matches the dialog's object name and deletes its timer once it
// has answered.
void whenModalShows(QObject *owner, const QString &objectName, std::function<void(QDialog *)> answer)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, objectName, answer = std::move(answer)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != objectName || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

// The watch is set before the keys, so it is already polling when the window opens.
bool openThroughMenu(frmMain *window, int menuKey, int itemKey, const QString &objectName,
                     std::function<void(QDialog *)> act)
{
    bool shown = false;
    // `shown` is captured by reference and only set from inside the callback.
    whenModalShows(window, objectName, [&](QDialog *dialog) {
        shown = true;
        // A failed check leaves the callback early: the window still goes.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        act(dialog);
    });
    pressKey(window, menuKey, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // No popup menu after Alt+menuKey means the item key cannot be sent, so the result is false.
    if (!menu)
        return false;
    QTest::keyClick(menu, itemKey);
    // Gives focus back to the main window after the modal window closed.
    window->activateWindow();
    return shown;
}

// The watch is set before Start so it can answer the launcher the window shows without a command
// line; no exposure wait is done here.
std::unique_ptr<frmMain> startWithLauncher(CorvanaSession &session, std::function<void(frmAction *)> choose)
{
    auto window = std::make_unique<frmMain>(session, QString());
    whenLauncherShows(window.get(), std::move(choose));
    window->Start();
    waitForTimer(window.get());
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window not active");
    return window;
}

// Lookups by object name; each gives null when no such child exists.
QAction *menuItem(frmMain *window, const QString &name)
{
    return window->findChild<QAction *>(name);
}

FieldBox *box(frmMain *window, const QString &name)
{
    return window->findChild<FieldBox *>(name);
}

QListView *nameListView(frmMain *window)
{
    return window->findChild<QListView *>(QStringLiteral("lstName"));
}

// Every entry of the name list model, in its row order.
QStringList listedNames(frmMain *window)
{
    QStringList names;
    for (int i = 0; i < window->nameList()->count(); ++i)
        names << window->nameList()->entry(i);
    return names;
}

// Only the selected entries, in the order selectedIndexes gives them.
QStringList selectedNames(frmMain *window)
{
    QStringList names;
    for (int i : window->nameList()->selectedIndexes())
        names << window->nameList()->entry(i);
    return names;
}

// The default point (-1, -1) stands for the widget's centre.
void moveMouseOver(QWidget *widget, QPoint position)
{
    if (position == QPoint(-1, -1))
        position = widget->rect().center();
    // Enter from a neighbouring point first, so the move is a real move.
    QTest::mouseMove(widget, position + QPoint(1, 1));
    QTest::mouseMove(widget, position);
}

// Fails the test when the name is not listed. Scrolling first keeps the row's rectangle inside the
// viewport, which receives the list view's mouse events; the move before the click sets the hover
// state as a user's pointer would.
void clickEntry(frmMain *window, const QString &name, Qt::KeyboardModifiers modifiers)
{
    QListView *view = nameListView(window);
    const int row = window->nameList()->indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QModelIndex index = window->nameList()->index(row);
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centre);
}

// Keys go in at the current cursor position, so any earlier text stays.
void typeInto(FieldBox *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Ctrl+A selects all and Delete removes it before the new text is typed.
void replaceText(FieldBox *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Keys go to the focused widget of this window, or to the window itself when the focus lies
// elsewhere or nowhere.
void pressKey(frmMain *window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Installs the Qt platform once for the whole test class.
void MainWindowTest::initTestCase()
{
    platform::installQtPlatform();
}

void MainWindowTest::init()
{
    folder = std::make_unique<CorvanaFolder>();
    dialogs = std::make_unique<platform::RecordingDialogs>();
    session = std::make_unique<CorvanaSession>();
}

// Destroys the parts in reverse order of creation, starting with the window.
void MainWindowTest::cleanup()
{
    window.reset();
    session.reset();
    dialogs.reset();
    folder.reset();
}
