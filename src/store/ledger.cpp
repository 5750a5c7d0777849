#include "ledger.h"

#include "common/datetimetext.h"

#include "common/textconv.h"
#include "store/keys.h"

#include <QUuid>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Indexed for what a punch reads (a slot's open shift, the open period) and
// what a period's screen and totals read (a slot's rows of one period), so a
// punch costs the same with five years of shifts as with none.
const char* const kSchema =
    "CREATE TABLE periods ("
    " id TEXT PRIMARY KEY, opened_at TEXT NOT NULL, closed_at TEXT);"
    "CREATE INDEX periods_open ON periods (closed_at) WHERE closed_at IS NULL;"
    "CREATE TABLE shifts ("
    " id TEXT PRIMARY KEY,"
    " period_id TEXT NOT NULL REFERENCES periods (id),"
    " slot INTEGER NOT NULL, name TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('worked', 'opening')),"
    " clock_in TEXT, clock_out TEXT, rounded_in TEXT, rounded_out TEXT,"
    " unit_in INTEGER, unit_out INTEGER,"
    " minutes REAL NOT NULL, days REAL NOT NULL,"
    " open INTEGER NOT NULL, over_long INTEGER NOT NULL,"
    " corrected INTEGER NOT NULL, withdrawn INTEGER NOT NULL,"
    " recorded_at TEXT NOT NULL);"
    "CREATE INDEX shifts_by_period ON shifts (period_id, slot);"
    "CREATE INDEX shifts_open ON shifts (slot) WHERE open = 1;"
    "CREATE TABLE corrections ("
    " id TEXT PRIMARY KEY,"
    " shift_id TEXT NOT NULL REFERENCES shifts (id),"
    " at TEXT NOT NULL, what TEXT NOT NULL, old TEXT, new TEXT, reason TEXT NOT NULL);"
    "CREATE INDEX corrections_by_shift ON corrections (shift_id);";

// The log records the store owes. Made on every open where it is missing, as
// it came after the first ledger; a written record keeps its row, flagged.
const char* const kLogOutboxSchema =
    "CREATE TABLE IF NOT EXISTS log_outbox ("
    " id TEXT PRIMARY KEY, log_name TEXT NOT NULL, lines TEXT NOT NULL,"
    " booked_at TEXT NOT NULL, written INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS log_outbox_owed ON log_outbox (booked_at) WHERE written = 0;";
const char* const kOwedLogRecords = "SELECT id, log_name, lines, booked_at FROM log_outbox"
                                    " WHERE written = 0 ORDER BY booked_at, id";
const char* const kOweLogRecord =
    "INSERT INTO log_outbox (id, log_name, lines, booked_at) VALUES (?1, ?2, ?3, ?4)";
const char* const kMarkLogRecordWritten = "UPDATE log_outbox SET written = 1 WHERE id = ?1";

const char* const kHasLedger =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'shifts'";

#define QUILLO_SHIFT_COLUMNS                                                                       \
    "id, period_id, slot, name, kind, clock_in, clock_out, rounded_in, rounded_out, unit_in,"      \
    " unit_out, minutes, days, open, over_long, corrected, withdrawn, recorded_at"

const char* const kInsertShift =
    "INSERT INTO shifts (" QUILLO_SHIFT_COLUMNS ") VALUES"
    " (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
// A clock-out nearly always falls in the period its clock-in did. Naming
// period_id in the SET list would rewrite the row's shifts_by_period entry even
// when it stays the same, one more page for every clock-out to sync; so the
// close first tries the period it has, and only a shift that was open across a
// reset is moved.
const char* const kCloseShiftInItsPeriod =
    "UPDATE shifts SET clock_out = ?7, rounded_out = ?9, unit_out = ?11, minutes = ?12,"
    " days = ?13, open = ?14, over_long = ?15 WHERE id = ?1 AND open = 1 AND period_id = ?2";
const char* const kCloseShift =
    "UPDATE shifts SET period_id = ?2, clock_out = ?7, rounded_out = ?9, unit_out = ?11,"
    " minutes = ?12, days = ?13, open = ?14, over_long = ?15 WHERE id = ?1 AND open = 1";
const char* const kChangeShift =
    "UPDATE shifts SET period_id = ?2, name = ?4, clock_in = ?6, clock_out = ?7,"
    " rounded_in = ?8, rounded_out = ?9, unit_in = ?10, unit_out = ?11, minutes = ?12,"
    " days = ?13, open = ?14, over_long = ?15, corrected = ?16, withdrawn = ?17 WHERE id = ?1";
