// Measures the search a user waits for in Corvana's main window with a
// large rolodex: from OK in the search window until the name list shows the
// new selection, by name and through all fields, with few and with very many
// hits. Baselines: the collection's own GlobalSearch alone, and one plain
// case-blind scan of every listed name for one text.
#include "RolodexGenerator.h"

#include "corvana/mainwindow/frmMain.h"
#include "corvana/records/CaseFolding.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ContactCount = 100000;
constexpr int Repeats = 5;

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Runs one search through the real window and returns the milliseconds from
// the click on OK until the list is repainted.
double timedSearch(frmMain &window, const QString &text, bool global)
{
    QElapsedTimer clock;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, poll] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(1, *poll);
            return;
        }
        *poll = nullptr;
        dialog->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(text);
        dialog->findChild<QCheckBox *>(QStringLiteral("chkGlobal"))->setChecked(global);
        clock.start();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    };
    QTimer::singleShot(0, *poll);
    window.SearchRecord();
    window.findChild<QListView *>(QStringLiteral("lstName"))->viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedProgramFolder folder("CORVANA_HOME");
    platform::RecordingDialogs dialogs;

    const QString path = folder.filePath(QStringLiteral("large.crv"));
    RolodexGenerator generator;
    if (generator.writeFile(path, ContactCount) < 0)
        qFatal("cannot write %s", qPrintable(path));

    CorvanaSession session;
    frmMain window(session, path);
    window.Start();
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    while (timer->isActive() || window.nameList()->count() == 0)
        QCoreApplication::processEvents();
    const int listed = window.nameList()->count();
    std::printf("file: %d contacts, %d names listed\n", ContactCount, listed);

    // Baseline 1: one case-blind scan of every listed name for one text.
    std::vector<double> scan;
    int scanHits = 0;
    for (int r = 0; r < Repeats; ++r) {
        QElapsedTimer clock;
        clock.start();
        const QString needle = foldedText(u"an");
        scanHits = 0;
        for (int i = 0; i < listed; ++i)
            scanHits += indexOfFolded(window.nameList()->entry(i), needle) >= 0;
        scan.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double scanMs = median(scan);
    std::printf("%-52s median %8.2f ms  (%d hits)\n", "baseline: scan all names once for \"an\"", scanMs, scanHits);

    const struct {
        const char *what;
        const char *text;
        bool global;
        double targetMs;
    } cases[] = {
        {"by name \"an\"", "an", false, 200},
        {"by name \"zzz\" (no hit)", "zzz", false, 200},
        {"global, a town (one contact in 18)", "tromsø", true, 500},
        {"global, a trade fair comment (\"fair\")", "fair", true, 500},
        {"global, every contact (\"example\")", "example", true, 1000},
        {"global, no hit", "no such text", true, 500},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        std::vector<double> ms;
        std::vector<double> collectionMs;
        qsizetype hitNames = 0;
        for (int r = 0; r < Repeats; ++r) {
            ms.push_back(timedSearch(window, text, c.global));
            if (c.global) {
                QElapsedTimer clock;
                clock.start();
                const QString result = window.rolodex()->GlobalSearch(text);
                collectionMs.push_back(clock.nsecsElapsed() / 1e6);
                hitNames = result.count(QLatin1Char('\t'));
            }
        }
        const qsizetype selected = window.nameList()->selectedIndexes().size();
        std::printf("%-52s median %8.2f ms  (%lld selected, target < %.0f ms)\n", c.what, median(ms),
                    static_cast<long long>(selected), c.targetMs);
        if (c.global) {
            std::printf("  %-50s median %8.2f ms  (%lld contacts hit; one scan per hit name: ~%.0f ms)\n",
                        "of which GlobalSearch", median(collectionMs), static_cast<long long>(hitNames),
                        scanMs * double(hitNames));
        }
    }

    // Leave without the unload's save of 100,000 contacts.
    session.NoFileOpen = true;
    return 0;
}
