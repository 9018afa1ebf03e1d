/*
 * Tests the export window opened from the main window's File menu by writing a real file and
 * reading it back. start writes a four-contact rolodex and shows the window on it. selectOnly sets
 * the name-list selection, and exportThroughMenu presses Alt+F, E and hands the dialog to a lambda
 * that clicks its controls. The save dialog is answered from the queue in dialogs, which is filled
 * before the menu is used. readBack parses the written file with the vCard or CSV reader, so the
 * result can be compared with the lines start wrote. start is a plain private member, not a slot,
 * so each test calls it itself.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/exchange/Csv.h"
#include "corvana/exchange/VCard.h"
#include "corvana/exportwindow/frmExport.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// QVERIFY2 fails the test and returns from this helper only when the control is missing. The point
// 8 pixels in from the left at half height lies inside any control wider than 8 pixels.
void click(QWidget *widget)
{
    QVERIFY2(widget, "no such control");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the contains and startsWith checks on
    // it fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList readBack(const QString &path)
{
    const QByteArray bytes = contents(path);
    // The reader is picked by isVCardFile from the name and the bytes, and record() turns each
    // contact back into a rolodex line for comparison.
    const ImportResult result = isVCardFile(path, bytes) ? readVCards(bytes, path) : readCsv(bytes, path);
    QStringList records;
    for (const ImportedContact &contact : result.contacts)
        records << contact.record();
    return records;
}

} // namespace

// The export window on the real main window: the scope it proposes, the
// formats, and the file it writes, read back.
class tst_ExportWindow : public MainWindowTest {
    Q_OBJECT

    QStringList lines;

    // The position of each line in lines is what the data rows' exportedLines refer to. Baker's
    // line carries an extra tab-separated pair after its fields, so the round trip also covers
    // fields past the record.
    void start()
    {
        // Two contacts share a name: each is its own contact in the file.
        lines = QStringList{record({"Adams, Jo", "1 Main St", "", "", "", "030 1", "", "", "", "jo@example.org"}),
                            record({"Baker, Tom", "2 High St"}) + "\tLetter\tedit letter.txt",
                            record({"Cole, Anna", "", "", "", "", "", "", "H 3"}), record({"Adams, Jo", "9 Other Rd"})};
        // writeRolodex returns the file's path, and startOn opens the main window on it.
        window = startOn(folder->writeRolodex(QStringLiteral("friends.crv"), lines));
        window->show();
        window->activateWindow();
        // The menu keys go to the active window, so the test waits for activation before any Alt
        // shortcut.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void selectOnly(const QList<int> &rows)
    {
        // Clearing first drops any selection the window made on start. Rows are positions in the
        // name list, not indexes into lines.
        window->nameList()->clearSelection();
        for (int row : rows)
            window->nameList()->setSelected(row, true);
    }
    // Alt+F, E; `act` works the export window.
    bool exportThroughMenu(std::function<void(QDialog *)> act)
    {
        return openThroughMenu(window.get(), Qt::Key_F, Qt::Key_E, QStringLiteral("frmExport"), std::move(act));
    }

private slots:
    void selectedOrAllAsProposedAndChosen_data()
    {
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<QString>("chosen"); // a scope chosen by hand, or none
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QList<int>>("exportedLines");
        // The list: Adams, Jo (line 0), Adams, Jo (line 3), Baker, Tom, Cole, Anna.
        QTest::newRow("none selected: all") << QList<int>{} << QString() << "OptAll" << QList<int>{0, 1, 2, 3};
        QTest::newRow("one selected: all") << QList<int>{2} << QString() << "OptAll" << QList<int>{0, 1, 2, 3};
        QTest::newRow("two selected: selected") << QList<int>{1, 3} << QString() << "OptSelected" << QList<int>{3, 2};
        QTest::newRow("one selected, chosen by hand") << QList<int>{2} << "OptSelected"
                                                      << "OptAll" << QList<int>{1};
        QTest::newRow("two selected, all chosen") << QList<int>{0, 2} << "OptAll"
                                                  << "OptSelected" << QList<int>{0, 1, 2, 3};
    }
    void selectedOrAllAsProposedAndChosen()
    {
        QFETCH(QList<int>, selectedRows);
        QFETCH(QString, chosen);
        QFETCH(QString, proposed);
        QFETCH(QList<int>, exportedLines);
        start();
        selectOnly(selectedRows);
        const QString target = folder->path("out.vcf");
        // The answer is queued before the menu opens, because the save dialog is asked for from
        // inside the export window.
        dialogs->saveAnswers.enqueue(target);
        QVERIFY(exportThroughMenu([&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Export"));
            QVERIFY(dialog->findChild<QRadioButton *>(proposed)->isChecked());
            // Version 3 vCard is the preselected format in every row.
            QVERIFY(dialog->findChild<QRadioButton *>("optVCard3")->isChecked());
            if (!chosen.isEmpty())
                click(dialog->findChild<QRadioButton *>(chosen));
            click(dialog->findChild<QPushButton *>("cmdExport"));
        }));
        // Exactly one save dialog is asked for, with vcf as the default extension for a vCard
        // format.
        QCOMPARE(dialogs->saveRequests.size(), 1);
        QCOMPARE(dialogs->saveRequests[0].defaultExtension, QString("vcf"));
        QStringList expected;
        for (int line : exportedLines)
            expected << lines.at(line);
        QCOMPARE(readBack(target), expected);
        // The version is checked on the raw bytes, with its CRLF ending, because readBack compares
        // only the records.
        QVERIFY(contents(target).contains("VERSION:3.0\r\n"));
        // The count comes from the expected list, for example 2 for the two-row selection, and the
        // path is shown with native separators.
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(),
                 QString("%1 contacts exported to %2").arg(expected.size()).arg(QDir::toNativeSeparators(target)));
    }

    void theFormatsWriteWhatTheyName()
    {
        start();
        const QString v4 = folder->path("v4.vcf");
        dialogs->saveAnswers.enqueue(v4);
        QVERIFY(exportThroughMenu([&](QDialog *dialog) {
            click(dialog->findChild<QRadioButton *>("optVCard4"));
            click(dialog->findChild<QPushButton *>("cmdExport"));
        }));
        QVERIFY(contents(v4).contains("VERSION:4.0\r\n"));
        QCOMPARE(readBack(v4), lines);

        // After the first export the window is activated again before the second Alt+F, because
        // the keys go to the active window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QString csv = folder->path("list.csv");
        dialogs->saveAnswers.enqueue(csv);
        QVERIFY(exportThroughMenu([&](QDialog *dialog) {
            click(dialog->findChild<QRadioButton *>("optCsv"));
            click(dialog->findChild<QPushButton *>("cmdExport"));
        }));
        // Two save requests have now been made; last() is the CSV one.
        QCOMPARE(dialogs->saveRequests.last().defaultExtension, QString("csv"));
        QVERIFY(contents(csv).startsWith(csvHeaderRow()));
        // The CSV round trip is checked on names only: the first tab-separated field of each
        // record, in file order, with both Adams contacts kept.
        const QStringList names = [&] {
            QStringList found;
            for (const QString &line : readBack(csv))
                found << line.section('\t', 0, 0);
            return found;
        }();
        QCOMPARE(names, (QStringList{"Adams, Jo", "Baker, Tom", "Cole, Anna", "Adams, Jo"}));
    }

    void aFileThatCannotBeWrittenIsLeftAsItWas()
    {
        start();
        // The target's folder is a file: nothing can be written there, and
        // the window stays open to try again.
        const QString blocker = folder->path("blocker");
        // Creating an empty file named blocker makes blocker/out.vcf a path whose folder is a
        // file.
        QFile(blocker).open(QIODevice::WriteOnly);
        const QString target = blocker + "/out.vcf";
        dialogs->saveAnswers.enqueue(target);
        bool stayedOpen = false;
        QVERIFY(exportThroughMenu([&](QDialog *dialog) {
            click(dialog->findChild<QPushButton *>("cmdExport"));
            // Visibility is read right after Export and before Cancel, which is what closes the
            // dialog.
            stayedOpen = dialog->isVisible();
            click(dialog->findChild<QPushButton *>("cmdCancel"));
        }));
        QVERIFY(stayedOpen);
        // One message box titled Export reports the failure, its text starting with the native
        // path and " was not written: ".
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Export"));
        QVERIFY(dialogs->boxes[0].text.startsWith(QDir::toNativeSeparators(target) + " was not written: "));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(tst_ExportWindow)
#include "tst_exportwindow.moc"
