#pragma once
// One change from a shop's outbox, as the store queues it and the head-office
// plugin sends it. Header only: the plugin, which links none of the
// program's libraries, takes it too.

#include <QString>

namespace quillo {

struct OutboxRow {
    qint64 seq = 0; // the shop's own order, growing
    QString table;  // the shop's table the row belongs to
    QString rowId;  // the row's id in that table
    qint64 revision = 0;
    QString payload;  // a JSON object: the row's columns as the shop stored them
    QString queuedAt; // when the change was made, ISO 8601 in UTC

    friend bool operator==(const OutboxRow&, const OutboxRow&) = default;
};

} // namespace quillo
