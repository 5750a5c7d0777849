// Late-night and overtime minutes, the legal break and the premium yen of an
// employee's shifts.

#include "payroll/premiums.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quillo;

using Shifts = QList<WorkedShift>;
using Minutes = QList<int>;
Q_DECLARE_METATYPE(Shifts)
Q_DECLARE_METATYPE(quillo::PremiumOptions)

namespace {

constexpr int kJapan = 9 * 3600;

// 2024-06-02 is a Sunday.
QDate june(int day) {
    return QDate(2024, 6, day);
}

QTime clockTime(const QString& text) {
    const QTime time = QTime::fromString(text, u"H:mm:ss"_s);
    return time.isValid() ? time : QTime::fromString(text, u"H:mm"_s);
}

// A shift on the shop's clock in Japan; an end before the start is on the
// next day.
WorkedShift shift(const QDate& day, const QString& from, const QString& to) {
    const QDateTime start(day, clockTime(from), Qt::OffsetFromUTC, kJapan);
    QDateTime end(day, clockTime(to), Qt::OffsetFromUTC, kJapan);
    if (end < start)
        end = end.addDays(1);
    return {start, end};
}

PremiumOptions everyOption() {
    PremiumOptions options;
    options.lateNight = true;
    options.overtime = true;
    options.legalBreak = true;
    return options;
}

} // namespace

class PremiumsTest : public QObject {
    Q_OBJECT

private slots:
    // One shift alone on its day and in its week, every option on except
    // where the row turns the break off.
    void oneShift_data() {
        QTest::addColumn<WorkedShift>("shift");
        QTest::addColumn<bool>("legalBreak");
        QTest::addColumn<int>("breakMinutes");
        QTest::addColumn<int>("worked");
        QTest::addColumn<int>("lateNight");
        QTest::addColumn<int>("overtime");
        QTest::addColumn<int>("lateNightOvertime");

        const QDate wed = june(5);
        QTest::newRow("17:00-23:00, one late hour")
            << shift(wed, u"17:00"_s, u"23:00"_s) << true << 0 << 360 << 60 << 0 << 0;
        QTest::newRow("9:00-19:00, two hours over less the break")
            << shift(wed, u"9:00"_s, u"19:00"_s) << true << 60 << 540 << 0 << 60 << 0;
        // The break comes out of 13:00-14:00, so 8 hours end at 22:00 and all
        // the late-night minutes are overtime too.
        QTest::newRow("13:00-0:30 with the break")
            << shift(wed, u"13:00"_s, u"0:30"_s) << true << 60 << 630 << 150 << 150 << 150;
        QTest::newRow("13:00-0:30 without a break")
            << shift(wed, u"13:00"_s, u"0:30"_s) << false << 0 << 690 << 150 << 210 << 150;
        // The break leaves the night alone: 5:00-5:45 goes, 5:45-6:00 stays.
        QTest::newRow("night 22:00-6:00")
            << shift(wed, u"22:00"_s, u"6:00"_s) << true << 45 << 435 << 420 << 0 << 0;
        // The break is 20:00-21:00, and the two hours over are 5:00-7:00, by day.
        QTest::newRow("20:00-7:00, overtime in the morning")
            << shift(wed, u"20:00"_s, u"7:00"_s) << true << 60 << 600 << 420 << 120 << 0;
        QTest::newRow("all night, the break from the night")
            << shift(wed, u"22:00"_s, u"5:00"_s) << true << 45 << 375 << 375 << 0 << 0;
        QTest::newRow("early morning 4:00-13:00")
            << shift(wed, u"4:00"_s, u"13:00"_s) << true << 60 << 480 << 60 << 0 << 0;
        QTest::newRow("break at 6:00")
            << shift(wed, u"9:00"_s, u"15:00"_s) << true << 0 << 360 << 0 << 0 << 0;
        QTest::newRow("break at 6:01")
            << shift(wed, u"9:00"_s, u"15:01"_s) << true << 45 << 316 << 0 << 0 << 0;
        QTest::newRow("break at 8:00")
            << shift(wed, u"9:00"_s, u"17:00"_s) << true << 45 << 435 << 0 << 0 << 0;
        // 45 minutes leave at most 8 hours up to a span of 8:45.
        QTest::newRow("break at 8:01")
            << shift(wed, u"9:00"_s, u"17:01"_s) << true << 45 << 436 << 0 << 0 << 0;
        QTest::newRow("break at 8:45")
            << shift(wed, u"9:00"_s, u"17:45"_s) << true << 45 << 480 << 0 << 0 << 0;
        QTest::newRow("break at 8:46")
            << shift(wed, u"9:00"_s, u"17:46"_s) << true << 60 << 466 << 0 << 0 << 0;
        QTest::newRow("8:01 without the break option")
            << shift(wed, u"9:00"_s, u"17:01"_s) << false << 0 << 481 << 0 << 1 << 0;
        // 6 hours and 1 second on a clock that shows minutes: 9:00 to 15:01.
        QTest::newRow("seconds dropped from both moments")
            << shift(wed, u"9:00:59"_s, u"15:01:00"_s) << true << 45 << 316 << 0 << 0 << 0;
        QTest::newRow("5:59:59 reads as 5:59")
            << shift(wed, u"9:00:00"_s, u"14:59:59"_s) << true << 0 << 359 << 0 << 0 << 0;
        QTest::newRow("no time at all")
            << shift(wed, u"22:30"_s, u"22:30"_s) << true << 0 << 0 << 0 << 0 << 0;
    }

