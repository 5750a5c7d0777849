#pragma once
// Sending the outbox: batch after batch in the order the shop queued them,
// each marked sent only once the server has committed it. Whatever fails
// (no line, a server that is down or refuses, tables of another version)
// stops the round, is kept for the owner to see, and the rows stay queued
// for the next round; a batch the server committed but whose answer was
// lost is sent again and lands once, as the server's key holds.

#include "headoffice/headofficeservice.h"
#include "store/outbox.h"

#include <QDateTime>
#include <memory>

namespace quillo {

struct SendRound : Result {
    qint64 sent = 0; // rows the server committed in this round
};

// Ok when the head office's tables are of this program's version; nothing is
// sent to or read from tables of another.
Result sameSchemaVersion(const ServerSchema& schema);

class OutboxSender {
public:
    static constexpr int kBatchRows = 500;

    OutboxSender(Outbox& outbox, HeadOfficeDriver& driver, HeadOfficeSettings settings,
                 QString shopId, int batchRows = kBatchRows);

    // Sends until nothing waits or something fails; the failure is recorded
    // in the outbox with the moment.
    SendRound sendWaiting(const QDateTime& now);

private:
    Result connect();

    Outbox& m_outbox;
    HeadOfficeDriver& m_driver;
    HeadOfficeSettings m_settings;
    QString m_shopId;
    int m_batchRows;
    // Kept between rounds; dropped after any failure and opened anew.
    std::unique_ptr<HeadOfficeSession> m_session;
};

// The wait in seconds before the next round after failures in a row: 5
// seconds, doubling, at most 5 minutes, so a backlog drains soon after the
// server returns without a stream of attempts while it is away.
int retryDelaySeconds(int failuresInARow);

// The wait between rounds while all goes well: a change made by a writer
// that told no one is sent within it.
inline constexpr int kRoundSeconds = 180;

} // namespace quillo