const char* const kOpenShift =
    "SELECT " QUILLO_SHIFT_COLUMNS " FROM shifts WHERE slot = ?1 AND open = 1"
    " ORDER BY clock_in DESC LIMIT 1";
const char* const kShiftById = "SELECT " QUILLO_SHIFT_COLUMNS " FROM shifts WHERE id = ?1";
const char* const kPeriodShifts =
    "SELECT " QUILLO_SHIFT_COLUMNS " FROM shifts WHERE period_id = ?1 AND slot = ?2"
    " ORDER BY coalesce(clock_in, clock_out, recorded_at) DESC, recorded_at DESC";
const char* const kAllPeriodShifts =
    "SELECT " QUILLO_SHIFT_COLUMNS " FROM shifts WHERE period_id = ?1"
    " ORDER BY slot, coalesce(clock_in, clock_out, recorded_at) DESC, recorded_at DESC";
const char* const kSums = "SELECT total(minutes), total(days) FROM shifts"
                          " WHERE period_id = ?1 AND slot = ?2 AND withdrawn = 0";
const char* const kOpenPeriod =
    "SELECT id, opened_at, closed_at FROM periods WHERE closed_at IS NULL";
const char* const kPeriods = "SELECT id, opened_at, closed_at FROM periods ORDER BY rowid";
const char* const kInsertPeriod = "INSERT INTO periods (id, opened_at) VALUES (?1, ?2)";
const char* const kClosePeriod = "UPDATE periods SET closed_at = ?2 WHERE id = ?1";
const char* const kTrail = "SELECT id, shift_id, at, what, old, new, reason FROM corrections"
                           " WHERE shift_id = ?1 ORDER BY rowid";
const char* const kInsertCorrection =
    "INSERT INTO corrections (id, shift_id, at, what, old, new, reason)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

bool bindText(sqlite::Statement& statement, int index, const QString& text) {
    return text.isEmpty() ? statement.bindNull(index) : statement.bind(index, text);
}

// Binds the row's values as ?1..?18 in column order; a statement that names
// fewer of them takes only those (binding past its last one would fail).
bool bindShift(sqlite::Statement& statement, const ShiftRow& row) {
    const int count = statement.parameterCount();
    bool ok = true;
    const auto text = [&](int index, const QString& value) {
        if (ok && index <= count)
            ok = value.isEmpty() ? statement.bindNull(index) : statement.bind(index, value);
    };
    const auto number = [&](int index, qint64 value, bool null = false) {
        if (ok && index <= count)
            ok = null ? statement.bindNull(index) : statement.bind(index, value);
    };
    const auto real = [&](int index, double value) {
        if (ok && index <= count)
            ok = statement.bind(index, value);
    };
    text(1, row.id);
    text(2, row.periodId);
    number(3, row.slot);
    // The name may be empty (a slot cleared while its shift was open).
    if (ok && count >= 4)
        ok = statement.bind(4, row.name.isNull() ? u""_s : row.name);
    text(5, row.kind == ShiftKind::Worked ? u"worked"_s : u"opening"_s);
    text(6, row.clockIn);
    text(7, row.clockOut);
    text(8, row.roundedIn);
    text(9, row.roundedOut);
    number(10, row.unitIn, row.unitIn == kUnknownUnit);
    number(11, row.unitOut, row.unitOut == kUnknownUnit);
    real(12, row.minutes);
    real(13, row.days);
    number(14, row.open);
    number(15, row.overLong);
    number(16, row.corrected);
    number(17, row.withdrawn);
    text(18, row.recordedAt);
    return ok;
}

ShiftRow shiftAt(const sqlite::Statement& query) {
    ShiftRow row;
    row.id = query.columnText(0);
    row.periodId = query.columnText(1);
    row.slot = int(query.columnInteger(2));
    row.name = query.columnText(3);
    row.kind = query.columnText(4) == u"opening"_s ? ShiftKind::OpeningBalance : ShiftKind::Worked;
    row.clockIn = query.columnText(5);
    row.clockOut = query.columnText(6);
    row.roundedIn = query.columnText(7);
    row.roundedOut = query.columnText(8);
    row.unitIn = query.columnIsNull(9) ? kUnknownUnit : int(query.columnInteger(9));
    row.unitOut = query.columnIsNull(10) ? kUnknownUnit : int(query.columnInteger(10));
    row.minutes = query.columnReal(11);
    row.days = query.columnReal(12);
    row.open = query.columnInteger(13) != 0;
    row.overLong = query.columnInteger(14) != 0;
    row.corrected = query.columnInteger(15) != 0;
    row.withdrawn = query.columnInteger(16) != 0;
    row.recordedAt = query.columnText(17);
    return row;
}

