/*
 * Keeps a queue of changed rows waiting to be sent, filled by SQLite triggers instead of by the
 * code that writes the tables. Each trigger adds an outbox row holding the changed row as JSON,
 * inside the writer's own transaction, so the change and its queue entry are committed or undone
 * together. The state row holds the on/off flag, which the triggers check as they fire, and one
 * mark, sent_seq, which parts sent rows from waiting ones. create must come first, as everything
 * else reads that state row; enable then queues what the tables already hold, and a sender loops
 * over waiting and markSent or recordFailure.
 */
#include "outbox.h"

#include <QByteArray>
#include <QScopeGuard>
#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Plain CREATE statements, so this runs once per store and fails on a second run. seq is the
// rowid, so a new row gets one more than the largest present, and the order of seq is the order of
// queuing. The index serves the triggers, which look up a row's highest queued revision at every
// change.
const char* const kSchema =
    "CREATE TABLE outbox ("
    " seq INTEGER PRIMARY KEY,"
    " table_name TEXT NOT NULL, row_id TEXT NOT NULL, revision INTEGER NOT NULL,"
    " payload TEXT NOT NULL, queued_at TEXT NOT NULL);"
    "CREATE INDEX outbox_by_row ON outbox (table_name, row_id, revision);"
    "CREATE TABLE outbox_state ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " enabled INTEGER NOT NULL, sent_seq INTEGER NOT NULL,"
    " last_success_at TEXT, last_error_at TEXT, last_error TEXT);"
    "INSERT INTO outbox_state (id, enabled, sent_seq) VALUES (1, 0, 0);";

const char* const kColumns = "SELECT name FROM pragma_table_info(?1)";
// With nothing waiting, count gives 0 and min gives NULL.
const char* const kState = "SELECT s.enabled, s.last_success_at, s.last_error_at, s.last_error,"
                           " (SELECT count(*) FROM outbox WHERE seq > s.sent_seq),"
                           " (SELECT min(queued_at) FROM outbox WHERE seq > s.sent_seq)"
                           " FROM outbox_state s WHERE s.id = 1";
const char* const kEnabled = "SELECT enabled FROM outbox_state WHERE id = 1";
const char* const kWaiting =
    "SELECT seq, table_name, row_id, revision, payload, queued_at FROM outbox"
    " WHERE seq > (SELECT sent_seq FROM outbox_state WHERE id = 1) ORDER BY seq LIMIT ?1";
// The mark only moves forward: a late answer never takes back a later one.
const char* const kMarkSent = "UPDATE outbox_state SET sent_seq = ?1, last_success_at = ?2"
                              " WHERE id = 1 AND sent_seq < ?1";
const char* const kFailure =
    "UPDATE outbox_state SET last_error_at = ?1, last_error = ?2 WHERE id = 1";

