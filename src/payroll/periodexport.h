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
// A period's days as the owner's lists name them: "2026/03/15～2026/04/14",
// the open one "2026/04/15～"; a closed one in a list of periods also says
// that it is closed.
QString periodDaysCaption(const Period& period);
QString closedPeriodCaption(const Period& period);
// A closed one by its last day alone, "～2026/04/14（締め済み）", where a box
// too narrow for both days stands beside the one that shows its opening.
QString closedPeriodEndCaption(const Period& period);
// The file an export of the period is named by default: quillo-2026-04-01.csv.
QString exportFileName(const Period& period, const QString& suffix);

// The figures of the period: for the open one, exactly what the payroll
// screen computes from the store as of today; for a closed one, its pay sheet
// as written when it closed. A period closed before pay sheets were kept is
// priced from its own shifts as of the day it closed, at today's wages,
// transport and options, which are all the store has for it.
PayrollGrid periodGrid(const SettingsStore& store, const Period& period, const QDate& today,
                       Result& status);

// The CSV rows of a computed grid: a header and one row per shift of the
// period with its minutes, an empty row, then a header and one row per
// employee and a row of the totals. With a labour-law rule on, every minute
// and yen is the grid's own, in plain integers (minutes, yen), and the hours
// also as h:mm for people; with none, the shifts' late-night and overtime
// minutes are facts at the legal limits and the employees' figures the
// grid's texts.
QList<QStringList> periodCsvRows(const PayrollGrid& grid);
// The same two tables apart, each a header and rows of one kind: the shifts,
// and the employees (without the totals, which are the rows' sums).
QList<QStringList> periodShiftRows(const PayrollGrid& grid);
QList<QStringList> periodSlotRows(const PayrollGrid& grid);

// The period's first and last day; the open period's last day is today.
struct PeriodDays {
    QDate first;
    QDate last;
};
PeriodDays periodDays(const Period& period, const QDate& today);

// The late-night and overtime minutes are facts of the shift, not of the
// owner's pay options: where no labour-law rule is on, the files give them at
// the legal limits, 40 hours a week from Sunday.
PremiumOptions legalLimits();

} // namespace quillo
