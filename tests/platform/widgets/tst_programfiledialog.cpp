/*
 * Checks that the Qt platform's open-file dialog lists only folders and owner-executable files
 * when the request sets programsOnly, and every file otherwise. The test builds a temporary folder
 * with a subfolder, an executable script and a plain file, then opens the dialog on it. A
 * zero-delay timer fires inside the dialog's modal loop, waits for the background listing, reads
 * the rows the dialog shows and rejects it. openFileName then returns an empty string, and the
 * sorted names are compared with the expected list.
 */
#include "platform/Dialogs.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The open-file dialog of the Qt platform when it is to choose a program.
class tst_ProgramFileDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::installQtPlatform(); }

    void listsWhatCanBeRun_data()
    {
        QTest::addColumn<bool>("programsOnly");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("programs only") << true << QStringList({"bin", "run-me"});
        // The bin folder is expected in both rows, so folders stay visible even when only programs
        // are listed.
        QTest::newRow("every file") << false << QStringList({"bin", "notes.txt", "run-me"});
    }
    void listsWhatCanBeRun()
    {
        QFETCH(bool, programsOnly);
        QFETCH(QStringList, listed);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("bin"));
        for (const QString name : {"run-me", "notes.txt"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        // Both files start with the same script line and only run-me gets the owner's execute bit,
        // so the two differ in permissions alone.
        QVERIFY(
            QFile::setPermissions(folder.filePath("run-me"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QStringList shown;
        bool loaded = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *files = dialog->findChild<QFileSystemModel *>();
            QVERIFY(files);
            // What the dialog lists: its filter model's rows, if it has one.
            QAbstractItemModel *model = dialog->proxyModel() ? static_cast<QAbstractItemModel *>(dialog->proxyModel())
                                                             : files;
            // Recomputed on each call, because the folder's index and its place in the proxy can
            // change while the model is still loading.
            const auto root = [&] {
                const QModelIndex folderIndex = files->index(folder.path());
                return dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(folderIndex) : folderIndex;
            };
            // The folder is read in the background.
            loaded = QTest::qWaitFor([&] { return model->rowCount(root()) >= listed.size(); }, 5000);
            // Waits a little past the expected count so that late rows, such as a file the filter
            // should hide, are read too.
            QTest::qWait(100);
            for (int row = 0; row < model->rowCount(root()); ++row)
                shown << model->index(row, 0, root()).data().toString();
            dialog->reject();
        });
        platform::OpenFileRequest request;
        request.title = "Locate programs";
        request.initialFolder = folder.path();
        // The filter is given as a label and a pattern separated by "|".
        request.filter = "Programs|*";
        request.programsOnly = programsOnly;
        QCOMPARE(platform::dialogs().openFileName(request), QString());
        QVERIFY(loaded);
        shown.sort();
        QCOMPARE(shown, listed);
    }
};

QTEST_MAIN(tst_ProgramFileDialog)
#include "tst_programfiledialog.moc"