    void oneShift() {
        QFETCH(WorkedShift, shift);
        PremiumOptions options = everyOption();
        QFETCH(bool, legalBreak);
        options.legalBreak = legalBreak;

        const PeriodPremiums period = computePremiums({shift}, options, 1000);
        QCOMPARE(period.byShift.size(), 1);
        const ShiftPremiums& figures = period.byShift.front();
        QCOMPARE(figures.workday, shift.start.date());
        QTEST(figures.breakMinutes, "breakMinutes");
        QTEST(figures.workedMinutes, "worked");
        QTEST(figures.lateNightMinutes, "lateNight");
        QTEST(figures.overtimeMinutes(), "overtime");
        QTEST(figures.lateNightOvertimeMinutes, "lateNightOvertime");
        QCOMPARE(figures.weeklyOvertimeMinutes, 0);
        QCOMPARE(figures.normalMinutes(), figures.workedMinutes - figures.overtimeMinutes());

        QCOMPARE(period.workedMinutes, figures.workedMinutes);
        QCOMPARE(period.lateNightMinutes, figures.lateNightMinutes);
        QCOMPARE(period.overtimeMinutes, figures.overtimeMinutes());
        QCOMPARE(period.lateNightOvertimeMinutes, figures.lateNightOvertimeMinutes);
    }

    // The night is the night of the clock the shift started on: an end
    // recorded in UTC is read on the start's clock.
    void clockOfTheStart() {
        WorkedShift late = shift(june(5), u"22:00"_s, u"23:00"_s);
        late.end = late.end.toUTC();
        const PeriodPremiums period = computePremiums({late}, everyOption(), 1000);
        QCOMPARE(period.byShift.front().spanMinutes, 60);
        QCOMPARE(period.lateNightMinutes, 60);

        // 22:00-23:00 in Japan is 13:00-14:00 in UTC, which is no night.
        const WorkedShift inUtc{late.start.toUTC(), late.end};
        QCOMPARE(computePremiums({inUtc}, everyOption(), 1000).lateNightMinutes, 0);
    }

