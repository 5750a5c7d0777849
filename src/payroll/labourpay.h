#pragma once
// The ledger's side of a period's pay: which shifts count and with which
// moments, one read of a period's rows for all ten slots (and of the closed
// periods before it, which fill its first day, week, month and agreement
// year), and the breakdown (内訳) of the figures the grid computed.
//
// The shifts counted are the period's worked shifts that are closed and not
// withdrawn, laid out on their booked moments (the rounded clock-in and
// clock-out, from which the minutes on the keys come). A row without
// moments that can be laid out (an opening balance: the totals a store had
// before the ledger; a shift opened before the ledger) counts its minutes as
// normal hours and earns no premium.

#include "payroll/premiums.h"
#include "store/keys.h"
#include "store/ledger.h"

#include <QStringList>
#include <array>
#include <optional>

namespace quillo {

struct PayrollGrid;

// A shift whose booked moments count: worked, closed, not withdrawn, its end
// not before its start. Any other row has none.
std::optional<WorkedShift> workedShift(const PayRow& row);
std::optional<WorkedShift> workedShift(const ShiftRow& row);

struct SlotPayShifts {
    QList<ShiftRow> rows;       // every row of the period, withdrawn ones too, oldest first
    QList<WorkedShift> moments; // the period's counted shifts' moments, oldest first
    QList<WorkedShift> earlier; // counted shifts of the closed periods before, if read
    double untimedMinutes = 0;  // rows that count without moments
    double untimedDays = 0;
    double days = 0;            // of every row not withdrawn
    int toCheck = 0;            // open or over-long rows, not withdrawn
    int corrected = 0;          // rows the owner changed, added or withdrew
    QList<RowVersion> versions; // of the period's rows as read, oldest first
};
using LedgerShifts = std::array<SlotPayShifts, keys::kSlotCount>;

// What a read of a period's shifts keeps: every row whole, or only what the
// pay takes of each (rows then stays empty; the figures are the same).
enum class ShiftRead { Whole, Pay };

// The slot's shifts with one row as the owner would change (same id) or add
// it, in the order the rows were worked.
SlotPayShifts withRow(const SlotPayShifts& slot, const ShiftRow& changed);

// How far back the shifts before a period count for its pay as of the day:
// its first week, its first month, the agreement year of the day; with no
// labour-law rule on, its first week (the CSV's minutes at the legal limits).
std::optional<QDate> earliestCounted(const PremiumOptions& options, const Period& period,
                                     const QDate& asOf);

// Every slot's rows of the period in one read of the ledger, and where a day
// is given the counted shifts of the closed periods that reach back to it.
LedgerShifts readPeriodShifts(const Ledger& ledger, const Period& period,
                              const std::optional<QDate>& earlierFrom, Result& status,
                              ShiftRead read = ShiftRead::Whole);
// Whether two reads of a period found the same rows as they were, each slot's.
bool sameRows(const LedgerShifts& a, const LedgerShifts& b);

// The breakdown as tables for people: the hours of each kind, the yen of each
// kind, and the agreement on overtime, each a heading and rows whose columns
// are separated by tabs (the screen and the printed page set them as
// columns). Only named employees, and the period's totals.
QStringList breakdownLines(const PayrollGrid& grid);

// The paid leave of the period as a table of the same kind: per named
// employee with leave the days, the hours and the pay; none without leave.
// A part of the breakdown, and the whole of it with every labour-law option
// off.
QStringList leaveBreakdownLines(const PayrollGrid& grid);

// One slot's overtime and holiday work of the month and the year against the
// agreement on overtime, said plainly at 80%, over the limit or with none
// filed: "月12:00・年40:00（…）".
QString agreementUseText(const PayrollGrid& grid, int slotIndex);

// The marks of one slot's row on the payroll screen: shifts to check, the
// minimum wage, the agreement; empty for none.
QString slotMarksText(const PayrollGrid& grid, int slotIndex);

} // namespace quillo
