#pragma once
// What the records tell of the weeks an employee worked, for the warnings
// the law makes possible: the minutes of each week (a student on a residence
// status may work 28 hours a week), and the days that end seven days in a
// row with work (the Act asks for a rest day in every week). From the shifts
// as the period's pay computation laid them out.

#include "payroll/payrollgrid.h"

#include <QDate>
#include <QList>
#include <QMap>

namespace quillo {

// The minutes a student on a residence status that limits work may work in
// a week (outside long holidays).
inline constexpr int kStudentWeekMinutes = 28 * 60;

// The slot's counted shifts with their minutes, oldest first: the period's
// own, and with earlier the closed periods' that its first week reaches back
// to. As the pay computed them where a labour-law rule is on, else at the
// legal limits.
QList<ShiftPremiums> laidOutShifts(const PayrollGrid& grid, int slotIndex, bool earlier);

// The minutes worked in each week that has a shift of the period, by the
// week's first day.
QMap<QDate, int> weeklyMinutes(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart);

// The weeks over the limit, by their first day.
QList<QDate> weeksOver(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                       int limitMinutes);

// The days on which an employee has worked seven days in a row, each the
// seventh (or later) day of its run.
QList<QDate> daysWithoutRest(const QList<ShiftPremiums>& shifts);

// The first day of the week the day falls in.
QDate weekStartOf(const QDate& day, Qt::DayOfWeek weekStart);

} // namespace quillo
