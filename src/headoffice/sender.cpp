/*
 * Drains the shop's outbox in a loop: read a batch, make sure a session is held, send, then mark
 * it sent up to its last seq. Connecting waits until rows are found, so an empty outbox opens no
 * connection. A session is stored only after its schema version has matched, and every failure in
 * the loop leaves by one path that drops it.
 */
#include "sender.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

Result sameSchemaVersion(const ServerSchema& schema) {
    if (!schema)
        return schema;
    if (schema.version == schema.programVersion)
        return {};
    return Result::failed(Failure::Other,
                          u"本社のデータベースの版（"_s + QString::number(schema.version) +
                              u"）がこの Quillo の版（"_s + QString::number(schema.programVersion) +
                              u"）と違います。quillo headoffice init で揃えてください"_s);
}

OutboxSender::OutboxSender(Outbox& outbox, HeadOfficeDriver& driver, HeadOfficeSettings settings,
                           QString shopId, int batchRows)
    : m_outbox(outbox), m_driver(driver), m_settings(std::move(settings)),
      m_shopId(std::move(shopId)), m_batchRows(batchRows) {}

Result OutboxSender::connect() {
    if (m_session)
        return {};
    HeadOfficeDriver::Opened opened = m_driver.open(m_settings);
    if (!opened)
        return opened;
    // Checked before the session is kept: on a mismatch m_session stays empty, so the next round
    // opens and checks again.
    if (Result same = sameSchemaVersion(opened.session->schema()); !same)
        return same;
    m_session = std::move(opened.session);
    return {};
}

SendRound OutboxSender::sendWaiting(const QDateTime& now) {
    SendRound round;
    const QString at = now.toUTC().toString(Qt::ISODate);
    // Only the Result part of round is overwritten, so sent still counts the batches committed
    // before the failure.
    const auto failed = [&](const Result& why) {
        m_session.reset();
        static_cast<Result&>(round) = why;
        // The failure is what the owner needs to see; should even its
        // record fail, the rows still wait and the next round tries again.
        (void)m_outbox.recordFailure(at, why.error);
        return round;
    };
    for (;;) {
        Result read;
        const QList<OutboxRow> rows = m_outbox.waiting(m_batchRows, read);
        if (!read)
            return failed(read);
        if (rows.isEmpty())
            return round;
        if (Result connected = connect(); !connected)
            return failed(connected);
        if (Result sent = m_session->send(m_shopId, rows); !sent)
            return failed(sent);
        // Counted before markSent, since the server holds these rows even if marking them fails.
        round.sent += rows.size();
        if (Result marked = m_outbox.markSent(rows.constLast().seq, at); !marked)
            return failed(marked);
    }
}

int retryDelaySeconds(int failuresInARow) {
    if (failuresInARow <= 0)
        return kRoundSeconds;
    // One failure gives 5 seconds, two 10, six 160; seven would give 320 and is cut to 300.
    // Capping the doublings keeps the shift from overflowing.
    const int doublings = std::min(failuresInARow - 1, 6);
    return std::min(5 << doublings, 300);
}

} // namespace quillo
