#pragma once
// A ledger row for the tests that need shifts in a store: a closed shift as a
// clock-out books it, its real moments also its rounded ones.

#include "store/ledger.h"

namespace quillo::test {

inline ShiftRow closedShift(const QString& periodId, int slot, const QString& name,
                            const QString& in, const QString& out, double minutes) {
    ShiftRow row;
    row.id = Ledger::newId();
    row.periodId = periodId;
    row.slot = slot;
    row.name = name;
    row.clockIn = row.roundedIn = in;
    row.clockOut = row.roundedOut = out;
    row.unitIn = row.unitOut = 0;
    row.minutes = minutes;
    row.days = 1;
    row.recordedAt = in;
    return row;
}

} // namespace quillo::test
