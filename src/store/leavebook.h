#pragma once
// The paid-leave records the owner keeps, beside the shifts in the store's
// file: the days of leave taken (a day or a half day), and the grants the
// program cannot work out for itself (service before the program, a changed
// schedule), each with the owner's reason. The grants the law owes are
// worked out from the employee's details and the ledger each time
// (leave/grants.h); only what the owner adds is kept.
//
// Nothing here deletes a row: a mistaken record is withdrawn, a flag with
// the owner's reason in the trail, and stays with its values. Like the
// employees' details, a record holds the roster slot (and the name it was
// recorded under, for the register), never the name alone.
//
// Tables (made by store/schema.cpp):
//   leave_records  one row per grant or day of leave; a revision and the
//                  moment of its last write, as the shifts have
//   leave_trail    append-only: each record's adding and withdrawal, with
//                  the moment and the owner's reason
//
// Writes join a SettingsStore::Batch; reads take a Result& that records the
// first failure, as the store's do.

#include "store/settingsstore.h"
#include "store/storefile.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quillo {

enum class LeaveKind { Grant, Taken };

struct LeaveRecord {
    QString id; // UUID
    int slot = 0;
    QString name; // the roster's name when recorded
    LeaveKind kind = LeaveKind::Taken;
    QDate day;          // the 基準日 of a grant, the day of a day taken
    int halfDays = 0;   // a grant's days, or 1 (half a day) or 2 (a day) taken
    QString reason;     // why the owner recorded it (a grant's is required)
    QString recordedAt; // isoMomentText
    bool withdrawn = false;

    friend bool operator==(const LeaveRecord&, const LeaveRecord&) = default;
};

struct LeaveTrailEntry {
    QString at;
    QString what; // "added" or "withdrawn"
    QString reason;
};

class LeaveBook {
public:
    explicit LeaveBook(StoreFile& file) : m_file(file) {}
    LeaveBook(const LeaveBook&) = delete;
    LeaveBook& operator=(const LeaveBook&) = delete;

    // One slot's records, withdrawn ones included, by day and then by when
    // they were recorded; every slot's with slot 0.
    QList<LeaveRecord> records(int slot, Result& status) const;
    QList<LeaveTrailEntry> trail(const QString& recordId, Result& status) const;

    // A new record as given, with an "added" entry and its reason in the trail.
    void add(SettingsStore::Batch& batch, const LeaveRecord& record);
    // The record is withdrawn: the flag, and the reason in the trail. A record
    // already withdrawn or not there fails the batch.
    void withdraw(SettingsStore::Batch& batch, const QString& recordId, const QString& at,
                  const QString& reason);

private:
    Result addTrail(const QString& recordId, const QString& at, const QString& what,
                    const QString& reason);

    StoreFile& m_file;
};

} // namespace quillo
