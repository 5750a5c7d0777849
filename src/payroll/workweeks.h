#pragma once
// What the records tell of the weeks an employee worked, for the warnings
// the law makes possible: the minutes of each week (a student on a residence
// status may work 28 hours a week), and the days that end seven days in a
// row with work (the Act asks for a rest day in every week). From the shifts
// as the period's pay computation laid them out.

#include "payroll/payrollgrid.h"
#include "store/employees.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <functional>
#include <optional>

namespace quillo {

// The minutes a student on a residence status that limits work may work in
// a week: 28 hours, and 40 in a week that lies inside one of the long
// holidays the owner marks. A week that only begins or ends in one is held
// to 28: the law's 40 hours are the holiday's, not the school weeks'.
inline constexpr int kStudentWeekMinutes = 28 * 60;
inline constexpr int kStudentHolidayWeekMinutes = 40 * 60;
bool weekInLongHoliday(const QDate& weekFirst, const QList<DayRange>& holidays);
int studentWeekMinutes(const QDate& weekFirst, const QList<DayRange>& holidays);

// The slot's counted shifts with their minutes, oldest first: the period's
// own, and with earlier the closed periods' that its first week reaches back
// to. As the pay computed them where a labour-law rule is on, else at the
// legal limits.
QList<ShiftPremiums> laidOutShifts(const PayrollGrid& grid, int slotIndex, bool earlier);

// The minutes worked in each week that has a shift of the period, by the
// week's first day.
QMap<QDate, int> weeklyMinutes(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart);

// The weeks over their limit (in minutes, by the week's first day), by
// their first day.
QList<QDate> weeksOver(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                       const std::function<int(const QDate&)>& limitMinutes);

// The payroll screen's mark of a student's weeks over the limit:
// "留学生28h超", "留学生40h超" for a week in a long holiday, both joined when
// both are there; the empty text when none is over.
QString studentOverMark(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                        const QList<DayRange>& holidays);

// A student's week so far when a clock-in on the day starts it already near
// the limit: at 24 hours worked of 28, or at 36 of the 40 of a long holiday's
// week (the same 4 hours left, one more usual shift). None for anyone else,
// or when the store cannot tell.
inline constexpr int kStudentWarnMarginMinutes = 4 * 60;
struct StudentWeekSoFar {
    int minutes = 0;      // worked this week before the clock-in
    int limitMinutes = 0; // the week's limit
};
std::optional<StudentWeekSoFar> studentWeekNearLimit(const SettingsStore& store, int slot,
                                                     const QDate& day);

// The days on which an employee has worked seven days in a row, each the
// seventh (or later) day of its run.
QList<QDate> daysWithoutRest(const QList<ShiftPremiums>& shifts);

// The first day of the week the day falls in.
QDate weekStartOf(const QDate& day, Qt::DayOfWeek weekStart);

} // namespace quillo