QString unitText(int unit) {
    return unit == kUnknownUnit ? QString() : QString::number(unit);
}

QString flagText(bool flag) {
    return flag ? u"1"_s : u"0"_s;
}

// The columns the owner can change, with their values as the trail shows them.
QList<std::pair<const char*, QString>> changeableColumns(const ShiftRow& row) {
    return {{"period_id", row.periodId},
            {"name", row.name},
            {"clock_in", row.clockIn},
            {"clock_out", row.clockOut},
            {"rounded_in", row.roundedIn},
            {"rounded_out", row.roundedOut},
            {"unit_in", unitText(row.unitIn)},
            {"unit_out", unitText(row.unitOut)},
            {"minutes", numberToText(row.minutes)},
            {"days", numberToText(row.days)},
            {"open", flagText(row.open)},
            {"over_long", flagText(row.overLong)},
            {"withdrawn", flagText(row.withdrawn)}};
}

// The period a store had when its ledger was made began at its last reset:
// the owner may still correct what happened since then. Without a reset date
// that reads as a date and time no later than now, it begins now.
QString firstPeriodStart(const QString& resetDateText, const QString& now) {
    const auto minutes = minutesSinceZeroDay(resetDateText);
    const auto until = isoMoment(now);
    if (!minutes || !until)
        return now;
    const QDateTime reset = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(*minutes * 60);
    // A time of day alone reads as a moment of the zero day.
    if (!reset.isValid() || reset.date() <= QDate(1899, 12, 31) || reset > *until)
        return now;
    return isoMomentText(reset);
}

} // namespace

QString Ledger::newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

sqlite::Statement& Ledger::statement(const char* sql) const {
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, sqlite::Statement(m_store.m_db.handle(), sql)).first;
    found->second.reset();
    return found->second;
}

Result Ledger::run(sqlite::Statement& write) const {
    const int code = write.valid() ? write.step() : SQLITE_ERROR;
    write.reset();
    if (code != SQLITE_DONE)
        return {false, m_store.failure(u"設定データに書き込めません"_s)};
    return {};
}

Result Ledger::writeShift(const char* sql, const ShiftRow& row) {
    if (const int code = m_store.injected(SettingsStore::Operation::Write); code != SQLITE_OK)
        return {false, m_store.failure(u"設定データに書き込めません"_s, code)};
    sqlite::Statement& write = statement(sql);
    if (!write.valid() || !bindShift(write, row))
        return {false, m_store.failure(u"設定データに書き込めません"_s)};
    return run(write);
}

Result Ledger::writeCorrection(const Correction& entry) {
    if (const int code = m_store.injected(SettingsStore::Operation::Write); code != SQLITE_OK)
        return {false, m_store.failure(u"設定データに書き込めません"_s, code)};
    sqlite::Statement& write = statement(kInsertCorrection);
    const bool bound = write.valid() && write.bind(1, entry.id) && write.bind(2, entry.shiftId) &&
                       write.bind(3, entry.at) && write.bind(4, entry.what) &&
                       bindText(write, 5, entry.oldValue) && bindText(write, 6, entry.newValue) &&
                       write.bind(7, entry.reason);
    if (!bound)
        return {false, m_store.failure(u"設定データに書き込めません"_s)};
    return run(write);
}

bool Ledger::readShifts(sqlite::Statement& query, QList<ShiftRow>& rows, Result& status) const {
    int code = SQLITE_ERROR;
    if (const int injected = m_store.injected(SettingsStore::Operation::Read);
        injected != SQLITE_OK) {
        query.reset();
        if (status.ok)
            status = {false, m_store.failure(u"設定データを読み込めません"_s, injected)};
        return false;
    }
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        rows.append(shiftAt(query));
    query.reset();
    if (code != SQLITE_DONE) {
        if (status.ok)
            status = {false, m_store.failure(u"設定データを読み込めません"_s)};
        return false;
    }
    return true;
}

