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
// people (every day of the period, h:mm, totals, and marks on the days
// without a rest day in seven and the weeks over the limit).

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
    PeriodDays days; // the days the book covers
    QMap<int, EmployeeDetails> details;
    QMap<int, QString> names;           // the employees of the period by slot
    QMap<int, QList<BookShift>> shifts; // by slot, in the order worked
    // By slot: the days that end seven in a row with work, and the weeks over
    // the weekly limit (a student's 28 hours), as the owner reads them.
    QMap<int, QStringList> warnings;
    // By slot, the days of paid leave in the book's days, in half days.
    QMap<int, QMap<QDate, int>> leave;
};

// The book of one period from its figures.
AttendanceBook readAttendanceBook(const SettingsStore& store, const PayrollGrid& grid,
                                  const Period& period, const QDate& today);
// The book of a calendar month (its first day given): the shifts of those
// days, from every period that holds some of them, each with its own figures.
AttendanceBook readMonthBook(const SettingsStore& store, const QDate& month, const QDate& today,
                             Result& status);

// A period and its figures, for a book of several.
struct BookPart {
    Period period;
    PayrollGrid grid;
};
// The book of the days from the periods' figures; with onlyWithin, of the
// shifts of those days alone.
AttendanceBook readAttendanceBook(const SettingsStore& store, const QList<BookPart>& parts,
                                  const PeriodDays& days, bool onlyWithin);

// The header and one row per shift, employee by employee.
QList<QStringList> attendanceBookRows(const AttendanceBook& book);

// The pages as lines for the page painter.
QStringList attendanceBookLines(const AttendanceBook& book);

} // namespace quillo
