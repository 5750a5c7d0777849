#pragma once
// What Japanese labour law adds to an hourly wage, worked out from the real
// moments of an employee's shifts. Each rule is an owner's option, off by
// default; a rule that is off counts nothing (no minutes, no yen), so a shop
// that turns nothing on pays exactly what it paid before.
//
// - Time counts to the minute: seconds are dropped from both moments of a
//   shift, nothing else is rounded (Labour Standards Act art. 24: wages are
//   paid in full, so a day's time may not be rounded down).
// - Legal break (art. 34): a shift of more than 6 hours loses 45 minutes, of
//   more than 8 hours 60 minutes. "More than" is strict: 6:00 keeps all its
//   time, 6:01 loses 45 minutes, 8:00 loses 45, 8:01 loses 60. Nobody records
//   when the break was taken, so it comes out of the shift's daytime minutes,
//   earliest first, and only when those run short out of its late-night
//   minutes, earliest first: in doubt, the late-night premium is not lost.
// - Late night (art. 37 para. 4): the minutes between 22:00 and 5:00 on the
//   shop's clock, paid the late-night rate (at least 25%) on top of the wage.
// - Overtime (art. 32, 37 para. 1): the minutes beyond 8 hours in a day, and
//   beyond 40 hours (44 under the special measure for shops, restaurants and
//   the like with fewer than ten workers, art. 40 and its ordinance) in a week
//   starting on the owner's day, paid the overtime rate (at least 25%) on top.
//   A minute beyond 8 hours in its day is daily overtime and does not count
//   toward the week's 40 hours again. Minutes are laid out in the order they
//   were worked, so the overtime is always the latest minutes of the day or
//   week, and a late-night minute that is also overtime earns both rates.
// - A shift belongs wholly to the day it started, even when it runs past
//   midnight or into the next week (the ministry's reading of one continuous
//   shift across two calendar days): all of its minutes count toward that
//   day's 8 hours and that day's week. The shop's clock for the whole shift is
//   the offset its start was recorded with.
// - The premium yen are wage × rate × hours for every kind, added up for the
//   employee's whole period and only then rounded to the yen, 50 sen and over
//   up, under 50 sen down (the rounding the ministry allows for wage totals).
//   All of it is integer arithmetic in minutes and percent.

#include "store/labouroptions.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

namespace quillo {

// A shift as the clock saw it; end is not before start.
struct WorkedShift {
    QDateTime start;
    QDateTime end;
};

struct ShiftPremiums {
    QDate workday;            // the day the shift started, which it counts toward
    int spanMinutes = 0;      // clock-in to clock-out
    int breakMinutes = 0;     // the legal break taken out of the span
    int workedMinutes = 0;    // span less break
    int lateNightMinutes = 0; // of the worked minutes, those between 22:00 and 5:00
    int dailyOvertimeMinutes = 0;
    int weeklyOvertimeMinutes = 0;
    int lateNightOvertimeMinutes = 0; // overtime minutes that are also late-night

    int overtimeMinutes() const { return dailyOvertimeMinutes + weeklyOvertimeMinutes; }
    int normalMinutes() const { return workedMinutes - overtimeMinutes(); }
};

struct PeriodPremiums {
    QList<ShiftPremiums> byShift; // in the order the shifts were given
    int workedMinutes = 0;
    // The period's totals.
    int lateNightMinutes = 0;
    int overtimeMinutes = 0;
    int lateNightOvertimeMinutes = 0;
    // Nothing when the figure is too large to compute.
    std::optional<qint64> premiumYen;

    int normalMinutes() const { return workedMinutes - overtimeMinutes; }
};

// The premiums of one employee's shifts of the open period at an hourly wage
// in whole yen (0 and more). A period opens in the middle of a day or a week;
// the shifts of that day and week before it belong to the closed period, were
// paid there, and are given as earlier: they fill the day's 8 hours and the
// week's limit, and nothing of them is reported or paid here.
PeriodPremiums computePremiums(const QList<WorkedShift>& shifts, const PremiumOptions& options,
                               qint64 hourlyWageYen, const QList<WorkedShift>& earlier = {});

} // namespace quillo