Result Ledger::prepare(const QString& now) {
    sqlite::Connection& db = m_store.m_db;
    if (!db.exec(kLogOutboxSchema))
        return {false, m_store.failure(u"設定データを開けません"_s)};
    if (db.queryText(kHasLedger))
        return {};
    const auto failed = [this, &db] {
        Result status{false, m_store.failure(u"設定データを開けません"_s)};
        db.exec("ROLLBACK");
        return status;
    };
    if (!db.exec("BEGIN IMMEDIATE"))
        return failed();
    // Another copy (a tool, a test) may have made it while this one waited.
    if (db.queryText(kHasLedger))
        return db.exec("COMMIT") ? Result{} : failed();
    if (!db.exec(kSchema))
        return failed();
    const QString periodId = newId();
    Result readReset;
    const QString opened =
        firstPeriodStart(m_store.readValue(keys::resetDate(), readReset), now);
    if (!readReset) {
        db.exec("ROLLBACK");
        return {false, readReset.error};
    }
    sqlite::Statement& period = statement(kInsertPeriod);
    if (!period.bind(1, periodId) || !period.bind(2, opened) || !run(period))
        return failed();
    // The totals as the payroll reads them, so that from here on every slot's
    // keys equal its open period's sum. Slots with nothing to carry get no row.
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        Result read;
        ShiftRow balance;
        balance.minutes = lenientNumber(m_store.readValue(keys::workedMinutes(slot), read));
        balance.days = lenientNumber(m_store.readValue(keys::workedDays(slot), read));
        balance.name = m_store.readValue(keys::name(slot), read);
        if (!read) {
            db.exec("ROLLBACK");
            return {false, read.error};
        }
        if (balance.minutes == 0 && balance.days == 0)
            continue;
        balance.id = newId();
        balance.periodId = periodId;
        balance.slot = slot;
        balance.kind = ShiftKind::OpeningBalance;
        balance.recordedAt = now;
        if (!writeShift(kInsertShift, balance))
            return failed();
    }
    return db.exec("COMMIT") ? Result{} : failed();
}

