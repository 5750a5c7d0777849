/*
 * Adds, answers and reads rows of correction_requests. ask inserts a request as open, and answer
 * moves it out of that state once; both join the caller's batch and hand it their failures. open
 * and request build their rows through rowAt. Punches and states are kept as texts, which must
 * stay among those the table's CHECK constraints list.
 */
#include "requests.h"

#include "store/shiftcolumns.h"
#include "store/storefile.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// rowAt reads these by position, id at 0 to answer at 10, so a change of order here needs the same
// change there. The _utc columns are left out, as RequestRow has no place for them.
#define QUILLO_REQUEST_COLUMNS                                                                     \
    "id, slot, name, shift_id, punch, moment, reason, asked_at, state, answered_at, answer"

// Sorted by the instant, with the id settling ties so that the order is stable. The literal 'open'
// repeats the condition of the index correction_requests_open, which lets SQLite use it and pass
// over answered requests.
const char* const kOpenRequests =
    "SELECT " QUILLO_REQUEST_COLUMNS " FROM correction_requests WHERE state = 'open'"
    " ORDER BY asked_at_utc, id";
const char* const kRequest =
    "SELECT " QUILLO_REQUEST_COLUMNS " FROM correction_requests WHERE id = :id";
// The state is written as 'open' whatever row.state holds, and the answer's columns are not named,
// so they start null.
const char* const kAsk =
    "INSERT INTO correction_requests (id, slot, name, shift_id, punch, moment, moment_utc,"
    " reason, asked_at, asked_at_utc, state) VALUES (:id, :slot, :name, :shift_id, :punch,"
    " :moment, :moment_utc, :reason, :asked_at, :asked_at_utc, 'open')";
const char* const kAnswer =
    "UPDATE correction_requests SET state = :state, answered_at = :answered_at,"
    " answered_at_utc = :answered_at_utc, answer = :answer WHERE id = :id AND state = 'open'";

QString punchText(RequestRow::Punch punch) {
    return punch == RequestRow::Punch::ClockIn ? u"clock_in"_s : u"clock_out"_s;
}

QString stateText(RequestRow::State state) {
    switch (state) {
    case RequestRow::State::Open:
        return u"open"_s;
    case RequestRow::State::Accepted:
        return u"accepted"_s;
    case RequestRow::State::Declined:
        return u"declined"_s;
    }
    return {};
}

int parameter(const sqlite::Statement& statement, const char* name) {
    return statement.parameterIndex(name);
}

// Empty text becomes null. For shift_id this is needed: an empty id would have to exist in shifts,
// while a null one is exempt from the foreign key.
bool bindText(sqlite::Statement& statement, const char* name, const QString& text) {
    const int index = parameter(statement, name);
    return text.isEmpty() ? statement.bindNull(index) : statement.bind(index, text);
}

RequestRow rowAt(const sqlite::Statement& query) {
    RequestRow row;
    row.id = query.columnText(0);
    row.slot = int(query.columnInteger(1));
    row.name = query.columnText(2);
    row.shiftId = query.columnText(3);
    // Any text but clock_in reads as ClockOut, and further down any state but accepted or declined
    // as Open; the table's CHECKs admit no other values.
    row.punch = query.columnText(4) == u"clock_in"_s ? RequestRow::Punch::ClockIn
                                                     : RequestRow::Punch::ClockOut;
    row.moment = query.columnText(5);
    row.reason = query.columnText(6);
    row.askedAt = query.columnText(7);
    const QString state = query.columnText(8);
    row.state = state == u"accepted"_s   ? RequestRow::State::Accepted
                : state == u"declined"_s ? RequestRow::State::Declined
                                         : RequestRow::State::Open;
    row.answeredAt = query.columnText(9);
    row.answer = query.columnText(10);
    return row;
}

} // namespace

QList<RequestRow> RequestBook::open(Result& status) const {
    QList<RequestRow> rows;
    if (const int injected = m_file.injected(StoreOperation::Read); injected != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(injected);
        return rows;
    }
    sqlite::Statement& query = m_file.statement(kOpenRequests);
    // Starts as an error, so that a statement that is not valid, for which the loop never steps,
    // is reported below. After a failure midway the rows read so far are still returned: the
    // caller must look at status.
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        rows.append(rowAt(query));
    query.reset();
    if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return rows;
}

std::optional<RequestRow> RequestBook::request(const QString& id, Result& status) const {
    sqlite::Statement& query = m_file.statement(kRequest);
    if (!query.valid() || !query.bind(parameter(query, ":id"), id)) {
        if (status.ok)
            status = m_file.readFailure();
        return std::nullopt;
    }
    // The id is the primary key, so one step finds the row or the end. The row is copied before
    // the reset, which ends access to its columns.
    const int code = query.step();
    std::optional<RequestRow> row;
    if (code == SQLITE_ROW)
        row = rowAt(query);
    else if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    query.reset();
    return row;
}

void RequestBook::ask(SettingsStore::Batch& batch, const RequestRow& row) {
    batch.apply([this, row]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kAsk);
        // Name and reason are bound as they are: their columns are NOT NULL, and bindText would
        // turn an empty one into a null the table refuses.
        const bool bound = write.valid() && write.bind(parameter(write, ":id"), row.id) &&
                           write.bind(parameter(write, ":slot"), qint64(row.slot)) &&
                           write.bind(parameter(write, ":name"), row.name) &&
                           bindText(write, ":shift_id", row.shiftId) &&
                           write.bind(parameter(write, ":punch"), punchText(row.punch)) &&
                           shiftcolumns::bindMoment(write, "moment", row.moment) &&
                           write.bind(parameter(write, ":reason"), row.reason) &&
                           shiftcolumns::bindMoment(write, "asked_at", row.askedAt);
        if (!bound)
            return m_file.writeFailure();
        return m_file.run(write);
    });
}

void RequestBook::answer(SettingsStore::Batch& batch, const QString& id, RequestRow::State state,
                         const QString& at, const QString& answer) {
    batch.apply([this, id, state, at, answer]() -> Result {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        sqlite::Statement& write = m_file.statement(kAnswer);
        const bool bound = write.valid() && write.bind(parameter(write, ":id"), id) &&
                           write.bind(parameter(write, ":state"), stateText(state)) &&
                           shiftcolumns::bindMoment(write, "answered_at", at) &&
                           bindText(write, ":answer", answer);
        if (!bound)
            return m_file.writeFailure();
        // An UPDATE that matches no row still succeeds, so the run alone cannot show a repeat. The
        // first answer changes 1 row and passes; a second finds the state no longer open, changes
        // 0 and returns SQLITE_CONSTRAINT to the batch.
        if (const Result done = m_file.run(write); !done)
            return done;
        // Answered already (or never asked): nothing may be booked on it.
        return m_file.changes() == 1 ? Result{} : m_file.writeFailure(SQLITE_CONSTRAINT);
    });
}

} // namespace quillo
