#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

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
        const QString path = QStringLiteral(SOURCE_TREE "/corvana/") + folder;
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"),
                                                QRegularExpression::MultilineOption);
        int files = 0;
        QStringList offending;
        QDirIterator it(path, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile source(file);
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file));
            ++files;
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString included = match.next().captured(1);
                if (included.startsWith(QLatin1String("corvana/mainwindow/")))
                    offending << QFileInfo(file).fileName() + QStringLiteral(": ") + included;
            }
        }
        QVERIFY2(files > 0, qPrintable(path));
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
        const QString path = QStringLiteral(SOURCE_TREE "/corvana/") + folder;
        static const QRegularExpression forbidden(
            QStringLiteral("^\\s*#\\s*include\\s*[\"<]platform/(Dialogs|MousePointer)\\.h[\">]"
                           "|\\b(dialogs|mousePointer|showMessage)\\s*\\(|\\bHourglassScope\\b"),
            QRegularExpression::MultilineOption);
        int files = 0;
        QStringList offending;
        QDirIterator it(path, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile source(file);
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file));
            ++files;
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = forbidden.globalMatch(text); match.hasNext();)
                offending << QFileInfo(file).fileName() + QStringLiteral(": ") + match.next().captured(0).trimmed();
        }
        QVERIFY2(files > 0, qPrintable(path));
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_FolderSeams)
#include "tst_folderseams.moc"