QByteArray quoted(const QString& name) {
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// The names are written into the SQL as literals because a trigger's body cannot take bound
// parameters.
QByteArray literal(const QString& text) {
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}

// Takes the connection's last error text, so call it before another statement runs on the
// connection.
Result failure(sqlite::Connection& db, const QString& what) {
    return Result::failed(Failure::StoreNotWritable,
                          u"本社への送信待ちを"_s + what + u"（"_s + db.errorText() + u"）"_s);
}

// The columns of a table, as its schema now has them.
QStringList columnsOf(sqlite::Connection& db, const QString& table) {
    // A table that does not exist yields no rows and no error, so an empty list stands for that as
    // well as for a failed prepare; writeTriggers refuses both when it looks for id.
    QStringList columns;
    sqlite::Statement query(db.handle(), kColumns);
    if (!query.valid() || !query.bind(1, table))
        return columns;
    while (query.step() == SQLITE_ROW)
        columns << query.columnText(0);
    return columns;
}

// What the outbox row of a table's row says, in SQL over the row named by
// prefix (NEW in a trigger, the table itself in the first filling): the
// revision and the payload. The revision is the row's own, or, where a
// table keeps none or a writer left it unchanged, one past the last the
// outbox queued for the row: every queued change has a key of its own.
struct RowSql {
    QByteArray revision;
    QByteArray payload;
};

// Example: with revision 4 the last queued for a row, the next free one is 5. A row arriving with
// its own revision 7 is queued as 7, one still at 4 is queued as 5, and a null revision fails the
// comparison and also takes 5. A row never queued starts from 0 + 1, so a table without revisions
// counts 1, 2, 3.
RowSql rowSql(const QString& table, const QStringList& columns, const QByteArray& prefix) {
    const QByteArray queued =
        "coalesce((SELECT max(o.revision) FROM outbox o WHERE o.table_name = " + literal(table) +
        " AND o.row_id = " + prefix + ".id), 0) + 1";
    RowSql sql;
    if (columns.contains(u"revision"_s)) {
        const QByteArray own = prefix + ".revision";
        sql.revision =
            "CASE WHEN " + own + " >= " + queued + " THEN " + own + " ELSE " + queued + " END";
    } else {
        sql.revision = queued;
    }
    // The column names are fixed into the SQL here, so a trigger knows only the columns the table
    // had when it was written. After a schema change the triggers must be made again for the
    // payload to follow.
    QByteArrayList pairs;
    for (const QString& column : columns)
        pairs << literal(column) + ", " + prefix + "." + quoted(column);
    sql.payload = "json_object(" + pairs.join(", ") + ")";
    return sql;
}

// The outbox rows of every row a table holds, in the order of their ids.
QByteArray queuedRows(const QString& table, const QStringList& columns) {
    const RowSql row = rowSql(table, columns, quoted(table));
    return "SELECT " + literal(table) + ", " + quoted(table) + ".id, " + row.revision + ", " +
           row.payload + ", CURRENT_TIMESTAMP FROM " + quoted(table) + " ORDER BY " +
           quoted(table) + ".id";
}

// The changes a sent table's triggers queue.
const char* const kEvents[] = {"INSERT", "UPDATE"};

// The table's trigger for the change: outbox_<table>_insert or _update.
QByteArray triggerName(const QString& table, const char* event) {
    // Creating and dropping both take the name from here; a changed pattern would leave the
    // triggers under the old names in place beside the new ones, and each change would be queued
    // twice.
    return quoted(u"outbox_"_s + table + u"_"_s + QString::fromLatin1(event).toLower());
}

// Whether the outbox is on, or nothing when it cannot be read.
std::optional<bool> isOn(sqlite::Connection& db) {
    const std::optional<QString> enabled = db.queryText(kEnabled);
    if (!enabled)
        return std::nullopt;
    return *enabled == u"1"_s;
}

} // namespace

// enable fills the outbox in this order, so a period is queued before the shifts that name it, and
// a shift before its corrections. Each table must exist and have an id column, or enable fails as
// a whole.
const QStringList& Outbox::sentTables() {
    static const QStringList tables = {u"periods"_s,    u"shifts"_s,    u"corrections"_s,
                                       u"pay_sheets"_s, u"employees"_s, u"leave_records"_s,
                                       u"leave_trail"_s};
    return tables;
}

Result Outbox::create(sqlite::Connection& db) {
    if (!db.exec(kSchema))
        return failure(db, u"作れません"_s);
    return {};
}

// For a table that joins while the outbox is already on: its triggers are made and its present
// rows queued. While off it does nothing, since enable does both later. It opens no transaction,
// so the two steps are undone together only inside one of the caller's.
Result Outbox::startSending(sqlite::Connection& db, const QString& table) {
    const std::optional<bool> on = isOn(db);
    if (!on)
        return failure(db, u"読めません"_s);
    if (!*on)
        return {};
    if (Result made = writeTriggers(db, table); !made)
        return made;
    const QByteArray sql =
        "INSERT INTO outbox (table_name, row_id, revision, payload, queued_at) " +
        queuedRows(table, columnsOf(db, table)) + ";";
    if (!db.exec(sql.constData()))
        return failure(db, u"作れません"_s);
    return {};
}

