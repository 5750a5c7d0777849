#pragma once
// The promise between the keys and the ledger: while a period is open, every
// slot's worked minutes and days in the keys (read leniently, as the payroll
// reads them) equal the sum of its rows of the open period, and its open-shift
// key is set exactly when it has an open row, at that row's rounded clock-in.
// Every punch, correction and reset keeps it in one commit; a break means
// someone or something changed one without the other, and only the owner can
// tell which is right, so it is reported, never rewritten.
//
// Beside it, what else the start can see: a row whose moments do not read
// (it would be shown blank and still counted), and a log whose last record is
// a punch the ledger does not have (a punch is logged before the store books
// it, so a crash between the two leaves one).

#include "clock/attendancelog.h"
#include "store/settingsstore.h"

#include <QDir>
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

struct OpenShiftMismatch {
    int slot = 0;
    QString name;
    QString keyText;         // the open-shift key as stored; empty when not clocked in
    QString ledgerText;      // the open row's rounded clock-in, in the key's form
    bool ledgerOpen = false; // the slot has an open row
};

struct UnreadableMoment {
    int slot = 0;
    QString name;
    QString shiftId;
    QString column; // the column's stable name (clock_in, ...)
    QString value;  // as stored
};

struct UnbookedPunch {
    int slot = 0;
    QString name;
    PunchRecord punch; // the log's last record
};

struct BooksReport {
    QList<LedgerMismatch> totals;
    QList<OpenShiftMismatch> openShifts;
    QList<UnreadableMoment> unreadable;
    QList<UnbookedPunch> unbooked;
    bool isClean() const {
        return totals.isEmpty() && openShifts.isEmpty() && unreadable.isEmpty() &&
               unbooked.isEmpty();
    }
};

// The slots whose totals break the promise, in slot order; none when every
// slot keeps it. A read that fails is recorded in status.
QList<LedgerMismatch> ledgerMismatches(const SettingsStore& store, Result& status);

// Everything above, the logs read from the folder. A log that is missing or
// cannot be read is not checked (the punch screens say so where it matters).
BooksReport checkBooks(const SettingsStore& store, const QDir& logDir, Result& status);

} // namespace quillo
