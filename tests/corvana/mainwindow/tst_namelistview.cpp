#include "corvana/records/NameListModel.h"

#include <QListView>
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
};

QTEST_MAIN(tst_NameListView)
#include "tst_namelistview.moc"
