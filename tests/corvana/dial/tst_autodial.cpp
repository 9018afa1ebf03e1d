#include "../support/MainWindowFixture.h"

#include "corvana/dial/Autodial.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/DesktopLinks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using platform::MessageIcon;

namespace {

// A pseudo-terminal standing in for the modem: the program opens the
// device end by its path, the test reads what arrives at the other end and
// when.
class FakeModem {
public:
    FakeModem()
    {
        char name[256] = {};
        if (openpty(&m_controller, &m_device, name, nullptr, nullptr) != 0)
            qFatal("openpty failed");
        m_path = QString::fromLocal8Bit(name);
        // Kept open here so the controller end never reads a hang-up.
        m_notifier = std::make_unique<QSocketNotifier>(m_controller, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readArrivals(); });
        m_clock.start();
    }
    ~FakeModem()
    {
        m_notifier.reset();
        ::close(m_device);
        ::close(m_controller);
    }

    QString path() const { return m_path; }
    // Every byte that arrived, and when each chunk did (milliseconds).
    QByteArray received()
    {
        readArrivals();
        return m_received;
    }
    // When the chunk holding the start of `text` arrived, or -1.
    qint64 arrivalOf(const QByteArray &text)
    {
        const qsizetype at = received().indexOf(text);
        if (at < 0)
            return -1;
        for (const auto &[time, lengthSoFar] : m_arrivals)
            if (lengthSoFar > at)
                return time;
        return -1;
    }
    // True while a descriptor of this process other than the test's own
    // refers to the device.
    bool openedByProgram() const
    {
        const QFileInfo device(m_path);
        for (const QFileInfo &entry : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.fileName() == QString::number(m_device))
                continue;
            if (entry.symLinkTarget() == device.canonicalFilePath())
                return true;
        }
        return false;
    }

private:
    void readArrivals()
    {
        char buffer[256];
        ::fcntl(m_controller, F_SETFL, ::fcntl(m_controller, F_GETFL) | O_NONBLOCK);
        for (;;) {
            const ssize_t count = ::read(m_controller, buffer, sizeof buffer);
            if (count <= 0)
                break;
            m_arrivals.push_back({m_clock.elapsed(), m_received.size() + count});
            m_received.append(buffer, count);
        }
    }

    int m_controller = -1;
    int m_device = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QElapsedTimer m_clock;
    QByteArray m_received;
    // When each chunk arrived, and the length received with it.
    std::vector<std::pair<qint64, qsizetype>> m_arrivals;
};

} // namespace

// Dialling a contact's numbers from the main window.
class tst_Autodial : public MainWindowTest {
    Q_OBJECT

    // Opens a rolodex with one contact and shows it. The captions come from
    // the settings; without them the labels would be empty.
    void start(const QString &settings, const QString &telefax = "555-0100")
    {
        folder->writeSettings(settings
                              + "\n[Settings]\nField1=Name\nField2=Street\nField6=Telephone\nField7=Telefax\n"
                                "Field8=Home Phone\nField9=Modem\nField10=E-mail\n");
        const QString file = folder->writeRolodex(
            "friends.crv", {record({"Ann", "", "", "", "", "030 1234", telefax, "040 999", "050 777"})});
        window = startOn(file);
        QCOMPARE(box(window.get(), "txtTelefax")->text(), telefax);
    }
    QMenu *dialMenu() const { return control<QMenu>(window.get(), "mnuAutodial"); }
    void rightClick(const char *name)
    {
        QWidget *target = control<QWidget>(window.get(), name);
        QVERIFY2(target, name);
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(4, 4));
    }
    // Chooses "Dial ..." in the pop-up menu with the mouse.
    void chooseDial()
    {
        QMenu *menu = dialMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction *dial = menuItem(window.get(), "mnuDial");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(dial).center());
    }
    QString statusText() const { return control<StatusPanel>(window.get(), "txtStat")->statusText(); }

