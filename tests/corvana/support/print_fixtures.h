#pragma once

// A rolodex with its name list, a recording printer and recorded boxes in
// a temporary program folder: what a printout needs to run in a test.

#include "corvana/print/Printout.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "corvana/support/core_fixtures.h"
#include "platform/Dialogs.h"
#include "platform/printing/RecordingPrinter.h"

#include <QStringList>

// A record string with the name and the four address lines filled as
// given, a number in every telephone field and the rest empty.
inline QString contactRecord(const QString &name, const QString &line1 = QString(), const QString &line2 = QString(),
                             const QString &line3 = QString(), const QString &line4 = QString())
{
    return QStringList({name, line1, line2, line3, line4, "T-" + name, "F-" + name, "H-" + name, "M-" + name,
                        "mail@example.com", "", "https://example.com", "", "a comment"})
        .join('\t');
}

struct PrintFixture {
    ScopedProgramFolder home{"CORVANA_HOME"};
    platform::RecordingDialogs boxes;
    RecordingStatusLine status;
    NameListModel names;
    clsRolodex rolodex{status, names};
    platform::RecordingPrinter printer;

    void add(const QStringList &records)
    {
        for (const QString &record : records)
            rolodex.AddNewAddress(record);
        rolodex.FillListBox(names, QString());
    }
    // `count` contacts "Name001", "Name002" ... with one address line,
    // so that the list keeps them in that order.
    void addNumbered(int count, const QString &line1 = QStringLiteral("Street"))
    {
        QStringList records;
        for (int i = 1; i <= count; ++i)
            records << contactRecord(numberedName(i), line1);
        add(records);
    }
    static QString numberedName(int i) { return QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0')); }

    PrintScope scope(bool selectedOnly = false) const { return {rolodex, names, selectedOnly}; }
};
