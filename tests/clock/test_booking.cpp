// Booking a punch on a slot's stored texts: the open shift, the totals and
// days, and the log record, with no screen.

#include "clock/booking.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

Q_DECLARE_METATYPE(quillo::RoundingUnit)

namespace {

constexpr auto kHour = RoundingUnit::OneHour;
constexpr auto kThirty = RoundingUnit::ThirtyMinutes;
constexpr auto kFifteen = RoundingUnit::FifteenMinutes;
constexpr auto kExact = RoundingUnit::Exact;

const QDate kDay(2026, 4, 1);

// Open shift, minutes, days.
SlotTexts slotTexts(const QStringList& texts) {
    return {texts[0], texts[1], texts[2]};
}

} // namespace

class BookingTest : public QObject {
    Q_OBJECT
private slots:
    void clockIn_data() {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<QString>("openShift");
        QTest::addColumn<QString>("minuteText");
        QTest::newRow("15 minutes, damaged totals left alone")
            << QStringList{QString(), u"12abc"_s, u"x"_s} << QTime(9, 7, 40) << kFifteen
            << u"9:15:00"_s << u"15"_s;
        QTest::newRow("30 minutes, on the hour goes up")
            << QStringList{QString(), u"60"_s, u"1"_s} << QTime(10, 0) << kThirty << u"10:30:00"_s
            << u"30"_s;
        QTest::newRow("1 hour at 23:10 reaches midnight")
            << QStringList{QString(), u"0"_s, u"0"_s} << QTime(23, 10) << kHour << u"1899/12/31"_s
            << u"00"_s;
        QTest::newRow("no unit: the exact minute")
            << QStringList{QString(), u"0"_s, u"0"_s} << QTime(9, 7) << kExact << u"9:07:00"_s
            << u"7"_s;
    }
    void clockIn() {
        QFETCH(QStringList, loaded);
        QFETCH(QTime, time);
        QFETCH(RoundingUnit, unit);
        QFETCH(QString, openShift);
        QFETCH(QString, minuteText);
        const Booking booking = bookClockIn(slotTexts(loaded), QDateTime(kDay, time), unit);
        QCOMPARE(booking.stored, (SlotTexts{openShift, loaded[1], loaded[2]}));
        // The record carries the day of the press, also past midnight.
        QCOMPARE(booking.record, (PunchRecord{PunchRecord::Kind::ClockIn, kDay, openShift}));
        QCOMPARE(booking.rounded.text(), openShift);
        QCOMPARE(booking.rounded.minuteText(unit), minuteText);
        QVERIFY(!booking.unreadableStart);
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
        QTest::newRow("a day shift")
            << QStringList{u"9:15:00"_s, u"465"_s, u"3"_s} << QTime(17, 52) << kFifteen
            << u"17:45:00"_s << u"510"_s << u"975"_s << u"4"_s << false;
        QTest::newRow("damaged totals count their leading number")
            << QStringList{u"9:15:00"_s, u"12abc"_s, u"三"_s} << QTime(17, 52) << kFifteen
            << u"17:45:00"_s << u"510"_s << u"522"_s << u"1"_s << false;
        QTest::newRow("a negative total left in the store")
            << QStringList{u"9:00:00"_s, u"-30"_s, u"1"_s} << QTime(10, 0) << kHour << u"10:00:00"_s
            << u"60"_s << u"30"_s << u"2"_s << false;
        QTest::newRow("no unit: exact minutes")
            << QStringList{u"9:07:00"_s, u"0"_s, u"0"_s} << QTime(17, 52, 59) << kExact
            << u"17:52:00"_s << u"525"_s << u"525"_s << u"1"_s << false;
        QTest::newRow("from a 24:00 clock-in past midnight")
            << QStringList{u"1899/12/31"_s, u"0"_s, u"0"_s} << QTime(2, 0) << kHour << u"2:00:00"_s
            << u"120"_s << u"120"_s << u"1"_s << false;
        QTest::newRow("across midnight")
            << QStringList{u"22:00:00"_s, u"100"_s, u"2"_s} << QTime(1, 40) << kThirty
            << u"1:30:00"_s << u"210"_s << u"310"_s << u"3"_s << false;
        QTest::newRow("rounding leaves nothing: 0, the day still counts")
            << QStringList{u"9:30:00"_s, u"100"_s, u"2"_s} << QTime(9, 10) << kThirty
            << u"9:00:00"_s << u"0"_s << u"100"_s << u"3"_s << false;
        QTest::newRow("an unreadable start: 0 minutes, the day counts")
            << QStringList{u"九時"_s, u"100"_s, u"2"_s} << QTime(17, 0) << kThirty << u"17:00:00"_s
            << u"0"_s << u"100"_s << u"3"_s << true;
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
        const Booking booking = bookClockOut(slotTexts(loaded), QDateTime(kDay, time), unit);
        QCOMPARE(booking.stored, (SlotTexts{QString(), minutes, days}));
        QCOMPARE(booking.shiftMinutes, shift);
        QCOMPARE(booking.unreadableStart, unreadable);
        QCOMPARE(booking.record, (PunchRecord{PunchRecord::Kind::ClockOut, kDay, clockOut}));
        QCOMPARE(booking.rounded.text(), clockOut);
    }
};

QTEST_GUILESS_MAIN(BookingTest)
#include "test_booking.moc"
