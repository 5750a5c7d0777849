// Booking a punch on a slot's stored texts and its open ledger row: the open
// shift, the totals and days, the log record and the ledger row, with no
// screen.

#include "clock/booking.h"
#include "common/datetimetext.h"

#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace quillo;

// Makes the enum known to Qt's meta type system, through which addColumn and QFETCH carry it from
// the data rows to the tests. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(quillo::RoundingUnit)

namespace {

constexpr auto kHour = RoundingUnit::OneHour;
constexpr auto kThirty = RoundingUnit::ThirtyMinutes;
constexpr auto kFifteen = RoundingUnit::FifteenMinutes;
constexpr auto kExact = RoundingUnit::Exact;

const QDate kDay(2026, 4, 1);
const PunchContext kPunch{3, u"山田"_s, u"period-1"_s};
constexpr int kNineHours = 9 * 3600;

// A moment on the shop's clock in Japan.
QDateTime jst(const QDate& day, const QTime& time) {
    // A fixed offset instead of the machine's time zone, so the +09:00 in the expected texts holds
    // wherever the tests run.
    return QDateTime(day, time, Qt::OffsetFromUTC, kNineHours);
}

// Open shift, minutes, days.
SlotTexts slotTexts(const QStringList& texts) {
    // The list must hold at least three texts, in the order given above.
    return {texts[0], texts[1], texts[2]};
}

} // namespace

// Calls the two booking functions with plain values and checks the texts to store, the log record
// and the ledger row they return. Clock-out is tested both with the row that a clock-in opened and
// with no row, because the minutes then come from different sources: full moments in the first
// case, bare times of day in the second.
class BookingTest : public QObject {
    Q_OBJECT
private slots:
    void clockIn_data() {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<QString>("openShift");
        QTest::addColumn<QString>("minuteText");
        QTest::addColumn<QString>("roundedIn");
        // A clock-in is rounded up, here from 9:07:40 to 9:15. It adds nothing to the totals, so
        // even texts that are not numbers must come back as they were loaded.
        QTest::newRow("15 minutes, damaged totals left alone")
            << QStringList{QString(), u"12abc"_s, u"x"_s} << QTime(9, 7, 40) << kFifteen
            << u"9:15:00"_s << u"15"_s << u"2026-04-01T09:15:00+09:00"_s;
        // A time already on the boundary still moves on by a whole unit.
        QTest::newRow("30 minutes, on the hour goes up")
            << QStringList{QString(), u"60"_s, u"1"_s} << QTime(10, 0) << kThirty << u"10:30:00"_s
            << u"30"_s << u"2026-04-01T10:30:00+09:00"_s;
        // The slot stores this midnight as a date text instead of a time of day. The ledger row
        // has the full moment and shows 2 April.
        QTest::newRow("1 hour at 23:10 reaches the next day's midnight")
            << QStringList{QString(), u"0"_s, u"0"_s} << QTime(23, 10) << kHour << u"1899/12/31"_s
            << u"00"_s << u"2026-04-02T00:00:00+09:00"_s;
        // The minute text is not padded here and reads 7, while the one-hour unit above gives 00.
        QTest::newRow("no unit: the exact minute")
            << QStringList{QString(), u"0"_s, u"0"_s} << QTime(9, 7) << kExact << u"9:07:00"_s
            << u"7"_s << u"2026-04-01T09:07:00+09:00"_s;
    }
    void clockIn() {
        QFETCH(QStringList, loaded);
        QFETCH(QTime, time);
        QFETCH(RoundingUnit, unit);
        QFETCH(QString, openShift);
        QFETCH(QString, minuteText);
        QFETCH(QString, roundedIn);
        const Booking booking = bookClockIn(slotTexts(loaded), kPunch, jst(kDay, time), unit);
        QCOMPARE(booking.stored, (SlotTexts{openShift, loaded[1], loaded[2]}));
        // The record carries the day of the press, also past midnight.
        QCOMPARE(booking.record, (PunchRecord{PunchRecord::Kind::ClockIn, kDay, openShift}));
        QCOMPARE(booking.rounded.text(), openShift);
        QCOMPARE(booking.rounded.minuteText(unit), minuteText);
        QVERIFY(!booking.unreadableStart);

        // A new open row: real and rounded moments, the unit, nothing booked yet.
        const ShiftRow& row = booking.shift;
        // fromString gives a null id for text that is not a UUID, so this checks the form as well
        // as the presence of an id.
        QVERIFY(!QUuid::fromString(row.id).isNull());
        QCOMPARE(row.periodId, kPunch.periodId);
        QCOMPARE(row.slot, kPunch.slot);
        QCOMPARE(row.name, kPunch.name);
        // The real moment keeps its seconds and is stored beside the rounded one. The clock-out
        // later needs both, this one for the over-long flag and the rounded one for the minutes.
        QCOMPARE(row.clockIn, u"2026-04-01T"_s + time.toString(u"HH:mm:ss"_s) + u"+09:00"_s);
        QCOMPARE(row.roundedIn, roundedIn);
        QCOMPARE(row.unitIn, unitMinutes(unit));
        QVERIFY(row.open && row.clockOut.isEmpty() && row.minutes == 0 && row.days == 0);
        QVERIFY(!booking.closesOpenRow);
    }