    // Several shifts: how the days and weeks fill up. No break, so the
    // minutes are easy to follow.
    void daysAndWeeks_data() {
        QTest::addColumn<Shifts>("shifts");
        QTest::addColumn<int>("limitHours");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<Minutes>("daily");
        QTest::addColumn<Minutes>("weekly");
        QTest::addColumn<Minutes>("lateNightOvertime");

        Shifts nineHourDays;
        for (int day = 3; day <= 7; ++day)
            nineHourDays << shift(june(day), u"9:00"_s, u"18:00"_s);
        // Five days of 8 hours within the day make exactly 40: the daily
        // overtime does not count toward the week.
        QTest::newRow("five 9-hour days")
            << nineHourDays << 40 << int(Qt::Sunday) << Minutes{60, 60, 60, 60, 60}
            << Minutes{0, 0, 0, 0, 0} << Minutes{0, 0, 0, 0, 0};
        const Shifts plusSaturday = nineHourDays + Shifts{shift(june(8), u"9:00"_s, u"14:00"_s)};
        QTest::newRow("then 5 hours on Saturday, 40-hour week")
            << plusSaturday << 40 << int(Qt::Sunday) << Minutes{60, 60, 60, 60, 60, 0}
            << Minutes{0, 0, 0, 0, 0, 300} << Minutes{0, 0, 0, 0, 0, 0};
        QTest::newRow("then 5 hours on Saturday, 44-hour week")
            << plusSaturday << 44 << int(Qt::Sunday) << Minutes{60, 60, 60, 60, 60, 0}
            << Minutes{0, 0, 0, 0, 0, 60} << Minutes{0, 0, 0, 0, 0, 0};
        // Given out of order: the minutes still fill the week in the order
        // they were worked.
        const Shifts shuffled{plusSaturday[5], plusSaturday[0], plusSaturday[3],
                              plusSaturday[1], plusSaturday[4], plusSaturday[2]};
        QTest::newRow("given out of order")
            << shuffled << 40 << int(Qt::Sunday) << Minutes{0, 60, 60, 60, 60, 60}
            << Minutes{300, 0, 0, 0, 0, 0} << Minutes{0, 0, 0, 0, 0, 0};

        Shifts sundayToFriday;
        for (int day = 2; day <= 7; ++day)
            sundayToFriday << shift(june(day), u"9:00"_s, u"17:00"_s);
        QTest::newRow("six 8-hour days, week from Sunday")
            << sundayToFriday << 40 << int(Qt::Sunday) << Minutes{0, 0, 0, 0, 0, 0}
            << Minutes{0, 0, 0, 0, 0, 480} << Minutes{0, 0, 0, 0, 0, 0};
        QTest::newRow("six 8-hour days, week from Monday")
            << sundayToFriday << 40 << int(Qt::Monday) << Minutes{0, 0, 0, 0, 0, 0}
            << Minutes{0, 0, 0, 0, 0, 0} << Minutes{0, 0, 0, 0, 0, 0};

        // Saturday night into Sunday belongs to Saturday's week, all of it;
        // Sunday's own shift starts the new week.
        Shifts acrossWeekStart;
        for (int day = 3; day <= 7; ++day)
            acrossWeekStart << shift(june(day), u"9:00"_s, u"17:00"_s);
        acrossWeekStart << shift(june(8), u"20:00"_s, u"2:00"_s)
                        << shift(june(9), u"9:00"_s, u"17:00"_s);
        QTest::newRow("Saturday night into a new week")
            << acrossWeekStart << 40 << int(Qt::Sunday) << Minutes{0, 0, 0, 0, 0, 0, 0}
            << Minutes{0, 0, 0, 0, 0, 360, 0} << Minutes{0, 0, 0, 0, 0, 240, 0};

        // The hour after midnight is Wednesday's ninth, not Thursday's first.
        QTest::newRow("across midnight, then the next morning")
            << Shifts{shift(june(5), u"16:00"_s, u"1:00"_s), shift(june(6), u"9:00"_s, u"17:00"_s)}
            << 40 << int(Qt::Sunday) << Minutes{60, 0} << Minutes{0, 0} << Minutes{60, 0};
        QTest::newRow("two shifts in a day")
            << Shifts{shift(june(5), u"9:00"_s, u"13:00"_s), shift(june(5), u"14:00"_s, u"19:00"_s)}
            << 40 << int(Qt::Sunday) << Minutes{0, 60} << Minutes{0, 0} << Minutes{0, 0};
    }

