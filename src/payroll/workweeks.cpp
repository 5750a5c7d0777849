/*
 * Groups a slot's shifts by workweek and checks the weekly minutes against limits, chiefly those
 * for students, and finds long runs of days worked. laidOutShifts supplies the shifts with their
 * workdays; weeklyMinutes sums them, weeksOver compares the sums, and studentOverMark words the
 * outcome. studentWeekNearLimit reads the store itself and looks at a single week. Shifts from
 * before the period matter because a week can begin in one period and end in the next.
 */
#include "workweeks.h"

#include "payroll/periodexport.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

QList<ShiftPremiums> laidOutShifts(const PayrollGrid& grid, int slotIndex, bool earlier) {
    const SlotPayShifts& slot = grid.ledger[size_t(slotIndex)];
    // A grid priced under a labour rule already holds the layout; otherwise it is computed here
    // under the legal limits.
    const PeriodPremiums premiums =
        grid.labourPay ? grid.detail[size_t(slotIndex)].premiums
                       : computePremiums(slot.moments, legalLimits(), 0, slot.earlier);
    return earlier ? premiums.earlierByShift + premiums.byShift : premiums.byShift;
}

QDate weekStartOf(const QDate& day, Qt::DayOfWeek weekStart) {
    // Adding 7 keeps the remainder from going negative: for a Wednesday (3) and weeks from Sunday
    // (7), 3 - 7 + 7 is 3, so three days back.
    return day.addDays(-((day.dayOfWeek() - int(weekStart) + 7) % 7));
}

QMap<QDate, int> weeklyMinutes(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart) {
    QMap<QDate, int> weeks;
    // Adding 0 only creates the week's entry. The minutes come in the second pass, which covers
    // these shifts again, so adding them here would count them twice.
    for (const ShiftPremiums& shift : laidOutShifts(grid, slotIndex, false))
        weeks[weekStartOf(shift.workday, weekStart)] += 0;
    // The weeks the period's shifts fall in, with every shift of them,
    // those of the closed periods before included.
    for (const ShiftPremiums& shift : laidOutShifts(grid, slotIndex, true)) {
        const QDate week = weekStartOf(shift.workday, weekStart);
        // A week holding only earlier shifts has no entry and is skipped.
        if (weeks.contains(week))
            weeks[week] += shift.workedMinutes;
    }
    return weeks;
}

// All seven days must lie in one range; a week spread over two adjoining ranges does not count.
bool weekInLongHoliday(const QDate& weekFirst, const QList<DayRange>& holidays) {
    return std::any_of(holidays.cbegin(), holidays.cend(), [&](const DayRange& range) {
        return range.first <= weekFirst && weekFirst.addDays(6) <= range.last;
    });
}

int studentWeekMinutes(const QDate& weekFirst, const QList<DayRange>& holidays) {
    return weekInLongHoliday(weekFirst, holidays) ? kStudentHolidayWeekMinutes
                                                  : kStudentWeekMinutes;
}

QList<QDate> weeksOver(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                       const std::function<int(const QDate&)>& limitMinutes) {
    QList<QDate> over;
    const QMap<QDate, int> weeks = weeklyMinutes(grid, slotIndex, weekStart);
    for (auto it = weeks.cbegin(); it != weeks.cend(); ++it)
        if (*it > limitMinutes(it.key()))
            over.append(it.key());
    return over;
}

QString studentOverMark(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                        const QList<DayRange>& holidays) {
    bool school = false, holiday = false;
    for (const QDate& week : weeksOver(grid, slotIndex, weekStart, [&](const QDate& first) {
             // The conditional picks which of the two flags to set, so weeks of both kinds give
             // 留学生28h超・40h超.
             return studentWeekMinutes(first, holidays);
         }))
        (weekInLongHoliday(week, holidays) ? holiday : school) = true;
    QStringList marks;
    if (school)
        marks << u"28h超"_s;
    if (holiday)
        marks << u"40h超"_s;
    return marks.isEmpty() ? QString() : u"留学生"_s + marks.join(u"・"_s);
}

std::optional<StudentWeekSoFar> studentWeekNearLimit(const SettingsStore& store, int slot,
                                                     const QDate& day) {
    Result read;
    const std::optional<EmployeeDetails> details = store.employees().details(slot, read);
    if (!read || !details || !details->student)
        return std::nullopt;
    const QList<DayRange> holidays = readLongHolidays(store, read);
    const PayrollInputs inputs = readPayrollInputs(store, day);
    if (!read || !inputs.read)
        return std::nullopt;
    const PayrollGrid grid = computeGrid(inputs);
    const QDate week = weekStartOf(day, inputs.labour.weekStart);
    StudentWeekSoFar soFar{0, studentWeekMinutes(week, holidays)};
    // The week's shifts, those of the closed periods it reaches back to too.
    for (const ShiftPremiums& shift : laidOutShifts(grid, slot - 1, true))
        if (weekStartOf(shift.workday, inputs.labour.weekStart) == week)
            soFar.minutes += shift.workedMinutes;
    // Weeks at or beyond the limit are returned as well as those within the margin below it.
    if (soFar.minutes < soFar.limitMinutes - kStudentWarnMarginMinutes)
        return std::nullopt;
    return soFar;
}

QList<QDate> daysWithoutRest(const QList<ShiftPremiums>& shifts) {
    // A set, so two shifts on one workday count as one day.
    QSet<QDate> worked;
    for (const ShiftPremiums& shift : shifts)
        if (shift.workedMinutes > 0)
            worked.insert(shift.workday);
    QList<QDate> days(worked.cbegin(), worked.cend());
    std::sort(days.begin(), days.end());
    QList<QDate> tired;
    int run = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        // A gap starts the run again at 1. Each day from the seventh on is listed: nine days in a
        // row give the seventh, eighth and ninth.
        run = i > 0 && days[i - 1].daysTo(days[i]) == 1 ? run + 1 : 1;
        if (run >= 7)
            tired.append(days[i]);
    }
    return tired;
}

} // namespace quillo
