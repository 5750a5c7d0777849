/*
 * Works out paid leave in half days from lists of grants and days taken, keeping no state between
 * calls. leaveBalance replays the days in date order against the grants, oldest first, then sums
 * what is left, carried and lapsed as of a date. fiveDayDuty goes by dates alone, whichever grant
 * a day was drawn from, and leavePayYen prices half days in whole yen.
 */
#include "balance.h"

#include <QtNumeric>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

constexpr int kValidYears = 2;
constexpr qint64 kHalfDaysPerDay = 2;
constexpr qint64 kMinutesPerHour = 60;

template <typename Row> void sortByDate(QList<Row>& rows) {
    // Stable, so of two grants on one date the later in the list stays last and becomes the
    // current one.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.date < b.date; });
}

// The lapse date itself is outside: a grant of 2023-04-01 covers days up to 2025-03-31.
bool validOn(const LeaveGrant& grant, const QDate& day) {
    return grant.date <= day && day < lapseDate(grant.date);
}

} // namespace

QList<LeaveGrant> mergedGrants(const QList<LeaveGrant>& computed,
                               const QList<LeaveGrant>& recorded) {
    // A recorded grant replaces the computed one of the same date, even with zero half days, which
    // leaveBalance then leaves out.
    QList<LeaveGrant> out = recorded;
    for (const LeaveGrant& grant : computed)
        if (std::none_of(recorded.begin(), recorded.end(),
                         [&](const LeaveGrant& r) { return r.date == grant.date; }))
            out.append(grant);
    sortByDate(out);
    return out;
}

QDate lapseDate(const QDate& granted) {
    return granted.addYears(kValidYears);
}

LeaveBalance leaveBalance(const QList<LeaveGrant>& grants, const QList<LeaveTaken>& taken,
                          const QDate& asOf) {
    LeaveBalance balance;
    QList<LeaveGrant> valid;
    for (const LeaveGrant& grant : grants)
        if (grant.date <= asOf && grant.halfDays > 0)
            valid.append(grant);
    sortByDate(valid);
    for (const LeaveGrant& grant : valid)
        balance.grants.append({grant});

    QList<LeaveTaken> days;
    for (const LeaveTaken& day : taken)
        if (day.date <= asOf)
            days.append(day);
    sortByDate(days);

    const QDate currentDate = valid.isEmpty() ? QDate() : valid.constLast().date;
    for (const LeaveTaken& day : days) {
        int need = day.halfDays;
        // A day may be split: with one half day left in the oldest grant, a full day takes that
        // one and the other from the next.
        for (GrantUse& use : balance.grants) {
            if (need == 0)
                break;
            // Judged on the day taken, not on asOf, so a grant lapsed since still covers the days
            // taken while it held.
            if (!validOn(use.grant, day.date))
                continue;
            const int used = std::min(need, use.leftHalfDays());
            use.usedHalfDays += used;
            if (day.date < currentDate)
                use.usedBeforeCurrent += used;
            need -= used;
        }
        if (need > 0)
            balance.uncovered.append({day.date, need});
        if (currentDate.isValid() && day.date >= currentDate)
            balance.takenHalfDays += day.halfDays;
    }

    for (GrantUse& use : balance.grants) {
        // What was left when the current grant began: of 20 half days with 6 used before that date
        // and 4 after, 14 were carried though 10 remain.
        if (use.grant.date < currentDate && validOn(use.grant, currentDate))
            balance.carriedHalfDays += use.grant.halfDays - use.usedBeforeCurrent;
        if (lapseDate(use.grant.date) <= asOf) {
            use.lapsedHalfDays = use.leftHalfDays();
            balance.lapsedHalfDays += use.lapsedHalfDays;
            continue;
        }
        balance.leftHalfDays += use.leftHalfDays();
        // Only grants older than the current one are reported as lapsing next.
        if (use.grant.date >= currentDate)
            continue;
        const QDate lapses = lapseDate(use.grant.date);
        if (use.leftHalfDays() == 0 || (balance.lapsingOn.isValid() && lapses > balance.lapsingOn))
            continue;
        // Grants come in date order, so the first with anything left sets the date. Another joins
        // the sum only if it lapses the same day, as grants of 28 and 29 February 2024 do.
        if (lapses != balance.lapsingOn)
            balance.lapsingHalfDays = 0;
        balance.lapsingOn = lapses;
        balance.lapsingHalfDays += use.leftHalfDays();
    }
    if (!valid.isEmpty()) {
        balance.current = valid.constLast();
        balance.grantedHalfDays = valid.constLast().halfDays;
    }
    return balance;
}

bool FiveDayDuty::pressing(const QDate& asOf) const {
    // With due on 31 March this begins on 1 January: 31 December plus three months is 31 March,
    // not past it.
    return isShort() && asOf <= due && asOf.addMonths(3) > due;
}

std::optional<FiveDayDuty> fiveDayDuty(const QList<LeaveGrant>& grants,
                                       const QList<LeaveTaken>& taken, const QDate& asOf) {
    std::optional<LeaveGrant> current;
    for (const LeaveGrant& grant : grants)
        if (grant.date <= asOf && grant.halfDays > 0 && (!current || grant.date >= current->date))
            current = grant;
    if (!current || current->halfDays < kDutyFromHalfDays)
        return std::nullopt;
    FiveDayDuty duty;
    duty.granted = current->date;
    // The last day of the grant's year: granted 2024-04-01, due 2025-03-31.
    duty.due = current->date.addYears(1).addDays(-1);
    if (asOf > duty.due)
        return std::nullopt;
    for (const LeaveTaken& day : taken)
        if (day.date >= duty.granted && day.date <= asOf)
            duty.takenHalfDays += day.halfDays;
    return duty;
}

qint64 leaveMinutes(int minutesPerDay, int halfDays) {
    // Multiplied before halving, with the fraction dropped: one half day of 455 minutes gives 227.
    return qint64(minutesPerDay) * halfDays / kHalfDaysPerDay;
}

std::optional<qint64> leavePayYen(qint64 hourlyWageYen, int minutesPerDay, int halfDays) {
    if (hourlyWageYen < 0 || minutesPerDay < 0 || halfDays < 0)
        return std::nullopt;
    // Priced in half-minutes so a half day of an odd number of minutes stays
    // exact until the one rounding at the end.
    qint64 halfMinutes = 0;
    qint64 perHour = 0;
    if (qMulOverflow(qint64(minutesPerDay), qint64(halfDays), &halfMinutes) ||
        qMulOverflow(halfMinutes, hourlyWageYen, &perHour))
        return std::nullopt;
    constexpr qint64 divisor = kHalfDaysPerDay * kMinutesPerHour;
    // Rounds half up on the remainder: 1000 yen for one half day of 455 minutes is 455000 / 120 =
    // 3791, remainder 80, so 3792.
    return perHour / divisor + (perHour % divisor * 2 >= divisor);
}

QString leaveDaysText(int halfDays) {
    const QString whole = QString::number(halfDays / 2);
    return halfDays % 2 ? whole + u".5"_s : whole;
}

} // namespace quillo
