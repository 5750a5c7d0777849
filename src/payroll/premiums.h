#pragma once
// What Japanese labour law adds to an hourly wage, worked out from the booked
// moments of an employee's shifts. Each rule is an owner's option; a rule
// that is off counts nothing (no minutes, no yen).
//
// - Time counts to the minute: seconds are dropped from both moments of a
//   shift, nothing else is rounded (Labour Standards Act art. 24: wages are
//   paid in full, so a day's time may not be rounded down).
// - The break comes out of the same minutes for the pay and for every
//   premium. The legal break (art. 34 speaks of the working time): a span of
//   more than 6 hours loses 45 minutes, of more than 8 h 45 min 60 minutes, so
//   that what is left stays within the 6 or 8 hours the break is owed for. A
//   span of 6:00 keeps all its time, 6:01 loses 45, 8:45 loses 45 (8 hours
//   left), 8:46 loses 60. A flat break (30 or 60 minutes) comes off each
//   shift, never more than the shift. Nobody records when the break was taken,
//   so it comes out of the shift's daytime minutes, earliest first, and only
//   when those run short out of its late-night minutes: in doubt, the
//   late-night premium is not lost.
// - Late night (art. 37 para. 4): the minutes between 22:00 and 5:00 on the
//   shop's clock, paid the late-night rate (at least 25%) on top.
// - Overtime (art. 32, 37 para. 1): the minutes beyond 8 hours in a day, and
//   beyond 40 hours (44 under the special measure for shops, restaurants and
//   the like with fewer than ten workers, art. 40 and its ordinance) in a week
//   starting on the owner's day, paid the overtime rate (at least 25%). A
//   minute beyond 8 hours in its day is daily overtime and does not count
//   toward the week's 40 hours again. Minutes are laid out in the order they
//   were worked, so the overtime is always the latest minutes of the day or
//   week, and a late-night minute that is also overtime earns both rates.
// - Over 60 hours of overtime in a month (art. 37 para. 1 proviso, every
//   employer since 2023-04-01): the overtime minutes beyond 60 hours in the
//   month (from the owner's start day) earn the over-60 rate (at least 50%)
//   in place of the overtime rate; at night the late-night rate comes on top
//   (75%).
// - The legal holiday (art. 35, 37): the weekly rest day the owner names, or
//   where none is named, the last day of a week in which the employee worked
//   every day. Its minutes earn the holiday rate (at least 35%; at night with
//   the late-night rate, 60%), are not overtime and do not count toward the
//   day's 8 or the week's 40 hours. The holiday is its calendar day, 0:00 to
//   24:00 (the ministry's reading of art. 35): a shift running into it past
//   midnight is holiday work from 0:00, one running out of it is not after
//   0:00.
// - Apart from the holiday, a shift belongs wholly to the day it started, even
//   when it runs past midnight or into the next week (the ministry's reading
//   of one continuous shift across two calendar days). The shop's clock for
//   the whole shift is the offset its start was recorded with.
// - The premium yen of each kind are wage × rate × hours, added up for the
//   employee's whole period and only then rounded to the yen, 50 sen and over
//   up, under 50 sen down (the rounding the ministry allows for wage totals).
//   All of it is integer arithmetic in minutes and percent.

#include "store/labouroptions.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

namespace quillo {

// A shift as booked; end is not before start.
struct WorkedShift {
    QDateTime start;
    QDateTime end;
};

struct ShiftPremiums {
    QDate workday;             // the day the shift started, which it counts toward
    bool legalHoliday = false; // some of it falls on the legal holiday (holiday premium on)
    int spanMinutes = 0;       // clock-in to clock-out
    int breakMinutes = 0;      // the break taken out of the span
    int workedMinutes = 0;     // span less break
    int lateNightMinutes = 0;  // of the worked minutes, those between 22:00 and 5:00
    int dailyOvertimeMinutes = 0;
    int weeklyOvertimeMinutes = 0;
    int overSixtyMinutes = 0;         // of the overtime, beyond 60 hours in the month
    int lateNightOvertimeMinutes = 0; // overtime minutes that are also late-night
    int holidayMinutes = 0;           // worked on the legal holiday
    int lateNightHolidayMinutes = 0;  // of those, late-night

    int overtimeMinutes() const { return dailyOvertimeMinutes + weeklyOvertimeMinutes; }
    // Overtime paid the overtime rate (the rest earns the over-60 rate).
    int firstSixtyMinutes() const { return overtimeMinutes() - overSixtyMinutes; }
    int normalMinutes() const { return workedMinutes - overtimeMinutes() - holidayMinutes; }
    // What counts against an agreement on overtime (36協定): overtime and
    // holiday work.
    int agreementMinutes() const { return overtimeMinutes() + holidayMinutes; }
};

// The premium yen of one period, each kind rounded once.
struct PremiumYen {
    qint64 lateNight = 0;
    qint64 overtime = 0;  // at the overtime rate
    qint64 overSixty = 0; // at the over-60 rate
    qint64 holiday = 0;
    qint64 total() const { return lateNight + overtime + overSixty + holiday; }
};

struct PeriodPremiums {
    QList<ShiftPremiums> byShift;        // in the order the shifts were given
    QList<ShiftPremiums> earlierByShift; // the earlier shifts', as given
    int breakMinutes = 0;
    int workedMinutes = 0;
    int lateNightMinutes = 0;
    int overtimeMinutes = 0; // the over-60 minutes included
    int overSixtyMinutes = 0;
    int lateNightOvertimeMinutes = 0;
    int holidayMinutes = 0;
    int lateNightHolidayMinutes = 0;
    // Nothing when a figure is too large to compute.
    std::optional<PremiumYen> yen;
    std::optional<qint64> premiumYen; // yen->total()

    int normalMinutes() const { return workedMinutes - overtimeMinutes - holidayMinutes; }
    int firstSixtyMinutes() const { return overtimeMinutes - overSixtyMinutes; }
};

// The premiums of one employee's shifts of a period at an hourly wage in whole
// yen (0 and more). A period opens in the middle of a day, a week or a month;
// the shifts before it in that day, week, month (and year, for the
// agreement) belong to closed periods, were paid there, and are given as
// earlier: they fill the day's 8 hours, the week's limit and the month's 60,
// they decide a legal holiday, and they are laid out in earlierByShift, but
// nothing of them is paid here.
PeriodPremiums computePremiums(const QList<WorkedShift>& shifts, const PremiumOptions& options,
                               qint64 hourlyWageYen, const QList<WorkedShift>& earlier = {});

// The first day of the month a day counts in, months starting on the given
// day (1..28).
QDate monthStartOf(const QDate& day, int monthStartDay);

} // namespace quillo
