#pragma once
// The ledger of shifts, beside the keys in the same SQLite file: what the
// keys cannot hold. The keys keep the open shift's time of day and the
// period's running totals; the ledger keeps every shift with its real moments,
// the rounding in force, the minutes booked and the pay period, the trail of
// every correction, and the periods themselves.
//
// Its writes join a SettingsStore::Batch, so a punch lands its keys and its
// ledger row in one commit or not at all. Nothing here deletes a row: a shift
// is withdrawn by a flag, a change keeps the old values in the trail, and a
// period reset closes the period and opens the next.
//
// Every shift, correction and period has a UUID for its id, and the store a
// UUID of its own (the shop's), so that the records of several shops can one
// day be copied into one database as new rows, never merged. Every moment is
// kept twice, as the local text with its offset and as a UTC instant, and
// every order is by the instants and numbers kept for it, never by how SQLite
// happens to store the rows.
//
// Tables (see the README for the columns; made by store/schema.cpp, the
// shifts' columns listed in store/shiftcolumns.cpp):
//   shop         one row: the shop's id
//   periods      one row per pay period, numbered; exactly one is open (closed_at null)
//   shifts       one row per shift, and one opening balance per slot for the
//                totals a store had when the ledger was made; each with a
//                revision that grows with every write and the moment of the last
//   corrections  append-only trail of the owner's changes to shifts
//   log_outbox   attendance-log records the store owes (see OwedLogRecord)
//
// Reads take a Result& that records the first failure, as the store's do.

#include "store/paysheets.h"
#include "store/settingsstore.h"
#include "store/storefile.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace quillo {

enum class ShiftKind {
    Worked,         // a shift between a clock-in and a clock-out
    OpeningBalance, // the totals a slot had when the ledger was made
};

// A rounding unit as the ledger records it, in minutes: 60, 30, 15, and 0 for
// exact minutes. Unknown (a clock-in from before the ledger) is -1.
inline constexpr int kUnknownUnit = -1;

struct ShiftRow {
    QString id;       // UUID
    QString periodId; // the pay period the shift is booked in
    int slot = 0;     // 1..10
    QString name;     // the employee's name when the shift was opened
    ShiftKind kind = ShiftKind::Worked;
    // Moments in isoMomentText's form; empty where not known: the clock-out
    // of an open shift, the clock-in of a shift opened before the ledger.
    QString clockIn;
    QString clockOut;
    QString roundedIn;
    QString roundedOut;
    int unitIn = kUnknownUnit; // the rounding unit at each punch
    int unitOut = kUnknownUnit;
    // What the shift adds to the period's totals: the booked minutes, and one
    // day once closed (0 while open); an opening balance holds the totals.
    double minutes = 0;
    double days = 0;
    bool open = false;      // clocked in, not yet out
    bool overLong = false;  // ran longer than the owner's limit: for the owner to check
    bool corrected = false; // changed or added by the owner (see its trail)
    bool withdrawn = false; // taken back by the owner; counts nothing
    QString recordedAt;     // when the row was first written

    friend bool operator==(const ShiftRow&, const ShiftRow&) = default;
};

// What a period's pay takes of a shift's row: its moments as instants at the
// offsets they were recorded with, what it adds to the totals, and its flags.
// The payroll screen reads only this of every row at each open; the texts
// people read (the id, the name, the units) are left to the exports, which
// read whole rows.
struct PayRow {
    int slot = 0;
    ShiftKind kind = ShiftKind::Worked;
    // Nothing where the text is empty or not a moment.
    std::optional<QDateTime> clockIn;
    std::optional<QDateTime> clockOut;
    std::optional<QDateTime> roundedIn;
    std::optional<QDateTime> roundedOut;
    double minutes = 0;
    double days = 0;
    bool open = false;
    bool overLong = false;
    bool corrected = false;
    bool withdrawn = false;
};

// The same of a whole row.
PayRow payRow(const ShiftRow& row);

// A row as read: its rowid and its revision. Every write of a row counts a
// revision, so a row read again with the same two holds what it held.
struct RowVersion {
    qint64 rowid = 0;
    qint64 revision = 0;
    friend bool operator==(const RowVersion&, const RowVersion&) = default;
};

struct Period {
    QString id;
    QString openedAt;
    QString closedAt; // empty while open
    bool isOpen() const { return closedAt.isEmpty(); }
};

// One entry of the trail: what changed on which shift, when, from what to
// what, and why. "what" is the changed column's name (see the README), or
// "added" for a shift the owner added.
struct Correction {
    QString id;
    QString shiftId;
    QString at;
    QString what;
    QString oldValue;
    QString newValue;
    QString reason;
};

// What a slot's shifts of one period add up to, withdrawn shifts left out:
// the minutes and days its keys must hold while the period is open.
struct LedgerSums {
    double minutes = 0;
    double days = 0;
    friend bool operator==(const LedgerSums&, const LedgerSums&) = default;
};

// How many times a shift's row was written (1 when first written) and when
// it last was.
struct ShiftRevision {
    qint64 revision = 0;
    QString changedAt;
};

// An attendance-log record the store owes: booked in the same commit as the
// event it records, written to the log after that commit, then marked written.
// The record carries its id, so that a record written just before a crash
// (and not yet marked) is found in the log at the next start, not written twice.
struct OwedLogRecord {
    QString id;        // UUID, also a line of the record
    QString logName;   // the employee's name: the log file
    QStringList lines; // the record's lines as the log takes them
    QString bookedAt;

