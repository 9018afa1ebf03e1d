/*
 * Tests NameListModel, a sorted list of names that owns its selection model and emits
 * currentChosen. It is checked with Qt's QListView and with NameListView, which must match
 * QListView exactly. setNames sorts the names by locale, and views adopt the model's selection
 * model, so selection and current row live in the model. The tests check that only user clicks and
 * keys emit currentChosen. They also check that single-row inserts, removals and renames emit row
 * signals rather than resets and keep the selection, current row and scroll position. TwoViews
 * puts both views side by side for pixel and geometry comparison, and CountingNameList counts
 * index() calls to bound the work a one-row change costs.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/records/NameListModel.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A name list that counts the model indexes a view asks it for.
class CountingNameList : public NameListModel {
public:
    using NameListModel::NameListModel;
    // Counts every index() call a view makes; the counter is mutable because index() is const.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override
    {
        ++asked;
        return NameListModel::index(row, column, parent);
    }
    mutable qint64 asked = 0;
};

// Pads numbers to four digits so that sorted order equals numeric order; for example, i = 7 gives
// "Name 0007". A non-empty last name is appended after the numbered ones.
QStringList numberedNames(int count, const QString &last = QString())
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString("Name %1").arg(i, 4, 10, QChar('0'));
    if (!last.isEmpty())
        names << last;
    return names;
}

// The same names in Qt's own list view and in the name list's, side by side
// in one window.
struct TwoViews {
    // Each view gets its own model holding the same names, so actions on one view never touch the
    // other's state. The English locale fixes the sort order.
    NameListModel qtNames{QLocale(QLocale::English)};
    NameListModel ownNames{QLocale(QLocale::English)};
    QWidget window;
    // Both views are parented to window, which is declared before them, so it exists first and
    // deletes them when it goes.
    QListView &qtView = *new QListView(&window);
    NameListView &ownView = *new NameListView(&window);

    TwoViews(const QStringList &names, const QSize &size, QAbstractItemView::ScrollMode mode)
    {
        // Replaces the view's default selection model with the model's own and deletes the old
        // one, since setSelectionModel leaves it alive.
        const auto setUp = [&](QListView &view, NameListModel &model) {
            model.setNames(names);
            view.setModel(&model);
            QItemSelectionModel *own = view.selectionModel();
            view.setSelectionModel(model.selectionModel());
            delete own;
            view.setSelectionMode(QAbstractItemView::ExtendedSelection);
            view.setUniformItemSizes(true);
            view.setEditTriggers(QAbstractItemView::NoEditTriggers);
            view.setVerticalScrollMode(mode);
            view.resize(size);
        };
        setUp(qtView, qtNames);
        setUp(ownView, ownNames);
        // Puts the own view 10 px to the right of Qt's and sizes the window to hold both.
        ownView.move(size.width() + 10, 0);
        window.resize(2 * size.width() + 10, size.height());
        window.show();
        window.activateWindow();
    }

    // Shows both views as the other has them: no focus.
    void takeFocusAway()
    {
        // Removes focus so that neither view draws a focus rectangle in the grabs that
        // compareViews takes.
        qtView.clearFocus();
        ownView.clearFocus();
    }

    // Index 0 is Qt's view and index 1 is the name list's view.
    QList<QListView *> views() { return {&qtView, &ownView}; }
};

} // namespace

// The name list's model as the main window shows it: in a list view that
// shares its selection.
class tst_NameListView : public QObject {
    Q_OBJECT
private slots:
    void aListViewShowsAndSelectsThroughTheModel()
    {
        NameListModel model;
        // Sorting puts "Ann" at row 0 even though it was given second.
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
        // Clicking row 1 makes it current and the only selected row, and the Ctrl+click below adds
        // row 2.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(model.currentIndex(), 1);
        QCOMPARE(model.selectedIndexes(), QList<int>({1}));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(model.index(2)).center());
        QCOMPARE(model.selectedIndexes(), QList<int>({1, 2}));

        // Because the selection model is shared, a selection made through the model appears in the
        // view at once.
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
        // Runs are inclusive first and last pairs, so {0,1} and {3,3} select rows 0, 1 and 3; row
        // 1 was already selected.
        model.selectRuns({{0, 1}, {3, 3}});
        QCOMPARE(model.selectedIndexes(), QList<int>({0, 1, 3}));
        QCOMPARE(model.currentIndex(), 2); // a search leaves the current entry
        model.clearSelection();
        // Setting the same names again and moving the current row are program changes too, so no
        // currentChosen is emitted.
        model.setNames({"Ann", "Bob", "Carl", "Dora"});
        model.setCurrentIndex(0);
        QCOMPARE(chosen.count(), 0);

        // The user's: a click and a key.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2)).center());
        // A click emits the clicked row, and Down from row 2 emits row 3.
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
        // Scrolls to the middle so that "Name 150" is on screen for the clicks.
        scroll->setValue(scroll->maximum() / 2);
        const int scrolledTo = scroll->value();
        QVERIFY(scrolledTo > 0);
        const QRect row150 = view.visualRect(model.index(model.indexOf("Name 150")));
        QVERIFY(view.viewport()->rect().contains(row150));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row150.center());
        // After the click and the Ctrl+click, 150 and 152 are selected and 152 is current.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view.visualRect(model.index(model.indexOf("Name 152"))).center());
        QCOMPARE(model.entry(model.currentIndex()), QString("Name 152"));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy chosen(&model, &NameListModel::currentChosen);

        // renameEntry returns the row where the renamed entry now sits.
        const auto rename = [&](const QString &from, const QString &to) {
            const int row = model.renameEntry(model.indexOf(from), to, 0);
            QCOMPARE(model.entry(row), to);
        };

        // Before, among and after the selected rows; a rename across them.
        QCOMPARE(model.insertEntry("Name 000a", 0), 1);
        // The insert above pushed the existing "Name 151" to row 152, so the duplicate goes to row
        // 153.
        QCOMPARE(model.insertEntry("Name 151", 1), 153); // after the one already there
        model.removeEntry(model.indexOf("Name 299"));
        // The renames move an entry from above the selection to below it, create another duplicate
        // of "Name 151", change a selected entry in place, and move the current entry near the
        // top.
        rename("Name 010", "Name 160a");
        rename("Name 200", "Name 151");
        rename("Name 150", "Name 150b");
        rename("Name 152", "Name 001");
        QTest::qWait(50);

        // Three moves come from four renames, one of which stays in place; no reset and no
        // currentChosen occur.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(moved.count(), 3); // "Name 150" to "Name 150b" keeps its row
        QCOMPARE(chosen.count(), 0);
        QStringList selected;
        for (const int row : model.selectedIndexes())
            selected << model.entry(row);
        // Selection and current row follow their entries through the renames, and the scroll
        // position is unchanged.
        QCOMPARE(selected, QStringList({"Name 001", "Name 150b"}));
        QCOMPARE(model.entry(model.currentIndex()), QString("Name 001"));
        QCOMPARE(scroll->value(), scrolledTo);
        // 300 names, plus two inserts, minus one removal, gives 301.
        QCOMPARE(model.count(), 301);
        // Builds the expected order by handing every entry to a fresh model's setNames, so the
        // incrementally kept order must equal a full sort.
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

    // The name list's view places its rows by arithmetic; it has to look
    // and answer exactly as Qt's list view does.
    void theNameListViewLooksAndWorksAsQtsListView_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QAbstractItemView::ScrollMode>("mode");
        QTest::newRow("all rows fit") << numberedNames(5) << QSize(200, 200) << QAbstractItemView::ScrollPerItem;
        QTest::newRow("scrolled by rows") << numberedNames(300) << QSize(200, 203) << QAbstractItemView::ScrollPerItem;
        QTest::newRow("scrolled by pixels")
            << numberedNames(300) << QSize(200, 203) << QAbstractItemView::ScrollPerPixel;
        // The long last name is wider than the list, which brings in a horizontal scroll bar.
        QTest::newRow("last name wider than the list")
            << numberedNames(120, "Zz a name far too long for the list to show whole") << QSize(150, 180)
            << QAbstractItemView::ScrollPerItem;
        // With no names, only the first comparison and one key press are checked.
        QTest::newRow("no names") << QStringList() << QSize(200, 200) << QAbstractItemView::ScrollPerItem;
    }

    void theNameListViewLooksAndWorksAsQtsListView()
    {
        QFETCH(QStringList, names);
        QFETCH(QSize, size);
        QFETCH(QAbstractItemView::ScrollMode, mode);
        TwoViews two(names, size, mode);
        QVERIFY(QTest::qWaitForWindowActive(&two.window));
        QListView &qt = two.qtView;
        QListView &own = two.ownView;

        // Compares the two views after each step: focus is removed and a short wait allows a
        // repaint before anything is checked.
        const auto compareViews = [&](const char *step) {
            two.takeFocusAway();
            QTest::qWait(10);
            const QByteArray where = QByteArray(QTest::currentDataTag()) + ", " + step;
            for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
                const QScrollBar *a = orientation == Qt::Horizontal ? qt.horizontalScrollBar() : qt.verticalScrollBar();
                const QScrollBar *b = orientation == Qt::Horizontal ? own.horizontalScrollBar()
                                                                    : own.verticalScrollBar();
                // Both scroll bars must agree in range, value, page and single step, and
                // visibility.
                QVERIFY2(a->minimum() == b->minimum() && a->maximum() == b->maximum() && a->value() == b->value()
                             && a->pageStep() == b->pageStep() && a->singleStep() == b->singleStep()
                             && a->isVisible() == b->isVisible(),
                         where.constData());
            }
            QVERIFY2(qt.viewport()->geometry() == own.viewport()->geometry(), where.constData());
            QCOMPARE(two.ownNames.currentIndex(), two.qtNames.currentIndex());
            QCOMPARE(two.ownNames.selectedIndexes(), two.qtNames.selectedIndexes());
            const int rows = two.qtNames.count();
            // Samples about 40 rows; with 300 rows the step is 7, and with 5 rows it is 1.
            for (int row = 0; row < rows; row += qMax(1, rows / 40))
                QVERIFY2(qt.visualRect(two.qtNames.index(row)) == own.visualRect(two.ownNames.index(row)),
                         (where + ", row " + QByteArray::number(row)).constData());
            QVERIFY(!own.visualRect(QModelIndex()).isValid());
            // Hit-tests every 3 px from just above the viewport to just below it, including x
            // positions past the right edge.
            for (int y = -2; y < qt.viewport()->height() + 2; y += 3) {
                for (int x : {0, 5, qt.viewport()->width() - 1, qt.viewport()->width() + 1}) {
                    QVERIFY2(
                        qt.indexAt(QPoint(x, y)).row() == own.indexAt(QPoint(x, y)).row(),
                        (where + QByteArray(" at ") + QByteArray::number(x) + "," + QByteArray::number(y)).constData());
                }
            }
            // Finally, the two views must render pixel for pixel the same.
            QVERIFY2(qt.grab().toImage() == own.grab().toImage(), where.constData());
        };
        // Both current rows are cleared so that the first comparison starts from the same state.
        for (NameListModel *model : {&two.qtNames, &two.ownNames})
            model->setCurrentIndex(-1); // Qt's view makes a row current as it takes the focus
        compareViews("shown");
        if (names.isEmpty()) {
            // With no names, Down leaves the current row at -1.
            QTest::keyClick(&own, Qt::Key_Down);
            QCOMPARE(two.ownNames.currentIndex(), -1);
            return;
        }

        // Applies the same action to Qt's view first, then to the name list's view.
        const auto onBoth = [&](const std::function<void(QListView &)> &action) {
            action(qt);
            action(own);
        };
        // The mouse: a click, a Ctrl+click, a Shift+click, a drag.
        onBoth([](QListView &view) {
            // The clicks are at fixed pixel positions, so row height and scroll state decide which
            // rows they hit.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 30));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 5));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 60));
        });
        compareViews("clicked");
        onBoth([](QListView &view) {
            // Pressing at y 70 and releasing at y 20 drags a selection across the rows in between.
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, 70));
            QTest::mouseMove(view.viewport(), QPoint(12, 20));
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(12, 20));
        });
        compareViews("dragged");

        // The keys, with the focus (and its rectangle) on each view in turn.
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {Qt::Key_Down, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_End, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_PageDown, Qt::ShiftModifier},
            {Qt::Key_Up, Qt::ShiftModifier},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_End, Qt::ShiftModifier},
            {Qt::Key_N, {}},
        };
        // For each key, each view in turn takes the focus and gets the key, and a grab is taken
        // while it still has focus, so the focus rectangle is compared too. compareViews then
        // checks everything without focus.
        for (const auto &[key, modifiers] : keys) {
            QImage shots[2];
            for (int i = 0; i < 2; ++i) {
                QListView *view = two.views()[i];
                view->setFocus();
                QTRY_VERIFY(view->hasFocus());
                QTest::keyClick(view, key, modifiers);
                QTest::qWait(10);
                shots[i] = view->grab().toImage();
            }
            const QByteArray step = "key " + QKeySequence(key | modifiers).toString().toLatin1();
            QVERIFY2(shots[0] == shots[1], step.constData());
            compareViews(step.constData());
        }

        // The program's scrolls to a row.
        const int rows = two.qtNames.count();
        // Four rows, each with all four scroll hints; after each call only the vertical scroll
        // value is compared.
        for (const int row : {0, rows / 3, rows - 1, rows / 2}) {
            for (const auto hint : {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
                                    QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
                onBoth([&](QListView &view) { view.scrollTo(view.model()->index(row, 0), hint); });
                QCOMPARE(own.verticalScrollBar()->value(), qt.verticalScrollBar()->value());
            }
        }
        compareViews("scrolled to rows");

        // A change of one row at a time: inserted, removed, moved.
        onBoth([&](QListView &view) {
            auto &model = static_cast<NameListModel &>(*view.model());
            model.insertEntry("Name 0001a", 0);
            model.removeEntry(rows / 2);
            model.renameEntry(1, "Zzz moved to the end", 0);
            model.insertEntry("Zzzz the last name, much wider than the ones before it", 0);
        });
        compareViews("rows changed");
        // Pages down through the scroll bar's own action, then removes the row at the top.
        onBoth([&](QListView &view) { view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); });
        compareViews("paged down by the bar");
        onBoth([&](QListView &view) { static_cast<NameListModel &>(*view.model()).removeEntry(0); });
        compareViews("first row removed");
    }

    // Placing the rows after a change of one row asks nothing of the rows
    // out of sight, however many there are.
    void aChangeOfOneRowLooksOnlyAtTheRowsShown()
    {
        CountingNameList model(QLocale(QLocale::English));
        // Twenty thousand names make any visit to every row show up in the count.
        model.setNames(numberedNames(20000));
        NameListView view;
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.setUniformItemSizes(true);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Scrolls to value 5000 and marks row 5003 as current and selected, then waits for the
        // layout to settle.
        view.verticalScrollBar()->setValue(5000);
        model.setCurrentIndex(5003);
        model.setSelected(5003, true);
        const QString current = model.entry(5003);
        QTest::qWait(20);

        // Resets the counter, applies the change, scrolls to the current row and waits, then
        // returns how many index() calls the view made.
        const auto asked = [&](const std::function<void()> &change) {
            model.asked = 0;
            change();
            view.scrollTo(model.index(model.currentIndex()));
            QTest::qWait(20);
            return model.asked;
        };
        // Each bound of 1000 is far below the 20000 rows, so only the rows near the view may be
        // asked for.
        QVERIFY(asked([&] { model.insertEntry("Name 00001a", 0); }) < 1000);
        QVERIFY(asked([&] { model.removeEntry(10); }) < 1000);
        QVERIFY(asked([&] { model.renameEntry(20, "Name 19999a", 0); }) < 1000);
        // The scroll value stays at 5000, and the current entry and the single-row selection
        // follow their entry through the shifts.
        QCOMPARE(view.verticalScrollBar()->value(), 5000);
        QCOMPARE(model.entry(model.currentIndex()), current);
        QCOMPARE(model.selectedIndexes(), QList<int>({model.currentIndex()}));
    }
};

// Builds the application and runs each private slot; the moc include serves the Q_OBJECT class in
// this file.
QTEST_MAIN(tst_NameListView)
#include "tst_namelistview.moc"
