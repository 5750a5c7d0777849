#include "ledgercheck.h"

#include "clock/punchtime.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "store/keys.h"
#include "store/ledger.h"

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

constexpr int kMinutesOfDay = 24 * 60;
// Room for a log's last record, many times over.
constexpr qint64 kLastRecordBytes = 4096;

// The minutes since midnight of a rounded clock-in, as its key would hold
// them (a clock-in rounded to 24:00 is the next day's 0:00 in the ledger).
std::optional<int> minuteOfDay(const QString& isoMomentText) {
    const auto moment = isoMoment(isoMomentText);
    if (!moment)
        return std::nullopt;
    return moment->time().hour() * 60 + moment->time().minute();
}

bool sameTimeOfDay(const std::optional<int>& a, const std::optional<int>& b) {
    return a && b && *a % kMinutesOfDay == *b % kMinutesOfDay;
}

QList<OpenShiftMismatch> openShiftMismatches(const SettingsStore& store,
                                             const std::array<QString, keys::kSlotCount>& names,
                                             QList<ShiftRow>& openRows, Result& status) {
    QList<OpenShiftMismatch> found;
    const QList<ShiftRow> openOfAll = store.ledger().openShifts(status);
    std::array<const ShiftRow*, keys::kSlotCount> openOf{};
    for (const ShiftRow& row : openOfAll)
        if (row.slot >= 1 && row.slot <= keys::kSlotCount)
            openOf[size_t(row.slot - 1)] = &row;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        OpenShiftMismatch check;
        check.slot = slot;
        check.name = names[size_t(slot - 1)];
        check.keyText = store.readValue(keys::openShift(slot), status);
        const ShiftRow* open = openOf[size_t(slot - 1)];
        if (!status)
            return {};
        check.ledgerOpen = open != nullptr;
        std::optional<int> rowMinutes;
        if (open) {
            openRows.append(*open);
            rowMinutes = minuteOfDay(open->roundedIn);
            check.ledgerText =
                rowMinutes ? PunchTime{*rowMinutes / 60, *rowMinutes % 60}.text() : open->roundedIn;
        }
        const bool keyOpen = !check.keyText.isEmpty();
        if (keyOpen == check.ledgerOpen &&
            (!keyOpen || sameTimeOfDay(clockInMinutes(check.keyText), rowMinutes)))
            continue;
        found.append(check);
    }
    return found;
}

QList<UnreadableMoment> unreadableMoments(const QList<ShiftRow>& rows,
                                          const std::array<QString, keys::kSlotCount>& names) {
    QList<UnreadableMoment> found;
    for (const ShiftRow& row : rows) {
        const std::pair<const char16_t*, const QString*> moments[] = {
            {u"clock_in", &row.clockIn},
            {u"clock_out", &row.clockOut},
            {u"rounded_in", &row.roundedIn},
            {u"rounded_out", &row.roundedOut}};
        for (const auto& [column, value] : moments)
            if (!value->isEmpty() && !isoMoment(*value))
                found.append({row.slot,
                              row.slot >= 1 && row.slot <= keys::kSlotCount
                                  ? names[size_t(row.slot - 1)]
                                  : QString(),
                              row.id, QString::fromUtf16(column), *value});
    }
    return found;
}

// Whether the slot's newest worked row is the punch the log ends with: for a
// clock-in, a row that began on its day at its rounded time; for a clock-out,
// a closed row that ended at its rounded time.
bool ledgerHolds(const Ledger& ledger, int slot, const PunchRecord& punch,
                 const QList<Period>& periods, Result& status) {
    const std::optional<int> punchMinutes = clockInMinutes(punch.time);
    // Newest period first: a slot's last shift may lie before the last reset.
    for (qsizetype p = periods.size() - 1; p >= 0; --p) {
        for (const ShiftRow& row : ledger.shifts(periods[p].id, slot, status)) {
            if (row.kind != ShiftKind::Worked)
                continue;
            // An open row has no rounded clock-out to match.
            if (punch.kind == PunchRecord::Kind::ClockOut)
                return sameTimeOfDay(minuteOfDay(row.roundedOut), punchMinutes);
            const auto in = isoMoment(row.clockIn);
            return in && in->date() == punch.date &&
                   sameTimeOfDay(minuteOfDay(row.roundedIn), punchMinutes);
        }
        if (!status)
            return true; // not known; the failure is reported instead
    }
    // No worked row at all: a clock-out then closed a shift from before the
    // ledger, whose log goes back further than the ledger does; a clock-in
    // has no such excuse (an open shift from before it has no row, and the
    // open-shift check says so).
    return punch.kind == PunchRecord::Kind::ClockOut;
}

} // namespace

QList<LedgerMismatch> ledgerMismatches(const SettingsStore& store, Result& status) {
    QList<LedgerMismatch> found;
    const Ledger& ledger = store.ledger();
    const QString period = ledger.openPeriod(status).id;
    const QMap<int, LedgerSums> sumsOf = ledger.sumsBySlot(period, status);
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        LedgerMismatch check;
        check.slot = slot;
        check.keyMinutes = lenientNumber(store.readValue(keys::workedMinutes(slot), status));
        check.keyDays = lenientNumber(store.readValue(keys::workedDays(slot), status));
        const LedgerSums sums = sumsOf.value(slot);
        check.ledgerMinutes = sums.minutes;
        check.ledgerDays = sums.days;
        if (!status)
            return {};
        if (check.keyMinutes == check.ledgerMinutes && check.keyDays == check.ledgerDays)
            continue;
        check.name = store.readValue(keys::name(slot), status);
        found.append(check);
    }
    return found;
}

BooksReport checkBooks(const SettingsStore& store, const QDir& logDir, Result& status) {
    // The keys and the ledger they are held against, as of one moment.
    const SettingsStore::Snapshot together(store);
    BooksReport report;
    std::array<QString, keys::kSlotCount> names;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        names[size_t(slot - 1)] = store.readValue(keys::name(slot), status);
    report.totals = ledgerMismatches(store, status);
    const Ledger& ledger = store.ledger();
    QList<ShiftRow> rows;
    report.openShifts = openShiftMismatches(store, names, rows, status);
    const Period period = ledger.openPeriod(status);
    // The open period's rows, and the open rows of earlier ones (open across a reset).
    rows.removeIf([&period](const ShiftRow& row) { return row.periodId == period.id; });
    rows.append(ledger.shifts(period.id, status));
    report.unreadable = unreadableMoments(rows, names);
    const QList<Period> periods = ledger.periods(status);
    if (!status)
        return {};

    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const QString& name = names[size_t(slot - 1)];
        if (name.isEmpty())
            continue;
        const AttendanceLog log(logDir, name);
        if (!log.nameProblem().isEmpty())
            continue;
        const LogLines lines = log.readLines(kLastRecordBytes);
        if (!lines)
            continue;
        const LastRecord last = lastRecord(lines.lines);
        if (last.kind != LastRecord::Kind::Punch)
            continue;
        if (!ledgerHolds(ledger, slot, last.punch, periods, status))
            report.unbooked.append({slot, name, last.punch});
        if (!status)
            return {};
    }
    return report;
}

} // namespace quillo
