#include "corvana/records/NameListModel.h"

#include <QListView>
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
};

QTEST_MAIN(tst_NameListView)
#include "tst_namelistview.moc"