    void daysAndWeeks() {
        QFETCH(Shifts, shifts);
        QFETCH(int, limitHours);
        QFETCH(int, weekStart);
        QFETCH(Minutes, daily);
        QFETCH(Minutes, weekly);
        QFETCH(Minutes, lateNightOvertime);

        PremiumOptions options = everyOption();
        options.legalBreak = false;
        options.weeklyLimit = WeeklyLimit(limitHours);
        options.weekStart = Qt::DayOfWeek(weekStart);
        const PeriodPremiums period = computePremiums(shifts, options, 1000);

        Minutes gotDaily, gotWeekly, gotLateNightOvertime;
        int overtime = 0;
        for (const ShiftPremiums& figures : period.byShift) {
            gotDaily << figures.dailyOvertimeMinutes;
            gotWeekly << figures.weeklyOvertimeMinutes;
            gotLateNightOvertime << figures.lateNightOvertimeMinutes;
            overtime += figures.overtimeMinutes();
        }
        QCOMPARE(gotDaily, daily);
        QCOMPARE(gotWeekly, weekly);
        QCOMPARE(gotLateNightOvertime, lateNightOvertime);
        QCOMPARE(period.overtimeMinutes, overtime);
    }

    // The period opens on Friday: the week's earlier days were paid in the
    // closed period, yet still count toward its 40 hours and their day's 8.
    void closedPeriodFillsTheWeek() {
        Shifts earlier;
        for (int day = 3; day <= 6; ++day)
            earlier << shift(june(day), u"9:00"_s, u"17:00"_s);
        earlier << shift(june(7), u"9:00"_s, u"13:00"_s);
        const Shifts shifts{shift(june(7), u"14:00"_s, u"19:00"_s),
                            shift(june(8), u"9:00"_s, u"13:00"_s)};
        PremiumOptions options = everyOption();
        options.legalBreak = false;

        const PeriodPremiums period = computePremiums(shifts, options, 1000, earlier);
        QCOMPARE(period.byShift.size(), 2);
        QCOMPARE(period.byShift[0].dailyOvertimeMinutes, 60);
        QCOMPARE(period.byShift[0].weeklyOvertimeMinutes, 0);
        QCOMPARE(period.byShift[1].weeklyOvertimeMinutes, 240);
        QCOMPARE(period.workedMinutes, 300 + 240);
        QCOMPARE(period.overtimeMinutes, 300);

        // Without them nothing is over.
        QCOMPARE(computePremiums(shifts, options, 1000).overtimeMinutes, 0);
    }

    // A week that shows every rule, under each set of options: a rule that
    // is off changes nothing, and each rule on counts only its own.
    void options_data() {
        QTest::addColumn<PremiumOptions>("options");
        QTest::addColumn<int>("worked");
        QTest::addColumn<int>("lateNight");
        QTest::addColumn<int>("overtime");
        QTest::addColumn<int>("lateNightOvertime");
        QTest::addColumn<qint64>("yen");

        PremiumOptions off;
        QTest::newRow("every option off") << off << 3570 << 0 << 0 << 0 << qint64(0);
        PremiumOptions lateNightOnly;
        lateNightOnly.lateNight = true;
        QTest::newRow("late night only") << lateNightOnly << 3570 << 570 << 0 << 0 << qint64(2375);
        PremiumOptions overtimeOnly;
        overtimeOnly.overtime = true;
        QTest::newRow("overtime only") << overtimeOnly << 3570 << 0 << 1170 << 0 << qint64(4875);
        PremiumOptions breakOnly;
        breakOnly.legalBreak = true;
        QTest::newRow("legal break only") << breakOnly << 3225 << 0 << 0 << 0 << qint64(0);
        // 1395 minutes at 25% of 1000 yen are 5812.5 yen.
        QTest::newRow("every option") << everyOption() << 3225 << 570 << 825 << 150 << qint64(5813);
        PremiumOptions fortyFour = everyOption();
        fortyFour.weeklyLimit = WeeklyLimit::FortyFourHours;
        QTest::newRow("every option, 44-hour week")
            << fortyFour << 3225 << 570 << 585 << 150 << qint64(4813);
        PremiumOptions higherRates = everyOption();
        higherRates.lateNightRatePercent = 30;
        higherRates.overtimeRatePercent = 35;
        // 570 × 30% + 825 × 35% of 1000 yen an hour = 2850 + 4812.5.
        QTest::newRow("every option, own rates")
            << higherRates << 3225 << 570 << 825 << 150 << qint64(7663);
    }

