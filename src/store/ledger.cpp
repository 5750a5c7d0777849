/*
 * Stores shifts, the pay periods they belong to, the trail of corrections and the log records
 * still owed, all through SQLite statements kept by the shared StoreFile. The shift statements are
 * built from the column table in shiftcolumns, which also binds and reads the rows, so the column
 * lists and the code that uses them stay in step. Writes are closures handed to the caller's
 * batch; an owner's change logs the old and new values before it overwrites the row. Reads report
 * into a Result that keeps its first failure, and callers must look at it, since an empty answer
 * can also come from a failed read. A reset closes the open period and opens the next in one step,
 * because the rest of the ledger expects one to be open.
 */
#include "ledger.h"

#include "common/datetimetext.h"
#include "store/schema.h"
#include "store/shiftcolumns.h"

#include <QUuid>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The statements made from the column table are made once each: the store
// keeps its prepared statements by the text's address.
QByteArray selectShifts() {
    return "SELECT " + shiftcolumns::readList() + " FROM shifts";
}

const char* insertShiftSql() {
    // The static array keeps both the text and its address for the life of the program. A
    // temporary would leave the returned pointer dangling and give the statement store a new
    // address on each call.
    static const QByteArray sql = shiftcolumns::insertStatement(schema::kVersion);
    return sql.constData();
}

// The log records the store owes (made by the schema's step 4); a written
// record keeps its row, flagged.
const char* const kOwedLogRecords = "SELECT id, log_name, lines, booked_at FROM log_outbox"
                                    " WHERE written = 0 ORDER BY booked_at_utc, id";
const char* const kOweLogRecord =
    "INSERT INTO log_outbox (id, log_name, lines, booked_at, booked_at_utc)"
    " VALUES (:id, :log_name, :lines, :booked_at, :booked_at_utc)";
const char* const kMarkLogRecordWritten = "UPDATE log_outbox SET written = 1 WHERE id = :id";

// Every write of a row counts one more revision and records its moment.
const char* const kRevised =
    ", revision = revision + 1, changed_at = :at, changed_at_utc = :at_utc";

// A clock-out nearly always falls in the period its clock-in did. Naming
// period_id in the SET list would rewrite the row's shifts_by_period entry even
// when it stays the same, one more page for every clock-out to sync; so the
// close first tries the period it has, and only a shift that was open across a
// reset is moved.
const char* closeShiftInItsPeriodSql() {
    static const QByteArray sql =
        "UPDATE shifts SET " +
        shiftcolumns::assignments([](const shiftcolumns::Column& c) { return c.closes; }) +
        kRevised + " WHERE id = :id AND open = 1 AND period_id = :period_id";
    return sql.constData();
}

// Matches on the id alone, whatever period the row had, and sets the new one. The test on open
// keeps a shift that is already closed from being closed again.
const char* closeShiftSql() {
    static const QByteArray sql =
        "UPDATE shifts SET period_id = :period_id, " +
        shiftcolumns::assignments([](const shiftcolumns::Column& c) { return c.closes; }) +
        kRevised + " WHERE id = :id AND open = 1";
    return sql.constData();
}

// The columns the owner can change, and the flag that says they did.
const char* changeShiftSql() {
    static const QByteArray sql =
        "UPDATE shifts SET " + shiftcolumns::assignments([](const shiftcolumns::Column& c) {
            // corrected is matched by name because the choice otherwise goes by caption.
            // changeableColumns goes by caption alone, so the trail follows the captioned columns.
            return c.caption != nullptr || QByteArrayView(c.name) == "corrected";
        }) +
        kRevised + " WHERE id = :id";
    return sql.constData();
}

// Should a slot have several open shifts, the one with the latest clock-in is taken.
const char* openShiftSql() {
    static const QByteArray sql =
        selectShifts() + " WHERE slot = :slot AND open = 1 ORDER BY clock_in_utc DESC LIMIT 1";
    return sql.constData();
}

// Newest first within a slot, as openShiftSql picks its one.
const char* openShiftsSql() {
    static const QByteArray sql =
        selectShifts() + " WHERE open = 1 ORDER BY slot, clock_in_utc DESC";
    return sql.constData();
}

