#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "support/ScopedProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace platform;

class tst_Platform : public QObject {
    Q_OBJECT
private slots:
    void recordingDialogsAnswerFromTheirQueues()
    {
        RecordingDialogs recorder;
        QCOMPARE(&dialogs(), static_cast<Dialogs *>(&recorder));
        recorder.answers.enqueue(MessageAnswer::No);
        QCOMPARE(dialogs().messageBox("Sure?", "Delete Record", MessageIcon::Question, MessageButtons::YesNo),
                 MessageAnswer::No);
        // An empty queue takes the first button.
        QCOMPARE(dialogs().messageBox("Again?", "T", MessageIcon::Question, MessageButtons::YesNo),
                 MessageAnswer::Yes);
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[0].title, QString("Delete Record"));
        QCOMPARE(recorder.boxes[0].icon, MessageIcon::Question);

        QVERIFY(!dialogs().inputBox("Enter", "Search", "").has_value());
        recorder.inputAnswers.enqueue(QString("Smith"));
        QCOMPARE(dialogs().inputBox("Enter", "Search", "").value(), QString("Smith"));

        QVERIFY(dialogs().openFileName({"Open Corvana file", "/tmp", "crv", "Corvana (*.crv)|*.crv", ""}).isEmpty());
        QCOMPARE(recorder.fileRequests.constFirst().title, QString("Open Corvana file"));
    }

    void recorderRestoresThePreviousDialogs()
    {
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
        QCOMPARE(pathInFolder("/a", "b.ini"), QString("/a/b.ini"));
        QCOMPARE(pathInFolder("/", "b.ini"), QString("/b.ini"));
    }

    void twipsBecomePixelsAt96Dpi()
    {
        QCOMPARE(twipsToPixels(1440), 96);
        QCOMPARE(twipsToPixels(9150), 610);
        QCOMPARE(twipsRect(1410, 300, 3855, 330), QRect(94, 20, 257, 22));
    }
};

QTEST_MAIN(tst_Platform)
#include "tst_platform.moc"
