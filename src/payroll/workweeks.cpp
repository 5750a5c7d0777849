#include "workweeks.h"

#include "payroll/periodexport.h"

#include <QSet>

namespace quillo {

QList<ShiftPremiums> laidOutShifts(const PayrollGrid& grid, int slotIndex, bool earlier) {
    const SlotPayShifts& slot = grid.ledger[size_t(slotIndex)];
    const PeriodPremiums premiums =
        grid.labourPay ? grid.detail[size_t(slotIndex)].premiums
                       : computePremiums(slot.moments, legalLimits(), 0, slot.earlier);
    return earlier ? premiums.earlierByShift + premiums.byShift : premiums.byShift;
}

QDate weekStartOf(const QDate& day, Qt::DayOfWeek weekStart) {
    return day.addDays(-((day.dayOfWeek() - int(weekStart) + 7) % 7));
}

QMap<QDate, int> weeklyMinutes(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart) {
    QMap<QDate, int> weeks;
    for (const ShiftPremiums& shift : laidOutShifts(grid, slotIndex, false))
        weeks[weekStartOf(shift.workday, weekStart)] += 0;
    // The weeks the period's shifts fall in, with every shift of them,
    // those of the closed periods before included.
    for (const ShiftPremiums& shift : laidOutShifts(grid, slotIndex, true)) {
        const QDate week = weekStartOf(shift.workday, weekStart);
        if (weeks.contains(week))
            weeks[week] += shift.workedMinutes;
    }
    return weeks;
}

QList<QDate> weeksOver(const PayrollGrid& grid, int slotIndex, Qt::DayOfWeek weekStart,
                       int limitMinutes) {
    QList<QDate> over;
    const QMap<QDate, int> weeks = weeklyMinutes(grid, slotIndex, weekStart);
    for (auto it = weeks.cbegin(); it != weeks.cend(); ++it)
        if (*it > limitMinutes)
            over.append(it.key());
    return over;
}

QList<QDate> daysWithoutRest(const QList<ShiftPremiums>& shifts) {
    QSet<QDate> worked;
    for (const ShiftPremiums& shift : shifts)
        if (shift.workedMinutes > 0)
            worked.insert(shift.workday);
    QList<QDate> days(worked.cbegin(), worked.cend());
    std::sort(days.begin(), days.end());
    QList<QDate> tired;
    int run = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        run = i > 0 && days[i - 1].daysTo(days[i]) == 1 ? run + 1 : 1;
        if (run >= 7)
            tired.append(days[i]);
    }
    return tired;
}

} // namespace quillo