    void options() {
        QFETCH(PremiumOptions, options);
        const Shifts week{
            shift(june(3), u"13:00"_s, u"0:30"_s), shift(june(4), u"22:00"_s, u"6:00"_s),
            shift(june(5), u"9:00"_s, u"19:00"_s), shift(june(6), u"9:00"_s, u"19:00"_s),
            shift(june(7), u"9:00"_s, u"19:00"_s), shift(june(8), u"9:00"_s, u"19:00"_s)};

        const PeriodPremiums period = computePremiums(week, options, 1000);
        QTEST(period.workedMinutes, "worked");
        QTEST(period.lateNightMinutes, "lateNight");
        QTEST(period.overtimeMinutes, "overtime");
        QTEST(period.lateNightOvertimeMinutes, "lateNightOvertime");
        QVERIFY(period.premiumYen);
        QTEST(*period.premiumYen, "yen");
        if (!options.legalBreak)
            for (qsizetype i = 0; i < week.size(); ++i)
                QCOMPARE(period.byShift[i].workedMinutes, period.byShift[i].spanMinutes);
    }

    void yen_data() {
        QTest::addColumn<Shifts>("shifts");
        QTest::addColumn<qint64>("wage");
        QTest::addColumn<qint64>("yen");

        const Shifts oneLateMinute{shift(june(5), u"22:00"_s, u"22:01"_s)};
        // 1098 × 30% ÷ 60 = 5.49 yen, 1100 × 30% ÷ 60 = 5.50 yen.
        QTest::newRow("49 sen down") << oneLateMinute << qint64(1098) << qint64(5);
        QTest::newRow("50 sen up") << oneLateMinute << qint64(1100) << qint64(6);
        // 5.49 twice is 10.98: rounding each shift would pay 10.
        QTest::newRow("rounded once for the period")
            << Shifts{oneLateMinute[0], shift(june(6), u"22:00"_s, u"22:01"_s)} << qint64(1098)
            << qint64(11);
        QTest::newRow("no wage") << oneLateMinute << qint64(0) << qint64(0);
    }

    void yen() {
        QFETCH(Shifts, shifts);
        QFETCH(qint64, wage);
        PremiumOptions options = everyOption();
        options.lateNightRatePercent = 30;

        const std::optional<qint64> yen = computePremiums(shifts, options, wage).premiumYen;
        QVERIFY(yen);
        QTEST(*yen, "yen");
    }

    void wageTooLarge() {
        const Shifts late{shift(june(5), u"22:00"_s, u"23:00"_s)};
        const qint64 huge = std::numeric_limits<qint64>::max() / 1000;
        QCOMPARE(computePremiums(late, everyOption(), huge).premiumYen, std::nullopt);
        // The minutes are still all there.
        QCOMPARE(computePremiums(late, everyOption(), huge).lateNightMinutes, 60);
    }