QList<Period> Ledger::readPeriods(const char* sql, Result& status) const {
    QList<Period> found;
    sqlite::Statement& query = statement(sql);
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        found.append({query.columnText(0), query.columnText(1), query.columnText(2)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = {false, m_store.failure(u"設定データを読み込めません"_s)};
    return found;
}

Period Ledger::openPeriod(Result& status) const {
    const QList<Period> open = readPeriods(kOpenPeriod, status);
    // The ledger is made with an open period and a reset opens the next in
    // the same commit that closes one, so none open is a damaged file.
    if (open.isEmpty()) {
        if (status.ok)
            status = {false, m_store.failure(u"設定データを読み込めません"_s, SQLITE_CORRUPT)};
        return {};
    }
    return open.first();
}

QList<Period> Ledger::periods(Result& status) const {
    return readPeriods(kPeriods, status);
}

std::optional<ShiftRow> Ledger::openShift(int slot, Result& status) const {
    sqlite::Statement& query = statement(kOpenShift);
    QList<ShiftRow> rows;
    if (!query.bind(1, qint64(slot)) || !readShifts(query, rows, status) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<ShiftRow> Ledger::shift(const QString& id, Result& status) const {
    sqlite::Statement& query = statement(kShiftById);
    QList<ShiftRow> rows;
    if (!query.bind(1, id) || !readShifts(query, rows, status) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<ShiftRow> Ledger::shifts(const QString& periodId, int slot, Result& status) const {
    sqlite::Statement& query = statement(kPeriodShifts);
    QList<ShiftRow> rows;
    if (query.bind(1, periodId) && query.bind(2, qint64(slot)))
        readShifts(query, rows, status);
    return rows;
}

QList<ShiftRow> Ledger::shifts(const QString& periodId, Result& status) const {
    sqlite::Statement& query = statement(kAllPeriodShifts);
    QList<ShiftRow> rows;
    if (query.bind(1, periodId))
        readShifts(query, rows, status);
    return rows;
}

LedgerSums Ledger::sums(const QString& periodId, int slot, Result& status) const {
    sqlite::Statement& query = statement(kSums);
    const int code =
        query.bind(1, periodId) && query.bind(2, qint64(slot)) ? query.step() : SQLITE_ERROR;
    LedgerSums sums;
    if (code == SQLITE_ROW)
        sums = {query.columnReal(0), query.columnReal(1)};
    else if (status.ok)
        status = {false, m_store.failure(u"設定データを読み込めません"_s)};
    query.reset();
    return sums;
}

QList<Correction> Ledger::trail(const QString& shiftId, Result& status) const {
    QList<Correction> entries;
    sqlite::Statement& query = statement(kTrail);
    int code = query.bind(1, shiftId) ? SQLITE_ROW : SQLITE_ERROR;
    while (code == SQLITE_ROW && (code = query.step()) == SQLITE_ROW)
        entries.append({query.columnText(0), query.columnText(1), query.columnText(2),
                        query.columnText(3), query.columnText(4), query.columnText(5),
                        query.columnText(6)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = {false, m_store.failure(u"設定データを読み込めません"_s)};
    return entries;
}

void Ledger::insertShift(SettingsStore::Batch& batch, const ShiftRow& row) {
    batch.apply([this, &row] { return writeShift(kInsertShift, row); });
}

void Ledger::closeShift(SettingsStore::Batch& batch, const ShiftRow& row) {
    batch.apply([this, &row] {
        const Result closed = writeShift(kCloseShiftInItsPeriod, row);
        if (!closed || sqlite3_changes(m_store.m_db.handle()) > 0)
            return closed;
        return writeShift(kCloseShift, row);
    });
}

void Ledger::addShift(SettingsStore::Batch& batch, const ShiftRow& row, const QString& at,
                      const QString& reason) {
    ShiftRow added = row;
    added.corrected = true;
    insertShift(batch, added);
    batch.apply([&] {
        return writeCorrection({newId(), added.id, at, u"added"_s, QString(), QString(), reason});
    });
}

Result Ledger::change(const ShiftRow& changed, const QString& at, const QString& reason) {
    Result read;
    const std::optional<ShiftRow> old = shift(changed.id, read);
    if (!read)
        return read;
    if (!old)
        return {false, m_store.failure(u"設定データに書き込めません"_s, SQLITE_NOTFOUND)};
    const auto before = changeableColumns(*old);
    const auto after = changeableColumns(changed);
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
    return writeShift(kChangeShift, row);
}

void Ledger::changeShift(SettingsStore::Batch& batch, const ShiftRow& changed, const QString& at,
                         const QString& reason) {
    batch.apply([&] { return change(changed, at, reason); });
}

void Ledger::withdrawShift(SettingsStore::Batch& batch, const QString& shiftId, const QString& at,
                           const QString& reason) {
    batch.apply([&]() -> Result {
        Result read;
        std::optional<ShiftRow> row = shift(shiftId, read);
        if (!read)
            return read;
        if (!row)
            return {false, m_store.failure(u"設定データに書き込めません"_s, SQLITE_NOTFOUND)};
        // As a change, so the flag's old and new value go to the trail.
        row->withdrawn = true;
        return change(*row, at, reason);
    });
}

void Ledger::closePeriod(SettingsStore::Batch& batch, const QString& at) {
    batch.apply([&]() -> Result {
        Result read;
        const Period open = openPeriod(read);
        if (!read)
            return read;
        sqlite::Statement& close = statement(kClosePeriod);
        if (!close.bind(1, open.id) || !close.bind(2, at))
            return {false, m_store.failure(u"設定データに書き込めません"_s)};
        if (const Result closed = run(close); !closed)
            return closed;
        sqlite::Statement& next = statement(kInsertPeriod);
        if (!next.bind(1, newId()) || !next.bind(2, at))
            return {false, m_store.failure(u"設定データに書き込めません"_s)};
        return run(next);
    });
}

// --- the log records the store owes ---

QList<OwedLogRecord> Ledger::owedLogRecords(Result& status) const {
    QList<OwedLogRecord> owed;
    sqlite::Statement& query = statement(kOwedLogRecords);
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        owed.append({query.columnText(0), query.columnText(1),
                     query.columnText(2).split(u'\n'), query.columnText(3)});
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = {false, m_store.failure(u"設定データを読み込めません"_s)};
    return owed;
}

void Ledger::oweLogRecord(SettingsStore::Batch& batch, const OwedLogRecord& record) {
    batch.apply([this, record]() -> Result {
        if (const int code = m_store.injected(SettingsStore::Operation::Write); code != SQLITE_OK)
            return {false, m_store.failure(u"設定データに書き込めません"_s, code)};
        sqlite::Statement& write = statement(kOweLogRecord);
        // A record's lines never hold a line break of their own.
        if (!write.valid() || !write.bind(1, record.id) || !write.bind(2, record.logName) ||
            !write.bind(3, record.lines.join(u'\n')) || !write.bind(4, record.bookedAt))
            return {false, m_store.failure(u"設定データに書き込めません"_s)};
        return run(write);
    });
}

void Ledger::markLogRecordWritten(SettingsStore::Batch& batch, const QString& id) {
    batch.apply([this, id]() -> Result {
        if (const int code = m_store.injected(SettingsStore::Operation::Write); code != SQLITE_OK)
            return {false, m_store.failure(u"設定データに書き込めません"_s, code)};
        sqlite::Statement& write = statement(kMarkLogRecordWritten);
        if (!write.valid() || !write.bind(1, id))
            return {false, m_store.failure(u"設定データに書き込めません"_s)};
        return run(write);
    });
}

} // namespace quillo
