#pragma once
// The shop's outbox: every change to the tables the head office receives,
// queued by triggers in the same transaction as the change, so that no
// writer of the ledger can forget it and no crash can split the two. The
// sender takes the rows in the order they were queued and moves a mark past
// those the server has committed; rows are kept after they are sent (what a
// later revision of the same row is numbered from).
//
// The triggers exist only once the outbox is enabled, which happens the
// first time the shop has a head office: then they are made, and every row
// the tables already hold is queued once, in the same transaction, so the
// head office gets the shop's whole past and every change after it. A shop
// that never sends carries no triggers: nothing to parse at every start and
// nothing to run at every punch.
//
// Tables:
//   outbox        seq (the order), table_name, row_id, revision, payload (a
//                 JSON object of the row's columns), queued_at (UTC)
//   outbox_state  one row: enabled, sent_seq (all up to it are on the
//                 server), the last success and the last error with its moment

#include "common/outboxrow.h"
#include "common/result.h"
#include "store/sqlite.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace quillo {

class Outbox {
public:
    // The tables the head office receives, in the order a first filling
    // queues them: a row after the rows it refers to.
    static const QStringList& sentTables();

    // Makes the outbox's tables, off; run once, inside a schema step's
    // transaction.
    static Result create(sqlite::Connection& db);
    // Starts sending a table a later schema step made, when the outbox is
    // on: its triggers, and its rows so far, which the first filling could
    // not queue. Off, the enabling does both.
    static Result startSending(sqlite::Connection& db, const QString& table);
    // Makes the table's triggers anew from its columns as they now are, when
    // the outbox is on: a schema step that changes a sent table's columns
    // runs it after.
    static Result makeTriggers(sqlite::Connection& db, const QString& table);
    // Takes the triggers away while the outbox is off: the files made before
    // they waited for the enabling had them from the start.
    static Result dropTriggersWhileOff(sqlite::Connection& db);

    explicit Outbox(sqlite::Connection& db) : m_db(db) {}

    struct State : Result {
        bool enabled = false;
        qint64 waiting = 0;
        QString oldestWaitingAt; // ISO 8601 UTC; empty when nothing waits
        QString lastSuccessAt;
        QString lastErrorAt;
        QString lastError;
    };
    State state() const;

    // Turns the triggers on and queues every row the sent tables hold, in one
    // transaction; nothing when it is on already.
    Result enable();

    // Up to limit rows the server has not yet committed, oldest first.
    QList<OutboxRow> waiting(int limit, Result& status) const;
    // Every row up to seq is on the server; a success at the moment.
    Result markSent(qint64 seq, const QString& at);
    // The reason the last attempt failed, for the owner to see.
    Result recordFailure(const QString& at, const QString& error);

private:
    // The table's triggers as its columns now are, on or off.
    static Result writeTriggers(sqlite::Connection& db, const QString& table);
    Result run(const char* sql, const std::function<bool(sqlite::Statement&)>& bind) const;

    sqlite::Connection& m_db;
    // Kept prepared: the control panel asks for the state at every load.
    mutable sqlite::Statement m_stateQuery;
};

} // namespace quillo