    // The legal holiday: the named rest day, or the last day of a week worked
    // every day. Its minutes are neither overtime nor part of the week.
    void legalHoliday_data() {
        QTest::addColumn<Shifts>("shifts");
        QTest::addColumn<int>("restDay"); // 0: none named
        QTest::addColumn<Minutes>("holiday");
        QTest::addColumn<int>("lateNightHoliday");
        QTest::addColumn<int>("overtime");
        QTest::addColumn<qint64>("yen");

        Shifts everyDay; // Sunday 2 to Saturday 8 June, 4 hours each
        for (int day = 2; day <= 8; ++day)
            everyDay << shift(june(day), u"9:00"_s, u"13:00"_s);
        // 240 minutes at 35% of 1000 yen: 1400 yen.
        QTest::newRow("a week worked through: its Saturday")
            << everyDay << 0 << Minutes{0, 0, 0, 0, 0, 0, 240} << 0 << 0 << qint64(1400);
        QTest::newRow("Sunday named") << everyDay << int(Qt::Sunday)
                                      << Minutes{240, 0, 0, 0, 0, 0, 0} << 0 << 0 << qint64(1400);
        QTest::newRow("a day off in the week: no holiday")
            << everyDay.mid(0, 6) << 0 << Minutes{0, 0, 0, 0, 0, 0} << 0 << 0 << qint64(0);
        // Ten hours on the holiday lose the break and stay holiday work, not
        // overtime: 540 at 35% = 3150 yen.
        QTest::newRow("ten hours on the rest day")
            << Shifts{shift(june(2), u"9:00"_s, u"19:00"_s)} << int(Qt::Sunday) << Minutes{540} << 0
            << 0 << qint64(3150);
        // 180 minutes at 35% = 1050, and 60 of them at night 25% more = 250.
        QTest::newRow("the evening of the rest day")
            << Shifts{shift(june(2), u"20:00"_s, u"23:00"_s)} << int(Qt::Sunday) << Minutes{180}
            << 60 << 0 << qint64(1300);
        // Five 9-hour weekdays and 9 hours on Sunday: the Sunday counts for
        // neither the 40 hours nor the day's 8.
        Shifts longWeek{shift(june(2), u"9:00"_s, u"19:00"_s)};
        for (int day = 3; day <= 7; ++day)
            longWeek << shift(june(day), u"9:00"_s, u"19:00"_s);
        // Weekdays: 540 worked, 60 over each (300 at 25% = 1250), Sunday 540 at 35% = 3150.
        QTest::newRow("holiday beside a long week")
            << longWeek << int(Qt::Sunday) << Minutes{540, 0, 0, 0, 0, 0} << 0 << 300
            << qint64(4400);
        // The holiday is its calendar day. Saturday 18:00 to Sunday 2:00, the
        // break 18:00-18:45: 0:00-2:00 is holiday work at night (120 at 35%
        // = 700), and the night is 240 minutes (25% = 1000).
        QTest::newRow("the night before runs into the rest day")
            << Shifts{shift(june(8), u"18:00"_s, u"2:00"_s)} << int(Qt::Sunday) << Minutes{120}
            << 120 << 0 << qint64(1700);
        // Sunday 20:00 to Monday 3:00, the break 20:00-20:45: 20:45-24:00 on
        // the holiday (195 at 35% = 1137.5, 120 of them at night), 0:00-3:00
        // an ordinary night; 300 night minutes at 25% = 1250.
        QTest::newRow("the rest day's night runs into Monday")
            << Shifts{shift(june(9), u"20:00"_s, u"3:00"_s)} << int(Qt::Sunday) << Minutes{195}
            << 120 << 0 << qint64(2388);
        // Worked through from Sunday the 2nd: Friday's night into Saturday is
        // holiday work from midnight: 300 at 35% = 1750, 180 at night = 750.
        Shifts intoTheSeventh = everyDay;
        intoTheSeventh[5] = shift(june(7), u"20:00"_s, u"1:00"_s);
        QTest::newRow("into the last day of a week worked through")
            << intoTheSeventh << 0 << Minutes{0, 0, 0, 0, 0, 60, 240} << 60 << 0 << qint64(2500);
    }

    void legalHoliday() {
        QFETCH(Shifts, shifts);
        QFETCH(int, restDay);
        QFETCH(Minutes, holiday);
        PremiumOptions options = everyOption();
        options.holiday = true;
        if (restDay)
            options.restDay = Qt::DayOfWeek(restDay);

        const PeriodPremiums period = computePremiums(shifts, options, 1000);
        Minutes got;
        for (const ShiftPremiums& figures : period.byShift) {
            got << figures.holidayMinutes;
            QCOMPARE(figures.legalHoliday, figures.holidayMinutes > 0);
        }
        QCOMPARE(got, holiday);
        QTEST(period.lateNightHolidayMinutes, "lateNightHoliday");
        QTEST(period.overtimeMinutes, "overtime");
        QVERIFY(period.premiumYen);
        QTEST(*period.premiumYen, "yen");

        // With the holiday premium off the same day is an ordinary one.
        options.holiday = false;
        QCOMPARE(computePremiums(shifts, options, 1000).holidayMinutes, 0);
    }

