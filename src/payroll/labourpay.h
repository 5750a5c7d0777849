#pragma once
// The labour-law pay of the open period, per employee slot, from the ledger's
// shifts: what the payroll grid adds to the pay column when an option is on,
// the breakdown the owner asks for, and its lines on the printout's second
// page.
//
// The shifts counted are the open period's worked shifts that are closed and
// not withdrawn, with both real moments. An opening balance (the totals a
// store had before the ledger) has no moments: its minutes count as normal
// hours and earn no premium. With overtime on, the closed period's shifts
// fill the day's 8 hours and the week's limit where the open period starts in
// the middle of them (premiums.h).

#include "payroll/premiums.h"
#include "store/keys.h"
#include "store/ledger.h"

#include <QStringList>
#include <array>
#include <optional>

namespace quillo {

// A shift whose real moments count: worked, closed, not withdrawn, its
// clock-out not before its clock-in. Any other row has none.
std::optional<WorkedShift> workedShift(const ShiftRow& row);

// The period opened just before the given one; nothing for the first.
std::optional<Period> previousPeriod(const Ledger& ledger, const Period& period, Result& status);

struct SlotPayShifts {
    QList<ShiftRow> rows;       // every row of the period, withdrawn ones too, oldest first
    QList<ShiftRow> shifts;     // the period's counted shifts, oldest first
    QList<WorkedShift> moments; // the same shifts' moments, read once
    QList<WorkedShift> earlier; // the period before's, read only with overtime on
    double openingMinutes = 0;  // the period's opening balance, if any
};
using LedgerShifts = std::array<SlotPayShifts, keys::kSlotCount>;

// Every slot's shifts of the period in one read of the ledger, and with
// overtime on (or when the caller asks) those of the period before.
LedgerShifts readPeriodShifts(const Ledger& ledger, const Period& period, bool withEarlier,
                              Result& status);

// The open period's, for the given options; nothing at all when no rule is on.
LedgerShifts readLedgerShifts(const SettingsStore& store, const PremiumOptions& options,
                              Result& status);

struct SlotBreakdown {
    QString name;
    double openingMinutes = 0;
    PeriodPremiums premiums; // byShift in the order of shifts
    QList<ShiftRow> shifts;
};
using LabourBreakdown = std::array<SlotBreakdown, keys::kSlotCount>;

// One slot's premiums at the wage as stored. The wage is taken to the yen
// (50 sen and over up); a wage that is not a number or below 0 earns no
// premium, one too large to compute leaves premiumYen empty.
SlotBreakdown slotBreakdown(const QString& name, const QString& wage, const SlotPayShifts& ledger,
                            const PremiumOptions& options);

// The breakdown as a plain-text table, a heading and one line per named
// employee: normal, overtime and late-night hours and the premium yen.
QStringList breakdownLines(const LabourBreakdown& breakdown);

} // namespace quillo
