#pragma once
// One employee's paid leave as it stands on a day, from the store: the
// grants the law owes (from the hire date, the schedule and the days the
// ledger shows worked), the owner's recorded grants and days taken, what is
// left of them and the five-day duty; and the owner's three writes, each
// checked before it joins a batch.
//
// Records dated before the hire date belong to someone who held the roster
// slot before, and count for nobody now (they stay in the store).

#include "leave/balance.h"
#include "leave/grants.h"
#include "store/employees.h"
#include "store/leavebook.h"
#include "store/settingsstore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <optional>

namespace quillo {

struct EmployeeSchedule {
    QDate hired; // invalid: not given, and no grant is computed
    WorkSchedule schedule;
};

// The schedule as the employee's details give it: weekly days and hours
// that may have fractions. A whole number of days is kept by the week; a
// fraction counts by the year (× 52, down), as the law's yearly ranges do.
WorkSchedule workScheduleOf(double daysPerWeek, double hoursPerDay);

// One employee's schedule from their details.
EmployeeSchedule scheduleOf(const EmployeeDetails& details);
// Every slot's schedule from the employees' details; a slot without details
// has none, and the program computes no grant for it.
QMap<int, EmployeeSchedule> employeeSchedules(const SettingsStore& store, Result& status);

struct LeaveSheet {
    QList<ComputedGrant> computed; // every 基準日 to the day, with its rate
    QList<LeaveRecord> records;    // the slot's, withdrawn ones included
    QList<LeaveGrant> grants;      // the computed and recorded ones in force
    QList<LeaveTaken> taken;       // the days taken, withdrawn ones left out
    LeaveBalance balance;
    std::optional<FiveDayDuty> duty;
};

// The days of the slot's shifts, withdrawn ones left out, in the periods
// still open on `from` or later (all of them for an invalid day), and the
// first day the ledger knows day by day.
struct WorkedDays {
    QSet<QDate> days;
    QDate since;
};
WorkedDays workedDays(const SettingsStore& store, int slot, const QDate& from, Result& status);

LeaveSheet leaveSheet(const SettingsStore& store, int slot, const EmployeeSchedule& employee,
                      const QDate& asOf, Result& status);

// Where a pay period shares its first or last day with the period before or
// after it: leave of its first day counts when recorded from `opened` on, of
// its last when recorded before `closed` (an invalid moment sets no limit).
// The day's leave is then the period's that was open when the owner recorded
// it, which is the one whose figures held it: never paid twice, never lost.
struct PeriodEdges {
    QDateTime opened;
    QDateTime closed;
};

// Every slot's days of leave taken from `from` to `until` (both included),
// by day and in all, in half days; records before an employee's hire date
// count for nobody.
QMap<int, QMap<QDate, int>> leaveDaysBySlot(const SettingsStore& store, const QDate& from,
                                            const QDate& until, Result& status,
                                            const PeriodEdges& edges = {});
QMap<int, int> periodLeaveHalfDays(const SettingsStore& store, const QDate& from,
                                   const QDate& until, Result& status,
                                   const PeriodEdges& edges = {});

// The five-day duty on the day, as the sheet gives it, but reading the
// ledger only from the year that decides the current grant: a clock-in and
// the payroll screen ask it, and their cost must not grow with the years.
std::optional<FiveDayDuty> currentDuty(const SettingsStore& store, int slot,
                                       const EmployeeSchedule& employee, const QDate& asOf,
                                       Result& status);

// The employees whose five-day duty is pressing on the day: short of 5 days
// with less than three months to the due date; by slot.
struct PressingDuty {
    int slot = 0;
    QString name;
    FiveDayDuty duty;
};
QList<PressingDuty> pressingDuties(const SettingsStore& store, const QDate& asOf, Result& status);

// The payroll screen's line that names them, "" when there is none:
// "年5日の有給休暇が足りません：山田（2026/09/30まで あと2日）".
QString pressingDutiesText(const QList<PressingDuty>& duties);

// What the recorder tells an employee at a clock-in, once for each year's
// duty: the duty when it is pressing and the employee was not yet told of
// this year's. Telling it writes the mark, joining the batch. The schedule is
// the slot's as employeeSchedules gives it.
std::optional<FiveDayDuty> dutyToTell(const SettingsStore& store, int slot,
                                      const EmployeeSchedule& schedule, const QDate& asOf,
                                      Result& status);
void markDutyTold(SettingsStore::Batch& batch, int slot, const FiveDayDuty& duty);

// The owner's writes. Each checks what the owner gave against the sheet as
// it stands, and refuses with the owner's words (Failure::Usage) before
// anything is written; otherwise it joins the batch.
Result recordTaken(SettingsStore::Batch& batch, SettingsStore& store, const LeaveSheet& sheet,
                   const LeaveRecord& day);
Result recordGrant(SettingsStore::Batch& batch, SettingsStore& store, const LeaveRecord& grant);
Result withdrawRecord(SettingsStore::Batch& batch, SettingsStore& store, const LeaveSheet& sheet,
                      const QString& recordId, const QString& at, const QString& reason);

// The most days a grant can be: the law's largest is 20, and a carried-over
// year on top stays under this.
inline constexpr int kMaxGrantHalfDays = 2 * 40;

} // namespace quillo
