/*
 * Checks the tab-delimited field helpers and the contact record class built on them. The helpers
 * cover reading, counting, deleting and replacing numbered fields, a case-insensitive search and
 * replace, and the problems reported for bad field numbers. Every case runs under a
 * ReportedProblems guard that routes the toolkit's problem reports into a list. Each check can
 * then assert that a valid call reports nothing, and that a failing call reports exactly one
 * problem with the expected title and description. Each data-driven slot pairs a _data function
 * that fills a table of rows with a body that fetches those rows by column name.
 */
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/clsCorvana.h"

#include <QtTest>
#include <functional>

namespace {

// Keeps what the toolkit reports while it lives, in place of the boxes.
class ReportedProblems {
public:
    // The guard's own handler is installed before the list is cleared. The handler it replaced is
    // kept so that the destructor can put it back.
    ReportedProblems()
        : m_previous(installToolkitProblemHandler(&record))
    {
        reported().clear();
    }
    ~ReportedProblems() { installToolkitProblemHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(ReportedProblems)

    const QList<ToolkitProblem> &problems() const { return reported(); }

private:
    // The list is a function-local static because record is a plain function with no object to
    // reach. Every guard shares this one list, which is why the constructor empties it.
    static QList<ToolkitProblem> &reported()
    {
        static QList<ToolkitProblem> list;
        return list;
    }
    // Has the handler signature, so its address can be installed. Problems are appended in the
    // order they are reported.
    static void record(const ToolkitProblem &problem) { reported().append(problem); }

    // The handler that was installed before this guard, restored when the guard is destroyed.
    ToolkitProblemHandler m_previous;
};

} // namespace

class tst_FieldToolkit : public QObject {
    Q_OBJECT
private slots:
    // Fields are numbered from 1. A number that is zero, negative or past the last field gives an
    // empty string without any report. Only the plain spaces at the ends of the chosen field are
    // removed.
    void delimiterGivesTheTrimmedField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text") << "" << 1 << "";
        QTest::newRow("one field") << "Ann" << 1 << "Ann";
        QTest::newRow("past the only field") << "Ann" << 2 << "";
        QTest::newRow("empty middle field") << "A\t\tC" << 2 << "";
        QTest::newRow("after an empty field") << "A\t\tC" << 3 << "C";
        QTest::newRow("end spaces go, inner stay") << "  Ann  Lee \tB" << 1 << "Ann  Lee";
        QTest::newRow("only spaces are trimmed") << " \u00a0x\u00a0 " << 1 << "\u00a0x\u00a0";
        QTest::newRow("last field before a final TAB") << "A\tB\t" << 2 << "B";
        QTest::newRow("a final TAB starts no field") << "A\tB\t" << 3 << "";
        QTest::newRow("field 0") << "A\tB" << 0 << "";
        QTest::newRow("negative field") << "A\tB" << -3 << "";
        // 32767 is the largest qint16, the type the field number is passed as.
        QTest::newRow("largest field number") << "A\tB" << 32767 << "";
        QTest::newRow("deleted marker") << "*" << 1 << "*";
        QTest::newRow("field of only spaces") << "A\t   \tC" << 2 << "";
    }
    void delimiterGivesTheTrimmedField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        ReportedProblems reported;
        // The int column is narrowed to qint16 here; every row's number fits that type.
        QCOMPARE(Delimiter(text, TAB, qint16(n)), expected);
        QVERIFY(reported.problems().isEmpty());
    }

    // The count is one more than the number of delimiters, except that a single trailing delimiter
    // adds nothing. So "A\tB\t" counts 2, and both empty text and a lone TAB count 1.
    void fieldCountCountsDelimiters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty text") << "" << qint64(1);
        QTest::newRow("no delimiter") << "A" << qint64(1);
        QTest::newRow("two fields") << "A\tB" << qint64(2);
        QTest::newRow("final TAB adds none") << "A\t" << qint64(1);
        QTest::newRow("two and a final TAB") << "A\tB\t" << qint64(2);
        QTest::newRow("only a TAB") << "\t" << qint64(1);
        QTest::newRow("empty fields") << "\t\t\tx" << qint64(4);
        // A contact with many associated files is longer than 32,767
        // characters and still counted right.
        QTest::newRow("32,768 characters") << QString(32768, QLatin1Char('a')) << qint64(1);
        // 39,999 tabs followed by x give 40,000 fields, beyond what a qint16 can hold, and the
        // expected count is a qint64.
        QTest::newRow("40,000 fields") << QString(39999, QLatin1Char('\t')) + "x" << qint64(40000);
    }
    void fieldCountCountsDelimiters()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        ReportedProblems reported;
        QCOMPARE(DelimiterFieldCount(text, TAB), expected);
        QVERIFY(reported.problems().isEmpty());
    }

    // Joins 5000 fields, "field 1" to "field 5000", with TAB, so the record passes 40,000
    // characters. Reading, counting, deleting and replacing are then each checked deep inside it.
    void fieldsOfALongRecordAreFound()
    {
        QStringList fields;
        for (int i = 1; i <= 5000; ++i)
            fields << QStringLiteral("field %1").arg(i);
        const QString record = fields.join(TAB);
        QVERIFY(record.size() > 40000);
        QCOMPARE(Delimiter(record, TAB, 4999), QString("field 4999"));
        QCOMPARE(DelimiterFieldCount(record, TAB), qint64(5000));
        // Deleting field 4000 takes out one field and one delimiter, so 5000 fields become 4999.
        QCOMPARE(DelimiterFieldCount(DeleteDelimiter(record, TAB, 4000), TAB), qint64(4999));
        QCOMPARE(Delimiter(ReplaceDelimiter(record, TAB, 4500, "new"), TAB, 4500), QString("new"));
    }

    // The field goes together with one neighbouring TAB: the following TAB for the first field,
    // the preceding TAB for the last. The ends of the result lose their spaces, and a number past
    // the last field leaves the text unchanged.
    void deleteDelimiterRemovesFieldAndItsDelimiter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "T1\tP1\tT2\tP2" << 1 << "P1\tT2\tP2";
        QTest::newRow("middle") << "T1\tP1\tT2\tP2" << 3 << "T1\tP1\tP2";
        QTest::newRow("last") << "T1\tP1\tT2\tP2" << 4 << "T1\tP1\tT2";
        QTest::newRow("last of two leaves no TAB") << "T1\tP1" << 2 << "T1";
        QTest::newRow("leading TAB is not doubled") << "\tA\tB" << 1 << "B";
        QTest::newRow("spaces at the ends of the result") << " A \tB " << 2 << "A";
        QTest::newRow("only field") << "Ann" << 1 << "";
        QTest::newRow("empty middle field") << "A\t\tC" << 2 << "A\tC";
        QTest::newRow("beyond the last field") << "A\tB" << 3 << "A\tB";
        // 30000 still fits a qint16 when the body narrows it, so this row reaches the past-the-end
        // path and not an overflow.
        QTest::newRow("far beyond") << "A\tB" << 30000 << "A\tB";
    }
    void deleteDelimiterRemovesFieldAndItsDelimiter()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        ReportedProblems reported;
        QCOMPARE(DeleteDelimiter(text, TAB, qint16(n)), expected);
        QVERIFY(reported.problems().isEmpty());
    }

    // The value is a QVariant, so a number is written in its text form. A number past the last
    // field leaves the record as it was, without a report.
    void replaceDelimiterPutsTheValueInPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("middle") << "A\tB\tC" << 2 << QVariant("X") << "A\tX\tC";
        QTest::newRow("first") << "A\tB\tC" << 1 << QVariant("X") << "X\tB\tC";
        QTest::newRow("last") << "A\tB\tC" << 3 << QVariant("X") << "A\tB\tX";
        QTest::newRow("number turned into text") << "A\tB\tC" << 2 << QVariant(42) << "A\t42\tC";
        QTest::newRow("empty middle field") << "A\t\tC" << 2 << QVariant("X") << "A\tX\tC";
        QTest::newRow("beyond the last field") << "A\tB" << 4 << QVariant("X") << "A\tB";
    }
    void replaceDelimiterPutsTheValueInPlace()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        ReportedProblems reported;
        QCOMPARE(ReplaceDelimiter(text, TAB, qint16(n), value), expected);
        QVERIFY(reported.problems().isEmpty());
    }

    // Only the first occurrence is replaced, matched without regard to letter case, beyond ASCII
    // too. An empty or absent search text leaves the text unchanged.
    void srhRplReplacesTheFirstMatchIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other case") << "Letter to Bob"
                                    << "BOB"
                                    << "Ann"
                                    << "Letter to Ann";
        QTest::newRow("first occurrence only") << "aXa"
                                               << "a"
                                               << "b"
                                               << "bXa";
        QTest::newRow("no occurrence") << "Letter"
                                       << "zz"
                                       << "y"
                                       << "Letter";
        QTest::newRow("beyond ASCII") << "Frau Müller, Bonn"
                                      << "MÜLLER"
                                      << "X"
                                      << "Frau X, Bonn";
        // Upper-casing makes "ß" two letters; the match must not shift.
        QTest::newRow("after a sharp s") << "Straße 1 Ab"
                                         << "ab"
                                         << "x"
                                         << "Straße 1 x";
        QTest::newRow("empty search text") << "abc"
                                           << ""
                                           << "X"
                                           << "abc";
        // Each doubled backslash in the literals is one character. The match covers the whole
        // text, so only the replacement remains.
        QTest::newRow("whole text") << "C:\\Data\\A.DOC"
                                    << "c:\\data\\a.doc"
                                    << "new"
                                    << "new";
    }
    void srhRplReplacesTheFirstMatchIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        ReportedProblems reported;
        QCOMPARE(SrhRpl(text, find, replacement), expected);
        QVERIFY(reported.problems().isEmpty());
    }

    // Each row carries the failing call itself. The std::function type is declared as a metatype
    // at the end of the file so that the table can hold it.
    void failuresReportTheOperation_data()
    {
        QTest::addColumn<std::function<QString()>>("call");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        const QString invalid = "Invalid procedure call or argument";
        // -32768 is the smallest qint16. Reading at that number is reported as an overflow, with
        // its own title, whereas reading at 0 or -3 gives no report at all.
        QTest::newRow("field before the smallest number")
            << std::function<QString()>([] { return Delimiter("A\tB", TAB, -32768); })
            << "Error - Kitbag32.clsStrMan.Delimiter"
            << "Overflow";
        // Deleting or replacing field 0, or a negative field, is reported as an invalid argument,
        // and the title names the operation.
        QTest::newRow("delete field 0") << std::function<QString()>([] { return DeleteDelimiter("A\tB", TAB, 0); })
                                        << "DeleteDelimiter" << invalid;
        QTest::newRow("delete a negative field")
            << std::function<QString()>([] { return DeleteDelimiter("A\tB", TAB, -2); }) << "DeleteDelimiter"
            << invalid;
        QTest::newRow("replace field 0") << std::function<QString()>([] {
            return ReplaceDelimiter("A\tB", TAB, 0, "X");
        }) << "ReplaceDelimiter" << invalid;
    }
    void failuresReportTheOperation()
    {
        QFETCH(std::function<QString()>, call);
        QFETCH(QString, title);
        QFETCH(QString, description);
        ReportedProblems reported;
        // A failing call returns an empty string and adds exactly one problem to the list.
        QCOMPARE(call(), QString());
        QCOMPARE(reported.problems().size(), 1);
        QCOMPARE(reported.problems()[0].title, title);
        QCOMPARE(reported.problems()[0].description, description);
    }

    // Fills every fixed field with a space-padded value and appends two extra fields after them.
    // It then checks that each property reads its own numbered field, trimmed.
    void contactPropertiesReadTheirFields()
    {
        QStringList fields;
        for (int i = 1; i <= FixedFieldCount; ++i)
            fields << QStringLiteral(" value %1 ").arg(i);
        const QString record = fields.join(TAB) + "\tLetter\t/home/ann/letter.odt";
        clsCorvana contact;
        // A default-constructed contact holds an empty record.
        QCOMPARE(contact.Address(), QString());
        contact.setAddress(record);
        QCOMPARE(contact.Address(), record);

        using Property = QString (clsCorvana::*)() const;
        const std::pair<Property, int> properties[] = {
            {&clsCorvana::Name, 1},         {&clsCorvana::AddressLine1, 2},  {&clsCorvana::AddressLine2, 3},
            {&clsCorvana::AddressLine3, 4}, {&clsCorvana::AddressLine4, 5},  {&clsCorvana::Telephone, 6},
            {&clsCorvana::Telefax, 7},      {&clsCorvana::HomeTelephone, 8}, {&clsCorvana::Modem, 9},
            {&clsCorvana::Email1, 10},      {&clsCorvana::Email2, 11},       {&clsCorvana::URL1, 12},
            {&clsCorvana::URL2, 13},        {&clsCorvana::Comment, 14},
        };
        // Calls each property through its member pointer. The padding spaces of " value n " are
        // gone in the result.
        for (const auto &[property, field] : properties)
            QCOMPARE((contact.*property)(), QStringLiteral("value %1").arg(field));

        // Nothing is cached: a new record string is read afresh.
        contact.setAddress("Bob");
        QCOMPARE(contact.Name(), QString("Bob"));
        // A one-field record has no field 14, so the comment reads empty.
        QCOMPARE(contact.Comment(), QString());

        // A contact built from DeletedRecord reads "*" as its name and nothing in any other
        // property.
        const clsCorvana deleted(DeletedRecord);
        QCOMPARE(deleted.Name(), QString("*"));
        for (const auto &[property, field] : properties) {
            // The name field is skipped because it holds the deletion marker.
            if (field != FieldName)
                QCOMPARE((deleted.*property)(), QString());
        }
    }
};

// Lets QTest store and fetch std::function values in table columns.
Q_DECLARE_METATYPE(std::function<QString()>)

QTEST_MAIN(tst_FieldToolkit)
#include "tst_fieldtoolkit.moc"
