#pragma once
// The one writer of the books: each event that changes the period's figures
// (a punch, an owner's correction, a period reset) fills one batch with the
// keys and the ledger rows together, so that while a period is open every
// slot's keys equal its rows of the open period (clock/ledgercheck.h) after
// every commit, and a commit that fails leaves both as they were. Screens ask,
// call one of these, commit and show.
//
// A log record the store owes (a punch's, a correction's) is booked in the
// same batch (Ledger::oweLogRecord), written to the log after the commit and
// then marked written; one left unwritten by a crash is written at the next
// start, and one written but not yet marked is found in the log so that it is
// never written twice: a correction's by the id it carries, a punch's (whose
// form has no room for one) as the log's last lines. The store is the book of
// record: the log never tells of a change the store lacks.

#include "clock/booking.h"
#include "clock/corrections.h"
#include "store/keys.h"
#include "store/ledger.h"

#include <QDir>
#include <array>

namespace quillo {

// The time recorder's write-back at close: every slot's running texts, and the
// punch made on this visit, if one was made: its ledger row and, where the
// slot has a log, its log record.
struct RecorderBooks {
    std::array<SlotTexts, keys::kSlotCount> slotTexts;
    std::optional<ShiftRow> shift;
    bool closesOpenRow = false; // the shift closes the slot's open row
    std::optional<PunchRecord> record;
    QString logName;
    QDateTime punchedAt;
};
// Gives the punch's log record, owed in the same batch, to be written once the
// batch is committed (deliverLogRecord).
std::optional<OwedLogRecord> fillPunch(SettingsStore::Batch& batch, Ledger& ledger,
                                       const RecorderBooks& books);

// An owner's correction as planned (the plan holds): the row, the slot's
// totals and open shift, and the log record, owed in the same batch. Gives the
// record owed, to be written once the batch is committed.
OwedLogRecord fillCorrection(SettingsStore::Batch& batch, Ledger& ledger,
                             const CorrectionRequest& request, const CorrectionPlan& plan,
                             const QString& logName, const QDateTime& now);

// The period reset: the closing period's pay sheet (its figures as paid),
// every slot's totals to 0, the reset date, the ledger's period closed and the
// next opened. Open shifts stay open. Gives the reset date as stored.
QString fillReset(SettingsStore::Batch& batch, Ledger& ledger, const QDateTime& now,
                  const Period& closing, const PaySheet& sheet);

// Writes a record the store owes to its log and marks it written in the store.
// A record found in the log already (written before a crash, not yet marked)
// is only marked; searchLog false skips that read where the record was owed
// in this very run. A record that cannot be written stays owed.
Result deliverLogRecord(SettingsStore& store, const QDir& logDir, const OwedLogRecord& record,
                        bool searchLog);
// Every record still owed, oldest first, as at start; the first failure
// (the others are still tried).
Result deliverOwedLogRecords(SettingsStore& store, const QDir& logDir);

} // namespace quillo