const char* shiftByIdSql() {
    static const QByteArray sql = selectShifts() + " WHERE id = :id";
    return sql.constData();
}

// Newest first by clock-in; an opening balance, having none, by when it was written.
const char* periodShiftsSql() {
    static const QByteArray sql =
        selectShifts() + " WHERE period_id = :period_id AND slot = :slot"
                         " ORDER BY coalesce(clock_in_utc, clock_out_utc, recorded_at_utc) DESC,"
                         " recorded_at_utc DESC";
    return sql.constData();
}

// Every slot's rows in the index's order, with the two instants the rows of a
// slot are then put in order by, as periodShiftsSql orders them (a sort in
// SQL would copy every column of every row into its sorter and read it back),
// and each row's version.
QByteArray periodRowsSql(const QByteArray& columns) {
    // The four extra columns must stay last and in this order: periodRows finds them by counting
    // back from the end, whatever column list comes before them.
    return "SELECT " + columns +
           ", coalesce(clock_in_utc, clock_out_utc, recorded_at_utc), recorded_at_utc, rowid,"
           " revision FROM shifts WHERE period_id = :period_id ORDER BY slot, rowid";
}

const char* allPeriodShiftsSql() {
    static const QByteArray sql = periodRowsSql(shiftcolumns::readList());
    return sql.constData();
}

const char* periodPayRowsSql() {
    static const QByteArray sql = periodRowsSql(shiftcolumns::payReadList());
    return sql.constData();
}

// An instant as an order key: a null comes before every number, as in SQL.
std::pair<bool, qint64> orderKey(const sqlite::Statement& query, int index) {
    // Pairs compare their first part first, so a null, {false, 0}, is less than {true, n} for each
    // n, negative ones included. In the descending order of periodRows it therefore comes last.
    return {!query.columnIsNull(index), query.columnInteger(index)};
}

// The unnamed pointer carries no data. Its type lets readShifts pick the reader for its Row, and
// it is passed as null.
ShiftRow readRow(const sqlite::Statement& query, shiftcolumns::Repeats& repeats, ShiftRow*) {
    return shiftcolumns::read(query, repeats);
}

PayRow readRow(const sqlite::Statement& query, shiftcolumns::Repeats& repeats, PayRow*) {
    return shiftcolumns::readPay(query, repeats);
}

// Withdrawn shifts stay in the table but do not count. sum over no rows is null, which coalesce
// turns into 0, so an empty period still gives one row of zeros.
const char* const kSums = "SELECT coalesce(sum(minutes), 0), coalesce(sum(days), 0) FROM shifts"
                          " WHERE period_id = :period_id AND slot = :slot AND withdrawn = 0";
// With GROUP BY, a slot that has no counted shift gives no row at all, unlike the single-slot
// query above.
const char* const kSumsBySlot =
    "SELECT slot, coalesce(sum(minutes), 0), coalesce(sum(days), 0) FROM shifts"
    " WHERE period_id = :period_id AND withdrawn = 0 GROUP BY slot";
const char* const kRevision = "SELECT revision, changed_at FROM shifts WHERE id = :id";
const char* const kOpenPeriod =
    "SELECT id, opened_at, closed_at FROM periods WHERE closed_at IS NULL";
const char* const kPeriods = "SELECT id, opened_at, closed_at FROM periods ORDER BY seq";
// Numbered after the last, in the same statement, so two never share a number.
const char* const kInsertPeriod =
    "INSERT INTO periods (id, seq, opened_at, opened_at_utc)"
    " SELECT :id, coalesce(max(seq), 0) + 1, :opened_at, :opened_at_utc FROM periods";
const char* const kClosePeriod =
    "UPDATE periods SET closed_at = :closed_at, closed_at_utc = :closed_at_utc WHERE id = :id";
// seq gives the order of writing, which also holds between entries that share one moment.
const char* const kTrail = "SELECT id, shift_id, at, what, old, new, reason FROM corrections"
                           " WHERE shift_id = :shift_id ORDER BY seq";