// Rewrites the triggers to the table's present columns without queuing its rows again.
Result Outbox::makeTriggers(sqlite::Connection& db, const QString& table) {
    const std::optional<bool> on = isOn(db);
    if (!on)
        return failure(db, u"読めません"_s);
    return *on ? writeTriggers(db, table) : Result{};
}

// Does nothing while the outbox is on, so queuing is not interrupted. While it is off the triggers
// queue nothing, and enable writes them anew.
Result Outbox::dropTriggersWhileOff(sqlite::Connection& db) {
    const std::optional<bool> on = isOn(db);
    if (!on)
        return failure(db, u"読めません"_s);
    if (*on)
        return {};
    QByteArray sql;
    for (const QString& table : sentTables())
        for (const char* event : kEvents)
            sql += "DROP TRIGGER IF EXISTS " + triggerName(table, event) + ";";
    if (!db.exec(sql.constData()))
        return failure(db, u"作れません"_s);
    return {};
}

// Replaces both triggers, so it can be run again at any time. There is none for DELETE: a removed
// row leaves no trace in the outbox.
Result Outbox::writeTriggers(sqlite::Connection& db, const QString& table) {
    const QStringList columns = columnsOf(db, table);
    if (!columns.contains(u"id"_s))
        return Result::failed(Failure::StoreNotWritable, u"本社への送信待ちを作れません（表 "_s +
                                                             table + u" に id がありません）"_s);
    const RowSql row = rowSql(table, columns, "NEW");
    QByteArray sql;
    for (const char* event : kEvents) {
        const QByteArray name = triggerName(table, event);
        sql += "DROP TRIGGER IF EXISTS " + name + ";";
        // AFTER, so that NEW holds the values as stored. An error in the body fails the writer's
        // own statement too.
        sql += "CREATE TRIGGER " + name + " AFTER " + event + " ON " + quoted(table) +
               " WHEN (SELECT enabled FROM outbox_state WHERE id = 1) = 1 BEGIN"
               " INSERT INTO outbox (table_name, row_id, revision, payload, queued_at) VALUES (" +
               literal(table) + ", NEW.id, " + row.revision + ", " + row.payload +
               ", CURRENT_TIMESTAMP); END;";
    }
    if (!db.exec(sql.constData()))
        return failure(db, u"作れません"_s);
    return {};
}

Outbox::State Outbox::state() const {
    State state;
    // The statement is kept between calls and prepared again only while it is not valid, so a
    // failed prepare is tried anew at the next call.
    if (!m_stateQuery.valid())
        m_stateQuery = sqlite::Statement(m_db.handle(), kState);
    sqlite::Statement& query = m_stateQuery;
    // Reset on every way out: a statement left on its row would hold the
    // file's snapshot open.
    const auto done = qScopeGuard([&query] { query.reset(); });
    if (!query.valid() || query.step() != SQLITE_ROW) {
        // State is itself a Result; only that part is assigned, and the other fields keep their
        // defaults.
        static_cast<Result&>(state) =
            Result::failed(Failure::StoreUnreadable,
                           u"本社への送信待ちを読めません（"_s + m_db.errorText() + u"）"_s);
        return state;
    }
    state.enabled = query.columnInteger(0) == 1;
    state.lastSuccessAt = query.columnText(1);
    state.lastErrorAt = query.columnText(2);
    state.lastError = query.columnText(3);
    state.waiting = query.columnInteger(4);
    // CURRENT_TIMESTAMP's form, in UTC
    const QString oldest = query.columnText(5);
    // "YYYY-MM-DD HH:MM:SS" becomes "YYYY-MM-DDTHH:MM:SSZ"; the empty case is kept apart so that
    // no lone Z comes out.
    state.oldestWaitingAt =
        oldest.isEmpty() ? QString() : QString(oldest).replace(u' ', u'T') + u'Z';
    return state;
}

