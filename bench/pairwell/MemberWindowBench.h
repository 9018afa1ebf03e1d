#pragma once

// What the benchmarks of Pairwell's member window share: medians of
// repeated runs, and the window driven as staff drive it.

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace bench {

inline double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Median of `repeats` runs of `work`, in milliseconds.
inline double medianMs(int repeats, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return medianOf(times);
}

inline void click(frmPatientInfo &window, const char *name)
{
    window.findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// One of a data control's arrows ("MoveNext", "MoveLast", ...).
inline void arrow(frmPatientInfo &window, const char *view, const char *button)
{
    window.findChild<DataControl *>(QString::fromLatin1(view))
        ->findChild<QToolButton *>(QString::fromLatin1(button))
        ->click();
}

// Types a new member, Bench Marker of 555-0000, and answers every
// question, ready for "Save All Info".
inline void enterBenchMember(frmPatientInfo &window)
{
    const QList<QPair<int, QString>> boxes = {{0, "Bench"}, {1, "Marker"}, {2, "555-0000"}, {6, "33"},
                                              {13, "F"},    {16, "28"},    {15, "40"}};
    for (const auto &[box, text] : boxes)
        window.Text1(box)->setText(text);
    while (window.CurrentQuestion() < 50) {
        window.optAnswer(window.CurrentQuestion() % 2)->setChecked(true);
        click(window, "cmdNextQuestion");
    }
}

// The last box shown, when it is not the one that tells a member was
// added; empty when it is.
inline QString unlessMemberAdded(const platform::RecordingDialogs &dialogs)
{
    const QString added = QStringLiteral("New member successfully added to database!");
    if (!dialogs.boxes.isEmpty() && dialogs.boxes.last().text == added)
        return QString();
    return dialogs.boxes.isEmpty() ? QStringLiteral("no box") : dialogs.boxes.last().text;
}

} // namespace bench
