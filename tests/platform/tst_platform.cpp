/*
 * Tests the platform helpers: the stack of RecordingDialogs, folders found through an environment
 * variable, the installed data folder, adopting earlier settings files, trimSpaces, the mouse
 * pointer's display, and twips-to-pixel conversion. The one fatal case, a message box with no
 * dialogs installed, runs in a child process started through fatal_case::run. main answers that
 * child request before any test runs.
 */
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"
#include "platform/TrimSpaces.h"
#include "platform/Twips.h"
#include "platform/support/FatalCase.h"
#include "support/ScopedProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace platform;

namespace {

// Counts what the pointer asked its display to show.
class CountingDisplay : public PointerDisplay {
public:
    // Each call is appended in order, so the tests can see that a display is only told about
    // changes.
    void showHourglass() override { shown << "hourglass"; }
    void showDefault() override { shown << "default"; }
    QStringList shown;
};

} // namespace

class tst_Platform : public QObject {
    Q_OBJECT
private slots:
    // A RecordingDialogs installs itself as dialogs() while it lives. Queued answers are used
    // first; an empty queue takes the first button, gives no value for an input box, and gives an
    // empty name for a file dialog, and each request is recorded.
    void recordingDialogsAnswerFromTheirQueues()
    {
        RecordingDialogs recorder;
        QCOMPARE(&dialogs(), static_cast<Dialogs *>(&recorder));
        recorder.answers.enqueue(MessageAnswer::No);
        QCOMPARE(dialogs().messageBox("Sure?", "Delete Record", MessageIcon::Question, MessageButtons::YesNo),
                 MessageAnswer::No);
        // An empty queue takes the first button.
        QCOMPARE(dialogs().messageBox("Again?", "T", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[0].title, QString("Delete Record"));
        QCOMPARE(recorder.boxes[0].icon, MessageIcon::Question);

        QVERIFY(!dialogs().inputBox("Enter", "Search", "").has_value());
        recorder.inputAnswers.enqueue(QString("Smith"));
        QCOMPARE(dialogs().inputBox("Enter", "Search", "").value(), QString("Smith"));

        QVERIFY(dialogs().openFileName({"Open Corvana file", "/tmp", "crv", "Corvana (*.crv)|*.crv", ""}).isEmpty());
        QCOMPARE(recorder.fileRequests.constFirst().title, QString("Open Corvana file"));
    }

    // Nested recorders behave as a stack: each destructor reinstalls the dialogs that were current
    // when it was built.
    void recorderRestoresThePreviousDialogs()
    {
        RecordingDialogs installed; // as the program's own would be
        Dialogs *before = &dialogs();
        {
            RecordingDialogs outer;
            {
                RecordingDialogs inner;
                QCOMPARE(&dialogs(), static_cast<Dialogs *>(&inner));
            }
            QCOMPARE(&dialogs(), static_cast<Dialogs *>(&outer));
        }
        QCOMPARE(&dialogs(), before);
    }

    // The folder named by the variable comes back cleaned, without its trailing slash, and it
    // exists afterwards; with the variable unset, both the program and settings folders fall back
    // to the executable's folder.
    void programFolderFollowsTheEnvironment()
    {
        ScopedProgramFolder home("PLATFORM_TEST_HOME");
        const QString folder = home.path() + "/nested/home/";
        qputenv("PLATFORM_TEST_HOME", folder.toLocal8Bit());
        const QString resolved = programFolder("PLATFORM_TEST_HOME");
        QCOMPARE(resolved, QDir::cleanPath(folder));
        QVERIFY(QDir(resolved).exists());
        qunsetenv("PLATFORM_TEST_HOME");
        QCOMPARE(programFolder("PLATFORM_TEST_HOME"), QCoreApplication::applicationDirPath());
        // Not installed: the settings lie in the program folder too.
        QCOMPARE(settingsFolder("PLATFORM_TEST_HOME"), QCoreApplication::applicationDirPath());
        QCOMPARE(pathInFolder("/a", "b.ini"), QString("/a/b.ini"));
        // At the root, no doubled slash is produced.
        QCOMPARE(pathInFolder("/", "b.ini"), QString("/b.ini"));
    }

    // helpFilePath uses a copy in the program folder when there is one, and otherwise the copy
    // beside the executable.
    void helpFileComesFromTheProgramFolderFirst()
    {
        QTemporaryDir dir;
        qputenv("PLATFORM_TEST_HOME", dir.path().toLocal8Bit());
        // Not in the program folder: the copy that ships beside the program.
        QCOMPARE(helpFilePath("PLATFORM_TEST_HOME", "help.html"),
                 QCoreApplication::applicationDirPath() + "/help.html");
        QFile own(dir.filePath("help.html"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        QCOMPARE(helpFilePath("PLATFORM_TEST_HOME", "help.html"), QDir(dir.path()).filePath("help.html"));
        qunsetenv("PLATFORM_TEST_HOME");
    }

    // Only the first row, with the executable in usr/bin and usr/share/corvana present, finds a
    // folder; the build layout and a share folder with another name give an empty result.
    void installedLayoutIsFoundBesideTheExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("shared");
        QTest::newRow("installed") << "usr/bin/corvana" << QStringList{"usr/bin", "usr/share/corvana"}
                                   << "usr/share/corvana";
        QTest::newRow("build folder") << "build/corvana/corvana" << QStringList{"build/corvana", "build/share/corvana"}
                                      << "";
        QTest::newRow("bin without share") << "opt/bin/corvana" << QStringList{"opt/bin", "opt/share/pairwell"} << "";
    }
    void installedLayoutIsFoundBesideTheExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QStringList, folders);
        QFETCH(QString, shared);
        QTemporaryDir root;
        for (const QString &folder : folders)
            QVERIFY(QDir(root.path()).mkpath(folder));
        // An empty shared column means nothing is found, and that is compared against a null
        // QString.
        const QString expected = shared.isEmpty() ? QString() : QDir(root.path()).filePath(shared);
        QCOMPARE(installedDataFolder(QDir(root.path()).filePath(executable)), expected);
    }

