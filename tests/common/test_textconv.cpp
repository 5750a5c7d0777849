/*
 * Pins down how the text helpers turn cell text into numbers and truth values and back again. Qt
 * Test runs each slot once per row of its matching _data function, so a new case is one more row.
 * Lenient reading takes the number at the front and falls back to 0, strict reading gives an empty
 * optional unless the whole text is a number, and readsAsShown tells whether the lenient result is
 * the number a person would see. No state passes between the cases.
 */
#include "common/textconv.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quillo;

class TextConvTest : public QObject {
    Q_OBJECT
private slots:
    void lenient_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << u"900"_s << 900.0;
        QTest::newRow("unit after the number") << u"900円"_s << 900.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << u"abc"_s << 0.0;
        QTest::newRow("digits then letters") << u"12ab"_s << 12.0;
        // Ordinary blanks are dropped before reading, even between digits, so this joins to 12
        // rather than stopping at 1.
        QTest::newRow("blanks around and inside") << u"  1 2 "_s << 12.0;
        QTest::newRow("negative") << u"-5"_s << -5.0;
        QTest::newRow("fraction") << u"1416.66666666667"_s << 1416.66666666667;
        QTest::newRow("grouping stops the number") << u"1,000"_s << 1.0;
        QTest::newRow("exponent") << u"1e308"_s << 1e308;
        // The largest double is about 1.8e308, so 1e308 above is kept while 1e309 overflows and
        // gives 0, not infinity.
        QTest::newRow("too large reads as 0") << u"1e309"_s << 0.0;
        QTest::newRow("lone sign") << u"-"_s << 0.0;
        QTest::newRow("dot only") << u"."_s << 0.0;
        QTest::newRow("leading dot") << u".5"_s << 0.5;
        QTest::newRow("dangling exponent") << u"3e"_s << 3.0;
        QTest::newRow("fullwidth digits are not a number") << u"９００"_s << 0.0;
        // Unlike the ordinary blank, U+3000 is not dropped: reading stops before the first digit
        // and yields 0.
        QTest::newRow("ideographic space stops the number") << u"　900"_s << 0.0;
    }
    void lenient() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(lenientNumber(text), expected);
    }

    // Whether the lenient reading is the number an owner sees in the text.
    void readsAsShown_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asShown");
        QTest::newRow("plain") << u"900"_s << true;
        QTest::newRow("unit after the number") << u"900円"_s << true;
        QTest::newRow("empty reads 0 as shown") << QString() << true;
        QTest::newRow("letters read 0 as shown") << u"abc"_s << true;
        QTest::newRow("fraction") << u"1.5"_s << true;
        QTest::newRow("negative") << u"-3"_s << true;
        QTest::newRow("blanks around") << u" 900 "_s << true;
        QTest::newRow("exponent") << u"1e3"_s << true;
        QTest::newRow("thousands separator") << u"1,000"_s << false;
        QTest::newRow("fullwidth comma") << u"1，000"_s << false;
        QTest::newRow("fullwidth digits") << u"１０００"_s << false;
        QTest::newRow("fullwidth digits with a unit") << u"９００円"_s << false;
        QTest::newRow("halfwidth then fullwidth") << u"9００"_s << false;
        // The lenient reading drops the blank and gives 90050, a number nobody sees in the text.
        QTest::newRow("second number after a blank") << u"900 50"_s << false;
        QTest::newRow("second number after a fullwidth blank") << u"900　50"_s << false;
        QTest::newRow("ideographic space before the digits") << u"　900"_s << false;
        // Reading stops at the first character and gives 0 although 900 is in plain view; the yen
        // sign below does the same.
        QTest::newRow("a word before the number") << u"時給900"_s << false;
        QTest::newRow("yen sign before the number") << u"¥900"_s << false;
        QTest::newRow("second point") << u"1.5.3"_s << false;
        QTest::newRow("too large to read") << u"1e400"_s << false;
    }
    void readsAsShown() {
        QFETCH(QString, text);
        QFETCH(bool, asShown);
        // The qualifier is needed: inside the class the bare name finds this slot, not the
        // function under test.
        QCOMPARE(quillo::readsAsShown(text), asShown);
    }

    void strict_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << u"-8"_s << true << -8.0;
        QTest::newRow("blanks around") << u" 2 "_s << true << 2.0;
        QTest::newRow("fraction") << u"0.5"_s << true << 0.5;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("trailing letters") << u"12ab"_s << false << 0.0;
        QTest::newRow("grouping") << u"1,000"_s << false << 0.0;
        // Strict reading trims the ends only; the lenient one would make 12 of this.
        QTest::newRow("blank inside") << u"1 2"_s << false << 0.0;
        QTest::newRow("overflow") << u"1e999"_s << false << 0.0;
    }
    void strict() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        const auto result = strictNumber(text);
        QCOMPARE(result.has_value(), valid);
        // The 0.0 in the failing rows is a filler, and dereferencing an empty optional would be
        // undefined.
        if (valid)
            QCOMPARE(*result, expected);
    }

    void toText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("whole") << 1500.0 << u"1500"_s;
        QTest::newRow("negative whole") << -60.0 << u"-60"_s;
        QTest::newRow("half") << 7.5 << u"7.5"_s;
        QTest::newRow("negative half") << -0.5 << u"-0.5"_s;
        // Numbers are written with 15 significant digits: one before the point and fourteen after
        // it here, four and eleven in the next row.
        QTest::newRow("hours of 100 minutes") << 100.0 / 60.0 << u"1.66666666666667"_s;
        QTest::newRow("pay of 100 minutes at 850")
            << 1.66666666666667 * 850 << u"1416.66666666667"_s;
        // The sum is 0.30000000000000004; at 15 digits the noise rounds away and the trailing
        // zeros are dropped.
        QTest::newRow("binary fraction noise") << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("15 digits") << 123456789012345.0 << u"123456789012345"_s;
        QTest::newRow("needs an exponent") << 1.5e20 << u"1.5E+20"_s;
        QTest::newRow("tiny") << 0.00001 << u"1E-05"_s;
        // Fifteen digits would round up to 1.79769313486232E+308, above the largest double, and
        // overflow when read. This text has 14 digits and stays below it.
        QTest::newRow("largest double still reads back")
            << std::numeric_limits<double>::max() << u"1.7976931348623E+308"_s;
    }
    void toText() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(numberToText(value), expected);
    }

    void truth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: fails
        QTest::newRow("True") << u"True"_s << 1;
        QTest::newRow("False") << u"False"_s << 0;
        QTest::newRow("any case") << u"tRUE"_s << 1;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("non-zero number") << u"-1"_s << 1;
        QTest::newRow("empty fails") << QString() << -1;
        QTest::newRow("other word fails") << u"yes"_s << -1;
        QTest::newRow("Japanese fails") << u"はい"_s << -1;
    }
    void truth() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto result = strictTruth(text);
        // The -1 of the failing rows stands for an empty optional, which differs from a valid
        // false, expected as 0.
        QCOMPARE(result.has_value(), expected >= 0);
        if (result)
            QCOMPARE(int(*result), expected);
    }

    void truthRoundTrip() {
        QCOMPARE(truthToText(true), u"True"_s);
        QCOMPARE(truthToText(false), u"False"_s);
        QCOMPARE(strictTruth(truthToText(true)), std::optional<bool>(true));
        QCOMPARE(strictTruth(truthToText(false)), std::optional<bool>(false));
    }
};

// The conversions need no application object or event loop, so none is created.
QTEST_APPLESS_MAIN(TextConvTest)
#include "test_textconv.moc"