private slots:
    void dialsThroughTheModem()
    {
        FakeModem modem;
        start("[Modem]\nPort=1\nDevice1=" + modem.path() + "\n");
        box(window.get(), "txtName")->setFocus();
        rightClick("lblTelefax");
        QVERIFY(dialMenu()->isVisible());
        QCOMPARE(menuItem(window.get(), "mnuDial")->text(), QString("Dial 555-0100"));
        chooseDial();

        QCOMPARE(modem.received(), QByteArray("ATZ\rATDT555-0100\r"));
        // About two seconds between the reset and the dial command, while the
        // event loop went on (the arrivals were seen as they came).
        const qint64 reset = modem.arrivalOf("ATZ\r");
        const qint64 dialled = modem.arrivalOf("ATDT");
        QVERIFY2(reset >= 0 && dialled >= 0, modem.received().constData());
        QVERIFY2(dialled - reset >= 1800, qPrintable(QString::number(dialled - reset)));
        QVERIFY2(dialled - reset < 10000, qPrintable(QString::number(dialled - reset)));
        QCOMPARE(statusText(), QString("Dialing 555-0100"));
        QVERIFY(!modem.openedByProgram());
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void failuresShowTheErrorBoxAndSendNothing_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("mentioned");
        QTest::newRow("no port") << "" << false << "no modem port";
        QTest::newRow("port no number") << "[Modem]\nPort=x\n" << false << "\"x\"";
        QTest::newRow("missing device") << "[Modem]\nPort=2\nDevice2=/dev/no-such-modem\n"
                                        << false << "/dev/no-such-modem";
        QTest::newRow("device in use") << "[Modem]\nPort=1\nDevice1=%1\n" << true << "COM 1";
    }
    void failuresShowTheErrorBoxAndSendNothing()
    {
        QFETCH(QString, settings);
        QFETCH(bool, inUse);
        QFETCH(QString, mentioned);
        FakeModem modem;
        QSerialPort otherProgram(modem.path());
        if (inUse)
            QVERIFY(otherProgram.open(QIODevice::ReadWrite));
        start(settings.contains("%1") ? settings.arg(modem.path()) : settings);
        const QString statusBefore = statusText();
        rightClick("txtModem");
        QCOMPARE(menuItem(window.get(), "mnuDial")->text(), QString("Dial 050 777"));
        chooseDial();

        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Critical);
        QVERIFY2(dialogs->boxes[0].text.contains(mentioned), qPrintable(dialogs->boxes[0].text));
        QCOMPARE(statusText(), statusBefore);
        QCOMPARE(modem.received(), QByteArray());
    }

    void whichControlsOfferWhichNumber()
    {
        start("");
        // The Telephone box keeps its edit menu; its caption offers its number.
        rightClick("txtTelephone");
        QVERIFY(!dialMenu()->isVisible());
        const struct {
            const char *control;
            const char *offered;
        } offers[] = {
            {"lblTelephone", "030 1234"},    {"lblTelefax", "555-0100"},      {"txtTelefax", "555-0100"},
            {"lblHomeTelephone", "040 999"}, {"txtHomeTelephone", "040 999"}, {"lblModem", "050 777"},
            {"txtModem", "050 777"},
        };
        for (const auto &offer : offers) {
            box(window.get(), "txtName")->setFocus();
            rightClick(offer.control);
            QVERIFY2(dialMenu()->isVisible(), offer.control);
            QCOMPARE(menuItem(window.get(), "mnuDial")->text(), QString("Dial ") + offer.offered);
            dialMenu()->hide();
        }
        rightClick("lblName");
        QVERIFY(!dialMenu()->isVisible());
        QVERIFY(dialogs->boxes.isEmpty());
        // The offscreen platform does not hand activation back after a
        // pop-up, as a desktop does.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        // The focus follows the mouse over the four captions, also while the
        // user is typing elsewhere.
        const struct {
            const char *label;
            const char *box;
        } captions[] = {{"lblTelephone", "txtTelephone"},
                        {"lblTelefax", "txtTelefax"},
                        {"lblHomeTelephone", "txtHomeTelephone"},
                        {"lblModem", "txtModem"}};
        for (const auto &caption : captions) {
            typeInto(box(window.get(), "txtAddressLine1"), "x");
            moveMouseOver(control<QWidget>(window.get(), caption.label));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(window.get(), caption.box)));
        }
        moveMouseOver(control<QWidget>(window.get(), "lblEmail1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(window.get(), "txtModem")));
    }

    void theMenuKeysOfferTheNumbersToDial_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("context-menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void theMenuKeysOfferTheNumbersToDial()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        platform::RecordingDesktopLinks desktop;
        start("[Modem]\nPort=1\nDialThrough=Desktop\n");
        // The boxes whose right click offers their number do so from the
        // keyboard.
        const struct {
            const char *box;
            const char *number;
        } boxes[] = {{"txtTelefax", "555-0100"}, {"txtHomeTelephone", "040 999"}, {"txtModem", "050 777"}};
        for (const auto &offer : boxes) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            box(window.get(), "txtName")->setFocus();
            for (int presses = 0; presses < 20 && QApplication::focusWidget() != box(window.get(), offer.box);
                 ++presses)
                pressKey(window.get(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(window.get(), offer.box)));
            pressKey(window.get(), key, modifiers);
            QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(dialMenu()));
            QCOMPARE(menuItem(window.get(), "mnuDial")->text(), QString("Dial ") + offer.number);
            QTest::keyClick(dialMenu(), Qt::Key_Down);
            QTest::keyClick(dialMenu(), Qt::Key_Return);
            QVERIFY(!dialMenu()->isVisible());
            QCOMPARE(statusText(), QString("Dialing ") + offer.number);
        }
        QCOMPARE(desktop.opened.size(), 3);

        // The Telephone box keeps its edit menu, with its number to dial at
        // the end, since its caption cannot be reached from the keyboard.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        box(window.get(), "txtTelephone")->setFocus();
        pressKey(window.get(), key, modifiers);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(menu != dialMenu());
        QCOMPARE(menu->actions().constLast(), menuItem(window.get(), "mnuDial"));
        QCOMPARE(menuItem(window.get(), "mnuDial")->text(), QString("Dial 030 1234"));
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(desktop.opened.size(), 4);
        QCOMPARE(statusText(), QString("Dialing 030 1234"));
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void dialsThroughTheTelephoneApplication()
    {
        platform::RecordingDesktopLinks desktop;
        start("[Modem]\nPort=1\nDialThrough=Desktop\n", "+49 (30) 555-01 #2");
        rightClick("txtTelefax");
        chooseDial();
        QCOMPARE(desktop.opened, QList<QUrl>({QUrl("tel:+493055501%232")}));
        QCOMPARE(statusText(), QString("Dialing +49 (30) 555-01 #2"));
        QVERIFY(dialogs->boxes.isEmpty());

        // Without a telephone application, or a number, the Error box says so.
        desktop.answer = false;
        rightClick("lblTelefax");
        chooseDial();
        replaceText(box(window.get(), "txtModem"), "");
        rightClick("lblModem");
        chooseDial();
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(dialogs->boxes.size(), 2);
        QVERIFY(dialogs->boxes[0].text.contains("telephone application"));
        QVERIFY(dialogs->boxes[1].text.contains("no number"));
        for (const auto &shown : dialogs->boxes)
            QCOMPARE(shown.title, QString("Error"));
    }
};

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

QTEST_MAIN(tst_Autodial)
#include "tst_autodial.moc"
