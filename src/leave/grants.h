#pragma once
// The paid annual leave the Labour Standards Act owes an employee (art. 39),
// worked out from the hire date, the scheduled days and the days attended.
//
// - The first grant falls 6 months after hiring (hired 4/1, granted 10/1),
//   then every year after it on that day, the 基準日: the n-th grant is
//   hire + 6 + 12(n-1) months, so a hire on the 31st keeps to the month's end.
// - A grant is owed only when the employee attended at least 80% of the days
//   scheduled in the span before it (the 6 months from hiring, then the year
//   from the last 基準日). A day of paid leave counts as attended (art. 39
//   para. 10). The scheduled days of a span are the weekly days × the span's
//   days / 7 (or the yearly days × the span's days / 365), rounded down: in
//   doubt the smaller count, which favours the employee. Days worked on days
//   off are left out: a calendar week counts at most its scheduled days, and
//   the span at most the scheduled days, so the rate never passes 100%.
// - When the records do not reach back to the start of the span (service
//   before the program), the program cannot know the rate and grants
//   nothing for that date; the owner records what was granted.
// - Days granted by service (0.5, 1.5, ... 6.5 years and more) and by
//   schedule: 5 days or more, or 30 hours or more, a week are granted in
//   full; fewer days are granted in proportion (art. 39 para. 3, ordinance
//   art. 24-3), by the weekly days or, for a schedule kept by the year, by
//   the yearly days (4 days: 169-216, 3: 121-168, 2: 73-120, 1: 48-72).
//   Fewer than 48 days a year earns no leave.
// - The schedule of every grant is the employee's schedule as it stands: a
//   grant made under another schedule is one the owner records.
//
// Leave is counted in half days (an int), so a half day taken is exact.

#include <QDate>
#include <QList>
#include <QSet>

namespace quillo {

enum class LeaveSchedule { None, OneDay, TwoDays, ThreeDays, FourDays, Full };

struct WorkSchedule {
    int daysPerWeek = 0;    // 0 when the schedule is kept by the year
    int daysPerYear = 0;    // used only when daysPerWeek is 0
    int minutesPerDay = 0;  // the scheduled hours of a day
    int minutesPerWeek = 0; // 30 hours and more is a full grant whatever the days
};

LeaveSchedule leaveSchedule(const WorkSchedule& schedule);

// The days of a grant in half days, for the length of service given as the
// number of grants before it (0 for 0.5 years, 6 and over for 6.5 years and
// more).
int grantHalfDays(LeaveSchedule schedule, int earlierGrants);

// The 基準日 of the n-th grant, n from 0.
QDate grantDate(const QDate& hired, int n);

struct Attendance {
    QDate from;         // the span's first day
    QDate until;        // the day after its last, the 基準日
    bool known = false; // the records cover the whole span
    int scheduledDays = 0;
    int attendedDays = 0;

    // At least 80%: attended × 10 >= scheduled × 8, exact in integers.
    bool meetsRule() const;
    // The rate for people, in tenths of a percent, rounded down (a rate just
    // under 80% never shows as 80.0).
    int perMille() const;
};

// The attendance of the span [from, until): distinct days in `attended`
// (days worked and days of leave) against the days scheduled. The records
// begin on recordsSince; a span starting before it is not known.
Attendance attendanceOf(const WorkSchedule& schedule, const QDate& from, const QDate& until,
                        const QSet<QDate>& attended, const QDate& recordsSince);

struct ComputedGrant {
    QDate date;            // the 基準日
    int earlierGrants = 0; // the length of service: 0 for 0.5 years
    Attendance attendance; // the rate that decided it
    int halfDays = 0;      // 0 when the rate fell short or is not known
};

// Every 基準日 from hiring up to asOf, each with the rate that decided it.
QList<ComputedGrant> computedGrants(const QDate& hired, const WorkSchedule& schedule,
                                    const QDate& asOf, const QSet<QDate>& attended,
                                    const QDate& recordsSince);

} // namespace quillo