    // adoptFile tries the earlier folders in order, skipping missing ones. It copies the first
    // file found into the configuration folder, returns where it came from, and leaves the source
    // as it was. It returns empty when nothing is found, or when the configuration folder already
    // has the file.
    void adoptingCopiesTheFirstEarlierFileAndNeverReplacesOne()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        for (const char *folder : {"config", "build", "data"})
            QVERIFY(dir.mkdir(folder));
        const auto write = [&dir](const QString &path, const QByteArray &contents) {
            // The QFile closes when the lambda returns, so the contents are on disk before
            // adoptFile reads them.
            QFile file(dir.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        };
        const auto read = [&dir](const QString &path) {
            QFile file(dir.filePath(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
        };
        const QStringList earlier{dir.filePath("missing"), dir.filePath("build"), dir.filePath("data")};

        QVERIFY(adoptFile("A.ini", dir.filePath("config"), earlier).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("config/A.ini")));

        write("build/A.ini", "[Font]\r\nDefaultSize=12\r\n");
        write("data/A.ini", "[Font]\r\nDefaultSize=9\r\n");
        QCOMPARE(adoptFile("A.ini", dir.filePath("config"), earlier), dir.filePath("build/A.ini"));
        QCOMPARE(read("config/A.ini"), QByteArray("[Font]\r\nDefaultSize=12\r\n"));
        QCOMPARE(read("build/A.ini"), QByteArray("[Font]\r\nDefaultSize=12\r\n"));

        // Settings the user has in the configuration folder stay.
        write("config/A.ini", "[Font]\r\nDefaultSize=20\r\n");
        QVERIFY(adoptFile("A.ini", dir.filePath("config"), earlier).isEmpty());
        QCOMPARE(read("config/A.ini"), QByteArray("[Font]\r\nDefaultSize=20\r\n"));
    }

    // Only U+0020 is removed, so tabs and a non-breaking space stay, and a string of spaces alone
    // becomes empty.
    void trimSpacesTakesOnlySpacesAtTheEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("both ends") << "  Anna Berg  "
                                   << "Anna Berg";
        QTest::newRow("tabs stay") << "\tAnna \t"
                                   << "\tAnna \t";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-breaking space stays") << QString(QChar(0xA0)) + " x" << QString(QChar(0xA0)) + " x";
    }
    void trimSpacesTakesOnlySpacesAtTheEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimSpaces(text), trimmed);
        // The QStringView overload must agree with the QString one.
        QCOMPARE(trimSpaces(QStringView(text)).toString(), trimmed);
    }

    // With no display, only the state is kept. The display is told about changes only, so the
    // repeated setDefault shows nothing. Changing the display hands an hourglass over: the old
    // display goes back to default and the new one shows the hourglass. Clearing the display keeps
    // the state.
    void pointerShowsItsStateThroughTheDisplay()
    {
        MousePointer pointer;
        pointer.setHourglass(); // no display: the state alone
        QVERIFY(pointer.isHourglass());
        CountingDisplay first;
        pointer.setDisplay(&first);
        pointer.setHourglass();
        pointer.setDefault();
        pointer.setDefault();
        pointer.setHourglass();
        QCOMPARE(first.shown, QStringList({"hourglass", "default", "hourglass"}));
        // A new display takes the hourglass over from the old one.
        CountingDisplay second;
        pointer.setDisplay(&second);
        QCOMPARE(first.shown.last(), QString("default"));
        QCOMPARE(second.shown, QStringList({"hourglass"}));
        pointer.setDisplay(nullptr);
        QCOMPARE(second.shown.last(), QString("default"));
        QVERIFY(pointer.isHourglass());
    }

    void aBoxWithoutDialogsEndsTheProgram()
    {
        // The child's standard output and standard error are merged; died means it crashed or
        // exited with a non-zero code.
        const fatal_case::Outcome outcome = fatal_case::run("box without dialogs");
        QVERIFY2(outcome.died, qPrintable(outcome.output));
        QVERIFY2(outcome.output.contains("no dialogs installed"), qPrintable(outcome.output));
    }

    void twipsBecomePixelsAt96Dpi()
    {
        // The pixel numbers agree with 15 twips to a pixel: 1440 becomes 96, 9150 becomes 610, and
        // 1410, 300, 3855 and 330 become 94, 20, 257 and 22.
        QCOMPARE(twipsToPixels(1440), 96);
        QCOMPARE(twipsToPixels(9150), 610);
        QCOMPARE(twipsRect(1410, 300, 3855, 330), QRect(94, 20, 257, 22));
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before fatal_case or the tests ask for the executable's
    // path.
    QCoreApplication app(argc, argv);
    // This branch runs only in the child. If showMessage returned, the child would exit with 0,
    // and the parent's died check would fail.
    if (fatal_case::requested(argc, argv) == "box without dialogs") {
        installDialogs(nullptr);
        showMessage("Unseen", "Error", MessageIcon::Critical);
        return 0;
    }
    tst_Platform test;
    // QTEST_SET_MAIN_SOURCE_PATH records this source file's folder for Qt Test before the slots
    // run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
