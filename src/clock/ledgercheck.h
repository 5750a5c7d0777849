#pragma once
// The promise between the keys and the ledger: while a period is open, every
// slot's worked minutes and days in the keys (read leniently, as the payroll
// reads them) equal the sum of its rows of the open period. Every punch and
// every reset keeps it in one commit; a break means someone or something
// changed one without the other, and only the owner can tell which is right,
// so it is reported, never rewritten.

#include "store/settingsstore.h"

#include <QList>

namespace quillo {

struct LedgerMismatch {
    int slot = 0;
    QString name; // the roster's name of the slot
    double keyMinutes = 0;
    double ledgerMinutes = 0;
    double keyDays = 0;
    double ledgerDays = 0;
};

// The slots that break the promise, in slot order; none when every slot
// keeps it. A read that fails is recorded in status.
QList<LedgerMismatch> ledgerMismatches(const SettingsStore& store, Result& status);

} // namespace quillo
