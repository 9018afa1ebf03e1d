/*
 * Checks the message boxes shown for problems that domain code returns as values. File, settings,
 * print and toolkit problems each give one box with set text, title, icon and an Ok button. A save
 * outcome shows its file failure before its settings problems, in order. A load is confirmed with
 * a Yes/No question only when the file is not text. RecordingDialogs keeps each box instead of
 * showing it and answers questions from its queue.
 */
#include "corvana/records/RolodexFile.h"
#include "corvana/session/ProblemBoxes.h"
#include "corvana/support/core_fixtures.h"
#include "platform/Dialogs.h"

#include <QtTest>

using platform::MessageIcon;
using platform::RecordingDialogs;

// The domain code hands back what went wrong; these are the boxes every
// window shows for it.
class tst_ProblemBoxes : public QObject {
    Q_OBJECT
private slots:
    // File problems read "<reason>- Error with <saving|getting> file <path>". Settings problems
    // read "<reason>- Could not write profile <section> <key> <value>", without the ini path.
    // Print problems show their own text and title, with the Information icon only for a cancel.
    void eachProblemHasItsBox_data()
    {
        QTest::addColumn<std::function<void()>>("show");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        // Each row's action is wrapped in std::function so a lambda can be stored in a test
        // column.
        QTest::newRow("save") << std::function<void()>([] {
            showProblem(FileProblem{FileProblem::Step::Saving, "/data/a.crv", "Disk full"});
        }) << "Disk full- Error with saving file /data/a.crv"
                              << "Error" << MessageIcon::Critical;
        QTest::newRow("load") << std::function<void()>([] {
            showProblem(FileProblem{FileProblem::Step::Getting, "/data/a.crv", "No such file"});
        }) << "No such file- Error with getting file /data/a.crv"
                              << "Error" << MessageIcon::Critical;
        QTest::newRow("setting") << std::function<void()>([] {
            showProblems(SettingsProblems{{"Read-only", "/x/Corvana.ini", "Font", "DefaultSize", "8"}});
        }) << "Read-only- Could not write profile Font DefaultSize 8"
                                 << "Error" << MessageIcon::Critical;
        QTest::newRow("print failed") << std::function<void()>([] {
            showProblem(PrintProblem{PrintProblem::Kind::Failed, "Labels Error", "Out of paper."});
        }) << "Out of paper."
                                      << "Labels Error" << MessageIcon::Critical;
        QTest::newRow("print cancelled") << std::function<void()>([] {
            showProblem(PrintProblem{PrintProblem::Kind::Cancelled, "Print", "Printing cancelled."});
        }) << "Printing cancelled."
                                         << "Print" << MessageIcon::Information;
        QTest::newRow("toolkit") << std::function<void()>([] {
            // The toolkit handler is installed only around the DeleteDelimiter call and cleared
            // afterwards, so later tests get no boxes from it. Field 0 is expected to give an
            // empty result and a box titled with the function's name.
            showToolkitProblemsInBoxes();
            const QString field = DeleteDelimiter("A\tB", TAB, 0);
            installToolkitProblemHandler(nullptr);
            QVERIFY(field.isEmpty());
        }) << "Invalid procedure call or argument"
                                 << "DeleteDelimiter" << MessageIcon::Critical;
    }
    void eachProblemHasItsBox()
    {
        QFETCH(std::function<void()>, show);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        // Created before show() runs, so every box it raises is recorded here.
        RecordingDialogs boxes;
        show();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, text);
        QCOMPARE(boxes.boxes[0].title, title);
        QCOMPARE(boxes.boxes[0].icon, icon);
        QCOMPARE(boxes.boxes[0].buttons, platform::MessageButtons::Ok);
    }

    void aSaveShowsItsFailureThenEachSettingInOrder()
    {
        RecordingDialogs boxes;
        FileOutcome outcome;
        outcome.failure = FileProblem{FileProblem::Step::Saving, "/a.crv", "Gone"};
        outcome.settings = {{"Busy", "/Corvana.ini", "LastFile", "File", "/a.crv"},
                            {"Busy", "/Corvana.ini", "Screen", "Minimize", "True"}};
        // The boxes come in order: the save failure first, then each setting problem in list
        // order.
        showProblems(outcome);
        QStringList texts;
        for (const auto &box : boxes.boxes)
            texts << box.text;
        QCOMPARE(texts, QStringList({"Gone- Error with saving file /a.crv",
                                     "Busy- Could not write profile LastFile File /a.crv",
                                     "Busy- Could not write profile Screen Minimize True"}));
    }

    void aFileThatIsNotTextIsLoadedOnlyWhenTheUserSaysSo()
    {
        RolodexFixture<> f;
        // /bin/true serves as a sample that is not text. The ELF check makes the test fail loudly
        // if it is something else.
        const QByteArray program = readBytes("/bin/true");
        QVERIFY(program.startsWith("\x7F"
                                   "ELF"));
        const QString path = f.file("x.crv", program);

        // The "No" answer is queued before the question is asked. confirmLoad returns false, and
        // the file's bytes are left as they were.
        f.boxes.answers.enqueue(platform::MessageAnswer::No);
        QVERIFY(!confirmLoad(path));
        QCOMPARE(f.boxes.boxes.size(), 1);
        const platform::RecordingDialogs::Box box = f.boxes.boxes[0];
        QCOMPARE(box.text, NotTextQuestion(path));
        QVERIFY(box.text.contains(path));
        QVERIFY(box.text.contains("does not look like a rolodex file"));
        QCOMPARE(box.title, QString("Open Corvana file"));
        QCOMPARE(box.buttons, platform::MessageButtons::YesNo);
        QCOMPARE(box.icon, platform::MessageIcon::Question);
        QCOMPARE(readBytes(path), program);

        f.boxes.answers.enqueue(platform::MessageAnswer::Yes);
        // With "Yes" queued the load goes ahead, and the question is asked again, giving a second
        // box.
        QVERIFY(confirmLoad(path));
        QCOMPARE(f.boxes.boxes.size(), 2);

        // Text, and files that cannot be read (loading says why), go ahead
        // without a question.
        QVERIFY(confirmLoad(f.file("text.crv", "M\xFCller\tx\r\n")));
        QVERIFY(confirmLoad(f.home.filePath("missing.crv")));
        // Neither the text file nor the missing file asked anything, so the count is still 2.
        QCOMPARE(f.boxes.boxes.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_ProblemBoxes)
#include "tst_problemboxes.moc"
