// Measures what a user waits for in Corvana's main window with a large
// rolodex: opening the file until the list is shown and the first contact
// displayed, the write-back when the mouse moves over the name list, adding
// and deleting a contact, at 100,000 and at 1,000,000 contacts. Each change
// is timed until the window has handled the events it posted (the list's
// layout included). Runs the real window (offscreen by default).
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int Repeats = 25;
int ContactCount = 100000;

// A figure of /proc/self/status in KB ("VmRSS").
qint64 memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Time from `clock`'s start until the posted events are handled.
qint64 untilSettled(QElapsedTimer &clock)
{
    QCoreApplication::processEvents();
    return clock.nsecsElapsed();
}

// Surnames built from syllables, so the names are as varied as a real
// address book's: many thousands of surnames, a few dozen first names.
QString surname(QRandomGenerator &random)
{
    static const char *syllables[] = {"ber", "kal", "mon", "ster", "ri",  "van", "dor", "lin", "ga",  "schu",
                                      "ö",   "tel", "man", "son",  "ro",  "ci",  "ne",  "ha",  "gen", "pe",
                                      "wa",  "li",  "tor", "sa",   "bel", "mü",  "ar",  "ez",  "ko",  "fi"};
    QString name;
    const int parts = 2 + random.bounded(2);
    for (int i = 0; i < parts; ++i)
        name += QString::fromUtf8(syllables[random.bounded(30)]);
    name[0] = name[0].toUpper();
    return name;
}

QString writeRolodex(const QString &path, int count)
{
    static const char *firstNames[] = {"Anna", "Bob",  "Carla", "David", "Eva",   "Frank",  "Greta", "Hugo",
                                       "Ida",  "Jan",  "Karin", "Lars",  "Maria", "Nils",   "Olga",  "Paul",
                                       "Rita", "Sven", "Tina",  "Uwe",   "Vera",  "Walter", "Xenia", "Yusuf"};
    QRandomGenerator random(20261216);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1, %2 (%3)")
                                 .arg(surname(random), QString::fromUtf8(firstNames[random.bounded(24)]))
                                 .arg(i);
        const QString line = QStringList({name, QStringLiteral("%1 High Street").arg(i), QStringLiteral("Flat 2"),
                                          QStringLiteral("Springfield"), QStringLiteral("12345"),
                                          QStringLiteral("+1 555 %1").arg(i), QString(), QString(), QString(),
                                          QStringLiteral("contact%1@example.com").arg(i), QString(),
                                          QStringLiteral("https://example.com/%1").arg(i), QString(),
                                          QStringLiteral("Met at the fair")})
                                 .join(QLatin1Char('\t'));
        file.write(line.toUtf8() + "\r\n");
    }
    return path;
}

// Types `text` into `box` key by key, as the user would.
void typeText(QWidget *box, const QString &text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(ns / 1e6); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double max() { return *std::max_element(ms.begin(), ms.end()); }
};

void report(const char *what, Figures figures, double targetMs)
{
    std::printf("%-44s median %8.2f ms  max %8.2f ms  (%d runs, %d contacts, target < %.0f ms)\n", what,
                figures.median(), figures.max(), int(figures.ms.size()), ContactCount, targetMs);
}