// The numbers run per shift, starting at 1, and are taken in the insert itself, so several entries
// written for one change follow each other without a gap.
const char* const kInsertCorrection =
    "INSERT INTO corrections (id, shift_id, seq, at, at_utc, what, old, new, reason)"
    " SELECT :id, :shift_id, coalesce(max(seq), 0) + 1, :at, :at_utc, :what, :old, :new,"
    " :reason FROM corrections WHERE shift_id = :shift_id";
const char* const kShopId = "SELECT id FROM shop";

int parameter(const sqlite::Statement& statement, const char* name) {
    return statement.parameterIndex(name);
}

// Stores null for an empty text, so a correction without an old or new value, such as the "added"
// entry, has no value there instead of an empty one.
bool bindText(sqlite::Statement& statement, const char* name, const QString& text) {
    const int index = parameter(statement, name);
    return text.isEmpty() ? statement.bindNull(index) : statement.bind(index, text);
}

// The columns the owner can change, with their values as the trail shows them.
QList<std::pair<const char*, QString>> changeableColumns(const ShiftRow& row) {
    // The list follows the order of the column table, whatever the row holds. change relies on
    // this when it compares two rows position by position.
    QList<std::pair<const char*, QString>> changeable;
    for (const shiftcolumns::Column& column : shiftcolumns::columns()) {
        if (column.caption)
            changeable.append({column.name, shiftcolumns::valueText(column.value(row))});
    }
    return changeable;
}

} // namespace

// Gives the payroll's view of a full row, with the ISO texts parsed into moments, without going
// back to the database.
PayRow payRow(const ShiftRow& row) {
    const auto clockIn = isoMoment(row.clockIn);
    const auto clockOut = isoMoment(row.clockOut);
    // A booked moment is most often the real one, read once.
    const auto booked = [](const QString& text, const QString& real,
                           const std::optional<QDateTime>& realMoment) {
        // Equal texts give equal moments, so the parsed one is reused. A clock-in at 09:07 booked
        // as 09:00 has two different texts and is parsed twice; one booked as 09:07 is parsed
        // once.
        return text == real ? realMoment : isoMoment(text);
    };
    return {.slot = row.slot,
            .kind = row.kind,
            .clockIn = clockIn,
            .clockOut = clockOut,
            .roundedIn = booked(row.roundedIn, row.clockIn, clockIn),
            .roundedOut = booked(row.roundedOut, row.clockOut, clockOut),
            .minutes = row.minutes,
            .days = row.days,
            .open = row.open,
            .overLong = row.overLong,
            .corrected = row.corrected,
            .withdrawn = row.withdrawn};
}

// Random UUID in its 36-character form. LeaveBook takes the ids of its trail entries from here as
// well.
QString Ledger::newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString Ledger::trailCaption(const QString& what) {
    // "added" is an event and not a column, so it is answered before the column table is searched.
    // A word with no captioned column comes back unchanged, so an entry still shows something.
    if (what == u"added"_s)
        return u"追加"_s;
    const shiftcolumns::Column* column = shiftcolumns::find(what);
    return column && column->caption ? QString::fromUtf16(column->caption) : what;
}

// Runs any of the insert, close and change statements with one row's values. Success means that
// the statement ran, not that a row matched: a caller that needs to know looks at changes()
// afterwards, as closeShift does.
Result Ledger::writeShift(const char* sql, const ShiftRow& row, const QString& at) {
    if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
        return m_file.writeFailure(code);
    sqlite::Statement& write = m_file.statement(sql);
    if (!write.valid() || !shiftcolumns::bind(write, row) ||
        !shiftcolumns::bindMoment(write, "at", at))
        return m_file.writeFailure();
    return m_file.run(write);
}

Result Ledger::writeCorrection(const Correction& entry) {
    if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
        return m_file.writeFailure(code);
    sqlite::Statement& write = m_file.statement(kInsertCorrection);
    const bool bound = write.valid() && write.bind(parameter(write, ":id"), entry.id) &&
                       write.bind(parameter(write, ":shift_id"), entry.shiftId) &&
                       shiftcolumns::bindMoment(write, "at", entry.at) &&
                       write.bind(parameter(write, ":what"), entry.what) &&
                       bindText(write, ":old", entry.oldValue) &&
                       bindText(write, ":new", entry.newValue) &&
                       write.bind(parameter(write, ":reason"), entry.reason);
    if (!bound)
        return m_file.writeFailure();
    return m_file.run(write);
}

