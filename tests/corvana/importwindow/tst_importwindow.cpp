/*
 * Tests the import preview opened from the main window with Alt+F, I. start writes a rolodex
 * holding Adams and Baker, Thomas and opens the window on it. writeFile puts the file to import in
 * the test folder, and importThroughMenu queues that path for the file dialog, presses the keys
 * and hands the preview to a lambda. Checks read the preview's lists through items, then the
 * collection through rolodex(), the name list, the status panel, and the rolodex file on disk,
 * which must stay unchanged until a save. ProgressWindow::showAfterMs is static and is set in
 * start, so a test that lowers it does not carry over into the next one.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/importwindow/ProgressWindow.h"
#include "corvana/importwindow/frmImport.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

void click(QWidget *widget)
{
    // A missing control fails the test and returns from this helper only. The click lands 8 pixels
    // in from the left, at half height.
    QVERIFY2(widget, "no such control");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

QStringList items(QDialog *dialog, const char *list)
{
    QStringList texts;
    // The list is looked up by object name; when none is found, the result is an empty list.
    auto *widget = dialog->findChild<QListWidget *>(QString::fromLatin1(list));
    for (int i = 0; widget && i < widget->count(); ++i)
        texts << widget->item(i)->text();
    return texts;
}

// Two cards: a name the rolodex has, with a telephone and a fax it lacks,
// and a new name with a birthday, which has no field of its own.
const char TwoCards[] = "BEGIN:VCARD\r\n"
                        "VERSION:3.0\r\n"
                        "FN:Baker\\, Thomas\r\n"
                        "TEL;TYPE=WORK,VOICE:030 1111\r\n"
                        "TEL;TYPE=WORK,FAX:030 2222\r\n"
                        "END:VCARD\r\n"
                        "BEGIN:VCARD\r\n"
                        "VERSION:3.0\r\n"
                        "N:Cole;Anna;;;\r\n"
                        "EMAIL:anna@example.org\r\n"
                        "BDAY:1980-04-01\r\n"
                        "END:VCARD\r\n";

} // namespace

// The import preview on the real main window: what it shows of a file, the
// choice for names already there, CSV columns mapped by hand, and how an
// import ends (unsaved changes, cancelled, dropped by Abort Changes).
class tst_ImportWindow : public MainWindowTest {
    Q_OBJECT

    QString rolodexPath;

    void start()
    {
        // This is reset on each start because cancelLeavesTheCollectionAsItWas sets it to 0, so
        // that its progress dialog shows at once.
        ProgressWindow::showAfterMs = 400;
        // Baker has a value in the eighth field, so the fill-in case can show that a field already
        // set is kept.
        rolodexPath = folder->writeRolodex(
            QStringLiteral("friends.crv"),
            {record({"Adams, Jo", "1 Main St"}), record({"Baker, Thomas", "2 High St", "", "", "", "", "", "H 555"})});
        window = startOn(rolodexPath);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder->path(name));
        // An empty path is returned when the file cannot be created; otherwise the full path from
        // fileName() is returned.
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return file.fileName();
    }
    // Alt+F, I with `path` answering the file dialog; `act` works the
    // preview when it shows. False when no preview showed.
    bool importThroughMenu(const QString &path, std::function<void(QDialog *)> act)
    {
        dialogs->fileAnswers.enqueue(path);
        return openThroughMenu(window.get(), Qt::Key_F, Qt::Key_I, QStringLiteral("frmImport"), std::move(act));
    }
    // GetAddress gives the contact's tab-separated record, which the tests split with section.
    QString recordOf(const QString &name) const { return window->rolodex()->GetAddress(name); }

private slots:
    void theMenuEntryNeedsAnOpenFile()
    {
        start();
        QAction *import = menuItem(window.get(), "mnuImport");
        QVERIFY(import);
        QCOMPARE(import->text(), QString("&Import..."));
        QVERIFY(import->isEnabled());
        // The answer is queued first because Abort Changes asks for confirmation. After Yes the
        // file is closed and Import is disabled.
        dialogs->answers.enqueue(platform::MessageAnswer::Yes);
        menuItem(window.get(), "mnuAbort")->trigger();
        QVERIFY(!import->isEnabled());
    }

    void aNameAlreadyThereFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("bakerRecord");
        QTest::addColumn<QString>("status");
        // before is Baker as start wrote him. filled is the same record with the first card's two
        // numbers in field indexes 5 and 6, and the eighth field kept.
        const QString before = record({"Baker, Thomas", "2 High St", "", "", "", "", "", "H 555"});
        const QString filled = record(
            {"Baker, Thomas", "2 High St", "", "", "", "030 1111", "030 2222", "H 555", "", "", "", "", "", ""});
        // In every row Cole is new and her birthday goes to Comment, counted as one appended
        // value. Baker is skipped, added again or filled in, according to the choice.
        QTest::newRow("skip (default)") << QString() << QStringList{"Adams, Jo", "Baker, Thomas", "Cole, Anna"}
                                        << before
                                        << "1 contacts added, 1 skipped, 0 filled in, 1 values appended to Comment";
        QTest::newRow("add a second") << "optAddSecond"
                                      << QStringList{"Adams, Jo", "Baker, Thomas", "Baker, Thomas", "Cole, Anna"}
                                      << before
                                      << "2 contacts added, 0 skipped, 0 filled in, 1 values appended to Comment";
        QTest::newRow("fill empty fields")
            << "optFillEmpty" << QStringList{"Adams, Jo", "Baker, Thomas", "Cole, Anna"} << filled
            << "1 contacts added, 0 skipped, 1 filled in, 1 values appended to Comment";
    }
    void aNameAlreadyThereFollowsTheChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, names);
        QFETCH(QString, bakerRecord);
        QFETCH(QString, status);
        start();
        const QString path = writeFile(QStringLiteral("phone.vcf"), TwoCards);
        QVERIFY(importThroughMenu(path, [&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Import"));
            QCOMPARE(dialog->findChild<QLabel *>("lblCount")->text(), QString("2 contacts to import"));
            // The card's FN escapes the comma; unescaped, it matches Baker, Thomas, who is already
            // in the rolodex.
            QCOMPARE(items(dialog, "lstExisting"), QStringList{"Baker, Thomas"});
            // The birthday has no field of its own, so the preview lists it with the contact's
            // name and its label.
            QCOMPARE(items(dialog, "lstComment"), QStringList{"Cole, Anna: Birthday: 1980-04-01"});
            QVERIFY(items(dialog, "lstProblems").isEmpty());
            // Skip is preselected, and an empty choice keeps it.
            QVERIFY(dialog->findChild<QRadioButton *>("optSkip")->isChecked());
            if (!choice.isEmpty())
                click(dialog->findChild<QRadioButton *>(choice));
            click(dialog->findChild<QPushButton *>("cmdImport"));
        }));
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].title, QString("Import"));
        QCOMPARE(listedNames(window.get()), names);
        QCOMPARE(recordOf("Baker, Thomas"), bakerRecord);
        // The email lands in field index 9 of Cole's record.
        QCOMPARE(recordOf("Cole, Anna").section('\t', 9, 9), QString("anna@example.org"));
        // The import marks the collection as changed without writing it.
        QVERIFY(window->rolodex()->HasUnsavedChanges());
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), status);
        // Nothing reaches the file before it is saved.
        QCOMPARE(CorvanaFolder::readLines(rolodexPath).size(), 2);
    }

    void cancelLeavesTheCollectionAsItWas()
    {
        start();
        QByteArray cards;
        // 3000 cards make the adding phase long enough for the poll to catch it partway.
        for (int i = 0; i < 3000; ++i)
            cards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person %1\r\nEND:VCARD\r\n").arg(i).toUtf8();
        const QString path = writeFile(QStringLiteral("many.vcf"), cards);
        const QStringList before = window->rolodex()->AllRecords();
        // Set to 0 so that the progress dialog shows as soon as the work starts.
        ProgressWindow::showAfterMs = 0;
        // Cancel on the progress of adding the contacts, once some are in.
        bool cancelled = false;
        // A zero-interval timer fires on each pass of any event loop, including the progress
        // dialog's modal one. It acts only once the active modal widget is that dialog in its
        // adding phase, with at least 400 done.
        auto *poll = new QTimer(window.get());
        poll->setInterval(0);
        connect(poll, &QTimer::timeout, poll, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || progress->labelText() != QLatin1String("Adding the contacts...")
                || progress->value() < 400)
                return;
            // The timer is stopped before clicking so that cancel is pressed once; the click goes
            // to the first push button found in the progress dialog.
            poll->stop();
            cancelled = true;
            click(progress->findChild<QPushButton *>());
        });
        poll->start();
        QVERIFY(importThroughMenu(path, [&](QDialog *dialog) {
            QCOMPARE(dialog->findChild<QLabel *>("lblCount")->text(), QString("3000 contacts to import"));
            click(dialog->findChild<QPushButton *>("cmdImport"));
        }));
        // cancelled shows that the cancel came during the adding, not after it ended.
        QVERIFY(cancelled);
        QCOMPARE(listedNames(window.get()), (QStringList{"Adams, Jo", "Baker, Thomas"}));
        QStringList after = window->rolodex()->AllRecords();
        // Entries equal to "*" are dropped before the comparison with the records taken before the
        // import.
        after.removeAll(QStringLiteral("*"));
        QCOMPARE(after, before);
        // Saved now, the file holds what it held.
        window->SaveNow();
        QCOMPARE(CorvanaFolder::readLines(rolodexPath),
                 (QStringList{record({"Adams, Jo", "1 Main St"}),
                              record({"Baker, Thomas", "2 High St", "", "", "", "", "", "H 555"})}));
    }

    void abortChangesDropsAnImport()
    {
        start();
        const QStringList fileBefore = CorvanaFolder::readLines(rolodexPath);
        QVERIFY(importThroughMenu(writeFile(QStringLiteral("phone.vcf"), TwoCards),
                                  [](QDialog *dialog) { click(dialog->findChild<QPushButton *>("cmdImport")); }));
        QVERIFY(listedNames(window.get()).contains("Cole, Anna"));
        // After an unsaved import, Abort Changes with Yes leaves the file as it was read and
        // closes it, so NoFileOpen is set.
        dialogs->answers.enqueue(platform::MessageAnswer::Yes);
        menuItem(window.get(), "mnuAbort")->trigger();
        QCOMPARE(CorvanaFolder::readLines(rolodexPath), fileBefore);
        QVERIFY(session->NoFileOpen);
    }

    void aCsvColumnCanBeMappedByHand()
    {
        start();
        // "Rufnummer" is no heading the import knows: it goes to Comment
        // until the user maps it.
        const QString path = writeFile(QStringLiteral("list.csv"),
                                       "Name,Rufnummer\r\nDahl; Eva,0301234567\r\nEgger,0307654321\r\n");
        // The name column holds "Dahl; Eva", a semicolon inside a comma-separated row.
        QVERIFY(importThroughMenu(path, [&](QDialog *dialog) {
            QCOMPARE(items(dialog, "lstComment"),
                     (QStringList{"Dahl; Eva: Rufnummer: 0301234567", "Egger: Rufnummer: 0307654321"}));
            // Combos are named by column index, so cboField(1) is the Rufnummer column, index 0
            // being Name.
            auto *choice = dialog->findChild<QComboBox *>("cboField(1)");
            QVERIFY(choice);
            QCOMPARE(choice->currentText(), QString("To Comment, with its heading"));
            choice->setFocus();
            // Typing into the focused combo selects the entry by its text. Once the column is
            // mapped it no longer goes to Comment, and lstComment empties.
            QTest::keyClicks(choice, "Telephone");
            QCOMPARE(choice->currentText(), QString("Telephone"));
            QVERIFY(items(dialog, "lstComment").isEmpty());
            click(dialog->findChild<QPushButton *>("cmdImport"));
        }));
        // Field index 5 holds the mapped number for both rows, and field index 13 of Egger stays
        // empty.
        QCOMPARE(recordOf("Dahl; Eva").section('\t', 5, 5), QString("0301234567"));
        QCOMPARE(recordOf("Egger").section('\t', 5, 5), QString("0307654321"));
        QCOMPARE(recordOf("Egger").section('\t', 13, 13), QString());
    }

    void aBrokenCardIsNamedAndLeftOut()
    {
        start();
        const QByteArray cards = QByteArray(TwoCards) + "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut Off\r\n";
        const QString path = writeFile(QStringLiteral("cut.vcf"), cards);
        QVERIFY(importThroughMenu(path, [&](QDialog *dialog) {
            QCOMPARE(items(dialog, "lstProblems").size(), 1);
            QVERIFY(items(dialog, "lstProblems")[0].startsWith(QString("%1, line 13: ").arg(path)));
            // The problem is listed in the preview and also reported in a message box titled
            // Import that starts with the left-out notice.
            click(dialog->findChild<QPushButton *>("cmdCancel"));
        }));
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Import"));
        QVERIFY(dialogs->boxes[0].text.startsWith("This card or row could not be read and is left out:\n"));
        QVERIFY(dialogs->boxes[0].text.contains(", line 13: "));
        // Cancel changes nothing.
        QCOMPARE(listedNames(window.get()), (QStringList{"Adams, Jo", "Baker, Thomas"}));
    }

    void aFileWithoutContactsSaysWhy()
    {
        start();
        // Bytes that are no card give no preview, so importThroughMenu returns false and a
        // Critical box names the file.
        const QString path = writeFile(QStringLiteral("photo.vcf"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        QVERIFY(!importThroughMenu(path, [](QDialog *) {}));
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].icon, platform::MessageIcon::Critical);
        QVERIFY2(dialogs->boxes[0].text.contains("photo.vcf"), qPrintable(dialogs->boxes[0].text));
        QCOMPARE(listedNames(window.get()), (QStringList{"Adams, Jo", "Baker, Thomas"}));
    }
};

QTEST_MAIN(tst_ImportWindow)
#include "tst_importwindow.moc"
