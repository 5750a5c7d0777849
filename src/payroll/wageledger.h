#pragma once
// The wage ledger (賃金台帳) the Labour Standards Act asks a shop to keep for
// each employee: one line per pay period, every closed period from the sheet
// written when it closed and the open one as computed today, marked as not
// closed. Its columns are those the ordinance lists: the period, the days and
// hours worked, the overtime, holiday and late-night hours, the days of paid
// leave, the base pay, the transport allowance, each premium and the leave
// pay as items of their own, the total,
// and the deductions, which this program does not compute and leaves empty.
// As a CSV for programs (plain minutes and yen) and as pages for people (one
// employee to a page or more, whole yen with grouping, hours as h:mm).

#include "common/result.h"
#include "payroll/payrollgrid.h"
#include "payroll/periodexport.h"
#include "store/employees.h"
#include "store/ledger.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace quillo {

class SettingsStore;

struct LedgerPeriod {
    Period period;
    PeriodDays days;
    PayrollGrid grid;
};

struct WageLedger : Result {
    QString shopName;
    QMap<int, EmployeeDetails> details;
    QList<LedgerPeriod> periods; // oldest first
};

// A slot's whole yen of a period, as the records' pages give them: the
// labour-law pay's own, or without it the cells rounded to the yen.
struct PeriodYen {
    bool priced = false; // false: a figure too large to compute
    qint64 base = 0, overtime = 0, overSixty = 0, holiday = 0, lateNight = 0, leave = 0,
           transport = 0, total = 0;
};
PeriodYen yenOf(const PayrollGrid& grid, int slotIndex);

// Whether the slot is an employee in the period: a name, or time on it.
bool inPeriod(const PayrollGrid& grid, int slotIndex);

// Every period up to and including the given one, with its figures.
WageLedger readWageLedger(const SettingsStore& store, const Period& upTo, const QDate& today);

// The header and one row per employee and period, employee by employee.
QList<QStringList> wageLedgerRows(const WageLedger& ledger);

// The pages as lines for the page painter: per employee a heading with the
// shop, the period covered and the page's number, the hours and the yen as
// two tables, and the note on deductions.
QStringList wageLedgerLines(const WageLedger& ledger);

} // namespace quillo