void measure(int contacts)
{
    ContactCount = contacts;
    ScopedProgramFolder folder("CORVANA_HOME");
    platform::RecordingDialogs dialogs;
    std::printf("\n");

    const QString path = writeRolodex(folder.filePath(QStringLiteral("large.crv")), ContactCount);
    const qint64 bytes = QFileInfo(path).size();

    // Baseline: the same bytes read and split into lines, nothing parsed.
    QElapsedTimer clock;
    clock.start();
    QFile raw(path);
    raw.open(QIODevice::ReadOnly);
    const qsizetype lines = raw.readAll().count('\n');
    const double baselineMs = clock.nsecsElapsed() / 1e6;
    std::printf("file: %d contacts, %.1f MB\n", ContactCount, bytes / 1e6);
    std::printf("%-44s %8.2f ms  (%lld lines)\n", "baseline: read the file's bytes", baselineMs,
                static_cast<long long>(lines));

    // Opening: the start-up timer's action 5, until the list is painted and
    // the first contact is on screen.
    malloc_trim(0);
    const qint64 rssBefore = memoryKb("VmRSS:");
    CorvanaSession session;
    frmMain window(session, path);
    window.Start();
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    timer->stop();
    QListView *list = window.findChild<QListView *>(QStringLiteral("lstName"));
    auto *name = window.findChild<FieldBox *>(QStringLiteral("txtName"));
    // A timer that ticks whenever the program gets to its events: the
    // longest time between two ticks is the longest the window could not
    // paint.
    QTimer ticker;
    ticker.setInterval(0);
    QElapsedTimer sinceTick;
    qint64 longestWaitNs = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWaitNs = std::max(longestWaitNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    clock.restart();
    timer->start(0);
    sinceTick.start();
    ticker.start();
    while (timer->isActive() || name->text().isEmpty())
        QCoreApplication::processEvents();
    list->viewport()->repaint();
    const double openMs = clock.nsecsElapsed() / 1e6;
    longestWaitNs = std::max(longestWaitNs, sinceTick.nsecsElapsed()); // from the last tick to the end
    ticker.stop();
    std::printf("%-44s %8.2f ms  (%d names listed, target < %d ms)\n", "open file, list shown, first contact", openMs,
                window.nameList()->count(), contacts >= 1000000 ? 3000 : 1000);
    std::printf("%-44s %8.2f ms  (the list's sort and the first contact)\n",
                "open: longest time the window cannot paint", longestWaitNs / 1e6);
    malloc_trim(0);
    const qint64 rssLoaded = memoryKb("VmRSS:");
    std::printf("%-44s %8.2f x the file (%.1f MB, target <= 2)\n", "memory: window with the file and its list",
                (rssLoaded - rssBefore) * 1024.0 / double(bytes), (rssLoaded - rssBefore) / 1024.0);
    window.activateWindow();
    QAction *addCommand = window.findChild<QAction *>(QStringLiteral("mnuAddRecord"));
    QAction *deleteCommand = window.findChild<QAction *>(QStringLiteral("mnuDeleteRecord"));

    auto *telephone = window.findChild<FieldBox *>(QStringLiteral("txtTelephone"));
    Figures writeBack;
    for (int i = 0; i < Repeats; ++i) {
        window.DisplayAddress(window.nameList()->entry((i * 3989) % window.nameList()->count()));
        typeText(telephone, QString::number(i % 10));
        const QPoint at(20 + i % 2, 40 + i % 2);
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        clock.restart();
        QApplication::sendEvent(list->viewport(), &move);
        writeBack.add(untilSettled(clock));
        if (window.RecordChanged())
            qFatal("the mouse move wrote nothing back");
    }
    report("write-back on mouse move (edited field)", writeBack, 50);

    // A renamed contact is stored as a new one: one row more in the list.
    Figures renamed;
    for (int i = 0; i < Repeats; ++i) {
        window.DisplayAddress(window.nameList()->entry((i * 4517) % window.nameList()->count()));
        typeText(name, QStringLiteral(" renamed"));
        const QPoint at(20 + i % 2, 40 + i % 2);
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        clock.restart();
        QApplication::sendEvent(list->viewport(), &move);
        renamed.add(untilSettled(clock));
    }
    report("write-back on mouse move (renamed)", renamed, 16);

    Figures add;
    for (int i = 0; i < Repeats; ++i) {
        window.ClearFields();
        typeText(name, QStringLiteral("Zz New Contact %1").arg(i));
        clock.restart();
        addCommand->trigger();
        add.add(untilSettled(clock));
    }
    report("add a contact (F2)", add, 16);

    Figures remove;
    for (int i = 0; i < Repeats; ++i) {
        const int row = (i * 7919) % window.nameList()->count();
        window.nameList()->setCurrentIndex(row);
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        clock.restart();
        deleteCommand->trigger();
        remove.add(untilSettled(clock));
    }
    report("delete a contact (F8, answered Yes)", remove, 16);
    // The name list's fill at load (collect, sort, reset), on a list that no
    // view shows.
    Figures refill;
    NameListModel bare;
    for (int i = 0; i < 5; ++i) {
        clock.restart();
        window.rolodex()->FillListBox(bare, QString());
        refill.add(clock.nsecsElapsed());
    }
    report("name-list fill (FillListBox)", refill, contacts >= 1000000 ? 600 : 60);
    std::printf("contacts listed at the end: %d\n", window.nameList()->count());

    // Leave without the unload's save of every contact.
    session.NoFileOpen = true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int contacts : {100000, 1000000})
        measure(contacts);
    return 0;
}