    // The minutes come from the ledger row's rounded moments, whatever the
    // times of day say; the over-long flag from the real span.
    void clockOutFromTheLedger_data() {
        QTest::addColumn<QDateTime>("in");
        QTest::addColumn<RoundingUnit>("unitIn");
        QTest::addColumn<QDateTime>("out");
        QTest::addColumn<RoundingUnit>("unitOut");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("overLong");
        const QDate next = kDay.addDays(1);
        // The start goes up from 9:07 to 9:15 and the end goes down from 17:52 to 17:45, which
        // leaves 8 hours 30 minutes, or 510.
        QTest::newRow("a day shift") << jst(kDay, QTime(9, 7)) << kFifteen
                                     << jst(kDay, QTime(17, 52)) << kFifteen << 510 << false;
        // 10:00 to 9:30 by the times of day would be 1410 minutes.
        QTest::newRow("the unit changed between the punches")
            << jst(kDay, QTime(9, 10)) << kHour << jst(kDay, QTime(9, 40)) << kFifteen << 0
            << false;
        // Rounding gives 10:30 for the start and 9:30 for the end. With dates on both sides this
        // is an hour backwards, which counts as 0 and not as 23 hours across midnight.
        QTest::newRow("the clock set back between the punches")
            << jst(kDay, QTime(10, 0)) << kThirty << jst(kDay, QTime(9, 45)) << kThirty << 0
            << false;
        // From 22:30 to 1:30 on the next day: three hours, or 180 minutes.
        QTest::newRow("a night shift across midnight")
            << jst(kDay, QTime(22, 0)) << kThirty << jst(next, QTime(1, 40)) << kThirty << 180
            << false;
        // The start becomes 0:00 of the next day and the end 8:00 of that same day, so 480
        // minutes.
        QTest::newRow("from a clock-in rounded up to midnight")
            << jst(kDay, QTime(23, 50)) << kHour << jst(next, QTime(8, 10)) << kHour << 480
            << false;
        // From 9:15 to 17:45 a day later is 32 hours 30 minutes, or 1950. The flag marks the shift
        // but does not cap its minutes.
        QTest::newRow("longer than 24 hours counts whole, flagged")
            << jst(kDay, QTime(9, 7)) << kFifteen << jst(next, QTime(17, 52)) << kFifteen << 1950
            << true;
        QTest::newRow("exactly the limit is not over it")
            << jst(kDay, QTime(8, 0, 30)) << kExact << jst(next, QTime(0, 0, 30)) << kExact << 960
            << false;
        // One second more than the row above. The rounded span is still 960 minutes, so the flag
        // cannot have come from it.
        QTest::newRow("a second past the limit is")
            << jst(kDay, QTime(8, 0, 30)) << kExact << jst(next, QTime(0, 0, 31)) << kExact << 960
            << true;
    }
    void clockOutFromTheLedger() {
        QFETCH(QDateTime, in);
        QFETCH(RoundingUnit, unitIn);
        QFETCH(QDateTime, out);
        QFETCH(RoundingUnit, unitOut);
        QFETCH(int, minutes);
        QFETCH(bool, overLong);
        // Starting from 100 minutes and 2 days lets the checks below show that the shift is added
        // to the totals and does not replace them.
        const Booking opened = bookClockIn({QString(), u"100"_s, u"2"_s}, kPunch, in, unitIn);
        // Name and period both differ from those of the clock-in, so the last two checks can tell
        // which of them the closed row takes over.
        const PunchContext later{kPunch.slot, u"山田 花子"_s, u"period-2"_s};
        // The last argument is the limit in hours: 16 hours are the 960 minutes of the two rows at
        // the limit.
        const Booking closed = bookClockOut(opened.stored, opened.shift, later, out, unitOut, 16);

        QCOMPARE(closed.shiftMinutes, QString::number(minutes));
        QCOMPARE(closed.stored, (SlotTexts{QString(), QString::number(100 + minutes), u"3"_s}));
        QCOMPARE(closed.overLong, overLong);
        QVERIFY(!closed.unreadableStart);
        QVERIFY(closed.closesOpenRow);
        const ShiftRow& row = closed.shift;
        // The id must survive, as it ties the closed row to the one that was opened.
        QCOMPARE(row.id, opened.shift.id);
        QCOMPARE(row.clockIn, opened.shift.clockIn);
        QCOMPARE(row.roundedIn, opened.shift.roundedIn);
        QCOMPARE(row.unitIn, unitMinutes(unitIn));
        QCOMPARE(row.clockOut, isoMomentText(out));
        QCOMPARE(row.unitOut, unitMinutes(unitOut));
        QCOMPARE(row.minutes, double(minutes));
        QCOMPARE(row.days, 1.0);
        QVERIFY(!row.open);
        QCOMPARE(row.overLong, overLong);
        // The name it was opened under stays; the period is the one it ends in.
        QCOMPARE(row.name, kPunch.name);
        QCOMPARE(row.periodId, later.periodId);
    }

