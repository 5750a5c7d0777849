/*
 * Turns the stored leave records, the employee's schedule and the ledger's shifts into paid leave
 * as of one day. leaveSheet drops the records that do not count, gathers the days worked, has the
 * law's grants computed from them, merges in the recorded grants and derives balance and duty from
 * the result; currentDuty takes a shorter path for the duty alone. Reads report failure through
 * the shared status, which callers must check, since an empty answer can also mean that there is
 * nothing to show. The writes check their input first and then only add to the caller's batch.
 */
#include "leavesheet.h"

#include "common/datetimetext.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/ledger.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

constexpr int kWeeksPerYear = 52;

// The records that count for the employee: not withdrawn, not dated before
// the hire date.
struct InForce {
    QList<LeaveGrant> recorded;
    QList<LeaveTaken> taken;
    // A half day puts its date in the set just as a whole day does. The callers add this set to
    // the days worked, so that leave counts as attendance when a grant is decided.
    QSet<QDate> takenDays() const {
        QSet<QDate> days;
        for (const LeaveTaken& day : taken)
            days.insert(day.date);
        return days;
    }
};

InForce inForce(const QList<LeaveRecord>& records, const EmployeeSchedule& employee) {
    InForce live;
    for (const LeaveRecord& record : records) {
        // A record dated on the hire date itself counts. Without a valid hire date no record is
        // dropped for its date.
        if (record.withdrawn || (employee.hired.isValid() && record.day < employee.hired))
            continue;
        if (record.kind == LeaveKind::Grant)
            live.recorded.append({record.day, record.halfDays});
        else
            live.taken.append({record.day, record.halfDays});
    }
    return live;
}

Result refused(const QString& why) {
    return Result::failed(Failure::Usage, why);
}

QString dayText(const QDate& day) {
    return shortDateText(day);
}

} // namespace

WorkSchedule workScheduleOf(double daysPerWeek, double hoursPerDay) {
    WorkSchedule schedule;
    // The negated comparisons also catch NaN, which would pass a plain "<= 0" test. Zero hours are
    // accepted but zero days are not; refused input gives the default schedule.
    if (!(daysPerWeek > 0) || !(hoursPerDay >= 0) || daysPerWeek > 7 || hoursPerDay > 24)
        return schedule;
    schedule.minutesPerDay = int(std::lround(hoursPerDay * 60));
    // Rounded from the full product, not from the rounded day: 5 days of 7.33 hours give 440
    // minutes a day but 2199 a week, not 2200.
    schedule.minutesPerWeek = int(std::lround(daysPerWeek * hoursPerDay * 60));
    // Only one of the two day counts is set: 4 days stay 4 a week, while 4.3 days become 223 a
    // year (223.6 rounded down).
    if (daysPerWeek == std::floor(daysPerWeek))
        schedule.daysPerWeek = int(daysPerWeek);
    else
        schedule.daysPerYear = int(std::floor(daysPerWeek * kWeeksPerYear));
    return schedule;
}

EmployeeSchedule scheduleOf(const EmployeeDetails& details) {
    return {details.hireDate, workScheduleOf(details.daysPerWeek, details.hoursPerDay)};
}

QMap<int, EmployeeSchedule> employeeSchedules(const SettingsStore& store, Result& status) {
    QMap<int, EmployeeSchedule> schedules;
    const QMap<int, EmployeeDetails> details = store.employees().all(status);
    for (auto it = details.begin(); it != details.end(); ++it)
        schedules.insert(it.key(), scheduleOf(*it));
    return schedules;
}

WorkedDays workedDays(const SettingsStore& store, int slot, const QDate& from, Result& status) {
    WorkedDays worked;
    const QList<Period> periods = store.ledger().periods(status);
    if (!status || periods.isEmpty())
        return worked;
    // The first period listed sets the first known day, so this relies on the ledger giving its
    // oldest period first. With no period at all the day stays invalid.
    if (const auto opened = isoMoment(periods.first().openedAt))
        worked.since = opened->date();
    for (const Period& period : periods) {
        const auto closed = isoMoment(period.closedAt);
        // A period closed on the from day is still read, as it may hold shifts of that day. One
        // without a readable closing moment counts as open and is never skipped.
        if (from.isValid() && closed && closed->date() < from)
            continue;
        for (const ShiftRow& row : store.ledger().shifts(period.id, slot, status)) {
            if (row.kind == ShiftKind::OpeningBalance) {
                // The days a balance holds are not dated: the ledger knows
                // days only from the moment it was made.
                const auto made = isoMoment(row.recordedAt);
                // The day only moves forward: with a ledger opened on 1 April and a balance of 6
                // days made on 10 April, days are known from 10 April.
                if (row.days > 0 && made && made->date() > worked.since)
                    worked.since = made->date();
                continue;
            }
            if (row.withdrawn)
                continue;
            // A shift belongs to the day it began, so a night shift counts once; the clock-out
            // decides only when there is no clock-in.
            if (const auto in = isoMoment(row.clockIn.isEmpty() ? row.clockOut : row.clockIn))
                worked.days.insert(in->date());
        }
    }
    return worked;
}

