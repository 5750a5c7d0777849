#pragma once
// A pay period out of the program: which period an owner means, its figures
// as the payroll screen shows them, and its shifts and figures as the rows of
// a CSV file. No widget; the payroll screen and the command line both write
// the same file from here.

#include "common/result.h"
#include "payroll/payrollgrid.h"
#include "store/ledger.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace quillo {

// "current" is the open period; a date (YYYY-MM-DD) is the closed period
// that day falls in, from the day it opened to the day it closed. A closed
// period that opened and closed on one day holds that day, and a day on which
// one period closed and the next opened means the closed one. Anything else,
// or a day no closed period holds, fails saying why.
std::optional<Period> choosePeriod(const Ledger& ledger, const QString& which, Result& status);

// The day a period opened (2026-04-01).
QString periodStartText(const Period& period);
// The file an export of the period is named by default: quillo-2026-04-01.csv.
QString exportFileName(const Period& period, const QString& suffix);

// The figures the payroll screen shows for the period: for the open one,
// exactly what it computes from the store; for a closed one, the same with
// the period's own minutes and days from the ledger (the store keeps only
// today's wages, transport and break choice, so those are the ones used).
PayrollGrid periodGrid(const SettingsStore& store, const Period& period, Result& status);

// The CSV rows: a header and one row per shift of the period (its own minutes
// and, split from its real moments, the late-night and overtime minutes at
// the legal limits whatever the owner's premium options), an empty row, then
// a header and one row per employee with the grid's figures and a row of the
// totals. A failed read fails the whole.
QList<QStringList> periodCsvRows(const SettingsStore& store, const Period& period,
                                 const PayrollGrid& grid, Result& status);

} // namespace quillo