    friend bool operator==(const OwedLogRecord&, const OwedLogRecord&) = default;
};

class Ledger {
public:
    // The ledger in the store's file; the store makes it when it opens.
    explicit Ledger(StoreFile& file) : m_file(file) {}
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // --- reads ---
    Period openPeriod(Result& status) const;
    QList<Period> periods(Result& status) const; // in the order they were opened

    // The slot's shift still open, if any (a punch reads only this).
    std::optional<ShiftRow> openShift(int slot, Result& status) const;
    // Every slot's shift still open, as openShift gives it, by slot: for a
    // look at all slots, one statement rather than one per slot.
    QList<ShiftRow> openShifts(Result& status) const;
    std::optional<ShiftRow> shift(const QString& id, Result& status) const;
    // A slot's rows of one period, withdrawn ones included, newest first
    // (by clock-in; an opening balance, having none, by when it was written).
    QList<ShiftRow> shifts(const QString& periodId, int slot, Result& status) const;
    // Every slot's rows of one period in one read, by slot and then as above;
    // with versions, each row's version too, in the same order.
    QList<ShiftRow> shifts(const QString& periodId, Result& status,
                           QList<RowVersion>* versions = nullptr) const;
    // The same rows as the pay takes them, in the same order.
    QList<PayRow> payRows(const QString& periodId, Result& status,
                          QList<RowVersion>* versions = nullptr) const;
    // After a correction, the open period's sums are the slot's new minutes
    // and days keys (written with numberToText in the same batch).
    LedgerSums sums(const QString& periodId, int slot, Result& status) const;
    // Every slot's sums of one period in one read; a slot without rows has none.
    QMap<int, LedgerSums> sumsBySlot(const QString& periodId, Result& status) const;
    // A shift's corrections, oldest first.
    QList<Correction> trail(const QString& shiftId, Result& status) const;
    std::optional<ShiftRevision> revision(const QString& shiftId, Result& status) const;
    // The shop's id, made once with the ledger's second version.
    QString shopId(Result& status) const;
    // The owner's words for a trail entry's "what": the changed column's
    // caption, "追加" for an added shift, and a name this version does not
    // know as it stands.
    static QString trailCaption(const QString& what);
    // A closed period's pay sheet as its reset wrote it; nothing for the open
    // period or one closed before pay sheets were kept.
    std::optional<PaySheet> paySheet(const QString& periodId, Result& status) const;

    // --- writes, each joining the batch; the first failure fails the batch ---
    // A new row as given (a punch's clock-in, a clock-out with no open row).
    void insertShift(SettingsStore::Batch& batch, const ShiftRow& row);
    // A punch's clock-out of the open row with the same id: its clock-out
    // moments and unit, minutes, days, period and flags; nothing else. A row
    // that is no longer open is left as it is.
    void closeShift(SettingsStore::Batch& batch, const ShiftRow& row);
    // The owner's: a shift added with its reason (marked corrected, one
    // "added" entry in the trail).
    void addShift(SettingsStore::Batch& batch, const ShiftRow& row, const QString& at,
                  const QString& reason);
    // The owner's: the shift with the same id takes the changed values; each
    // changed column goes to the trail with its old and new value and the
    // reason, and the shift is marked corrected. Its id, slot and kind stay.
    void changeShift(SettingsStore::Batch& batch, const ShiftRow& changed, const QString& at,
                     const QString& reason);
    // The owner's: the shift is withdrawn (a flag and a trail entry); it
    // stays in the ledger with all its values. A shift still open stays open
    // (the punch still finds it), so close it by a change first.
    void withdrawShift(SettingsStore::Batch& batch, const QString& shiftId, const QString& at,
                       const QString& reason);
    // The period reset: the open period is closed at the moment and a new
    // one opened. Its rows keep their period.
    void closePeriod(SettingsStore::Batch& batch, const QString& at);
    // The reset's: the pay sheet of the period it closes, every slot's row,
    // in the same batch.
    void writePaySheet(SettingsStore::Batch& batch, const QString& periodId, const PaySheet& sheet);

    // --- the log records the store owes ---
    // Not yet marked written, oldest first.
    QList<OwedLogRecord> owedLogRecords(Result& status) const;
    void oweLogRecord(SettingsStore::Batch& batch, const OwedLogRecord& record);
    void markLogRecordWritten(SettingsStore::Batch& batch, const QString& id);

    static QString newId(); // a UUID without braces

private:
    // A read statement's rows into the list, alsoRead given the statement on
    // each row once it is in; false and the status set on failure.
    template <typename Row>
    bool readShifts(sqlite::Statement& query, QList<Row>& rows, Result& status,
                    const std::function<void(const sqlite::Statement&)>& alsoRead = {}) const;
    // A period's rows of every slot in the order shifts(periodId, slot) gives
    // each slot's.
    template <typename Row>
    QList<Row> periodRows(const char* sql, const QString& periodId, Result& status,
                          QList<RowVersion>* versions) const;
    Result writeShift(const char* sql, const ShiftRow& row, const QString& at = {});
    Result writeCorrection(const Correction& entry);
    Result change(const ShiftRow& changed, const QString& at, const QString& reason);
    QList<Period> readPeriods(const char* sql, Result& status) const;

    StoreFile& m_file;
};

} // namespace quillo

// A row is moved as its bytes (QString is), so a list of them grows without
// moving each row's texts one by one.
Q_DECLARE_TYPEINFO(quillo::ShiftRow, Q_RELOCATABLE_TYPE);