// Must not be called inside an open transaction, where BEGIN fails. Triggers, filling and flag
// land in one commit, so a failure at any step leaves the outbox off and as it was. When it is
// already on, nothing is queued again.
Result Outbox::enable() {
    // Taken before the first read, so that no change of another connection
    // slips in between the filling and the triggers' turning on.
    if (!m_db.exec("BEGIN IMMEDIATE"))
        return failure(m_db, u"始められません"_s);
    // The failure passed in is built before ROLLBACK runs, so its text is that of the step that
    // failed.
    const auto rollBack = [this](Result result) {
        m_db.exec("ROLLBACK");
        return result;
    };
    sqlite::Statement enabled(m_db.handle(), kEnabled);
    if (!enabled.valid() || enabled.step() != SQLITE_ROW)
        return rollBack(failure(m_db, u"読めません"_s));
    if (enabled.columnInteger(0) == 1) {
        // Given up before COMMIT, as a statement still on its row would keep its read open.
        enabled = {};
        m_db.exec("COMMIT");
        return {};
    }
    enabled = {};
    for (const QString& table : sentTables())
        if (Result made = writeTriggers(m_db, table); !made)
            return rollBack(made);
    QByteArray sql;
    for (const QString& table : sentTables())
        sql += "INSERT INTO outbox (table_name, row_id, revision, payload, queued_at) " +
               queuedRows(table, columnsOf(m_db, table)) + ";";
    sql += "UPDATE outbox_state SET enabled = 1 WHERE id = 1;";
    if (!m_db.exec(sql.constData()))
        return rollBack(failure(m_db, u"作れません"_s));
    if (!m_db.exec("COMMIT"))
        return rollBack(failure(m_db, u"保存できません"_s));
    return {};
}

// Gives the oldest rows first, up to the limit, and does not move the mark, so the same rows come
// again until markSent. On a failure midway the rows read so far are returned, so check status
// before using them; an earlier failure in status is kept.
QList<OutboxRow> Outbox::waiting(int limit, Result& status) const {
    QList<OutboxRow> rows;
    sqlite::Statement query(m_db.handle(), kWaiting);
    if (!query.valid() || !query.bind(1, qint64(limit))) {
        if (status)
            status = Result::failed(Failure::StoreUnreadable, u"本社への送信待ちを読めません（"_s +
                                                                  m_db.errorText() + u"）"_s);
        return rows;
    }
    int rc = SQLITE_ROW;
    while ((rc = query.step()) == SQLITE_ROW) {
        OutboxRow row;
        row.seq = query.columnInteger(0);
        row.table = query.columnText(1);
        row.rowId = query.columnText(2);
        row.revision = query.columnInteger(3);
        row.payload = query.columnText(4);
        row.queuedAt = query.columnText(5).replace(u' ', u'T') + u'Z';
        rows << row;
    }
    if (rc != SQLITE_DONE && status)
        status = Result::failed(Failure::StoreUnreadable,
                                u"本社への送信待ちを読めません（"_s + m_db.errorText() + u"）"_s);
    return rows;
}

Result Outbox::run(const char* sql, const std::function<bool(sqlite::Statement&)>& bind) const {
    sqlite::Statement write(m_db.handle(), sql);
    if (!write.valid() || !bind(write) || write.step() != SQLITE_DONE)
        return failure(m_db, u"保存できません"_s);
    return {};
}

// Marks every row up to seq as sent, so pass the highest seq with none unsent below it. With rows
// 11 to 15 waiting, markSent(13) leaves 14 and 15; a late markSent(12) then matches no row,
// changes nothing and still succeeds.
Result Outbox::markSent(qint64 seq, const QString& at) {
    return run(kMarkSent, [&](sqlite::Statement& s) { return s.bind(1, seq) && s.bind(2, at); });
}

// Leaves the mark alone, so the rows stay waiting for the next try. The error stays recorded after
// a later success, until another failure replaces it.
Result Outbox::recordFailure(const QString& at, const QString& error) {
    return run(kFailure, [&](sqlite::Statement& s) { return s.bind(1, at) && s.bind(2, error); });
}

} // namespace quillo