LeaveSheet leaveSheet(const SettingsStore& store, int slot, const EmployeeSchedule& employee,
                      const QDate& asOf, Result& status) {
    LeaveSheet sheet;
    sheet.records = store.leave().records(slot, status);
    const WorkedDays worked = workedDays(store, slot, QDate(), status);
    // On failure the caller gets a sheet without grants, balance or duty, which must not be shown
    // as an employee with no leave.
    if (!status)
        return sheet;
    const InForce live = inForce(sheet.records, employee);
    sheet.taken = live.taken;
    // The union of both sets counts a date once, even when half of it was worked and half taken as
    // leave.
    sheet.computed = computedGrants(employee.hired, employee.schedule, asOf,
                                    worked.days + live.takenDays(), worked.since);
    QList<LeaveGrant> computed;
    for (const ComputedGrant& grant : sheet.computed)
        computed.append({grant.date, grant.halfDays});
    sheet.grants = mergedGrants(computed, live.recorded);
    sheet.balance = leaveBalance(sheet.grants, sheet.taken, asOf);
    sheet.duty = fiveDayDuty(sheet.grants, sheet.taken, asOf);
    return sheet;
}

QMap<int, QMap<QDate, int>> leaveDaysBySlot(const SettingsStore& store, const QDate& from,
                                            const QDate& until, Result& status,
                                            const PeriodEdges& edges) {
    QMap<int, QMap<QDate, int>> days;
    const QMap<int, EmployeeSchedule> schedules = employeeSchedules(store, status);
    // Slot 0 asks for the records of every slot, so the hire date is looked up for each record.
    for (const LeaveRecord& record : store.leave().records(0, status)) {
        const QDate hired = schedules.value(record.slot).hired;
        if (record.withdrawn || record.kind != LeaveKind::Taken || record.day < from ||
            record.day > until || (hired.isValid() && record.day < hired))
            continue;
        const auto recorded = isoMoment(record.recordedAt);
        // The opening moment is included and the closing one is not. If two periods meet on 31
        // March at 18:00, leave for that day recorded at 17:59 goes to the earlier and at 18:00 to
        // the later. A record without a readable moment passes both limits.
        if (recorded &&
            ((record.day == from && edges.opened.isValid() && *recorded < edges.opened) ||
             (record.day == until && edges.closed.isValid() && *recorded >= edges.closed)))
            continue;
        days[record.slot][record.day] += record.halfDays;
    }
    // A failed read gives no days at all, so that a partial sum cannot pass for the whole.
    return status ? days : QMap<int, QMap<QDate, int>>();
}

QMap<int, int> periodLeaveHalfDays(const SettingsStore& store, const QDate& from,
                                   const QDate& until, Result& status, const PeriodEdges& edges) {
    QMap<int, int> halfDays;
    const QMap<int, QMap<QDate, int>> days = leaveDaysBySlot(store, from, until, status, edges);
    for (auto slot = days.begin(); slot != days.end(); ++slot)
        for (const int taken : *slot)
            halfDays[slot.key()] += taken;
    return halfDays;
}

std::optional<FiveDayDuty> currentDuty(const SettingsStore& store, int slot,
                                       const EmployeeSchedule& employee, const QDate& asOf,
                                       Result& status) {
    const InForce live = inForce(store.leave().records(slot, status), employee);
    QList<LeaveGrant> computed;
    // Ends as the index of the latest grant date already reached, counted from 0. It stays -1
    // before the first one or without a hire date, and then only recorded grants count.
    int n = -1;
    while (employee.hired.isValid() && grantDate(employee.hired, n + 1) <= asOf)
        ++n;
    if (n >= 0) {
        // The first grant is decided by the time since the hire date, each later one by the year
        // since the grant date before it.
        const QDate from = n == 0 ? employee.hired : grantDate(employee.hired, n - 1);
        const QDate date = grantDate(employee.hired, n);
        // Periods are read whole, so the set may hold days before from; attendanceOf is given both
        // ends of the deciding span.
        const WorkedDays worked = workedDays(store, slot, from, status);
        const Attendance attendance = attendanceOf(employee.schedule, from, date,
                                                   worked.days + live.takenDays(), worked.since);
        if (attendance.meetsRule())
            computed.append({date, grantHalfDays(leaveSchedule(employee.schedule), n)});
    }
    if (!status)
        return std::nullopt;
    return fiveDayDuty(mergedGrants(computed, live.recorded), live.taken, asOf);
}

