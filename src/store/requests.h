#pragma once
// The employees' correction requests, asked at the time recorder and
// answered by the owner on the shift ledger screen: a request changes no
// figure; accepted, it becomes the owner's correction of the shift (with its
// trail), declined, it keeps the owner's reason. Nothing is deleted: a
// request answered stays with its answer.

#include "store/settingsstore.h"

#include <QList>
#include <QString>

namespace quillo {

class StoreFile;

struct RequestRow {
    enum class Punch { ClockIn, ClockOut };
    enum class State { Open, Accepted, Declined };

    QString id; // UUID
    int slot = 0;
    QString name;    // the employee's name when asked
    QString shiftId; // the shift asked about; empty when the slot had none
    Punch punch = Punch::ClockOut;
    QString moment; // the time the employee says, isoMomentText's form
    QString reason;
    QString askedAt;
    State state = State::Open;
    QString answeredAt; // empty while open
    QString answer;     // the owner's reason for a decline; empty otherwise

    friend bool operator==(const RequestRow&, const RequestRow&) = default;
};

class RequestBook {
public:
    explicit RequestBook(StoreFile& file) : m_file(file) {}
    RequestBook(const RequestBook&) = delete;
    RequestBook& operator=(const RequestBook&) = delete;

    // The requests not yet answered, oldest first.
    QList<RequestRow> open(Result& status) const;
    // One request, answered or not; nothing when there is no such id.
    std::optional<RequestRow> request(const QString& id, Result& status) const;

    // Joins the batch: a new open request as given.
    void ask(SettingsStore::Batch& batch, const RequestRow& row);
    // Joins the batch: the open request is answered. One answered already is
    // left as it is, and the batch fails, so one request is never answered twice.
    void answer(SettingsStore::Batch& batch, const QString& id, RequestRow::State state,
                const QString& at, const QString& answer);

private:
    StoreFile& m_file;
};

} // namespace quillo
