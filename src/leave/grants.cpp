/*
 * Turns a hire date and a schedule into the list of grants due up to a day. computedGrants walks
 * the grant dates in order, has attendanceOf measure the span since the previous date, and looks
 * up a size through grantHalfDays only when the rate meets the rule. Nothing is stored between
 * calls, and the arithmetic stays in integers so that limits are exact.
 */
#include "grants.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace quillo {
namespace {

constexpr int kFullWeekMinutes = 30 * 60;
constexpr int kFullWeekDays = 5;
constexpr int kServiceSteps = 7;

// Whole days by service, 0.5 ... 6.5+ years, one row per schedule from one
// day a week up to the full grant.
constexpr std::array<std::array<int, kServiceSteps>, 5> kGrantDays{{
    {1, 2, 2, 2, 3, 3, 3},
    {3, 4, 4, 5, 6, 6, 7},
    {5, 6, 6, 8, 9, 10, 11},
    {7, 8, 9, 10, 12, 13, 15},
    {10, 11, 12, 14, 16, 18, 20},
}};

struct YearRange {
    int fromDays;
    LeaveSchedule schedule;
};
// The lowest yearly days of each schedule, highest first.
constexpr std::array<YearRange, 5> kYearRanges{{
    {217, LeaveSchedule::Full},
    {169, LeaveSchedule::FourDays},
    {121, LeaveSchedule::ThreeDays},
    {73, LeaveSchedule::TwoDays},
    {48, LeaveSchedule::OneDay},
}};

} // namespace

LeaveSchedule leaveSchedule(const WorkSchedule& schedule) {
    if (schedule.minutesPerWeek >= kFullWeekMinutes)
        return LeaveSchedule::Full;
    if (schedule.daysPerWeek > 0) {
        // Hours can reach the full grant on fewer days: 4 days of 450 minutes make 1800, which is
        // 30 hours.
        if (schedule.daysPerWeek >= kFullWeekDays ||
            qint64(schedule.daysPerWeek) * schedule.minutesPerDay >= kFullWeekMinutes)
            return LeaveSchedule::Full;
        // Only 1 to 4 days get here, and the cast relies on the enumerators standing in that order
        // after None.
        return LeaveSchedule(schedule.daysPerWeek);
    }
    // The first row reached wins, so the order matters: 130 days a year passes over 217 and 169
    // and stops at 121, ThreeDays.
    for (const YearRange& range : kYearRanges)
        if (schedule.daysPerYear >= range.fromDays)
            return range.schedule;
    return LeaveSchedule::None;
}

int grantHalfDays(LeaveSchedule schedule, int earlierGrants) {
    if (schedule == LeaveSchedule::None || earlierGrants < 0)
        return 0;
    const int step = std::min(earlierGrants, kServiceSteps - 1);
    return 2 * kGrantDays[int(schedule) - 1][step];
}

QDate grantDate(const QDate& hired, int n) {
    // Counted from the hire date, not the previous grant, so a short month does not shift later
    // ones: hired 2022-08-31 gives 2023-02-28, then 2024-02-29.
    return hired.addMonths(6 + 12 * n);
}

bool Attendance::meetsRule() const {
    return known && scheduledDays > 0 && qint64(attendedDays) * 10 >= qint64(scheduledDays) * 8;
}

int Attendance::perMille() const {
    return scheduledDays > 0 ? int(qint64(attendedDays) * 1000 / scheduledDays) : 0;
}

Attendance attendanceOf(const WorkSchedule& schedule, const QDate& from, const QDate& until,
                        const QSet<QDate>& attended, const QDate& recordsSince) {
    Attendance a;
    a.from = from;
    a.until = until;
    a.known = recordsSince.isValid() && recordsSince <= from;
    const qint64 spanDays = from.daysTo(until);
    a.scheduledDays = schedule.daysPerWeek > 0 ? int(spanDays * schedule.daysPerWeek / 7)
                                               : int(spanDays * schedule.daysPerYear / 365);
    // A day worked beyond the week's scheduled days is work on a day off,
    // which the rate leaves out: each calendar week (Monday first) counts at
    // most its scheduled days, and the span at most all of them.
    QHash<QDate, int> byWeek;
    // Each day is filed under its week's Monday; a Sunday goes back 6 days.
    for (const QDate& day : attended)
        if (day >= from && day < until)
            ++byWeek[day.addDays(1 - day.dayOfWeek())];
    for (const int days : std::as_const(byWeek))
        a.attendedDays += schedule.daysPerWeek > 0 ? std::min(days, schedule.daysPerWeek) : days;
    a.attendedDays = std::min(a.attendedDays, a.scheduledDays);
    return a;
}

QList<ComputedGrant> computedGrants(const QDate& hired, const WorkSchedule& schedule,
                                    const QDate& asOf, const QSet<QDate>& attended,
                                    const QDate& recordsSince) {
    QList<ComputedGrant> grants;
    if (!hired.isValid())
        return grants;
    const LeaveSchedule kind = leaveSchedule(schedule);
    QDate from = hired;
    for (int n = 0;; ++n) {
        const QDate date = grantDate(hired, n);
        if (date > asOf)
            break;
        ComputedGrant grant;
        grant.date = date;
        grant.earlierGrants = n;
        grant.attendance = attendanceOf(schedule, from, date, attended, recordsSince);
        if (grant.attendance.meetsRule())
            grant.halfDays = grantHalfDays(kind, n);
        // A date that earns nothing is still listed with 0 half days, and n still advances, so
        // service keeps growing.
        grants.append(grant);
        from = date;
    }
    return grants;
}

} // namespace quillo
