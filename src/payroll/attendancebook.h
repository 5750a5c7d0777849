#pragma once
// The attendance book (出勤簿) the Labour Standards Act asks a shop to keep:
// per employee and pay period, every shift with its clock-in and clock-out
// as recorded and as rounded, the break, the worked, overtime, late-night and
// holiday minutes, a mark on each shift the owner corrected, added or
// withdrew with the trail's reasons, and the period's totals. The minutes are
// the period's pay computation's (payroll/payrollgrid): its own per shift
// where a labour-law rule priced the period, else the shifts' facts at the
// legal limits, as the other files give them.
// As a CSV for programs (one row per shift, plain minutes) and as pages for
// people (every day of the period, h:mm, totals).

#include "common/result.h"
#include "payroll/payrollgrid.h"
#include "payroll/periodexport.h"
#include "store/employees.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace quillo {

class SettingsStore;

struct BookShift {
    ShiftRow row;
    std::optional<ShiftPremiums> minutes; // none for a shift that counts nothing
    QStringList reasons;                  // the trail's, oldest first
};

struct AttendanceBook : Result {
    QString shopName;
    Period period;
    PeriodDays days;
    QMap<int, EmployeeDetails> details;
    QMap<int, QString> names;             // the employees of the period by slot
    QMap<int, QList<BookShift>> shifts;   // by slot, in the order worked
};

AttendanceBook readAttendanceBook(const SettingsStore& store, const PayrollGrid& grid,
                                  const Period& period, const QDate& today);

// The header and one row per shift, employee by employee.
QList<QStringList> attendanceBookRows(const AttendanceBook& book);

// The pages as lines for the page painter.
QStringList attendanceBookLines(const AttendanceBook& book);

} // namespace quillo