// Steps a query that the caller has already bound and appends its rows. False means the read broke
// off; rows may then hold a part of the result, so a caller has to decide whether to use or drop
// it. alsoRead sees the statement while it still stands on the row just appended, which is how
// periodRows gets at the extra columns.
template <typename Row>
bool Ledger::readShifts(sqlite::Statement& query, QList<Row>& rows, Result& status,
                        const std::function<void(const sqlite::Statement&)>& alsoRead) const {
    // An invalid statement never enters the loop, and this starting value then makes it a failure
    // instead of an empty result.
    int code = SQLITE_ERROR;
    if (const int injected = m_file.injected(StoreOperation::Read); injected != SQLITE_OK) {
        // The caller has already bound the statement, so it is reset on this early way out too.
        query.reset();
        if (status.ok)
            status = m_file.readFailure(injected);
        return false;
    }
    // One object serves the whole read, so it lives outside the loop and is handed on from row to
    // row.
    shiftcolumns::Repeats repeats;
    while (query.valid() && (code = query.step()) == SQLITE_ROW) {
        rows.append(readRow(query, repeats, static_cast<Row*>(nullptr)));
        if (alsoRead)
            alsoRead(query);
    }
    // Must come before any return from here on: the statement is shared, and one left in mid-read
    // would hold its read transaction open.
    query.reset();
    if (code != SQLITE_DONE) {
        if (status.ok)
            status = m_file.readFailure();
        return false;
    }
    return true;
}

