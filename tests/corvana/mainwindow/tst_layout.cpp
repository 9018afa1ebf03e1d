/*
 * A Qt Test suite that checks the main window's layout. It opens the window on a one-record
 * rolodex whose settings file each test writes first. The tests cover control places in twips,
 * scaling of geometry and fonts when the window is resized, captions read from the settings, menu
 * and toolbar contents, shortened captions, the disabled look, writing the first settings file,
 * and switching the pointer. init builds a fresh folder, session and window before every test, and
 * restartWith swaps in a new window that reads rewritten settings. resizeClientTo drives every
 * resize by changing the outer window until the client area reaches the size asked for.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/FirstStart.h"
#include "corvana/records/clsCorvana.h"
#include "platform/Twips.h"

#include "platform/MousePointer.h"
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <cmath>

using platform::RecordingDialogs;
using platform::twipsRect;

// The main window's design layout and how it follows the window's size.
class tst_Layout : public MainWindowTest {
    Q_OBJECT

    QSize designClient() const
    {
        // Converts frmMain's design width and height from twips to pixels; several tests first
        // require the client area to equal this size.
        return QSize(platform::twipsToPixels(frmMain::DesignWidth), platform::twipsToPixels(frmMain::DesignHeight));
    }

    // Resizes the client area to a given size and returns false if it has not reached that size
    // within 2000 ms, so callers wrap it in QVERIFY.
    bool resizeClientTo(QSize size)
    {
        // The frame around the client area is the window size minus the client size, so adding the
        // target gives the outer size. For example, a 700x500 window with a 610x420 client and a
        // target of 1220x840 is resized to 1310x920.
        window->resize(window->size() + size - window->clientArea()->size());
        return QTest::qWaitFor([&] { return window->clientArea()->size() == size; }, 2000);
    }

    // Collects only the visible top-level menu titles, so a menu that is hidden after a resize
    // would drop out of the list.
    QStringList menuBarTitles() const
    {
        QStringList titles;
        for (QAction *action : window->menuBar()->actions())
            if (action->isVisible())
                titles << action->text();
        return titles;
    }

private slots:
    // Runs before each test with a fresh folder, session and dialog recorder. The settings name
    // fields 1, 2, 4 and 14 only, so Field3 is absent and lblAddressLine2 stays empty.
    // DefaultSize=9 is the font size that resizeScalesFromTheRecord expects on txtName.
    void init()
    {
        folder = std::make_unique<CorvanaFolder>();
        session = std::make_unique<CorvanaSession>();
        dialogs = std::make_unique<RecordingDialogs>();
        folder->writeSettings("[Settings]\nField1=Name\nField2=Address line 1\nField4=Address line 3\n"
                              "Field14=Comments\n[Font]\nDefaultSize=9\n");
        // The rolodex holds one record, "Ann", in "a.crv"; restartWith reopens the same path.
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
    }

    // Each row pairs a control's object name with its design rectangle in twips; twipsRect turns
    // it into pixels.
    void controlsStandAtTheirDesignPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("fmeCompany") << "fmeCompany" << twipsRect(30, 690, 5475, 5385);
        QTest::newRow("fmeRolodex") << "fmeRolodex" << twipsRect(5580, 690, 3525, 3645);
        QTest::newRow("lstName") << "lstName" << twipsRect(120, 270, 3285, 3210);
        QTest::newRow("lstProgram") << "lstProgram" << twipsRect(120, 270, 3285, 1320);
        QTest::newRow("txtName") << "txtName" << twipsRect(1410, 300, 3855, 330);
        QTest::newRow("txtTelefax") << "txtTelefax" << twipsRect(3750, 2430, 1515, 330);
        QTest::newRow("txtComment") << "txtComment" << twipsRect(1410, 4950, 3855, 330);
        QTest::newRow("cmdTAB") << "cmdTAB" << twipsRect(4140, 330, 765, 255);
    }
    void controlsStandAtTheirDesignPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // Precondition: the window must still be at its design size, or no rectangle below could
        // match.
        QCOMPARE(window->clientArea()->size(), designClient());
        QCOMPARE(control<QWidget>(window.get(), name)->geometry(), place);
        // Only the position is compared for this label, because labels take their size from their
        // caption.
        QCOMPARE(control<QWidget>(window.get(), "lblTelefax")->pos(), twipsRect(3030, 2505, 0, 0).topLeft());
        // Docked bars span the window.
        QCOMPARE(control<QWidget>(window.get(), "Toolbar1")->geometry(), twipsRect(0, 0, 9150, 630));
        // QRect::bottom() is height minus 1, so this puts the status bar's last row on the client
        // area's last pixel row.
        QCOMPARE(control<QWidget>(window.get(), "txtStat")->geometry().bottom(), designClient().height() - 1);
        // The frames' captions.
        QCOMPARE(control<QGroupBox>(window.get(), "fmeCompany")->title(), QString("Company / Individual Information"));
        QCOMPARE(control<QGroupBox>(window.get(), "fmeProgram")->title(), QString("Associated File(s)"));
    }

    // The factors apply to the design client size. Only the height factor also scales fonts, so
    // "width only" leaves every font unchanged.
    void resizeScalesFromTheRecord_data()
    {
        QTest::addColumn<double>("widthFactor");
        QTest::addColumn<double>("heightFactor");
        QTest::newRow("twice") << 2.0 << 2.0;
        QTest::newRow("half as high") << 1.0 << 0.5;
        QTest::newRow("width only") << 1.5 << 1.0;
    }
    void resizeScalesFromTheRecord()
    {
        QFETCH(double, widthFactor);
        QFETCH(double, heightFactor);
        // The recorded geometry holds each control's design place and font size in twips; the test
        // depends on it having been taken.
        const platform::ControlGeometry &geometry = window->controlGeometry();
        QVERIFY(geometry.isRecorded());
        QMap<QWidget *, QRect> design;
        QMap<QWidget *, double> designFont;
        // Takes a pixel snapshot of every recorded widget before resizing, used later to prove the
        // design comes back exactly.
        for (qsizetype i = 0; i < geometry.count(); ++i)
            if (auto *widget = qobject_cast<QWidget *>(geometry.member(i))) {
                design[widget] = widget->geometry();
                designFont[widget] = widget->font().pointSizeF();
            }
        // The settings' DefaultSize=9 reaches the text boxes.
        QCOMPARE(designFont[control<QWidget>(window.get(), "txtName")], 9.0);

        const QSize design0 = designClient();
        QVERIFY(resizeClientTo(
            QSize(std::lround(design0.width() * widthFactor), std::lround(design0.height() * heightFactor))));
        // The factors are worked out from the client size actually reached, not from the one
        // requested, so rounding in the resize does not skew the expected rectangles.
        const double wf = double(window->clientArea()->width()) / design0.width();
        const double hf = double(window->clientArea()->height()) / design0.height();
        for (qsizetype i = 0; i < geometry.count(); ++i) {
            auto *widget = qobject_cast<QWidget *>(geometry.member(i));
            const platform::GeometryRecord &r = geometry.record(i);
            // Members that are not widgets, or whose record has ScaleWidth 0, are left out of the
            // scaling check.
            if (!widget || r.ScaleWidth == 0)
                continue;
            // Each expected rectangle scales the recorded twips, then converts them. For example,
            // txtName's Left of 1410 with wf 2 becomes twipsToPixels(2820).
            const QRect expected(platform::twipsToPixels(r.Left * wf), platform::twipsToPixels(r.Top * hf),
                                 platform::twipsToPixels(r.Width * wf), platform::twipsToPixels(r.Height * hf));
            if (qobject_cast<QLabel *>(widget))
                QCOMPARE(widget->pos(), expected.topLeft()); // labels size themselves to their caption
            else
                QCOMPARE(widget->geometry(), expected);
            // Font size follows the height factor with a floor of 8 pt.
            QCOMPARE(widget->font().pointSizeF(), std::max(r.FontSize * hf, 8.0));
        }
        // With DefaultSize 9, doubling gives 18. Halving gives 4.5, which the floor lifts to 8.
        if (heightFactor == 2.0)
            QCOMPARE(control<QWidget>(window.get(), "txtName")->font().pointSizeF(), 18.0);
        if (heightFactor == 0.5)
            QCOMPARE(control<QWidget>(window.get(), "txtName")->font().pointSizeF(), 8.0);
        // The toolbar spans the client at any width, and all four menu titles stay visible after
        // the resize.
        QCOMPARE(control<QWidget>(window.get(), "Toolbar1")->width(), window->clientArea()->width());
        QCOMPARE(menuBarTitles(), QStringList({"&File", "&Rolodex", "&Associate", "&Help"}));

        // Growing back restores the design exactly.
        QVERIFY(resizeClientTo(design0));
        // Geometry and fonts must match the snapshot exactly, which holds only if scaling starts
        // each time from the record rather than from the last resized state.
        for (auto it = design.cbegin(); it != design.cend(); ++it) {
            QCOMPARE(it.key()->geometry(), it.value());
            QCOMPARE(it.key()->font().pointSizeF(), designFont[it.key()]);
        }
        QCOMPARE(menuBarTitles(), QStringList({"&File", "&Rolodex", "&Associate", "&Help"}));
    }

    // Field3 is missing from init's settings, so the second address caption is empty rather than a
    // default.
    void fieldCaptionsComeFromTheSettings()
    {
        QCOMPARE(control<QLabel>(window.get(), "lblAddressLine1")->text(), QString("Address line 1"));
        QCOMPARE(control<QLabel>(window.get(), "lblAddressLine2")->text(), QString());
        QCOMPARE(control<QLabel>(window.get(), "lblAddressLine3")->text(), QString("Address line 3"));
        QCOMPARE(control<QLabel>(window.get(), "lblComments")->text(), QString("Comments"));
        auto *label = control<QLabel>(window.get(), "lblComments");
        // The label has been sized to its own sizeHint.
        QCOMPARE(label->size(), label->sizeHint());
    }

    // Each entry gives an action's object name, its caption and its shortcut; an empty
    // QKeySequence means the action must have no shortcut.
    void menusAndToolbarAreComplete()
    {
        const struct {
            const char *name;
            const char *caption;
            QKeySequence key;
        } items[] = {
            {"mnuNew", "&New", {}},
            {"mnuOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"mnuClone", "&Clone", {}},
            {"mnuSave", "&Save Now", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"mnuImport", "&Import...", {}},
            {"mnuExport", "&Export...", {}},
            {"mnuPrint", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"mnuPreferences", "&Preferences", {}},
            {"mnuAbort", "&Abort Changes", {}},
            {"mnuAddRecord", "&Add", QKeySequence(Qt::Key_F2)},
            {"mnuClear", "&Clear", QKeySequence(Qt::Key_F3)},
            {"mnuDeleteRecord", "&Delete", QKeySequence(Qt::Key_F8)},
            {"mnuSearchRecord", "&Search", QKeySequence(Qt::Key_F5)},
            {"mnuFindDuplicates", "&Find Duplicates...", {}},
            {"mnuHelpContents", "&Contents", QKeySequence(Qt::Key_F1)},
            {"mnuChangeTitle", "&Rename", {}},
            {"mnuDeleteEntry", "&Delete", {}},
            {"mnuDial", "Dial ", {}},
        };
        for (const auto &item : items) {
            QAction *action = menuItem(window.get(), item.name);
            // Reports the missing name here rather than crashing on a null action below.
            QVERIFY2(action, item.name);
            QCOMPARE(action->text(), QString(item.caption));
            QCOMPARE(action->shortcut(), item.key);
        }
        // Separators are recorded as "-", so both the order and the grouping of the File menu are
        // compared.
        QStringList fileMenu;
        for (QAction *action : control<QMenu>(window.get(), "mnuFile")->actions())
            fileMenu << (action->isSeparator() ? QString("-") : action->text());
        QCOMPARE(fileMenu, QStringList({"&New", "&Open", "&Clone", "-", "&Save Now", "-", "&Import...", "&Export...",
                                        "-", "&Print", "-", "&Preferences", "-", "&Abort Changes", "-", "&Close"}));
        QStringList rolodexMenu;
        for (QAction *action : control<QMenu>(window.get(), "mnuRecord")->actions())
            rolodexMenu << (action->isSeparator() ? QString("-") : action->text());
        QCOMPARE(rolodexMenu, QStringList({"&Add", "&Clear", "-", "&Delete", "&Search", "&Find Duplicates..."}));

        auto *toolbar = control<QToolBar>(window.get(), "Toolbar1");
        const QStringList captions = {"Close", "Add", "Clear", "Search", "Delete", "Print"};
        // Exactly six toolbar actions, each with an icon that actually renders at 20x20.
        QCOMPARE(toolbar->actions().size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(toolbar->actions()[i]->text(), captions[i]);
            QVERIFY(!toolbar->actions()[i]->icon().isNull());
            QVERIFY(!toolbar->actions()[i]->icon().pixmap(20, 20).isNull());
        }
    }

    // Destroys the current window before rewriting the settings, so the new window reads them when
    // it starts on the same rolodex.
    void restartWith(const QString &iniText)
    {
        window.reset();
        folder->writeSettings(iniText);
        window = startOn(folder->path("a.crv"));
    }

    // An invalid QSize() in the client column means the window stays at its design size.
    void captionsNeverCoverTheirBoxes_data()
    {
        QTest::addColumn<QString>("field2");
        QTest::addColumn<QSize>("client");
        QTest::newRow("long caption") << "Company or department name" << QSize();
        QTest::newRow("narrow, tall window") << "Address line 1" << QSize(450, 900);
        QTest::newRow("long caption, narrow window") << "Company or department name" << QSize(450, 900);
    }
    void captionsNeverCoverTheirBoxes()
    {
        QFETCH(QString, field2);
        QFETCH(QSize, client);
        // Field1, Field2, Field6, Field7 and Field8 get captions; Field3 is left unset.
        restartWith("[Settings]\nField1=Name\nField2=" + field2
                    + "\nField6=Telephone\nField7=Telefax\nField8=Home Phone\n");
        if (client.isValid())
            QVERIFY(resizeClientTo(client));
        bool anyCut = false;
        // Walks the first FixedFieldCount rows of the panel's field table, counting n from 1.
        for (int n = 1; n <= FixedFieldCount; ++n) {
            const ContactPanel::Field &row = ContactPanel::fieldTable()[size_t(n - 1)];
            auto *label = control<AutoSizeLabel>(window.get(), row.label);
            FieldBox *field = box(window.get(), row.box);
            // A label must end strictly left of its box.
            QVERIFY2(label->geometry().right() < field->x(), row.label);
            // What the label draws fits into its width.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(), row.label);
            // A label whose shown text differs from its caption is shortened: it is either empty
            // or ends in an ellipsis (U+2026), and its tooltip carries the full caption. A label
            // shown whole has no tooltip.
            if (label->text() != label->caption()) {
                anyCut = true;
                QVERIFY(label->text().isEmpty() || label->text().endsWith(QChar(0x2026)));
                QCOMPARE(label->toolTip(), label->caption());
            } else {
                QVERIFY(label->toolTip().isEmpty());
            }
        }
        // Every data row must force at least one caption to be cut.
        QVERIFY(anyCut);
        // The caption stays empty for the unset Field3, and Field2 is kept whole as the caption
        // even when the label shows it shortened.
        QCOMPARE(control<AutoSizeLabel>(window.get(), "lblAddressLine2")->caption(), QString());
        QCOMPARE(control<AutoSizeLabel>(window.get(), "lblAddressLine1")->caption(), field2);
        // Back at the design size, a short caption shows whole again.
        if (field2 == QLatin1String("Address line 1")) {
            QVERIFY(resizeClientTo(designClient()));
            QCOMPARE(control<QLabel>(window.get(), "lblAddressLine1")->text(), field2);
        }
    }

    void captionsAreNeverMarkup()
    {
        // A caption with tags and an entity must be shown literally, not rendered.
        restartWith("[Settings]\nField1=<b>Nm</b>\nField2=a &amp; b\n");
        auto *name = control<QLabel>(window.get(), "lblName");
        QCOMPARE(name->text(), QString("<b>Nm</b>"));
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(control<QLabel>(window.get(), "lblAddressLine1")->textFormat(), Qt::PlainText);
        QCOMPARE(control<QLabel>(window.get(), "txtStat")->textFormat(), Qt::PlainText);
    }

    void enlargedWindowKeepsItsProportions()
    {
        // Doubles the client size in both directions.
        QVERIFY(resizeClientTo(designClient() * 2));
        auto *toolbar = control<QWidget>(window.get(), "Toolbar1");
        auto *frame = control<QWidget>(window.get(), "fmeCompany");
        auto *status = control<QWidget>(window.get(), "txtStat");
        // No band between the toolbar and the frames: the design's 60 twips,
        // doubled.
        QCOMPARE(toolbar->geometry(), twipsRect(0, 0, 9150 * 2, 630 * 2));
        // The design gap is 690 minus 630, or 60 twips, which doubles to 120; the extra pixel
        // allows for rounding.
        QVERIFY(frame->y() - toolbar->geometry().bottom() <= platform::twipsToPixels(120) + 1);
        // The status bar grows with everything else, its text too.
        QCOMPARE(status->height(), platform::twipsToPixels(285 * 2));
        QCOMPARE(status->geometry().bottom(), window->clientArea()->height() - 1);
        QCOMPARE(status->font().pointSizeF(), 8.25 * 2);
        QVERIFY(frame->geometry().bottom() < status->y());

        // Shrinking back restores the toolbar rectangle and the status font.
        QVERIFY(resizeClientTo(designClient()));
        QCOMPARE(toolbar->geometry(), twipsRect(0, 0, 9150, 630));
        QCOMPARE(status->font().pointSizeF(), 8.25);
    }

    void withoutAFileCaptionsLookDisabled()
    {
        window.reset();
        // Starts through the launcher by clicking its cmdOpen. The window that results must have
        // txtName disabled.
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        QVERIFY(!box(window.get(), "txtName")->isEnabled());
        // Each of these widgets is disabled, and its palette's disabled text colour differs from
        // the active one.
        for (const char *name : {"lblName", "lblTelefax", "fmeCompany", "fmeRolodex"}) {
            auto *widget = control<QWidget>(window.get(), name);
            QVERIFY2(!widget->isEnabled(), name);
            // What a disabled widget draws with: greyed, not the enabled colour.
            QVERIFY2(widget->palette().color(QPalette::Disabled, QPalette::WindowText)
                         != widget->palette().color(QPalette::Active, QPalette::WindowText),
                     name);
        }
        // The active colours are black for the label and navy (0, 0, 128) for the frame caption.
        QCOMPARE(control<QWidget>(window.get(), "lblName")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(Qt::black));
        QCOMPARE(control<QWidget>(window.get(), "fmeCompany")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 0, 128));
    }

    void firstStartLabelsThePanel()
    {
        // The current window is dropped before CreateFirstSettings runs against a fresh, empty
        // folder.
        window.reset();
        CorvanaFolder fresh;
        CreateFirstSettings();
        const QString written = fresh.settingsText();
        QVERIFY(written.contains("Field1=Name"));
        QVERIFY(written.contains("Field8=Home Phone"));
        QVERIFY(written.contains("Field14=Comments"));
        window = startOn(fresh.writeRolodex("a.crv", {record({"Ann"})}));
        QCOMPARE(control<QLabel>(window.get(), "lblAddressLine2")->text(), QString("Address line 2"));
        // An existing settings file is never touched.
        fresh.writeSettings("[Settings]\nField1=Who\n");
        // A second call with a settings file already present leaves its text unchanged.
        CreateFirstSettings();
        QCOMPARE(fresh.settingsText(), QString("[Settings]\nField1=Who\n"));
        window.reset();
    }

    void pointerSwitches()
    {
        // MouseHour sets an override cursor of WaitCursor.
        window->MouseHour();
        QVERIFY(platform::mousePointer().isHourglass());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // MouseArrow clears the override entirely, so none is left on the stack.
        window->MouseArrow();
        QVERIFY(!platform::mousePointer().isHourglass());
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Builds the application and runs each private slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
