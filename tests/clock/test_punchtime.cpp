// Rounding of punch times and the worked minutes of a shift.

#include "clock/punchtime.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

// Checks the time arithmetic behind a punch with tables of worked cases: a clock-in rounded up, a
// clock-out rounded down, the stored clock-in text read back as minutes, and the minutes between
// the two. Each table is filled by a function whose name ends in _data, and Qt Test runs the
// function of the same name without that ending once per row. The shift test chains the steps the
// other tests check singly, so a fault in rounding or in reading text shows there too. The cases
// share no state and may run in any order.
Q_DECLARE_METATYPE(quillo::RoundingUnit)

namespace {

constexpr auto kHour = RoundingUnit::OneHour;
constexpr auto kThirty = RoundingUnit::ThirtyMinutes;
constexpr auto kFifteen = RoundingUnit::FifteenMinutes;
constexpr auto kExact = RoundingUnit::Exact;

} // namespace

// Qt Test finds the tests through the private slots and pairs them by name, so a test and its
// _data function must be renamed together. The column names must likewise match the QFETCH names.
class PunchTimeTest : public QObject {
    Q_OBJECT
private slots:
    // A clock-in on the full hour still moves up a whole unit (8:00 becomes 8:15, 8:30 or 9:00),
    // while one on a later mark such as 8:15 or 8:30 stays. Exact leaves the time alone.
    void clockInRoundsUp_data() {
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("minuteText");
        QTest::newRow("30: on the hour goes up") << kThirty << 8 << 0 << u"8:30:00"_s << u"30"_s;
        QTest::newRow("30: on the half stays") << kThirty << 8 << 30 << u"8:30:00"_s << u"30"_s;
        QTest::newRow("30: past the half") << kThirty << 8 << 31 << u"9:00:00"_s << u"00"_s;
        QTest::newRow("15: on the hour goes up") << kFifteen << 8 << 0 << u"8:15:00"_s << u"15"_s;
        QTest::newRow("15: :15 stays") << kFifteen << 8 << 15 << u"8:15:00"_s << u"15"_s;
        QTest::newRow("15: :16") << kFifteen << 8 << 16 << u"8:30:00"_s << u"30"_s;
        QTest::newRow("15: :45 stays") << kFifteen << 8 << 45 << u"8:45:00"_s << u"45"_s;
        QTest::newRow("15: :46") << kFifteen << 8 << 46 << u"9:00:00"_s << u"00"_s;
        QTest::newRow("1 hour: on the hour") << kHour << 8 << 0 << u"9:00:00"_s << u"00"_s;
        QTest::newRow("1 hour: :59") << kHour << 8 << 59 << u"9:00:00"_s << u"00"_s;
        QTest::newRow("1 hour: 10:00") << kHour << 10 << 0 << u"11:00:00"_s << u"00"_s;
        // Rounding up past 23:59 gives 24:00, stored as the date 1899/12/31 and not as 0:00:00, so
        // the end of the day stays distinct from its start.
        QTest::newRow("1 hour to 24:00") << kHour << 23 << 10 << u"1899/12/31"_s << u"00"_s;
        QTest::newRow("30 to 24:00") << kThirty << 23 << 31 << u"1899/12/31"_s << u"00"_s;
        QTest::newRow("15 to 24:00") << kFifteen << 23 << 46 << u"1899/12/31"_s << u"00"_s;
        QTest::newRow("30: 23:30 stays") << kThirty << 23 << 30 << u"23:30:00"_s << u"30"_s;
        // With the exact unit the minute text has no leading zero ("7"), whereas a rounded full
        // hour gives "00".
        QTest::newRow("exact") << kExact << 9 << 7 << u"9:07:00"_s << u"7"_s;
        QTest::newRow("exact midnight") << kExact << 0 << 0 << u"0:00:00"_s << u"0"_s;
    }
    void clockInRoundsUp() {
        QFETCH(RoundingUnit, unit);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, text);
        QFETCH(QString, minuteText);
        const PunchTime rounded = roundClockIn(hour, minute, unit);
        QCOMPARE(rounded.text(), text);
        QCOMPARE(rounded.minuteText(unit), minuteText);
        // What is stored must read back as the same time, 24:00 included.
        QCOMPARE(clockInMinutes(rounded.text()), std::optional<int>(rounded.minutesOfDay()));
    }

    // Unlike a clock-in, a clock-out on the full hour stays: 17:00 remains 17:00, and 17:59 by the
    // hour also falls back to 17:00.
    void clockOutRoundsDown_data() {
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 hour: :59") << kHour << 17 << 59 << u"17:00:00"_s;
        QTest::newRow("1 hour: on the hour stays") << kHour << 17 << 0 << u"17:00:00"_s;
        QTest::newRow("30: :29") << kThirty << 8 << 29 << u"8:00:00"_s;
        QTest::newRow("30: :30 stays") << kThirty << 8 << 30 << u"8:30:00"_s;
        QTest::newRow("30: 18:10") << kThirty << 18 << 10 << u"18:00:00"_s;
        QTest::newRow("15: :14") << kFifteen << 8 << 14 << u"8:00:00"_s;
        QTest::newRow("15: :15 stays") << kFifteen << 8 << 15 << u"8:15:00"_s;
        QTest::newRow("15: :44") << kFifteen << 8 << 44 << u"8:30:00"_s;
        QTest::newRow("15: 17:52") << kFifteen << 17 << 52 << u"17:45:00"_s;
        QTest::newRow("down to midnight") << kHour << 0 << 10 << u"0:00:00"_s;
        QTest::newRow("exact") << kExact << 17 << 52 << u"17:52:00"_s;
    }
    void clockOutRoundsDown() {
        QFETCH(RoundingUnit, unit);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, text);
        QCOMPARE(roundClockOut(hour, minute, unit).text(), text);
    }

    // Whole shifts from the punches as pressed: rounding, the stored text read
    // back, and the minutes between.
    void workedMinutes_data() {
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<QTime>("in");
        QTest::addColumn<QTime>("out");
        QTest::addColumn<int>("minutes");
        QTest::newRow("15: 9:07 to 17:52") << kFifteen << QTime(9, 7) << QTime(17, 52) << 510;
        QTest::newRow("1 hour: 9:00 to 17:59") << kHour << QTime(9, 0) << QTime(17, 59) << 420;
        QTest::newRow("30: 9:00 to 18:10") << kThirty << QTime(9, 0) << QTime(18, 10) << 510;
        QTest::newRow("exact: 9:07 to 17:52") << kExact << QTime(9, 7) << QTime(17, 52) << 525;
        // 9:10 rounds up to 10:00 and 9:50 down to 9:00. The end lies 60 minutes before the start,
        // which must count as 0 and not as a shift of 23 hours.
        QTest::newRow("rounding empties a short shift")
            << kHour << QTime(9, 10) << QTime(9, 50) << 0;
        QTest::newRow("15: out within a unit of in")
            << kFifteen << QTime(9, 7) << QTime(9, 10) << 0;
        // 22:00 rounds to 22:30, minute 1350, and the end is minute 60. Here the earlier end does
        // mean the next day: 60 + 1440 - 1350 = 150.
        QTest::newRow("across midnight") << kThirty << QTime(22, 0) << QTime(1, 0) << 150;
        QTest::newRow("exact across midnight") << kExact << QTime(22, 7) << QTime(1, 5) << 178;
        // The start is minute 1440. An out at 23:50 rounds to 23:00, minute 1380, and gives 0,
        // while an out at 2:00 counts as 120 minutes into the next day.
        QTest::newRow("24:00 in, out before midnight")
            << kHour << QTime(23, 10) << QTime(23, 50) << 0;
        QTest::newRow("24:00 in, out after midnight")
            << kHour << QTime(23, 10) << QTime(2, 0) << 120;
        QTest::newRow("24:00 in, out at midnight") << kHour << QTime(23, 10) << QTime(0, 30) << 0;
    }
    void workedMinutes() {
        QFETCH(RoundingUnit, unit);
        QFETCH(QTime, in);
        QFETCH(QTime, out);
        QFETCH(int, minutes);
        const QString stored = roundClockIn(in.hour(), in.minute(), unit).text();
        const auto start = clockInMinutes(stored);
        // A text that cannot be read yields no value, so this check must come before start is
        // dereferenced below.
        QVERIFY(start);
        const PunchTime end = roundClockOut(out.hour(), out.minute(), unit);
        QCOMPARE(shiftMinutes(*start, end.minutesOfDay(), unit), minutes);
    }

    // Midnight is a valid 0, distinct from the missing value that empty or unreadable texts give.
    // 9:15 is 9 * 60 + 15 = 555.
    void storedClockInTexts_data() {
        QTest::addColumn<QString>("text");
        // The rows spell out std::optional<int> because Qt Test requires a value of exactly the
        // column's type; a bare 555 would be an int.
        QTest::addColumn<std::optional<int>>("minutes");
        QTest::newRow("time of day") << u"9:15:00"_s << std::optional<int>(555);
        QTest::newRow("two-digit hour") << u"13:30:00"_s << std::optional<int>(810);
        QTest::newRow("24:00") << u"1899/12/31"_s << std::optional<int>(1440);
        QTest::newRow("midnight") << u"0:00:00"_s << std::optional<int>(0);
        QTest::newRow("empty") << QString() << std::optional<int>();
        QTest::newRow("not a time") << u"九時"_s << std::optional<int>();
        QTest::newRow("hour out of range") << u"25:00:00"_s << std::optional<int>();
        // Of the dated texts here only 1899/12/31 is accepted, as 1440; a calendar date is refused
        // even with a valid time after it.
        QTest::newRow("a real date") << u"2026/04/01 9:00:00"_s << std::optional<int>();
        QTest::newRow("before the zero day") << u"1899/12/29"_s << std::optional<int>();
    }
    void storedClockInTexts() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, minutes);
        QCOMPARE(clockInMinutes(text), minutes);
    }
};

// Runs without an application object, so tests added here cannot rely on an event loop or on
// widgets.
QTEST_APPLESS_MAIN(PunchTimeTest)
#include "test_punchtime.moc"
