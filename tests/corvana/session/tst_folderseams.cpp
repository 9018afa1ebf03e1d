#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Each place in the sources of corvana/`folder` (its subfolders included)
// where `pattern` matches, as "file: matched text"; `files` counts the
// files read, so a misnamed folder cannot pass by holding nothing.
QStringList matchesInFolder(const QString &folder, const QRegularExpression &pattern, int &files)
{
    QStringList found;
    QDirIterator it(QStringLiteral(SOURCE_TREE "/corvana/") + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            found << file + QStringLiteral(": cannot be read");
            continue;
        }
        ++files;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = pattern.globalMatch(text); match.hasNext();)
            found << QFileInfo(file).fileName() + QStringLiteral(": ") + match.next().captured(0).trimmed();
    }
    return found;
}

} // namespace

// The windows that the main window opens know nothing of it: they take
// what they need when they are made (the session, a print request) and
// hand their results back through their own accessors. A window folder
// that included the main window's folder would bring the coupling back.
class tst_FolderSeams : public QObject {
    Q_OBJECT
private slots:
    void windowsIncludeNothingOfTheMainWindow_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *folder : {"printwindow", "preferences", "clone", "controls", "session", "importwindow",
                                   "exportwindow", "duplicateswindow"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void windowsIncludeNothingOfTheMainWindow()
    {
        QFETCH(QString, folder);
        static const QRegularExpression include(
            QStringLiteral("^\\s*#\\s*include\\s*[\"<]corvana/mainwindow/[^\">]+[\">]"),
            QRegularExpression::MultilineOption);
        int files = 0;
        const QStringList offending = matchesInFolder(folder, include, files);
        QVERIFY2(files > 0, qPrintable(folder));
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
    }

    // The records, settings, printouts and associations report what went
    // wrong as values; only the windows show boxes and set the pointer.
    void domainCodeNeitherShowsBoxesNorSetsThePointer_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *folder : {"records", "settings", "print", "associations"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void domainCodeNeitherShowsBoxesNorSetsThePointer()
    {
        QFETCH(QString, folder);
        static const QRegularExpression forbidden(
            QStringLiteral("^\\s*#\\s*include\\s*[\"<]platform/(Dialogs|MousePointer)\\.h[\">]"
                           "|\\b(dialogs|mousePointer|showMessage)\\s*\\(|\\bHourglassScope\\b"),
            QRegularExpression::MultilineOption);
        int files = 0;
        const QStringList offending = matchesInFolder(folder, forbidden, files);
        QVERIFY2(files > 0, qPrintable(folder));
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_FolderSeams)
#include "tst_folderseams.moc"
