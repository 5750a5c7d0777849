#include "schema.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/shiftcolumns.h"
#include "store/storetexts.h"

#include <QDateTime>
#include <QHash>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo::schema {
namespace {

// A step's work inside its transaction: empty when done, else the reason it
// failed (the transaction is then rolled back).
using Apply = QString (*)(StoreFile& file, const QString& now);

bool hasTable(StoreFile& file, const char* name) {
    sqlite::Statement query(file.connection().handle(),
                            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1");
    return query.bind(1, QString::fromLatin1(name)) && query.step() == SQLITE_ROW;
}

// Runs each statement of the list; the reason of the first that fails.
QString execAll(StoreFile& file, std::initializer_list<const char*> statements) {
    for (const char* sql : statements) {
        if (!file.connection().exec(sql))
            return file.reason();
    }
    return {};
}

// --- 1: the settings table ---

QString settingsTable(StoreFile& file, const QString&) {
    return execAll(file, {"CREATE TABLE settings ("
                          " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
                          " PRIMARY KEY (section, key)) WITHOUT ROWID"});
}

// --- 2: the first ledger ---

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

// The key's text as the keys read it: absent is empty.
std::optional<QString> keyText(StoreFile& file, const StoreKey& key) {
    sqlite::Statement query(file.connection().handle(),
                            "SELECT value FROM settings WHERE section = ?1 AND key = ?2");
    if (!query.bind(1, key.section) || !query.bind(2, key.key))
        return std::nullopt;
    const int code = query.step();
    if (code == SQLITE_ROW)
        return query.columnText(0);
    return code == SQLITE_DONE ? std::optional<QString>(QString()) : std::nullopt;
}

// The shifts table with the columns of version 2.
QByteArray firstShiftsTable() {
    QByteArray columns;
    for (const shiftcolumns::Column& column : shiftcolumns::columns()) {
        if (column.since > 2)
            continue;
        if (!columns.isEmpty())
            columns += ", ";
        columns += QByteArray(column.name) + ' ' + column.declaration;
    }
    return "CREATE TABLE shifts (" + columns + ")";
}

// An older store's totals become one opening balance per slot in a first
// open period, so that from here on every slot's keys equal its open
// period's sum. Slots with nothing to carry get no row.
QString firstLedger(StoreFile& file, const QString& now) {
    const QByteArray shiftsTable = firstShiftsTable();
    // Indexed for what a punch reads (a slot's open shift, the open period) and
    // what a period's screen and totals read (a slot's rows of one period), so a
    // punch costs the same with five years of shifts as with none.
    if (QString failed = execAll(
            file,
            {"CREATE TABLE periods (id TEXT PRIMARY KEY, opened_at TEXT NOT NULL, closed_at TEXT)",
             "CREATE INDEX periods_open ON periods (closed_at) WHERE closed_at IS NULL",
             shiftsTable.constData(), "CREATE INDEX shifts_by_period ON shifts (period_id, slot)",
             "CREATE INDEX shifts_open ON shifts (slot) WHERE open = 1",
             "CREATE TABLE corrections (id TEXT PRIMARY KEY,"
             " shift_id TEXT NOT NULL REFERENCES shifts (id),"
             " at TEXT NOT NULL, what TEXT NOT NULL, old TEXT, new TEXT, reason TEXT NOT NULL)",
             "CREATE INDEX corrections_by_shift ON corrections (shift_id)"});
        !failed.isEmpty())
        return failed;
    const auto reset = keyText(file, keys::resetDate());
    if (!reset)
        return file.reason();
    const QString periodId = Ledger::newId();
    sqlite::Statement period(file.connection().handle(),
                             "INSERT INTO periods (id, opened_at) VALUES (?1, ?2)");
    if (!period.bind(1, periodId) || !period.bind(2, firstPeriodStart(*reset, now)) ||
        period.step() != SQLITE_DONE)
        return file.reason();
    const QByteArray insert = shiftcolumns::insertStatement(2);
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const auto minutes = keyText(file, keys::workedMinutes(slot));
        const auto days = keyText(file, keys::workedDays(slot));
        const auto name = keyText(file, keys::name(slot));
        if (!minutes || !days || !name)
            return file.reason();
        ShiftRow balance;
        balance.minutes = lenientNumber(*minutes);
        balance.days = lenientNumber(*days);
        if (balance.minutes == 0 && balance.days == 0)
            continue;
        balance.name = *name;
        balance.id = Ledger::newId();
        balance.periodId = periodId;
        balance.slot = slot;
        balance.kind = ShiftKind::OpeningBalance;
        balance.recordedAt = now;
        sqlite::Statement write(file.connection().handle(), insert.constData());
        if (!shiftcolumns::bind(write, balance) || write.step() != SQLITE_DONE)
            return file.reason();
    }
    return {};
}

// --- 3: ready for a shared database ---

// Each row's moments as instants, and its place in order as a number; the
// order the rows were written in (SQLite's rowid) is read here for the last
// time. Corrections are numbered within their shift.
QString numberAndTime(StoreFile& file, const char* select, const char* update, bool perShift) {
    struct Entry {
        QString id;
        QString group;
        QString first;
        QString second;
    };
    QList<Entry> entries;
    sqlite::Statement query(file.connection().handle(), select);
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        entries.append(
            {query.columnText(0), query.columnText(1), query.columnText(2), query.columnText(3)});
    if (code != SQLITE_DONE)
        return file.reason();
    QHash<QString, qint64> counts;
    for (const Entry& entry : entries) {
        sqlite::Statement write(file.connection().handle(), update);
        const qint64 seq = ++counts[perShift ? entry.group : QString()];
        const bool ok = write.valid() && write.bind(write.parameterIndex(":id"), entry.id) &&
                        write.bind(write.parameterIndex(":seq"), seq) &&
                        shiftcolumns::bindMoment(write, "first", entry.first) &&
                        shiftcolumns::bindMoment(write, "second", entry.second) &&
                        write.step() == SQLITE_DONE;
        if (!ok)
            return file.reason();
    }
    return {};
}

QString addShiftColumns(StoreFile& file, int version) {
    for (const shiftcolumns::Column& column : shiftcolumns::columns()) {
        QList<QByteArray> added;
        if (column.since == version)
            added.append(QByteArray(column.name) + ' ' + column.declaration);
        if (column.instantSince == version)
            added.append(QByteArray(column.name) + "_utc INTEGER");
        for (const QByteArray& declaration : added) {
            const QByteArray sql = "ALTER TABLE shifts ADD COLUMN " + declaration;
            if (!file.connection().exec(sql.constData()))
                return file.reason();
        }
    }
    return {};
}

// The shifts' older moments as instants, and the moment each was last
// written: the latest of its recording, its clock-out and its trail.
QString timeShifts(StoreFile& file) {
    QByteArray assigned = "changed_at = :changed_at, changed_at_utc = :changed_at_utc";
    for (const shiftcolumns::Column& column : shiftcolumns::columns()) {
        if (column.instantSince == 3 && column.since < 3)
            assigned += ", " + QByteArray(column.name) + "_utc = :" + column.name + "_utc";
    }
    const QByteArray update = "UPDATE shifts SET " + assigned + " WHERE id = :id";
    const QByteArray select = "SELECT " + shiftcolumns::readList() + " FROM shifts";
    QList<ShiftRow> rows;
    sqlite::Statement query(file.connection().handle(), select.constData());
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        rows.append(shiftcolumns::read(query));
    if (code != SQLITE_DONE)
        return file.reason();
    for (const ShiftRow& row : rows) {
        sqlite::Statement lastCorrection(file.connection().handle(),
                                         "SELECT at FROM corrections WHERE shift_id = ?1"
                                         " ORDER BY seq DESC LIMIT 1");
        QString changed = row.recordedAt;
        QStringList candidates{row.clockOut};
        if (lastCorrection.bind(1, row.id) && lastCorrection.step() == SQLITE_ROW)
            candidates.append(lastCorrection.columnText(0));
        for (const QString& candidate : candidates) {
            const auto at = shiftcolumns::instant(candidate);
            if (at && (!shiftcolumns::instant(changed) || *at > *shiftcolumns::instant(changed)))
                changed = candidate;
        }
        sqlite::Statement write(file.connection().handle(), update.constData());
        bool ok = write.valid() && shiftcolumns::bind(write, row) &&
                  shiftcolumns::bindMoment(write, "changed_at", changed) &&
                  write.step() == SQLITE_DONE;
        if (!ok)
            return file.reason();
    }
    return {};
}

QString sharedReady(StoreFile& file, const QString&) {
    if (QString failed =
            execAll(file, {"CREATE TABLE shop (id TEXT PRIMARY KEY)",
                           "ALTER TABLE periods ADD COLUMN seq INTEGER NOT NULL DEFAULT 0",
                           "ALTER TABLE periods ADD COLUMN opened_at_utc INTEGER",
                           "ALTER TABLE periods ADD COLUMN closed_at_utc INTEGER",
                           "ALTER TABLE corrections ADD COLUMN seq INTEGER NOT NULL DEFAULT 0",
                           "ALTER TABLE corrections ADD COLUMN at_utc INTEGER"});
        !failed.isEmpty())
        return failed;
    sqlite::Statement shop(file.connection().handle(), "INSERT INTO shop (id) VALUES (?1)");
    if (!shop.bind(1, Ledger::newId()) || shop.step() != SQLITE_DONE)
        return file.reason();
    if (QString failed =
            numberAndTime(file, "SELECT id, '', opened_at, closed_at FROM periods ORDER BY rowid",
                          "UPDATE periods SET seq = :seq, opened_at_utc = :first_utc,"
                          " closed_at_utc = :second_utc WHERE id = :id",
                          false);
        !failed.isEmpty())
        return failed;
    if (QString failed = numberAndTime(
            file, "SELECT id, shift_id, at, NULL FROM corrections ORDER BY rowid",
            "UPDATE corrections SET seq = :seq, at_utc = :first_utc WHERE id = :id", true);
        !failed.isEmpty())
        return failed;
    if (QString failed = addShiftColumns(file, 3); !failed.isEmpty())
        return failed;
    if (QString failed = timeShifts(file); !failed.isEmpty())
        return failed;
    if (QString failed = execAll(
            file, {"CREATE UNIQUE INDEX periods_in_order ON periods (seq)",
                   "DROP INDEX corrections_by_shift",
                   "CREATE UNIQUE INDEX corrections_in_order ON corrections (shift_id, seq)"});
        !failed.isEmpty())
        return failed;
    // Older versions declared the references without enforcing them; from
    // here on they are enforced, so a file must keep them already.
    sqlite::Statement check(file.connection().handle(), "PRAGMA foreign_key_check");
    const int checked = check.valid() ? check.step() : SQLITE_ERROR;
    if (checked == SQLITE_ROW)
        return u"表 "_s + check.columnText(0) + u" に、存在しない行を指す記録があります"_s;
    return checked == SQLITE_DONE ? QString() : file.reason();
}

// --- 4: the log records the store owes ---

// The log records the store owes: booked in an event's own commit and written
// to the log after it (see Ledger::oweLogRecord). A written one keeps its row.
QString logOutbox(StoreFile& file, const QString&) {
    return execAll(file, {"CREATE TABLE log_outbox ("
                          " id TEXT PRIMARY KEY, log_name TEXT NOT NULL, lines TEXT NOT NULL,"
                          " booked_at TEXT NOT NULL, booked_at_utc INTEGER NOT NULL,"
                          " written INTEGER NOT NULL DEFAULT 0)",
                          "CREATE INDEX log_outbox_owed ON log_outbox (booked_at_utc, id)"
                          " WHERE written = 0"});
}

// --- 5: the pay sheets ---

// One row per period and slot, a UUID and a revision for a database shared
// by several shops, the cells as texts and the numbers as integers. The
// columns as they were at this version: later ones are added by their own
// steps (store/paysheets.cpp reads and writes them all).
QString paySheets(StoreFile& file, const QString&) {
    return execAll(file,
                   {"CREATE TABLE pay_sheets (id TEXT PRIMARY KEY,"
                    " period_id TEXT NOT NULL REFERENCES periods (id),"
                    " slot INTEGER NOT NULL, revision INTEGER NOT NULL DEFAULT 1,"
                    " labour_pay INTEGER NOT NULL, below_minimum_wage INTEGER NOT NULL,"
                    " name TEXT NOT NULL, days TEXT NOT NULL, minutes TEXT NOT NULL,"
                    " hours TEXT NOT NULL, wage TEXT NOT NULL, pay TEXT NOT NULL,"
                    " monthly_transport TEXT NOT NULL, daily_transport TEXT NOT NULL,"
                    " transport TEXT NOT NULL, total TEXT NOT NULL,"
                    " worked_minutes INTEGER NOT NULL, break_minutes INTEGER NOT NULL,"
                    " normal_minutes INTEGER NOT NULL, overtime_minutes INTEGER NOT NULL,"
                    " over_sixty_minutes INTEGER NOT NULL, late_night_minutes INTEGER NOT NULL,"
                    " late_night_overtime_minutes INTEGER NOT NULL,"
                    " holiday_minutes INTEGER NOT NULL,"
                    " late_night_holiday_minutes INTEGER NOT NULL,"
                    " agreement_month_minutes INTEGER NOT NULL,"
                    " agreement_year_minutes INTEGER NOT NULL, wage_yen INTEGER NOT NULL,"
                    " base_yen INTEGER NOT NULL, late_night_yen INTEGER NOT NULL,"
                    " overtime_yen INTEGER NOT NULL, over_sixty_yen INTEGER NOT NULL,"
                    " holiday_yen INTEGER NOT NULL, transport_yen INTEGER NOT NULL,"
                    " pay_yen INTEGER NOT NULL, total_yen INTEGER NOT NULL,"
                    " UNIQUE (period_id, slot))"});
}

// --- 6: the employees' details ---

// One row per roster slot that has details, keyed by an id of its own and
// holding the slot, never the name (see store/employees.h). A code must be
// unique, which the writer checks for the whole roster at once: an index
// would refuse two slots' codes swapped in one save.
QString employeesTable(StoreFile& file, const QString&) {
    return execAll(file, {"CREATE TABLE employees (id TEXT PRIMARY KEY,"
                          " slot INTEGER NOT NULL UNIQUE CHECK (slot BETWEEN 1 AND 10),"
                          " code TEXT NOT NULL, kana TEXT NOT NULL,"
                          " sex TEXT NOT NULL CHECK (sex IN ('', 'male', 'female')),"
                          " hire_date TEXT, days_per_week REAL NOT NULL,"
                          " hours_per_day REAL NOT NULL, student INTEGER NOT NULL,"
                          " language TEXT NOT NULL, revision INTEGER NOT NULL,"
                          " changed_at TEXT NOT NULL, changed_at_utc INTEGER)"});
}

// --- 7: the head office's outbox ---

// Off: its triggers are made when the shop first has a head office. Files
// that took this step before then had the triggers from the start, until
// step 12.
QString headOfficeOutbox(StoreFile& file, const QString&) {
    const Result made = Outbox::create(file.connection());
    return made ? QString() : made.error;
}

// --- 8: the employees' correction requests ---

QString correctionRequests(StoreFile& file, const QString&) {
    return execAll(file, {"CREATE TABLE correction_requests ("
                          " id TEXT PRIMARY KEY,"
                          " slot INTEGER NOT NULL CHECK (slot BETWEEN 1 AND 10),"
                          " name TEXT NOT NULL,"
                          " shift_id TEXT REFERENCES shifts (id),"
                          " punch TEXT NOT NULL CHECK (punch IN ('clock_in', 'clock_out')),"
                          " moment TEXT NOT NULL, moment_utc INTEGER NOT NULL,"
                          " reason TEXT NOT NULL,"
                          " asked_at TEXT NOT NULL, asked_at_utc INTEGER NOT NULL,"
                          " state TEXT NOT NULL CHECK (state IN ('open', 'accepted', 'declined')),"
                          " answered_at TEXT, answered_at_utc INTEGER, answer TEXT)",
                          "CREATE INDEX correction_requests_open ON correction_requests"
                          " (asked_at_utc) WHERE state = 'open'"});
}

// --- 9: paid leave ---

QString leaveRecords(StoreFile& file, const QString&) {
    return execAll(file,
                   {"CREATE TABLE leave_records (id TEXT PRIMARY KEY, seq INTEGER NOT NULL,"
                    " slot INTEGER NOT NULL, name TEXT NOT NULL,"
                    " kind TEXT NOT NULL CHECK (kind IN ('grant', 'taken')),"
                    " day TEXT NOT NULL, half_days INTEGER NOT NULL CHECK (half_days > 0),"
                    " reason TEXT NOT NULL, recorded_at TEXT NOT NULL, recorded_at_utc INTEGER,"
                    " withdrawn INTEGER NOT NULL DEFAULT 0, revision INTEGER NOT NULL DEFAULT 1,"
                    " changed_at TEXT, changed_at_utc INTEGER)",
                    "CREATE UNIQUE INDEX leave_records_in_order ON leave_records (seq)",
                    "CREATE INDEX leave_records_by_slot ON leave_records (slot, day)",
                    "CREATE TABLE leave_trail (id TEXT PRIMARY KEY,"
                    " record_id TEXT NOT NULL REFERENCES leave_records (id), seq INTEGER NOT NULL,"
                    " at TEXT NOT NULL, at_utc INTEGER, what TEXT NOT NULL, reason TEXT NOT NULL)",
                    "CREATE UNIQUE INDEX leave_trail_in_order ON leave_trail (record_id, seq)"});
}

// --- 10: the head office receives paid leave ---

QString sendLeave(StoreFile& file, const QString&) {
    for (const QString& table : {u"leave_records"_s, u"leave_trail"_s})
        if (const Result started = Outbox::startSending(file.connection(), table); !started)
            return started.error;
    return {};
}

// --- 11: the pay sheets keep paid leave ---

// Sheets written before hold no leave: their columns stay null, which reads
// as not known rather than as no leave. The head office's triggers are made
// again so that a sheet's payload carries the new columns; the rows already
// queued or sent are not queued again, since none of them changed.
QString paySheetsLeave(StoreFile& file, const QString&) {
    if (const QString failed =
            execAll(file, {"ALTER TABLE pay_sheets ADD COLUMN leave_half_days INTEGER",
                           "ALTER TABLE pay_sheets ADD COLUMN leave_minutes INTEGER",
                           "ALTER TABLE pay_sheets ADD COLUMN leave_yen INTEGER"});
        !failed.isEmpty())
        return failed;
    const Result made = Outbox::makeTriggers(file.connection(), u"pay_sheets"_s);
    return made ? QString() : made.error;
}

// --- 12: the head office's triggers only while the shop sends ---

// A shop that never had a head office parsed fourteen triggers at every
// start and ran two at every punch, each to find the outbox off.
QString outboxTriggersWhileSending(StoreFile& file, const QString&) {
    const Result dropped = Outbox::dropTriggersWhileOff(file.connection());
    return dropped ? QString() : dropped.error;
}

struct Step {
    int version; // the version the step brings the file to
    Apply apply;
};

// One row per version, in order; the last one's is kVersion.
const Step kSteps[] = {
    {1, &settingsTable},    {2, &firstLedger},        {3, &sharedReady},
    {4, &logOutbox},        {5, &paySheets},          {6, &employeesTable},
    {7, &headOfficeOutbox}, {8, &correctionRequests}, {9, &leaveRecords},
    {10, &sendLeave},       {11, &paySheetsLeave},    {12, &outboxTriggersWhileSending},
};
static_assert(std::size(kSteps) == kVersion, "one step per version, the last one kVersion");

Result take(StoreFile& file, const Step& step, const QString& now) {
    sqlite::Connection& db = file.connection();
    const auto failed = [&](const QString& reason) {
        const Result status = storetexts::stepFailed(file.path(), step.version, reason);
        db.exec("ROLLBACK");
        return status;
    };
    if (!db.exec("BEGIN IMMEDIATE"))
        return storetexts::stepFailed(file.path(), step.version, file.reason());
    // Another copy (a tool, a test) may have taken the step while this one waited.
    const Version current = fileVersion(file);
    if (!current)
        return failed(file.reason());
    if (current.version >= step.version)
        return db.exec("COMMIT") ? Result{} : failed(file.reason());
    if (const QString reason = step.apply(file, now); !reason.isEmpty())
        return failed(reason);
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(step.version);
    if (!db.exec(setVersion.constData()))
        return failed(file.reason());
    if (const int code = file.injected(StoreOperation::Commit); code != SQLITE_OK)
        return failed(file.reason(code));
    return db.exec("COMMIT") ? Result{} : failed(file.reason());
}

} // namespace

Version fileVersion(StoreFile& file) {
    Version found;
    const auto stated = file.connection().queryText("PRAGMA user_version");
    if (!stated) {
        static_cast<Result&>(found) = file.readFailure();
        return found;
    }
    found.version = stated->toInt();
    if (found.version == 0)
        found.version = hasTable(file, "shifts") ? 2 : hasTable(file, "settings") ? 1 : 0;
    return found;
}

Result upgrade(StoreFile& file, const QString& now) {
    const Version found = fileVersion(file);
    if (!found)
        return found;
    if (found.version > kVersion)
        return storetexts::newerVersion(file.path(), found.version, kVersion);
    for (const Step& step : kSteps) {
        if (step.version <= found.version)
            continue;
        if (const Result taken = take(file, step, now); !taken)
            return taken;
    }
    return {};
}

} // namespace quillo::schema