QList<Period> Ledger::readPeriods(const char* sql, Result& status) const {
    QList<Period> found;
    sqlite::Statement& query = m_file.statement(sql);
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        found.append({query.columnText(0), query.columnText(1), query.columnText(2)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return found;
}

// With a failed read the list may be empty too. The check on status keeps that first error from
// being replaced by SQLITE_CORRUPT.
Period Ledger::openPeriod(Result& status) const {
    const QList<Period> open = readPeriods(kOpenPeriod, status);
    // The ledger is made with an open period and a reset opens the next in
    // the same commit that closes one, so none open is a damaged file.
    if (open.isEmpty()) {
        if (status.ok)
            status = m_file.readFailure(SQLITE_CORRUPT);
        return {};
    }
    return open.first();
}

QList<Period> Ledger::periods(Result& status) const {
    return readPeriods(kPeriods, status);
}

// No value can mean that the slot has no open shift or that the read failed; status has to be
// checked before the first is assumed.
std::optional<ShiftRow> Ledger::openShift(int slot, Result& status) const {
    sqlite::Statement& query = m_file.statement(openShiftSql());
    QList<ShiftRow> rows;
    if (!query.bind(parameter(query, ":slot"), qint64(slot)) || !readShifts(query, rows, status) ||
        rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<ShiftRow> Ledger::openShifts(Result& status) const {
    QList<ShiftRow> rows;
    // A partial list is dropped here, since a slot missing from it would look like one with nobody
    // at work.
    if (!readShifts(m_file.statement(openShiftsSql()), rows, status))
        return {};
    // The first of each slot is its newest.
    QList<ShiftRow> newest;
    // Works because the query sorts by slot: comparing with the last row kept is enough. Rows of
    // slots 2, 2 and 5 give two results, the first row of slot 2 and the row of slot 5.
    for (ShiftRow& row : rows)
        if (newest.isEmpty() || newest.constLast().slot != row.slot)
            newest.append(std::move(row));
    return newest;
}

std::optional<ShiftRow> Ledger::shift(const QString& id, Result& status) const {
    sqlite::Statement& query = m_file.statement(shiftByIdSql());
    QList<ShiftRow> rows;
    if (!query.bind(parameter(query, ":id"), id) || !readShifts(query, rows, status) ||
        rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Rows read before a failure are still returned, so the list is complete only when status is good.
QList<ShiftRow> Ledger::shifts(const QString& periodId, int slot, Result& status) const {
    sqlite::Statement& query = m_file.statement(periodShiftsSql());
    QList<ShiftRow> rows;
    if (query.bind(parameter(query, ":period_id"), periodId) &&
        query.bind(parameter(query, ":slot"), qint64(slot)))
        readShifts(query, rows, status);
    return rows;
}

// Reads a period's rows of either type, then sorts small Order entries that point at them and
// finally moves each row once into its place. This way the wide rows are not shifted about during
// the sort. If versions is given, one entry is appended for each row in the same order, so with an
// empty list passed in, versions[i] belongs to row i of the result.
template <typename Row>
QList<Row> Ledger::periodRows(const char* sql, const QString& periodId, Result& status,
                              QList<RowVersion>* versions) const {
    sqlite::Statement& query = m_file.statement(sql);
    QList<Row> rows;
    struct Order {
        int slot;
        std::pair<bool, qint64> worked;   // the clock-in, else the clock-out, else the recording
        std::pair<bool, qint64> recorded; // then the recording
        qsizetype row;
        RowVersion version;
    };
    std::vector<Order> order;
    // Index of the first extra column. If the column list had 20 entries, the query would return
    // 24 columns, with the two order keys at 20 and 21, the rowid at 22 and the revision at 23.
    // Both queries work with this, although their lists differ.
    const int keys = query.columnCount() - 4;
    if (!query.bind(parameter(query, ":period_id"), periodId) ||
        !readShifts(query, rows, status, [&](const sqlite::Statement& row) {
            // readShifts appends the row before it calls this, so the last element is the row the
            // statement stands on.
            order.push_back({rows.constLast().slot,
                             orderKey(row, keys),
                             orderKey(row, keys + 1),
                             rows.size() - 1,
                             {row.columnInteger(keys + 2), row.columnInteger(keys + 3)}});
        }))
        return rows;
    // Newest first within each slot; rows alike in both stay in the index's
    // order, as SQL's sorter leaves them.
    std::ranges::stable_sort(order, [](const Order& a, const Order& b) {
        if (a.slot != b.slot)
            return a.slot < b.slot;
        // Greater than, not less than, gives newest first. Equal keys must fall through to the
        // next one, or the tie would never be settled by the moment of recording.
        if (a.worked != b.worked)
            return a.worked > b.worked;
        return a.recorded > b.recorded;
    });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    if (versions)
        versions->reserve(rows.size());
    for (const Order& o : order) {
        // Each index occurs once in order, so no row is moved from twice.
        sorted.append(std::move(rows[o.row]));
        if (versions)
            versions->append(o.version);
    }
    return sorted;
}

QList<ShiftRow> Ledger::shifts(const QString& periodId, Result& status,
                               QList<RowVersion>* versions) const {
    return periodRows<ShiftRow>(allPeriodShiftsSql(), periodId, status, versions);
}

// Differs from shifts in its column list and row type only. Both take the order from periodRows,
// so one period gives its rows in the same sequence either way.
QList<PayRow> Ledger::payRows(const QString& periodId, Result& status,
                              QList<RowVersion>* versions) const {
    return periodRows<PayRow>(periodPayRowsSql(), periodId, status, versions);
}

LedgerSums Ledger::sums(const QString& periodId, int slot, Result& status) const {
    sqlite::Statement& query = m_file.statement(kSums);
    // One step is enough, as a sum without GROUP BY always gives exactly one row. Anything other
    // than SQLITE_ROW is therefore a failure, SQLITE_DONE included.
    const int code = query.bind(parameter(query, ":period_id"), periodId) &&
                             query.bind(parameter(query, ":slot"), qint64(slot))
                         ? query.step()
                         : SQLITE_ERROR;
    LedgerSums sums;
    if (code == SQLITE_ROW)
        sums = {query.columnReal(0), query.columnReal(1)};
    else if (status.ok)
        status = m_file.readFailure();
    query.reset();
    return sums;
}

QMap<int, LedgerSums> Ledger::sumsBySlot(const QString& periodId, Result& status) const {
    sqlite::Statement& query = m_file.statement(kSumsBySlot);
    QMap<int, LedgerSums> sums;
    // SQLITE_ROW here stands for "bound, go on" and lets the loop start. A failed bind skips the
    // loop and is reported below as an error.
    int code = query.bind(parameter(query, ":period_id"), periodId) ? SQLITE_ROW : SQLITE_ERROR;
    while (code == SQLITE_ROW && (code = query.step()) == SQLITE_ROW)
        sums.insert(int(query.columnInteger(0)), {query.columnReal(1), query.columnReal(2)});
    if (code != SQLITE_DONE) {
        if (status.ok)
            status = m_file.readFailure();
        // Totals for some of the slots could pass for the whole period, so a broken read returns
        // none. In a good result, a slot without an entry has no counted shifts.
        sums.clear();
    }
    query.reset();
    return sums;
}

QList<Correction> Ledger::trail(const QString& shiftId, Result& status) const {
    QList<Correction> entries;
    sqlite::Statement& query = m_file.statement(kTrail);
    // The same start as in sumsBySlot, but entries read before a failure are kept and returned.
    int code = query.bind(parameter(query, ":shift_id"), shiftId) ? SQLITE_ROW : SQLITE_ERROR;
    while (code == SQLITE_ROW && (code = query.step()) == SQLITE_ROW)
        entries.append({query.columnText(0), query.columnText(1), query.columnText(2),
                        query.columnText(3), query.columnText(4), query.columnText(5),
                        query.columnText(6)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return entries;
}

std::optional<ShiftRevision> Ledger::revision(const QString& shiftId, Result& status) const {
    sqlite::Statement& query = m_file.statement(kRevision);
    const int code = query.bind(parameter(query, ":id"), shiftId) ? query.step() : SQLITE_ERROR;
    std::optional<ShiftRevision> found;
    // No row is a valid answer here: an unknown id gives an empty optional and leaves status good.
    if (code == SQLITE_ROW)
        found = ShiftRevision{query.columnInteger(0), query.columnText(1)};
    else if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    query.reset();
    return found;
}

QString Ledger::shopId(Result& status) const {
    sqlite::Statement& query = m_file.statement(kShopId);
    const int code = query.step();
    QString id;
    if (code == SQLITE_ROW)
        id = query.columnText(0);
    else if (status.ok)
        status = m_file.readFailure(code == SQLITE_DONE ? SQLITE_CORRUPT : SQLITE_OK);
    query.reset();
    return id;
}

void Ledger::insertShift(SettingsStore::Batch& batch, const ShiftRow& row) {
    batch.apply([this, &row] { return writeShift(insertShiftSql(), row); });
}

void Ledger::closeShift(SettingsStore::Batch& batch, const ShiftRow& row) {
    // Example: a shift is opened in period A, a reset opens B, and the row arrives with B as its
    // period. The first statement looks for the id within B and changes nothing, so the second
    // moves the row to B and closes it. Without the reset the first one matches and the second is
    // not run. A shift that is already closed matches neither and keeps its values.
    batch.apply([this, &row] {
        const Result closed = writeShift(closeShiftInItsPeriodSql(), row, row.clockOut);
        if (!closed || m_file.changes() > 0)
            return closed;
        return writeShift(closeShiftSql(), row, row.clockOut);
    });
}

void Ledger::addShift(SettingsStore::Batch& batch, const ShiftRow& row, const QString& at,
                      const QString& reason) {
    // The flag goes on a copy, leaving the caller's row as it was. The closures refer to this
    // local copy, so they rely on apply running them before the method returns.
    ShiftRow added = row;
    added.corrected = true;
    insertShift(batch, added);
    batch.apply([&] {
        return writeCorrection({newId(), added.id, at, u"added"_s, QString(), QString(), reason});
    });
}

// Shared by changeShift and withdrawShift, and meant to run inside a batch, since it writes
// several rows that belong together. The stored row is read first, because after the update its
// old values would be gone.
Result Ledger::change(const ShiftRow& changed, const QString& at, const QString& reason) {
    Result read;
    const std::optional<ShiftRow> old = shift(changed.id, read);
    if (!read)
        return read;
    // Without this check the update would match no row and still count as success, and the caller
    // would take the change as saved.
    if (!old)
        return m_file.writeFailure(SQLITE_NOTFOUND);
    const auto before = changeableColumns(*old);
    const auto after = changeableColumns(changed);
    // Compares the values as the trail shows them and writes one entry per difference. Two changed
    // columns give two entries with the same moment and reason, numbered in column order. A
    // difference that does not show in the text leaves no entry.
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].second == after[i].second)
            continue;
        const Result logged =
            writeCorrection({newId(), old->id, at, QString::fromLatin1(before[i].first),
                             before[i].second, after[i].second, reason});
        if (!logged)
            return logged;
    }
    ShiftRow row = changed;
    row.corrected = true;
    // Runs even when no captioned column differs, so the row is then still marked as corrected and
    // its revision goes up by one.
    return writeShift(changeShiftSql(), row, at);
}

void Ledger::changeShift(SettingsStore::Batch& batch, const ShiftRow& changed, const QString& at,
                         const QString& reason) {
    batch.apply([&] { return change(changed, at, reason); });
}

// The row is read inside the batch, so the flag is set on the values as they stand at that point
// and the other columns are written back unchanged. Withdrawing a shift that is already withdrawn
// adds no trail entry, as the flag's old and new values are the same, but does count a revision.
void Ledger::withdrawShift(SettingsStore::Batch& batch, const QString& shiftId, const QString& at,
                           const QString& reason) {
    batch.apply([&]() -> Result {
        Result read;
        std::optional<ShiftRow> row = shift(shiftId, read);
        if (!read)
            return read;
        if (!row)
            return m_file.writeFailure(SQLITE_NOTFOUND);
        // As a change, so the flag's old and new value go to the trail.
        row->withdrawn = true;
        return change(*row, at, reason);
    });
}

// Closes the open period and starts the next at the same moment, so no time falls between them.
// Between the two statements no period is open, and openPeriod would report a damaged file; both
// therefore run in one closure of one batch. The shifts are not touched here: one still open keeps
// its old period until closeShift moves it.
void Ledger::closePeriod(SettingsStore::Batch& batch, const QString& at) {
    batch.apply([&]() -> Result {
        Result read;
        const Period open = openPeriod(read);
        // Stops before anything is written: without a valid open period there is no id to close,
        // and a new one must not be added beside it.
        if (!read)
            return read;
        sqlite::Statement& close = m_file.statement(kClosePeriod);
        if (!close.bind(parameter(close, ":id"), open.id) ||
            !shiftcolumns::bindMoment(close, "closed_at", at))
            return m_file.writeFailure();
        if (const Result closed = m_file.run(close); !closed)
            return closed;
        sqlite::Statement& next = m_file.statement(kInsertPeriod);
        if (!next.bind(parameter(next, ":id"), newId()) ||
            !shiftcolumns::bindMoment(next, "opened_at", at))
            return m_file.writeFailure();
        return m_file.run(next);
    });
}

// --- the log records the store owes ---

QList<OwedLogRecord> Ledger::owedLogRecords(Result& status) const {
    // Returns the records not yet marked as written, oldest booking first, with the id settling
    // ties. A record appears here again on each call until its mark is committed.
    QList<OwedLogRecord> owed;
    sqlite::Statement& query = m_file.statement(kOwedLogRecords);
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        owed.append({query.columnText(0), query.columnText(1), query.columnText(2).split(u'\n'),
                     query.columnText(3)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return owed;
}

void Ledger::oweLogRecord(SettingsStore::Batch& batch, const OwedLogRecord& record) {
    // Takes a copy of the record into the closure, unlike the shift writes above, which refer to
    // the caller's row.
    batch.apply([this, record]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kOweLogRecord);
        // A record's lines never hold a line break of their own.
        if (!write.valid() || !write.bind(parameter(write, ":id"), record.id) ||
            !write.bind(parameter(write, ":log_name"), record.logName) ||
            !write.bind(parameter(write, ":lines"), record.lines.join(u'\n')) ||
            !shiftcolumns::bindMoment(write, "booked_at", record.bookedAt))
            return m_file.writeFailure();
        return m_file.run(write);
    });
}

// Takes the record out of what owedLogRecords returns without deleting its row. Marking the same
// id twice has the same result as marking it once.
void Ledger::markLogRecordWritten(SettingsStore::Batch& batch, const QString& id) {
    batch.apply([this, id]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kMarkLogRecordWritten);
        if (!write.valid() || !write.bind(parameter(write, ":id"), id))
            return m_file.writeFailure();
        return m_file.run(write);
    });
}

} // namespace quillo
