#include "books.h"

#include "common/datetimetext.h"
#include "common/textconv.h"

#include <QFile>
#include <array>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Enough of a log's end to hold its last punch record whole.
constexpr qint64 kPunchSearchBytes = 4096;

// Every slot's running-state keys in the order a punch writes them back,
// made once: their texts are the same at every punch.
const std::array<StoreKey, 3 * keys::kSlotCount>& runningStateKeys() {
    static const auto made = [] {
        std::array<StoreKey, 3 * keys::kSlotCount> keyList;
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            keyList[size_t(k - 1)] = keys::workedMinutes(k);
            keyList[size_t(keys::kSlotCount + k - 1)] = keys::openShift(k);
            keyList[size_t(2 * keys::kSlotCount + k - 1)] = keys::workedDays(k);
        }
        return keyList;
    }();
    return made;
}

} // namespace

std::optional<OwedLogRecord> fillPunch(SettingsStore::Batch& batch, Ledger& ledger,
                                       const RecorderBooks& books) {
    // Every slot's running state goes back, in one statement: the clerk waits
    // for it.
    const auto& keyList = runningStateKeys();
    QList<std::pair<StoreKey, QString>> texts;
    texts.reserve(3 * keys::kSlotCount);
    for (size_t k = 0; k < keys::kSlotCount; ++k)
        texts.append({keyList[k], books.slotTexts[k].minutes});
    for (size_t k = 0; k < keys::kSlotCount; ++k)
        texts.append({keyList[keys::kSlotCount + k], books.slotTexts[k].openShift});
    for (size_t k = 0; k < keys::kSlotCount; ++k)
        texts.append({keyList[2 * keys::kSlotCount + k], books.slotTexts[k].days});
    batch.write(texts);
    if (books.shift) {
        if (books.closesOpenRow)
            ledger.closeShift(batch, *books.shift);
        else
            ledger.insertShift(batch, *books.shift);
    }
    if (!books.record)
        return std::nullopt;
    const OwedLogRecord owed{Ledger::newId(), books.logName, punchLines(*books.record),
                             isoMomentText(books.punchedAt)};
    ledger.oweLogRecord(batch, owed);
    return owed;
}

OwedLogRecord fillCorrection(SettingsStore::Batch& batch, Ledger& ledger,
                             const CorrectionRequest& request, const CorrectionPlan& plan,
                             const QString& logName, const QDateTime& now) {
    const QString at = isoMomentText(now);
    const QString reason = request.reason.trimmed();
    if (request.kind == CorrectionKind::Add)
        ledger.addShift(batch, plan.row, at, reason);
    else
        ledger.changeShift(batch, plan.row, at, reason);
    const int slot = plan.row.slot;
    batch.write(keys::workedMinutes(slot), numberToText(plan.totals.minutes));
    batch.write(keys::workedDays(slot), numberToText(plan.totals.days));
    if (plan.openShiftText)
        batch.write(keys::openShift(slot), *plan.openShiftText);

    CorrectionRecord record = plan.record;
    record.id = Ledger::newId();
    const OwedLogRecord owed{record.id, logName, correctionLines(record), at};
    ledger.oweLogRecord(batch, owed);
    return owed;
}

QString fillReset(SettingsStore::Batch& batch, Ledger& ledger, const QDateTime& now,
                  const Period& closing, const PaySheet& sheet) {
    const QString resetDate = momentText(now);
    ledger.writePaySheet(batch, closing.id, sheet);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        batch.write(keys::workedMinutes(k), u"0"_s);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        batch.write(keys::workedDays(k), u"0"_s);
    batch.write(keys::resetDate(), resetDate);
    ledger.closePeriod(batch, isoMomentText(now));
    return resetDate;
}

Result deliverLogRecord(SettingsStore& store, const QDir& logDir, const OwedLogRecord& record,
                        bool searchLog) {
    AttendanceLog log(logDir, record.logName);
    bool written = false;
    if (searchLog) {
        // A record with its id is found anywhere. A punch's, whose form has
        // no room for an id, can only be the log's last one: records owed are
        // written in turn. Two slots of one name punched in the same minute
        // give the same text, so a crash between the second's commit and its
        // write leaves it taken for the first; no other record repeats the
        // one before it.
        const bool byId = record.lines.contains(recordIdLine(record.id));
        const LogLines lines = log.readLines(byId ? -1 : kPunchSearchBytes);
        // A missing log has nothing in it; any other failure to read it leaves
        // the record owed rather than risk writing it twice.
        if (!lines && QFile::exists(log.filePath()))
            return lines;
        written =
            byId ? lines.lines.contains(recordIdLine(record.id))
                 : lines.lines.size() >= record.lines.size() &&
                       lines.lines.sliced(lines.lines.size() - record.lines.size()) == record.lines;
    }
    if (!written)
        if (const Result appended = log.appendLines(record.lines); !appended)
            return appended;
    // Nobody waits for this: the log's checkpoint and its restart are done
    // here, before the note below, rather than in the next punch's commit.
    store.checkpointAhead();
    SettingsStore::Batch batch(store);
    store.ledger().markLogRecordWritten(batch, record.id);
    return batch.commit();
}

Result deliverOwedLogRecords(SettingsStore& store, const QDir& logDir) {
    Result status;
    const QList<OwedLogRecord> owed = store.ledger().owedLogRecords(status);
    for (const OwedLogRecord& record : owed)
        if (const Result delivered = deliverLogRecord(store, logDir, record, true);
            !delivered && status)
            status = delivered;
    return status;
}

} // namespace quillo
