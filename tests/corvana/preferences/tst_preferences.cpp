/*
 * Tests the preferences window (frmPrefer) both on its own and as reached from the launcher and
 * the menu. open() writes an ini text into the fixture's folder, reads it into session->Settings
 * as start-up does, and shows a frmPrefer on those settings. find looks up its controls, stored
 * reads keys back from the settings file, and leave closes the window one of three ways. Close and
 * Esc are expected to accept and store every tab's values; the close box rejects, writes nothing
 * and drops in-memory changes such as the chosen font. The helpers in the anonymous namespace
 * drive lists, buttons and line edits by mouse and keyboard, as a user would.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/preferences/frmPrefer.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/settings/IniFile.h"
#include "corvana/settings/Settings.h"
#include "corvana/support/core_fixtures.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using platform::MessageIcon;

namespace {

// Two installed fonts the tests choose between, whatever the system has.
QStringList installedFonts()
{
    // Every family the font database lists except private ones; callers that need two fonts check
    // the count themselves.
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    return families;
}

// Item texts in row order.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QString chosen(const QListWidget *list)
{
    // An item that is current but not selected counts as no choice, so the result is an empty
    // string.
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void clickEntry(QListWidget *list, const QString &text)
{
    // The text must match exactly; a failed QVERIFY2 returns only from this helper, but the test
    // is still marked failed.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Scrolling first makes the item's rectangle visible, so the click lands on it inside the
    // viewport.
    list->scrollToItem(found.constFirst());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.constFirst()).center());
}

void click(QWidget *dialog, const char *name)
{
    // Looked up by object name; a missing button fails the test with that name.
    auto *button = dialog->findChild<QAbstractButton *>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QLineEdit *box, const QString &text)
{
    // Ctrl+A then Delete empties the box by keys, so the new text is typed as a user would type
    // it.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The control with the focus, or `window` while none has it.
QWidget *focused(QWidget *window)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

// Presses Tab until `target` has the focus; false when it never gets it.
bool tabTo(QWidget *window, QWidget *target)
{
    // At most 30 Tab presses, each sent to the focused widget, or to the window while nothing has
    // the focus.
    for (int presses = 0; presses < 30 && QApplication::focusWidget() != target; ++presses)
        QTest::keyClick(focused(window), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// The three ways of leaving the preferences window; used as a data column, which needs the
// Q_DECLARE_METATYPE at the end of the file.
enum class Leaving { CloseButton, EscapeKey, CloseBox };

} // namespace

class tst_Preferences : public MainWindowTest {
    Q_OBJECT

    // Replaced by the next test's window; it holds nothing of the folder.
    std::unique_ptr<frmPrefer> preferences;

    // Opens the window on `iniText` as the stored settings, read at start-up
    // as the main window does.
    void open(const QString &iniText)
    {
        folder->writeSettings(iniText);
        // The settings are read from the file just written, so the window starts from exactly
        // iniText.
        session->Settings = ReadIniSettings();
        preferences = std::make_unique<frmPrefer>(session->Settings);
        preferences->show();
        QVERIFY(QTest::qWaitForWindowExposed(preferences.get()));
    }
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // A wrong name aborts the whole run with qFatal rather than handing back null.
        T *found = preferences->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("frmPrefer has no %s", name);
        return found;
    }
    // Missing keys come back empty, which the tests compare against QString().
    QString stored(const QString &section, const QString &key) const { return ReadIniString(section, key); }
    void leave(Leaving how)
    {
        switch (how) {
        case Leaving::CloseButton:
            click(preferences.get(), "cmdOK");
            break;
        case Leaving::EscapeKey:
            // Esc goes to the focused control, or to the window while none has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preferences.get(),
                            Qt::Key_Escape);
            break;
        case Leaving::CloseBox:
            preferences->close();
            break;
        }
        // Each way of leaving must hide the window.
        QVERIFY(!preferences->isVisible());
    }

private slots:
    // The base's clean-up, with the preferences window, which changes the
    // session's settings, going first.
    void cleanup()
    {
        // The preferences window is destroyed before the main window, session, dialogs and folder
        // it may refer to.
        preferences.reset();
        window.reset();
        session.reset();
        dialogs.reset();
        folder.reset();
    }

    void opensOnTheProgramsTabWithTheStoredSettings()
    {
        const QStringList fonts = installedFonts();
        QVERIFY(fonts.size() >= 2);
        const QString font = fonts.at(1);
        // Programs 0, 1 and 3 are given with no 2, so the list is expected to stop after "Sheets".
        open(QStringLiteral("[Programs]\n0_Prog=Editor\n0_Path=/usr/bin/ed\n1_Prog=Sheets\n1_Path=/usr/bin/sc\n"
                            "3_Prog=Beyond the gap\n[Screen]\nMinimize=True\n"
                            "[Settings]\nField1=Company\nField6=Phone\nField14=Notes\n"
                            "[Font]\nDefaultFont=%1\nDefaultSize=12\n"
                            "[Modem]\nPort=3\nDevice3=/dev/ttyUSB0\n")
                 .arg(font));

        QCOMPARE(preferences->windowTitle(), QString("Preferences"));
        // The size comes from a 6240 by 4545 twip rectangle and is fixed, since the minimum equals
        // the maximum.
        QCOMPARE(preferences->size(), platform::twipsRect(0, 0, 6240, 4545).size());
        QCOMPARE(preferences->minimumSize(), preferences->maximumSize());
        QVERIFY(!(preferences->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        auto *tabs = find<QTabWidget>("ssTab");
        // Index 1 is "Associated Programs".
        QCOMPARE(tabs->currentIndex(), 1);
        QStringList tabCaptions;
        for (int i = 0; i < tabs->count(); ++i)
            tabCaptions << tabs->tabText(i);
        QCOMPARE(tabCaptions, QStringList({"Fonts", "Associated Programs", "Settings", "Autodial"}));
        const struct {
            const char *name;
            const char *caption;
        } captions[] = {
            {"cmdOK", "Close"},
            {"cmdAdd", "&Add"},
            {"cmdUpdate", "&Update"},
            {"cmdLocate", "&Locate"},
            {"chkMinimize", "Minimize program on execution"},
            {"lblTitle", "Title"},
            {"lblLocation", "Path \\ Filename"},
            {"fmeLanguage", "Default font"},
            {"Frame3", "Font size"},
            {"fmePrograms", "Programs"},
            {"Frame2", "Field descriptions"},
            {"Frame4", "Modem comm port"},
            {"lblFont", "This is a sample of the selected font."},
            {"lblField(1)", "Field 1"},
            {"lblField(14)", "Field 14"},
        };
        for (const auto &row : captions) {
            QWidget *control = find(row.name);
            // Group boxes show their caption as a title; the other controls expose it as the
            // "text" property.
            const QString caption = qobject_cast<QGroupBox *>(control) ? static_cast<QGroupBox *>(control)->title()
                                                                       : control->property("text").toString();
            QCOMPARE(caption, QString(row.caption));
        }
        // Every control of a tab lies inside its page.
        for (int i = 0; i < tabs->count(); ++i)
            for (QWidget *child : tabs->widget(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(tabs->widget(i)->rect().contains(child->geometry()), qPrintable(child->objectName()));

        // The program list stops at the first missing title; its first
        // entry is shown.
        auto *programs = find<QListWidget>("lstPrograms");
        QCOMPARE(entries(programs), QStringList({"Editor", "Sheets"}));
        QCOMPARE(chosen(programs), QString("Editor"));
        QCOMPARE(find<QLineEdit>("txtTitle")->text(), QString("Editor"));
        QCOMPARE(find<QLineEdit>("txtLocation")->text(), QString("/usr/bin/ed"));
        QVERIFY(find<QCheckBox>("chkMinimize")->isChecked());

        QCOMPARE(find<QLineEdit>("txtField(1)")->text(), QString("Company"));
        QCOMPARE(find<QLineEdit>("txtField(2)")->text(), QString());
        QCOMPARE(find<QLineEdit>("txtField(6)")->text(), QString("Phone"));
        QCOMPARE(find<QLineEdit>("txtField(14)")->text(), QString("Notes"));

        // Every installed font, sorted, the default one chosen and shown in
        // the sample at the default size.
        auto *fontList = find<QListWidget>("lstFont");
        QStringList sorted = fonts;
        // The order is compared without regard to case, and both sides are lowercased, so names
        // differing only in case may sit in either order.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(entries(fontList).size(), fonts.size());
        QCOMPARE(entries(fontList).join('\n').toLower(), sorted.join('\n').toLower());
        QCOMPARE(chosen(fontList), font);
        QCOMPARE(find<QLabel>("lblFontSize")->text(), QString("12"));
        QCOMPARE(find<QSlider>("Slider1")->value(), 12);
        // The slider runs from 8 to 14.
        QCOMPARE(find<QSlider>("Slider1")->minimum(), 8);
        QCOMPARE(find<QSlider>("Slider1")->maximum(), 14);
        QCOMPARE(find<QLabel>("lblFont")->font().family(), font);
        QCOMPARE(find<QLabel>("lblFont")->font().pointSizeF(), 12.0);

        // Nine ports, each with the device it stands for, and the desktop's
        // telephone application.
        auto *ports = find<QListWidget>("lstComm");
        // Ten entries: nine ports and the telephone application. Port 1 carries its default device
        // /dev/ttyS0, while port 3 takes Device3 from the ini, /dev/ttyUSB0, in its data and
        // tooltip.
        QCOMPARE(entries(ports), QStringList({"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8",
                                              "COM 9", "Telephone application"}));
        QCOMPARE(chosen(ports), QString("COM 3"));
        QCOMPARE(ports->item(0)->data(Qt::UserRole).toString(), QString("/dev/ttyS0"));
        QCOMPARE(ports->item(2)->data(Qt::UserRole).toString(), QString("/dev/ttyUSB0"));
        QVERIFY(ports->item(2)->toolTip().contains("/dev/ttyUSB0"));
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void closingSavesEverythingAndTheCloseBoxNothing_data()
    {
        QTest::addColumn<Leaving>("how");
        QTest::newRow("Close") << Leaving::CloseButton;
        QTest::newRow("Esc") << Leaving::EscapeKey;
        QTest::newRow("close box") << Leaving::CloseBox;
    }
    void closingSavesEverythingAndTheCloseBoxNothing()
    {
        QFETCH(Leaving, how);
        const QStringList fonts = installedFonts();
        // A comment line, a section and CRLF line ends, so the close-box case can require the file
        // to be unchanged byte for byte.
        const QString before = QStringLiteral("; kept as it is\r\n[LastFile]\r\nFile=/data/friends.crv\r\n");
        open(before);
        const QString fontInForce = session->Settings.DefaultFont;
        // A font other than the one in force, so choosing it is a real change.
        const QString font = fonts.at(0) == fontInForce ? fonts.at(1) : fonts.at(0);

        // The user's changes on every tab, by mouse and keyboard.
        auto *tabs = find<QTabWidget>("ssTab");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
        QCOMPARE(tabs->currentIndex(), 0);
        clickEntry(find<QListWidget>("lstFont"), font);
        auto *slider = find<QSlider>("Slider1");
        slider->setFocus();
        // Four Right presses from the starting size 8 give 12.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(find<QLabel>("lblFontSize")->text(), QString("12"));
        QCOMPARE(find<QLabel>("lblFont")->font().pointSizeF(), 12.0);
        QCOMPARE(find<QLabel>("lblFont")->font().family(), font);
        // A font click changes the default font in memory at once.
        QCOMPARE(session->Settings.DefaultFont, font);

        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QTest::mouseClick(find<QCheckBox>("chkMinimize"), Qt::LeftButton);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        retype(find<QLineEdit>("txtField(6)"), "Phone");
        retype(find<QLineEdit>("txtField(14)"), "Notes");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
        // No [Modem] section, so no port is chosen until COM 7 is clicked.
        QCOMPARE(chosen(find<QListWidget>("lstComm")), QString());
        clickEntry(find<QListWidget>("lstComm"), "COM 7");

        leave(how);
        if (how == Leaving::CloseBox) {
            // The close box leaves the file as it was, rejects, and keeps the in-memory port, size
            // and font from before.
            QCOMPARE(folder->settingsText(), before);
            QCOMPARE(preferences->result(), int(QDialog::Rejected));
            QCOMPARE(session->Settings.ModemPort, QString());
            QCOMPARE(session->Settings.DefaultSize, QString("8"));
            // The font chosen is dropped too: the main window and the
            // printouts keep the one in force before.
            QCOMPARE(session->Settings.DefaultFont, fontInForce);
            return;
        }
        // Close and Esc both accept, store port 7 and size 12 in memory and in the file, and keep
        // the [LastFile] section.
        QCOMPARE(preferences->result(), int(QDialog::Accepted));
        QCOMPARE(session->Settings.ModemPort, QString("7"));
        QCOMPARE(session->Settings.DefaultSize, QString("12"));
        QCOMPARE(stored("Modem", "Port"), QString("7"));
        QCOMPARE(stored("Screen", "Minimize"), QString("True"));
        QCOMPARE(stored("Settings", "Field6"), QString("Phone"));
        QCOMPARE(stored("Settings", "Field14"), QString("Notes"));
        QCOMPARE(stored("Font", "DefaultFont"), font);
        QCOMPARE(stored("Font", "DefaultSize"), QString("12"));
        QCOMPARE(stored("LastFile", "File"), QString("/data/friends.crv"));
        // Stored in order: port, minimise, field descriptions, fonts; the
        // telephone application was not chosen and leaves no key.
        const QString text = folder->settingsText();
        QVERIFY(text.startsWith(before));
        QStringList sections;
        // Matches section headers at the start of each line; the sections written follow the
        // existing [LastFile] one in the order listed.
        for (const QRegularExpressionMatch &match :
             QRegularExpression("^\\[(\\w+)\\]", QRegularExpression::MultilineOption).globalMatch(text))
            sections << match.captured(1);
        QCOMPARE(sections, QStringList({"LastFile", "Modem", "Screen", "Settings", "Font"}));
        // No DialThrough key, because the telephone application was never chosen.
        QVERIFY(!text.contains("DialThrough"));
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void addUpdateAndLocatePrograms()
    {
        open("[Programs]\n0_Prog=Editor\n0_Path=/usr/bin/ed\n");
        auto *programs = find<QListWidget>("lstPrograms");
        auto *title = find<QLineEdit>("txtTitle");
        auto *location = find<QLineEdit>("txtLocation");

        // Locate offers the files that can be run; a cancelled dialog or a
        // pattern leaves the path box alone.
        dialogs->fileAnswers << "/opt/sheets/bin/sheets"
                             << ""
                             << "*.exe";
        click(preferences.get(), "cmdLocate");
        QCOMPARE(location->text(), QString("/opt/sheets/bin/sheets"));
        click(preferences.get(), "cmdLocate");
        click(preferences.get(), "cmdLocate");
        QCOMPARE(location->text(), QString("/opt/sheets/bin/sheets"));
        QCOMPARE(dialogs->fileRequests.size(), 3);
        const platform::OpenFileRequest request = dialogs->fileRequests.first();
        QCOMPARE(request.title, QString("Locate programs"));
#ifdef Q_OS_WIN
        QCOMPARE(request.filter, QString("Programs (*.exe) | *.exe"));
        QCOMPARE(request.defaultExtension, QString("exe"));
        QCOMPARE(request.initialName, QString("*.exe"));
#else
        QVERIFY(request.programsOnly);
        QVERIFY(!request.filter.contains(".exe"));
        QCOMPARE(request.defaultExtension, QString());
#endif
        // Nothing is stored until Add.
        QCOMPARE(stored("Programs", "1_Path"), QString());

        retype(title, "Sheets");
        // Add stores the entry under the next number, 1 after Editor's 0, lists it and empties
        // both boxes.
        click(preferences.get(), "cmdAdd");
        QCOMPARE(stored("Programs", "1_Prog"), QString("Sheets"));
        QCOMPARE(stored("Programs", "1_Path"), QString("/opt/sheets/bin/sheets"));
        QCOMPARE(entries(programs), QStringList({"Editor", "Sheets"}));
        QCOMPARE(title->text(), QString());
        QCOMPARE(location->text(), QString());

        // Clicking an entry shows it; Update stores it under its own number
        // and shows the first entry again.
        clickEntry(programs, "Sheets");
        QCOMPARE(location->text(), QString("/opt/sheets/bin/sheets"));
        retype(title, "Spreadsheet");
        // Update rewrites 1_Prog in place and selects the first entry again.
        click(preferences.get(), "cmdUpdate");
        QCOMPARE(stored("Programs", "1_Prog"), QString("Spreadsheet"));
        QCOMPARE(entries(programs), QStringList({"Editor", "Spreadsheet"}));
        QCOMPARE(chosen(programs), QString("Editor"));
        QCOMPARE(title->text(), QString("Editor"));

        // An empty title is stored at the end but not listed, so the next
        // Add takes the same number again.
        title->clear();
        retype(location, "/bin/hidden");
        click(preferences.get(), "cmdAdd");
        QCOMPARE(entries(programs), QStringList({"Editor", "Spreadsheet"}));
        QCOMPARE(stored("Programs", "2_Path"), QString("/bin/hidden"));
        QTest::keyClicks(title, "Viewer");
        QTest::keyClicks(location, "/usr/bin/view");
        click(preferences.get(), "cmdAdd");
        QCOMPARE(entries(programs), QStringList({"Editor", "Spreadsheet", "Viewer"}));
        QCOMPARE(stored("Programs", "2_Path"), QString("/usr/bin/view"));

        // Emptying the first title hides every entry; their keys stay.
        QCOMPARE(chosen(programs), QString("Editor"));
        // The list stops at the first missing title, so emptying entry 0's title and updating
        // leaves it empty, while 1_Prog stays stored.
        title->clear();
        click(preferences.get(), "cmdUpdate");
        QCOMPARE(entries(programs), QStringList());
        QCOMPARE(stored("Programs", "1_Prog"), QString("Spreadsheet"));
        // With nothing selected Update stores nothing.
        const QString text = folder->settingsText();
        // With no entry selected, Update leaves the settings text unchanged.
        QTest::keyClicks(title, "Ghost");
        click(preferences.get(), "cmdUpdate");
        QCOMPARE(folder->settingsText(), text);
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void programsTabFollowsTheScreenAndEnterInThePathLocates()
    {
        open("[Programs]\n0_Prog=Editor\n0_Path=/usr/bin/ed\n");
        const QString before = folder->settingsText();
        // Tabbing starts from the program list so the order below is taken from there.
        QVERIFY(tabTo(preferences.get(), find("lstPrograms")));
        // Down the boxes in the order they are filled in, then the buttons
        // that store them.
        const QStringList order = {"txtTitle", "txtLocation", "cmdLocate", "cmdAdd", "cmdUpdate", "chkMinimize"};
        for (const QString &name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // Shift+Tab walks back from chkMinimize: i starts at 4 (cmdUpdate) and ends at 0
        // (txtTitle).
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
        }

        // Enter in the path box looks for the program from the path typed.
        auto *location = find<QLineEdit>("txtLocation");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), location);
        QTest::keyClick(location, Qt::Key_A, Qt::ControlModifier);
        // A path inside the fixture's folder; the file request starts in that folder.
        QTest::keyClicks(location, folder->path() + "/viewer");
        dialogs->fileAnswers << "/opt/view/bin/viewer";
        // Return runs Locate instead of closing the window, and nothing is stored.
        QTest::keyClick(location, Qt::Key_Return);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].initialFolder, folder->path());
        QCOMPARE(location->text(), QString("/opt/view/bin/viewer"));
        QVERIFY(preferences->isVisible());
        QCOMPARE(folder->settingsText(), before);
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void addKeepsAProgramAnotherCorvanaAddedMeanwhile()
    {
        open("[Programs]\n0_Prog=Editor\n0_Path=/usr/bin/ed\n");
        // A second Corvana on the same settings adds a program while this
        // window is open.
        storeSetting("Programs", "1_Prog", "Sheets");
        storeSetting("Programs", "1_Path", "/opt/sheets");

        retype(find<QLineEdit>("txtTitle"), "Viewer");
        retype(find<QLineEdit>("txtLocation"), "/usr/bin/view");
        // Add keeps Sheets at 1 and takes number 2, and the list shows the three entries: both the
        // number and the list follow the stored keys, not the list as it was opened.
        click(preferences.get(), "cmdAdd");
        QCOMPARE(stored("Programs", "1_Prog"), QString("Sheets"));
        QCOMPARE(stored("Programs", "1_Path"), QString("/opt/sheets"));
        QCOMPARE(stored("Programs", "2_Prog"), QString("Viewer"));
        QCOMPARE(stored("Programs", "2_Path"), QString("/usr/bin/view"));
        QCOMPARE(entries(find<QListWidget>("lstPrograms")), QStringList({"Editor", "Sheets", "Viewer"}));
    }

    void portsSizesAndFontsOutsideTheLists_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("sliderAt");
        QTest::addColumn<double>("sampleSize");
        // Sizes outside 8 to 14 put the slider at the nearer end (20 gives 14, 6 gives 8); "big"
        // gives 8 with an 8-point sample; 10.5 puts the slider at 11 and the sample at 10.5. None
        // of the ports "", 0, 12 or x picks an entry.
        QTest::newRow("empty port, large size") << ""
                                                << "20" << 14 << 20.0;
        QTest::newRow("port 0, small size") << "0"
                                            << "6" << 8 << 6.0;
        QTest::newRow("port 12, size no number") << "12"
                                                 << "big" << 8 << 8.0;
        QTest::newRow("port x, half size") << "x"
                                           << "10.5" << 11 << 10.5;
    }
    void portsSizesAndFontsOutsideTheLists()
    {
        QFETCH(QString, port);
        QFETCH(QString, size);
        QFETCH(int, sliderAt);
        QFETCH(double, sampleSize);
        // A family name that is not installed, so no list entry matches it.
        const QString missingFont = QStringLiteral("No Such Font Corvana");
        open(QStringLiteral("[Font]\nDefaultFont=%1\nDefaultSize=%2\n[Modem]\nPort=%3\n").arg(missingFont, size, port));

        QCOMPARE(chosen(find<QListWidget>("lstComm")), QString());
        // The stored size stays on show; the slider stands at the nearest end.
        QCOMPARE(find<QLabel>("lblFontSize")->text(), size);
        QCOMPARE(find<QSlider>("Slider1")->value(), sliderAt);
        // A font that is not installed keeps its name; the sample shows the
        // system's substitute at the stored size.
        QCOMPARE(chosen(find<QListWidget>("lstFont")), QString());
        auto *sample = find<QLabel>("lblFont");
        QCOMPARE(sample->font().family(), missingFont);
        QCOMPARE(sample->font().pointSizeF(), sampleSize);
        // The tooltip names the family QFontInfo resolves the missing font to.
        QVERIFY(sample->toolTip().contains(QFontInfo(sample->font()).family()));
        QCOMPARE(session->Settings.DefaultFont, missingFont);

        // Focus on the tabs selects nothing either.
        find<QTabWidget>("ssTab")->tabBar()->setFocus();
        QCOMPARE(chosen(find<QListWidget>("lstFont")), QString());

        // Close keeps the stored size and font as they were and writes no port.
        click(preferences.get(), "cmdOK");
        QCOMPARE(stored("Modem", "Port"), QString());
        QCOMPARE(stored("Font", "DefaultSize"), size);
        QCOMPARE(stored("Font", "DefaultFont"), missingFont);
    }

    void movingTheSliderReplacesAStoredSizeOutsideItsRange()
    {
        open("[Font]\nDefaultSize=20\n");
        auto *slider = find<QSlider>("Slider1");
        slider->setFocus();
        // One Left press from 14 gives 13, which replaces the stored 20, and Esc then saves it.
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(find<QLabel>("lblFontSize")->text(), QString("13"));
        QCOMPARE(find<QLabel>("lblFont")->font().pointSizeF(), 13.0);
        QTest::keyClick(slider, Qt::Key_Escape);
        QCOMPARE(stored("Font", "DefaultSize"), QString("13"));
    }

    void telephoneApplicationKeepsTheModemPort()
    {
        open("[Modem]\nPort=4\n");
        // The telephone application stores DialThrough=Desktop and keeps Port=4 on disk and in
        // memory.
        clickEntry(find<QListWidget>("lstComm"), "Telephone application");
        click(preferences.get(), "cmdOK");
        QCOMPARE(stored("Modem", "DialThrough"), QString("Desktop"));
        QCOMPARE(stored("Modem", "Port"), QString("4"));
        QCOMPARE(session->Settings.ModemPort, QString("4"));

        // Opened again, the telephone application is chosen; going back to
        // a port says so in the file.
        preferences = std::make_unique<frmPrefer>(session->Settings);
        preferences->show();
        QCOMPARE(chosen(find<QListWidget>("lstComm")), QString("Telephone application"));
        clickEntry(find<QListWidget>("lstComm"), "COM 2");
        click(preferences.get(), "cmdOK");
        // Going back to a port writes DialThrough=Modem and that port's number.
        QCOMPARE(stored("Modem", "DialThrough"), QString("Modem"));
        QCOMPARE(stored("Modem", "Port"), QString("2"));
    }

    void reachedFromTheLauncherAndTheMenu()
    {
        // Launcher action 4 shows the window; Esc saves and opens the last file.
        const QString file = folder->writeRolodex("friends.crv", {record({"Ann"}), record({"Bob"})});
        SettingsProblems lastFileProblems;
        SaveLastFile(file, lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        bool shown = false;
        // The watch belongs to this object, which lives until the test ends.
        auto starting = std::make_unique<QObject>();
        whenModalShows(starting.get(), "frmPrefer", [&shown](QDialog *dialog) {
            shown = true;
            // Field1 is changed and Esc saves it; the lblName caption below then reads "Company".
            retype(dialog->findChild<QLineEdit *>("txtField(1)"), "Company");
            QTest::keyClick(dialog->findChild<QLineEdit *>("txtField(1)"), Qt::Key_Escape);
        });
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdSet")->click(); });
        QVERIFY(shown);
        // After the preferences window is left, the timer opens the last file.
        QVERIFY(waitForTimer(window.get()));
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + file + "]");
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob"}));
        QCOMPARE(control<AutoSizeLabel>(window.get(), "lblName")->caption(), QString("Company"));
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void aNewSizeIsAppliedAtOnceAndTheCaretEndsTheName()
    {
        const QString file = folder->writeRolodex("friends.crv", {record({"Ann"}), record({"Bob"})});
        SettingsProblems lastFileProblems;
        SaveLastFile(file, lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        bool shown = false;
        auto starting = std::make_unique<QObject>();
        // Keys only: the Fonts tab, the slider to its end, Esc.
        whenModalShows(starting.get(), "frmPrefer", [&shown](QDialog *dialog) {
            shown = true;
            // A failed step still leaves the window, so the test goes on.
            const auto leave = qScopeGuard([dialog] { dialog->close(); });
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *tabs = dialog->findChild<QTabWidget *>("ssTab");
            auto *slider = dialog->findChild<QSlider *>("Slider1");
            // Tab to the tab bar, Left to the Fonts tab, Tab to the slider, then End puts it at
            // 14.
            QVERIFY(tabTo(dialog, tabs->tabBar()));
            QTest::keyClick(tabs->tabBar(), Qt::Key_Left);
            QCOMPARE(tabs->currentIndex(), 0);
            QVERIFY(tabTo(dialog, slider));
            QTest::keyClick(slider, Qt::Key_End);
            QCOMPARE(dialog->findChild<QLabel *>("lblFontSize")->text(), QString("14"));
            QTest::keyClick(slider, Qt::Key_Escape);
            // The desktop hands the activation back to the main window before
            // the file opens; the offscreen platform does not by itself.
            QWidget *mainWindow = dialog->parentWidget();
            mainWindow->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        });
        window = startWithLauncher([](frmAction *launcher) {
            launcher->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(launcher));
            // Alt+S presses "&Set Preferences" whichever control has the focus.
            QTest::keyClick(focused(launcher), Qt::Key_S, Qt::AltModifier);
        });
        QVERIFY(shown);
        QVERIFY(waitForTimer(window.get()));
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob"}));

        // The fields and captions at the new size, scaled to the window as
        // every font is.
        const double heightFactor = window->clientArea()->height()
                                    / double(platform::twipsToPixels(frmMain::DesignHeight));
        const double expected = std::max(14 * heightFactor, 8.0);
        for (const char *name : {"txtName", "txtComment", "lblTelephone", "lblName"}) {
            const double size = control<QWidget>(window.get(), name)->font().pointSizeF();
            QVERIFY2(qAbs(size - expected) < 0.01,
                     qPrintable(QString("%1: %2, not %3").arg(name).arg(size).arg(expected)));
        }
        // Resizing keeps the new size.
        window->resize(window->width(), window->height() + 40);
        QTest::qWait(20);
        const double grown = std::max(
            14 * window->clientArea()->height() / double(platform::twipsToPixels(frmMain::DesignHeight)), 8.0);
        QVERIFY(qAbs(box(window.get(), "txtName")->font().pointSizeF() - grown) < 0.01);

        // The file shown again, the caret behind the name in the Name box.
        FieldBox *name = box(window.get(), "txtName");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
        QCOMPARE(name->text(), QString("Ann"));
        // The caret sits at 3, the length of "Ann", with nothing selected.
        QCOMPARE(name->cursorPosition(), 3);
        QVERIFY(!name->hasSelectedText());
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void closeBoxFromTheMenuOpensNothing()
    {
        SettingsProblems lastFileProblems;
        SaveLastFile(folder->writeRolodex("friends.crv", {record({"Ann"})}), lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        // "Open Existing File", cancelled: no file is open.
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        QVERIFY(session->NoFileOpen);
        const QString before = folder->settingsText();
        bool shown = false;
        const QString fontInForce = session->Settings.DefaultFont;
        // The watch is tied to the main window, which owns the menu that opens the dialog.
        whenModalShows(window.get(), "frmPrefer", [this, &shown, fontInForce](QDialog *dialog) {
            shown = true;
            QTest::mouseClick(dialog->findChild<QCheckBox *>("chkMinimize"), Qt::LeftButton);
            auto *fonts = dialog->findChild<QListWidget *>("lstFont");
            // A font other than the one in force, taken from the first two rows; its click changes
            // the in-memory default at once.
            clickEntry(fonts, fonts->item(0)->text() == fontInForce ? fonts->item(1)->text() : fonts->item(0)->text());
            QVERIFY(session->Settings.DefaultFont != fontInForce);
            dialog->close();
        });
        menuItem(window.get(), "mnuPreferences")->trigger();
        QVERIFY(shown);
        // Closing from the menu starts no timer; the 150 ms wait gives any timer time to fire
        // before NoFileOpen is checked.
        QVERIFY(!window->findChild<QTimer *>("Timer1")->isActive());
        QTest::qWait(150);
        QVERIFY(session->NoFileOpen);
        QCOMPARE(window->windowTitle(), QString("Corvana Version 2.0"));
        QCOMPARE(folder->settingsText(), before);
        // The close box drops the font change, and the settings text stays as it was.
        QCOMPARE(session->Settings.DefaultFont, fontInForce);
        QVERIFY(dialogs->boxes.isEmpty());
    }
};

// Needed for QTest::addColumn<Leaving> and QFETCH to carry the enum.
Q_DECLARE_METATYPE(Leaving)

QTEST_MAIN(tst_Preferences)
#include "tst_preferences.moc"
