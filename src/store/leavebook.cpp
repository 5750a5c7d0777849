/*
 * Keeps leave records and their trail in two SQLite tables through prepared statements of the
 * shared StoreFile. Adding or withdrawing a record runs inside the caller's batch and changes the
 * record first, then appends the trail entry with the same moment and reason, so a failure in
 * either step is returned to the batch. Reads put a failure in the caller's status unless an
 * earlier one is there already. They may still return the rows read up to that point, so status
 * must be checked before a list is taken as complete.
 */
#include "leavebook.h"

#include "store/ledger.h"
#include "store/shiftcolumns.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Slot 0 makes the first half of the condition true for each row and so switches the filter off.
// Records of the same day follow the UTC moment of recording, then seq.
const char* const kSelect =
    "SELECT id, slot, name, kind, day, half_days, reason, recorded_at, withdrawn"
    " FROM leave_records WHERE (:slot = 0 OR slot = :slot) ORDER BY day, recorded_at_utc, seq";
// max(seq) without GROUP BY gives one row even on an empty table, so the first record gets 0 + 1 =
// 1. The moment of recording also serves as the first moment of change, with the revision at 1.
const char* const kInsert =
    "INSERT INTO leave_records (id, seq, slot, name, kind, day, half_days, reason, recorded_at,"
    " recorded_at_utc, withdrawn, revision, changed_at, changed_at_utc)"
    " SELECT :id, coalesce(max(seq), 0) + 1, :slot, :name, :kind, :day, :half_days, :reason,"
    " :recorded_at, :recorded_at_utc, 0, 1, :recorded_at, :recorded_at_utc FROM leave_records";
// The test on withdrawn makes a second withdrawal match no row. The first one's moment and
// revision stay, and withdraw sees from the count that nothing changed.
const char* const kWithdraw =
    "UPDATE leave_records SET withdrawn = 1, revision = revision + 1, changed_at = :at,"
    " changed_at_utc = :at_utc WHERE id = :id AND withdrawn = 0";
const char* const kTrail =
    "SELECT at, what, reason FROM leave_trail WHERE record_id = :record_id ORDER BY seq";
// Numbers run separately for each record: its "added" entry gets 1 and its withdrawal 2.
const char* const kInsertTrail =
    "INSERT INTO leave_trail (id, record_id, seq, at, at_utc, what, reason)"
    " SELECT :id, :record_id, coalesce(max(seq), 0) + 1, :at, :at_utc, :what, :reason"
    " FROM leave_trail WHERE record_id = :record_id";

// The kinds as stored: stable words, never the captions.
const char* kindName(LeaveKind kind) {
    return kind == LeaveKind::Grant ? "grant" : "taken";
}

int parameter(const sqlite::Statement& statement, const char* name) {
    return statement.parameterIndex(name);
}

} // namespace

QList<LeaveRecord> LeaveBook::records(int slot, Result& status) const {
    QList<LeaveRecord> rows;
    if (const int injected = m_file.injected(StoreOperation::Read); injected != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(injected);
        return rows;
    }
    sqlite::Statement& query = m_file.statement(kSelect);
    // Starts as an error so that an invalid statement or a failed bind, which skip the loop, are
    // reported too. SQLITE_DONE is the one code that proves the rows were read to the end.
    int code = SQLITE_ERROR;
    if (query.valid() && query.bind(parameter(query, ":slot"), qint64(slot))) {
        while ((code = query.step()) == SQLITE_ROW) {
            LeaveRecord row;
            row.id = query.columnText(0);
            row.slot = int(query.columnInteger(1));
            row.name = query.columnText(2);
            // Any stored word other than "grant" reads as a day taken.
            row.kind = query.columnText(3) == u"grant"_s ? LeaveKind::Grant : LeaveKind::Taken;
            row.day = QDate::fromString(query.columnText(4), Qt::ISODate);
            row.halfDays = int(query.columnInteger(5));
            row.reason = query.columnText(6);
            row.recordedAt = query.columnText(7);
            row.withdrawn = query.columnInteger(8) != 0;
            rows.append(row);
        }
    }
    // Ends the read on the shared statement, so that it does not hold a read transaction open and
    // can be bound again.
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return rows;
}

QList<LeaveTrailEntry> LeaveBook::trail(const QString& recordId, Result& status) const {
    QList<LeaveTrailEntry> entries;
    if (const int injected = m_file.injected(StoreOperation::Read); injected != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(injected);
        return entries;
    }
    sqlite::Statement& query = m_file.statement(kTrail);
    int code = SQLITE_ERROR;
    if (query.valid() && query.bind(parameter(query, ":record_id"), recordId)) {
        while ((code = query.step()) == SQLITE_ROW)
            entries.append({query.columnText(0), query.columnText(1), query.columnText(2)});
    }
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return entries;
}

// Called from within the closures of add and withdraw, so the entry belongs to the same batch as
// the change it describes.
Result LeaveBook::addTrail(const QString& recordId, const QString& at, const QString& what,
                           const QString& reason) {
    if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
        return m_file.writeFailure(code);
    sqlite::Statement& write = m_file.statement(kInsertTrail);
    if (!write.valid() || !write.bind(parameter(write, ":id"), Ledger::newId()) ||
        !write.bind(parameter(write, ":record_id"), recordId) ||
        !shiftcolumns::bindMoment(write, "at", at) ||
        !write.bind(parameter(write, ":what"), what) ||
        !write.bind(parameter(write, ":reason"), reason))
        return m_file.writeFailure();
    return m_file.run(write);
}

void LeaveBook::add(SettingsStore::Batch& batch, const LeaveRecord& record) {
    batch.apply([&]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kInsert);
        const bool bound =
            write.valid() && write.bind(parameter(write, ":id"), record.id) &&
            write.bind(parameter(write, ":slot"), qint64(record.slot)) &&
            write.bind(parameter(write, ":name"), record.name) &&
            write.bind(parameter(write, ":kind"), QString::fromLatin1(kindName(record.kind))) &&
            write.bind(parameter(write, ":day"), record.day.toString(Qt::ISODate)) &&
            write.bind(parameter(write, ":half_days"), qint64(record.halfDays)) &&
            write.bind(parameter(write, ":reason"), record.reason) &&
            shiftcolumns::bindMoment(write, "recorded_at", record.recordedAt);
        if (!bound)
            return m_file.writeFailure();
        // The trail entry is written only once the record itself is in.
        if (const Result written = m_file.run(write); !written)
            return written;
        return addTrail(record.id, record.recordedAt, u"added"_s, record.reason);
    });
}

void LeaveBook::withdraw(SettingsStore::Batch& batch, const QString& recordId, const QString& at,
                         const QString& reason) {
    batch.apply([&]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kWithdraw);
        if (!write.valid() || !write.bind(parameter(write, ":id"), recordId) ||
            !shiftcolumns::bindMoment(write, "at", at))
            return m_file.writeFailure();
        if (const Result written = m_file.run(write); !written)
            return written;
        // The count must be taken before addTrail, whose own insert would replace it. 0 means the
        // id is unknown or the record was already withdrawn; the error then keeps a trail entry
        // from being written for a withdrawal that did not happen.
        if (m_file.changes() != 1)
            return m_file.writeFailure(SQLITE_NOTFOUND);
        return addTrail(recordId, at, u"withdrawn"_s, reason);
    });
}

} // namespace quillo