    // Every weekday of June 2024 9:00-21:00 (660 worked, 180 over each):
    // exactly 60 hours of overtime, then Saturday the 29th's 5 hours are all
    // beyond the week's 40 and beyond the month's 60.
    void monthOverSixtyHours() {
        Shifts month;
        for (int day = 1; day <= 30; ++day)
            if (june(day).dayOfWeek() <= 5)
                month << shift(june(day), u"9:00"_s, u"21:00"_s);
        QCOMPARE(month.size(), 20);
        month << shift(june(29), u"9:00"_s, u"14:00"_s);

        const PeriodPremiums period = computePremiums(month, everyOption(), 1000);
        QCOMPARE(period.overtimeMinutes, 3900);
        QCOMPARE(period.overSixtyMinutes, 300);
        QCOMPARE(period.byShift.last().overSixtyMinutes, 300);
        QCOMPARE(period.byShift[19].overSixtyMinutes, 0);
        // 3600 minutes at 25% of 1000 yen and 300 at 50%.
        QVERIFY(period.yen);
        QCOMPARE(period.yen->overtime, qint64(15000));
        QCOMPARE(period.yen->overSixty, qint64(2500));

        // A month from the 16th: June 3-14 fall in May 16 - June 15 with 30
        // hours, so nothing goes beyond 60 in either month.
        PremiumOptions fromThe16th = everyOption();
        fromThe16th.monthStartDay = 16;
        QCOMPARE(computePremiums(month, fromThe16th, 1000).overSixtyMinutes, 0);
        // The earlier days of the month, paid in a closed period, fill its 60.
        const PeriodPremiums last =
            computePremiums({month.last()}, everyOption(), 1000, month.mid(0, 20));
        QCOMPARE(last.overSixtyMinutes, 300);
        QCOMPARE(last.earlierByShift.size(), 20);
    }

    // The flat break comes out of the same minutes the premiums see, from the
    // daytime first: 13:00-23:00 less 30 minutes leaves 8 hours at 21:30.
    void flatBreakSeenByThePremiums() {
        PremiumOptions options = everyOption();
        options.legalBreak = false;
        options.flatBreakMinutes = 30;
        const PeriodPremiums period =
            computePremiums({shift(june(5), u"13:00"_s, u"23:00"_s)}, options, 1000);
        QCOMPARE(period.breakMinutes, 30);
        QCOMPARE(period.workedMinutes, 570);
        QCOMPARE(period.overtimeMinutes, 90);
        QCOMPARE(period.lateNightMinutes, 60);
        QCOMPARE(period.lateNightOvertimeMinutes, 60);
        // Never more than the shift.
        QCOMPARE(
            computePremiums({shift(june(5), u"13:00"_s, u"13:20"_s)}, options, 1000).workedMinutes,
            0);
    }

    // Each kind is rounded once for the period: the minute 22:00-22:01 after
    // 8 hours is late night and overtime, 4.575 yen each at 1098 yen, so 5 + 5
    // where one rounding of the sum would pay 9.
    void eachKindRoundedOnce() {
        PremiumOptions options = everyOption();
        options.legalBreak = false;
        const PeriodPremiums period =
            computePremiums({shift(june(5), u"14:00"_s, u"22:01"_s)}, options, 1098);
        QCOMPARE(period.lateNightMinutes, 1);
        QCOMPARE(period.overtimeMinutes, 1);
        QVERIFY(period.yen);
        QCOMPARE(period.yen->lateNight, qint64(5));
        QCOMPARE(period.yen->overtime, qint64(5));
        QCOMPARE(*period.premiumYen, qint64(10));
    }
};

QTEST_GUILESS_MAIN(PremiumsTest)
#include "test_premiums.moc"
