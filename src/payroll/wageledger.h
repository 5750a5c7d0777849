#pragma once
// The wage ledger (賃金台帳) the Labour Standards Act asks a shop to keep for
// each employee: one line per pay period, every closed period from the sheet
// written when it closed and the open one as computed today, marked as not
// closed. Its columns are those the ordinance lists: the period, the days and
// hours worked, the overtime, holiday and late-night hours, the base pay,
// the transport allowance and each premium as items of their own, the total,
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

// Every period up to and including the given one, with its figures.
WageLedger readWageLedger(const SettingsStore& store, const Period& upTo, const QDate& today);

// The header and one row per employee and period, employee by employee.
QList<QStringList> wageLedgerRows(const WageLedger& ledger);

// The pages as lines for the page painter: per employee a heading with the
// shop, the period covered and the page's number, the hours and the yen as
// two tables, and the note on deductions.
QStringList wageLedgerLines(const WageLedger& ledger);

} // namespace quillo