    void clockOut_data() {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<QString>("clockOut");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("unreadable");
        // From 9:15 to 17:45 is 510 minutes. The totals go from 465 to 975 and from 3 days to 4.
        QTest::newRow("a day shift")
            << QStringList{u"9:15:00"_s, u"465"_s, u"3"_s} << QTime(17, 52) << kFifteen
            << u"17:45:00"_s << u"510"_s << u"975"_s << u"4"_s << false;
        // The 12 in front of the letters counts, so 12 + 510 = 522. The days text has no leading
        // digits and counts as 0, which makes 1.
        QTest::newRow("damaged totals count their leading number")
            << QStringList{u"9:15:00"_s, u"12abc"_s, u"三"_s} << QTime(17, 52) << kFifteen
            << u"17:45:00"_s << u"510"_s << u"522"_s << u"1"_s << false;
        // The sign is kept: -30 + 60 = 30.
        QTest::newRow("a negative total left in the store")
            << QStringList{u"9:00:00"_s, u"-30"_s, u"1"_s} << QTime(10, 0) << kHour << u"10:00:00"_s
            << u"60"_s << u"30"_s << u"2"_s << false;
        // The seconds are dropped and not rounded, so the end is 17:52 and the shift 8 hours 45
        // minutes.
        QTest::newRow("no unit: exact minutes")
            << QStringList{u"9:07:00"_s, u"0"_s, u"0"_s} << QTime(17, 52, 59) << kExact
            << u"17:52:00"_s << u"525"_s << u"525"_s << u"1"_s << false;
        // The stored date text is read as 0:00, which gives two hours. Unlike a clock-in, a
        // clock-out already on the boundary stays where it is.
        QTest::newRow("from a 24:00 clock-in past midnight")
            << QStringList{u"1899/12/31"_s, u"0"_s, u"0"_s} << QTime(2, 0) << kHour << u"2:00:00"_s
            << u"120"_s << u"120"_s << u"1"_s << false;
        // The end is earlier in the day than the start, so it is taken to be on the next day:
        // 22:00 to 1:30 is 210 minutes.
        QTest::newRow("across midnight")
            << QStringList{u"22:00:00"_s, u"100"_s, u"2"_s} << QTime(1, 40) << kThirty
            << u"1:30:00"_s << u"210"_s << u"310"_s << u"3"_s << false;
        // The end is rounded down to 9:00, one unit before the start, and the result is 0 and not
        // a shift across midnight. In the row with 10:00 and 9:30 the gap is two units of 15
        // minutes, and there the midnight rule applies.
        QTest::newRow("rounding leaves nothing: 0, the day still counts")
            << QStringList{u"9:30:00"_s, u"100"_s, u"2"_s} << QTime(9, 10) << kThirty
            << u"9:00:00"_s << u"0"_s << u"100"_s << u"3"_s << false;
        QTest::newRow("an unreadable start: 0 minutes, the day counts")
            << QStringList{u"九時"_s, u"100"_s, u"2"_s} << QTime(17, 0) << kThirty << u"17:00:00"_s
            << u"0"_s << u"100"_s << u"3"_s << true;
        // Opened before the ledger: only the times of day are known, and the
        // midnight rule reads 10:00 to 9:30 as a shift across midnight.
        QTest::newRow("no ledger row: the times of day decide")
            << QStringList{u"10:00:00"_s, u"0"_s, u"0"_s} << QTime(9, 40) << kFifteen
            << u"9:30:00"_s << u"1410"_s << u"1410"_s << u"1"_s << false;
        // An empty start is reported like an unreadable one: 0 minutes, but a day is still added.
        QTest::newRow("no start at all")
            << QStringList{QString(), u"60"_s, u"x"_s} << QTime(17, 0) << kThirty << u"17:00:00"_s
            << u"0"_s << u"60"_s << u"1"_s << true;
    }
    void clockOut() {
        QFETCH(QStringList, loaded);
        QFETCH(QTime, time);
        QFETCH(RoundingUnit, unit);
        QFETCH(QString, clockOut);
        QFETCH(QString, shift);
        QFETCH(QString, minutes);
        QFETCH(QString, days);
        QFETCH(bool, unreadable);
        const Booking booking =
            bookClockOut(slotTexts(loaded), std::nullopt, kPunch, jst(kDay, time), unit, 16);
        QCOMPARE(booking.stored, (SlotTexts{QString(), minutes, days}));
        QCOMPARE(booking.shiftMinutes, shift);
        QCOMPARE(booking.unreadableStart, unreadable);
        QCOMPARE(booking.record, (PunchRecord{PunchRecord::Kind::ClockOut, kDay, clockOut}));
        QCOMPARE(booking.rounded.text(), clockOut);

        // A shift opened before the ledger becomes a closed row with what is
        // known: no clock-in, the minutes the times of day gave.
        const ShiftRow& row = booking.shift;
        // No row was passed in, so there is none to close. The row returned is new and has an id
        // of its own.
        QVERIFY(!booking.closesOpenRow);
        QVERIFY(!QUuid::fromString(row.id).isNull());
        QVERIFY(row.clockIn.isEmpty() && row.roundedIn.isEmpty());
        QCOMPARE(row.unitIn, kUnknownUnit);
        // The slot text has no leading zero in the hour, but the ISO form needs one: 2:00:00 is
        // padded to the eight characters 02:00:00.
        QCOMPARE(row.roundedOut, u"2026-04-01T"_s + clockOut.rightJustified(8, u'0') + u"+09:00"_s);
        QCOMPARE(row.minutes, shift.toDouble());
        QCOMPARE(row.days, 1.0);
        QCOMPARE(row.periodId, kPunch.periodId);
        // The flag stays off even for the 1410-minute row, which is over 16 hours: without the
        // real clock-in there is no real span to measure.
        QVERIFY(!row.open && !booking.overLong);
    }
};

QTEST_GUILESS_MAIN(BookingTest)
#include "test_booking.moc"
