#include "corvana/records/NameListModel.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// The name list's model as the main window shows it: in a list view that
// shares its selection.
class tst_NameListView : public QObject {
    Q_OBJECT
private slots:
    void aListViewShowsAndSelectsThroughTheModel()
    {
        NameListModel model;
        model.setNames({"carl", "Ann", "bob"});
        QListView view;
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCOMPARE(model.data(model.index(0)).toString(), QString("Ann"));
        const QRect second = view.visualRect(model.index(1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(model.currentIndex(), 1);
        QCOMPARE(model.selectedIndexes(), QList<int>({1}));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(model.index(2)).center());
        QCOMPARE(model.selectedIndexes(), QList<int>({1, 2}));

        model.setSelected(0, true);
        QVERIFY(view.selectionModel()->isSelected(model.index(0)));
    }

    void onlyTheUsersChoiceOfAnEntryIsReported()
    {
        NameListModel model;
        model.setNames({"Ann", "Bob", "Carl", "Dora"});
        QListView view;
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy chosen(&model, &NameListModel::currentChosen);

        // The program's own changes.
        model.setCurrentIndex(2);
        model.setSelected(1, true);
        model.selectRuns({{0, 1}, {3, 3}});
        QCOMPARE(model.selectedIndexes(), QList<int>({0, 1, 3}));
        QCOMPARE(model.currentIndex(), 2); // a search leaves the current entry
        model.clearSelection();
        model.setNames({"Ann", "Bob", "Carl", "Dora"});
        model.setCurrentIndex(0);
        QCOMPARE(chosen.count(), 0);

        // The user's: a click and a key.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2)).center());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().at(0).toInt(), 2);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.last().at(0).toInt(), 3);
    }

    void aChangeOfOneRowKeepsSelectionCurrentAndScrollPosition()
    {
        NameListModel model(QLocale(QLocale::English));
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names << QString("Name %1").arg(i, 3, 10, QChar('0'));
        model.setNames(names);
        QListView view;
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *scroll = view.verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const int scrolledTo = scroll->value();
        QVERIFY(scrolledTo > 0);
        const QRect row150 = view.visualRect(model.index(model.indexOf("Name 150")));
        QVERIFY(view.viewport()->rect().contains(row150));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row150.center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(model.index(model.indexOf("Name 152"))).center());
        QCOMPARE(model.entry(model.currentIndex()), QString("Name 152"));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy chosen(&model, &NameListModel::currentChosen);

        const auto rename = [&](const QString &from, const QString &to) {
            const int row = model.renameEntry(model.indexOf(from), to, 0);
            QCOMPARE(model.entry(row), to);
        };

        // Before, among and after the selected rows; a rename across them.
        QCOMPARE(model.insertEntry("Name 000a", 0), 1);
        QCOMPARE(model.insertEntry("Name 151", 1), 153); // after the one already there
        model.removeEntry(model.indexOf("Name 299"));
        rename("Name 010", "Name 160a");
        rename("Name 200", "Name 151");
        rename("Name 150", "Name 150b");
        rename("Name 152", "Name 001");
        QTest::qWait(50);

        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(moved.count(), 3); // "Name 150" to "Name 150b" keeps its row
        QCOMPARE(chosen.count(), 0);
        QStringList selected;
        for (const int row : model.selectedIndexes())
            selected << model.entry(row);
        QCOMPARE(selected, QStringList({"Name 001", "Name 150b"}));
        QCOMPARE(model.entry(model.currentIndex()), QString("Name 001"));
        QCOMPARE(scroll->value(), scrolledTo);
        QCOMPARE(model.count(), 301);
        const QStringList expected = [&] {
            NameListModel sorted(QLocale(QLocale::English));
            QStringList all;
            for (int i = 0; i < model.count(); ++i)
                all << model.entry(i);
            sorted.setNames(all);
            QStringList back;
            for (int i = 0; i < sorted.count(); ++i)
                back << sorted.entry(i);
            return back;
        }();
        for (int i = 0; i < model.count(); ++i)
            QCOMPARE(model.entry(i), expected.at(i));
        QCOMPARE(model.data(model.index(model.indexOf("Name 150b"))).toString(), QString("Name 150b"));
    }
};

QTEST_MAIN(tst_NameListView)
#include "tst_namelistview.moc"
