/*
 * Tests the duplicates window on the real main window. A fixture writes a rolodex of three
 * contacts, where "Baker, Thomas" and "thomas baker" differ only in case and order, and the main
 * window opens it. The Find Duplicates dialog is opened through the menu with keystrokes and
 * worked by small helpers that click controls, tick grid cells, build tab-joined records and read
 * the group list. Each test then checks that a merge is kept only as unsaved changes: Save Now
 * writes it, Abort Changes drops it, and closing with Escape makes none.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/duplicateswindow/frmDuplicates.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

namespace {

void click(QWidget *widget)
{
    // QVERIFY2 returns from this function on failure, so a missing control is reported instead of
    // dereferenced.
    QVERIFY2(widget, "no such control");
    // The click lands 8 pixels from the left edge, where a check box draws its indicator, so check
    // boxes toggle as buttons are pressed.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

// Ticks the value of `row` in `column` with a click on its check box.
void tick(QTableWidget *grid, int row, int column)
{
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    grid->scrollToItem(grid->item(row, column));
    // The click lands 10 pixels into the cell, where a checkable item shows its check box, rather
    // than on the cell's text.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 10, cell.center().y()));
}

// A record string of `fields`, padded to the fourteen fields, then `files`
// (title, command line, ...).
QString contact(QStringList fields, const QStringList &files = {})
{
    // Fourteen fields come before any file entries, so a record's first file title lands in grid
    // row 14, as "Letter" does below.
    while (fields.size() < 14)
        fields << QString();
    return (fields + files).join('\t');
}

QStringList groupTexts(QDialog *dialog)
{
    QStringList texts;
    auto *list = dialog->findChild<QListWidget *>("lstGroups");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// The duplicates window on the real main window: the groups it offers, the
// values picked field by field, and the merge as unsaved changes, read back
// from the file after Save Now.
class tst_DuplicatesWindow : public MainWindowTest {
    Q_OBJECT

    QString rolodexPath;

    void start()
    {
        // "Cole, Anna" has no match, so the dialog offers exactly one group.
        rolodexPath = folder->writeRolodex(
            QStringLiteral("friends.crv"),
            {contact({"Baker, Thomas", "2 High St", "", "", "", "030 555", "", "", "", "tom@example.org"},
                     {"Letter", "edit letter.txt"}),
             contact({"Cole, Anna", "1 Low St"}),
             contact({"thomas baker", "", "", "", "", "030 777", "030 778", "", "", "", "", "", "", "met at fair"},
                     {"Photo", "view tom.png"})});
        window = startOn(rolodexPath);
        window->show();
        window->activateWindow();
        // Keystrokes such as Alt+R reach the menu bar only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Alt+R, F; `act` works the window.
    bool openThroughMenu(std::function<void(QDialog *)> act)
    {
        bool shown = false;
        // The handler is set up before the menu is worked because the dialog is modal and must be
        // handled while it is shown.
        whenModalShows(window.get(), QStringLiteral("frmDuplicates"), [&](QDialog *dialog) {
            shown = true;
            // A failed check leaves the callback early: the window still goes.
            const auto closeAnyway = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            act(dialog);
        });
        pressKey(window.get(), Qt::Key_R, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If Alt+R opened no pop-up, the caller's QVERIFY fails rather than waiting on a dialog.
        if (!menu)
            return false;
        QTest::keyClick(menu, Qt::Key_F);
        // The dialog has closed by now, and activation is handed back for later key presses.
        window->activateWindow();
        return shown;
    }

private slots:
    void aMergeIsReadBackAfterSave_data()
    {
        QTest::addColumn<bool>("untickComment");
        QTest::addColumn<QString>("comment");
        // With Comment ticked, each value not kept is appended to the comment as "field: value",
        // after the kept comment and "; ".
        QTest::newRow("values not kept to Comment") << false << "met at fair; Name: thomas baker; Telephone: 030 555";
        QTest::newRow("unticked") << true << "met at fair";
    }
    void aMergeIsReadBackAfterSave()
    {
        QFETCH(bool, untickComment);
        QFETCH(QString, comment);
        start();
        QVERIFY(openThroughMenu([&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Find Duplicates"));
            QCOMPARE(groupTexts(dialog), QStringList{"Baker, Thomas / thomas baker (same name)"});
            auto *grid = dialog->findChild<QTableWidget *>("grdGroup");
            QCOMPARE(grid->columnCount(), 2);
            // Row 5 is the sixth field, Telephone, and each column holds one contact of the group.
            QCOMPARE(grid->verticalHeaderItem(5)->text(), QString("Telephone"));
            QCOMPARE(grid->item(5, 0)->text(), QString("030 555"));
            QCOMPARE(grid->item(5, 1)->text(), QString("030 777"));
            QCOMPARE(grid->item(14, 0)->text(), QString("Letter"));
            auto *commentBox = dialog->findChild<QCheckBox *>("chkComment");
            QVERIFY(commentBox->isChecked());
            // The second contact's telephone and comment are kept.
            tick(grid, 5, 1);
            QCOMPARE(grid->item(5, 0)->checkState(), Qt::Unchecked);
            QCOMPARE(grid->item(5, 1)->checkState(), Qt::Checked);
            tick(grid, 13, 1);
            if (untickComment)
                click(commentBox);
            click(dialog->findChild<QPushButton *>("cmdMerge"));
            QCOMPARE(groupTexts(dialog), QStringList{"No possible duplicates found."});
            click(dialog->findChild<QPushButton *>("cmdClose"));
        }));
        QCOMPARE(listedNames(window.get()), (QStringList{"Baker, Thomas", "Cole, Anna"}));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("1 group of contacts merged"));
        // Unsaved until Save Now.
        QCOMPARE(CorvanaFolder::readLines(rolodexPath).size(), 3);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        // The merged record keeps the first contact's fields, takes its Telephone and Comment from
        // the second, and also takes the second contact's Telefax, which the first lacks. The
        // files of both contacts follow in order.
        const QString merged = contact({"Baker, Thomas", "2 High St", "", "", "", "030 777", "030 778", "", "",
                                        "tom@example.org", "", "", "", comment},
                                       {"Letter", "edit letter.txt", "Photo", "view tom.png"});
        QCOMPARE(CorvanaFolder::readLines(rolodexPath), (QStringList{merged, contact({"Cole, Anna", "1 Low St"})}));
    }

    void abortChangesDropsAMerge()
    {
        start();
        const QStringList before = CorvanaFolder::readLines(rolodexPath);
        QVERIFY(openThroughMenu([&](QDialog *dialog) {
            click(dialog->findChild<QPushButton *>("cmdMerge"));
            click(dialog->findChild<QPushButton *>("cmdClose"));
        }));
        QCOMPARE(listedNames(window.get()).size(), 2);
        // Yes is queued to answer the confirmation Abort Changes asks for.
        dialogs->answers.enqueue(platform::MessageAnswer::Yes);
        menuItem(window.get(), "mnuAbort")->trigger();
        QCOMPARE(CorvanaFolder::readLines(rolodexPath), before);
    }

    void closingWithoutMergingChangesNothing()
    {
        start();
        QVERIFY(openThroughMenu([&](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }));
        QCOMPARE(listedNames(window.get()), (QStringList{"Baker, Thomas", "Cole, Anna", "thomas baker"}));
        // Escape closes the dialog without a merge, so nothing awaits saving.
        QVERIFY(!window->rolodex()->HasUnsavedChanges());
    }
};

QTEST_MAIN(tst_DuplicatesWindow)
#include "tst_duplicateswindow.moc"
