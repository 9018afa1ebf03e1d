/*
 * Tests the member value helpers: reading the leading number of a text, deciding whether a whole
 * text is one number, writing a double as plain decimal text, rounding half to even, stepping a
 * text up or down by one, trimming spaces, checking the sex field, and validating a new or edited
 * member. Each data-driven slot is paired with a `_data` function. That function fills QTest rows,
 * and the slot fetches each row's columns and compares one call's result with them.
 */
#include "pairwell/members/MemberValidation.h"
#include "pairwell/members/MemberValues.h"

#include <QMap>
#include <QtTest>

class tst_MemberValues : public QObject {
    Q_OBJECT
private slots:
    void numericValue_data();
    void numericValue();
    void isNumber_data();
    void isNumber();
    void decimalText_data();
    void decimalText();
    void roundHalfEven_data();
    void roundHalfEven();
    void spinButtons_data();
    void spinButtons();
    void trimOnlySpaces();
    void sexIgnoresCaseAndSpaces();
    void validationRulesInOrder();
};

void tst_MemberValues::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Empty or non-numeric text reads as zero instead of failing. "25 years" shows that only the
    // leading number is taken and the rest is ignored.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("whole") << "30" << 30.0;
    QTest::newRow("leading spaces") << "  42" << 42.0;
    QTest::newRow("fraction") << "25.5" << 25.5;
    QTest::newRow("leading number of text") << "25 years" << 25.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("point first") << ".5" << 0.5;
}

void tst_MemberValues::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumericValue(text), value);
}

void tst_MemberValues::isNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    // Unlike NumericValue, IsNumber needs the whole text to be one number, although spaces around
    // it are allowed. A blank text is not a number.
    QTest::newRow("whole") << "30" << true;
    QTest::newRow("spaces around") << "  30 " << true;
    QTest::newRow("fraction") << "25.5" << true;
    QTest::newRow("trailing word") << "30 years" << false;
    QTest::newRow("two numbers") << "30 40" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("letters") << "thirty" << false;
}

void tst_MemberValues::isNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(IsNumber(text), number);
}

void tst_MemberValues::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 30.0 << "30";
    QTest::newRow("fraction") << 26.5 << "26.5";
    QTest::newRow("negative") << -3.25 << "-3.25";
    // Minus zero is written without its sign.
    QTest::newRow("minus zero") << -0.0 << "0";
    // Large values are written out digit by digit, never in exponent form.
    QTest::newRow("10^20") << 1e20 << "100000000000000000000";
    QTest::newRow("above 10^15") << 2.5e15 << "2500000000000000";
    QTest::newRow("small") << 1.5e-7 << "0.00000015";
    // In doubles 0.1 + 0.2 is 0.30000000000000004 and 1.1 - 1 is 0.10000000000000009. Expecting
    // "0.3" and "0.1" means the text drops that binary noise, and "a third" shows that 15
    // significant digits are kept.
    QTest::newRow("binary leftovers") << 0.1 + 0.2 << "0.3";
    QTest::newRow("spin down from 1.1") << 1.1 - 1 << "0.1";
    QTest::newRow("a third") << 1.0 / 3 << "0.333333333333333";
}

void tst_MemberValues::decimalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DecimalText(value), text);
}

void tst_MemberValues::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<long long>("rounded");
    // Ties go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -2.5 gives -2. Values that are
    // not ties round to the nearest integer, so 2.6 gives 3.
    QTest::newRow("0.5") << 0.5 << 0LL;
    QTest::newRow("1.5") << 1.5 << 2LL;
    QTest::newRow("2.5") << 2.5 << 2LL;
    QTest::newRow("2.6") << 2.6 << 3LL;
    QTest::newRow("-1.5") << -1.5 << -2LL;
    QTest::newRow("-2.5") << -2.5 << -2LL;
}

void tst_MemberValues::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(long long, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void tst_MemberValues::spinButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    // An empty box steps up to "1", and stepping down leaves it empty. The same goes for "abc",
    // whose text is kept on the way down.
    QTest::newRow("empty") << ""
                           << "1"
                           << "";
    QTest::newRow("zero") << "0"
                          << "1"
                          << "0";
    QTest::newRow("age") << "30"
                         << "31"
                         << "29";
    QTest::newRow("fraction") << "25.5"
                              << "26.5"
                              << "24.5";
    QTest::newRow("not a number") << "abc"
                                  << "1"
                                  << "abc";
    // 99999999999999999999 cannot be held in a double and reads as 1e20. Adding or taking away one
    // is then lost, so both directions print 100000000000000000000.
    QTest::newRow("huge") << "99999999999999999999"
                          << "100000000000000000000"
                          << "100000000000000000000";
}

void tst_MemberValues::spinButtons()
{
    QFETCH(QString, text);
    QFETCH(QString, up);
    QFETCH(QString, down);
    QCOMPARE(SpinUpText(text), up);
    QCOMPARE(SpinDownText(text), down);
}

void tst_MemberValues::trimOnlySpaces()
{
    QCOMPARE(TrimSpaces(QStringLiteral("  Anna  ")), QStringLiteral("Anna"));
    // Only spaces are trimmed, so a leading tab stays.
    QCOMPARE(TrimSpaces(QStringLiteral("\tAnna ")), QStringLiteral("\tAnna"));
}

void tst_MemberValues::sexIgnoresCaseAndSpaces()
{
    // Spaces around a single letter are accepted. A whole word or a null string is rejected.
    QVERIFY(IsValidSex(QStringLiteral(" f ")));
    QVERIFY(IsValidSex(QStringLiteral("m")));
    QVERIFY(!IsValidSex(QStringLiteral("male")));
    QVERIFY(!IsValidSex(QString()));
}

// The first failing rule wins, even when later fields are wrong as well;
// the failure names the field. Both tabs check alike and word it their way.
void tst_MemberValues::validationRulesInOrder()
{
    // The age "x" and the sex "q" are both invalid. Age is reported because it is checked first.
    Member member;
    member.FirstName = QStringLiteral("Anna");
    member.LastName = QStringLiteral("Berg");
    member.HomePhone = QStringLiteral("555");
    member.Age = QStringLiteral("x");
    member.Sex = QStringLiteral("q");
    auto failure = ValidateNewMember(member);
    QVERIFY(failure);
    QCOMPARE(failure->message, QStringLiteral("Please enter a valid age for this new member."));
    QCOMPARE(failure->field, MemberField::Age);
    failure = ValidateEditedMember(member);
    QVERIFY(failure);
    QCOMPARE(failure->message, QStringLiteral("Please enter a valid age for this member."));
    QCOMPARE(failure->field, MemberField::Age);

    member.Age = QStringLiteral("30");
    member.Sex = QStringLiteral(" f ");
    member.AgeMin = QStringLiteral("40");
    member.AgeMax = QStringLiteral("30");
    // Both validators go into one braced list, which requires them to share a signature. The
    // AgeMax message is worded the same by both.
    for (const auto &check : {ValidateNewMember, ValidateEditedMember}) {
        failure = check(member);
        QVERIFY(failure);
        QCOMPARE(failure->message, QStringLiteral("Maximum age for each match cannot be less than minimum age!"));
        QCOMPARE(failure->field, MemberField::AgeMax);
    }
    // Spaces around the maximum are ignored. A maximum equal to the minimum, 40 and 40, passes
    // both validators.
    member.AgeMax = QStringLiteral(" 40 ");
    QVERIFY(!ValidateNewMember(member));
    QVERIFY(!ValidateEditedMember(member));
}

QTEST_MAIN(tst_MemberValues)
#include "tst_membervalues.moc"
