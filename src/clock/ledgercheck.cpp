#include "ledgercheck.h"

#include "common/textconv.h"
#include "store/keys.h"
#include "store/ledger.h"

namespace quillo {

QList<LedgerMismatch> ledgerMismatches(const SettingsStore& store, Result& status) {
    QList<LedgerMismatch> found;
    const Ledger& ledger = store.ledger();
    const QString period = ledger.openPeriod(status).id;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        LedgerMismatch check;
        check.slot = slot;
        check.keyMinutes = lenientNumber(store.readValue(keys::workedMinutes(slot), status));
        check.keyDays = lenientNumber(store.readValue(keys::workedDays(slot), status));
        const LedgerSums sums = ledger.sums(period, slot, status);
        check.ledgerMinutes = sums.minutes;
        check.ledgerDays = sums.days;
        if (!status)
            return {};
        if (check.keyMinutes == check.ledgerMinutes && check.keyDays == check.ledgerDays)
            continue;
        check.name = store.readValue(keys::name(slot), status);
        found.append(check);
    }
    return found;
}

} // namespace quillo