QList<PressingDuty> pressingDuties(const SettingsStore& store, const QDate& asOf, Result& status) {
    QList<PressingDuty> pressing;
    const QMap<int, EmployeeSchedule> schedules = employeeSchedules(store, status);
    for (int slot = 1; slot <= keys::kSlotCount && status; ++slot) {
        const QString name = store.readValue(keys::name(slot), status);
        if (name.isEmpty())
            continue;
        const auto duty = currentDuty(store, slot, schedules.value(slot), asOf, status);
        if (duty && duty->pressing(asOf))
            pressing.append({slot, name, *duty});
    }
    return status ? pressing : QList<PressingDuty>();
}

QString pressingDutiesText(const QList<PressingDuty>& duties) {
    if (duties.isEmpty())
        return {};
    QStringList names;
    for (const PressingDuty& d : duties)
        names.append(d.name + u"（"_s + shortDateText(d.duty.due) + u"まで あと"_s +
                     leaveDaysText(d.duty.shortHalfDays()) + u"日）"_s);
    return u"年5日の有給休暇が足りません："_s + names.join(u"、"_s);
}

std::optional<FiveDayDuty> dutyToTell(const SettingsStore& store, int slot,
                                      const EmployeeSchedule& schedule, const QDate& asOf,
                                      Result& status) {
    const auto duty = currentDuty(store, slot, schedule, asOf, status);
    const QString told = store.readValue(keys::leaveDutyTold(slot), status);
    // The mark holds the grant date of the duty last told. With 2025-10-01 stored, a duty granted
    // on 2026-10-01 differs and is told again.
    if (!status || !duty || !duty->pressing(asOf) || told == duty->granted.toString(Qt::ISODate))
        return std::nullopt;
    return duty;
}

void markDutyTold(SettingsStore::Batch& batch, int slot, const FiveDayDuty& duty) {
    // Must stay in the format dutyToTell compares with, or the employee would be told at every
    // clock-in while the duty presses.
    batch.write(keys::leaveDutyTold(slot), duty.granted.toString(Qt::ISODate));
}

// The check sees only the sheet it is given. Two days put in one batch against the same sheet
// would not see each other, so the sheet must be read anew between writes.
Result recordTaken(SettingsStore::Batch& batch, SettingsStore& store, const LeaveSheet& sheet,
                   const LeaveRecord& day) {
    if (!day.day.isValid())
        return refused(u"休暇の日付がありません"_s);
    if (day.halfDays != kHalfDay && day.halfDays != kWholeDay)
        return refused(u"休暇は1日か半日で記録してください"_s);
    // Starts with the new record: two halves of one date make a whole day and pass, a half on top
    // of a whole day is refused.
    int sameDay = day.halfDays;
    QDate last = day.day;
    for (const LeaveTaken& taken : sheet.taken) {
        if (taken.date == day.day)
            sameDay += taken.halfDays;
        last = std::max(last, taken.date);
    }
    if (sameDay > kWholeDay)
        return refused(dayText(day.day) + u" の休暇はもう記録されています"_s);
    // The day must be covered, and must not leave a later day uncovered that
    // was covered before.
    QList<LeaveTaken> with = sheet.taken;
    with.append({day.day, day.halfDays});
    // Both balances run to the latest day taken, so later leave is tested too. With one day left
    // and already used on 20 October, adding 10 October raises the uncovered count from 0 to 1 and
    // is refused. Comparing counts lets a day that was uncovered before stand without blocking a
    // covered one.
    const qsizetype before = leaveBalance(sheet.grants, sheet.taken, last).uncovered.size();
    const LeaveBalance after = leaveBalance(sheet.grants, with, last);
    if (after.uncovered.size() > before)
        return refused(dayText(day.day) + u" に使える有給休暇が残っていません"_s);
    store.leave().add(batch, day);
    return {};
}

Result recordGrant(SettingsStore::Batch& batch, SettingsStore& store, const LeaveRecord& grant) {
    if (!grant.day.isValid())
        return refused(u"付与の基準日がありません"_s);
    if (grant.halfDays < 1 || grant.halfDays > kMaxGrantHalfDays)
        return refused(u"付与日数は0.5日から"_s + leaveDaysText(kMaxGrantHalfDays) +
                       u"日までで入力してください"_s);
    if (grant.reason.trimmed().isEmpty())
        return refused(u"付与を記録する理由を入力してください"_s);
    store.leave().add(batch, grant);
    return {};
}

Result withdrawRecord(SettingsStore::Batch& batch, SettingsStore& store, const LeaveSheet& sheet,
                      const QString& recordId, const QString& at, const QString& reason) {
    if (reason.trimmed().isEmpty())
        return refused(u"取り消す理由を入力してください"_s);
    const auto found = std::find_if(sheet.records.begin(), sheet.records.end(),
                                    [&](const LeaveRecord& r) { return r.id == recordId; });
    // The sheet keeps withdrawn records, so a second withdrawal finds its record and is refused
    // here instead of overwriting the first reason.
    if (found == sheet.records.end() || found->withdrawn)
        return refused(u"取り消す記録がありません"_s);
    store.leave().withdraw(batch, recordId, at, reason);
    return {};
}

} // namespace quillo
