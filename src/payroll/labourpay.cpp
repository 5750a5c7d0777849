#include "labourpay.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "payroll/payrollgrid.h"
#include "store/labouroptions.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

QString hoursText(int minutes) {
    return numberToText(minutes / 60.0);
}

// The wage to the yen, or nothing when it is too large for the premium rules.
std::optional<qint64> wageYen(const QString& wage) {
    const double yen = lenientNumber(wage);
    if (!(yen >= 0.0))
        return 0;
    if (yen >= 1e15)
        return std::nullopt;
    return qint64(std::floor(yen + 0.5));
}

} // namespace

std::optional<WorkedShift> workedShift(const ShiftRow& row) {
    if (row.kind != ShiftKind::Worked || row.withdrawn || row.open)
        return std::nullopt;
    const auto start = isoMoment(row.clockIn);
    const auto end = isoMoment(row.clockOut);
    // A clock-out before its clock-in cannot be laid out; the owner's
    // corrections screen is where such a shift gets mended.
    if (!start || !end || *end < *start)
        return std::nullopt;
    return WorkedShift{*start, *end};
}

std::optional<Period> previousPeriod(const Ledger& ledger, const Period& period, Result& status) {
    std::optional<Period> previous;
    for (const Period& each : ledger.periods(status)) {
        if (each.id == period.id)
            return previous;
        previous = each;
    }
    return std::nullopt;
}

LedgerShifts readPeriodShifts(const Ledger& ledger, const Period& period, bool withEarlier,
                              Result& status) {
    LedgerShifts read;
    // One read per period for all ten slots rather than one per slot: the
    // payroll does this at every open, with a month of shifts for each.
    const auto slotOf = [&read](const ShiftRow& row) -> SlotPayShifts* {
        return row.slot >= 1 && row.slot <= keys::kSlotCount ? &read[row.slot - 1] : nullptr;
    };
    for (const ShiftRow& row : ledger.shifts(period.id, status)) {
        SlotPayShifts* slot = slotOf(row);
        if (!slot)
            continue;
        slot->rows.prepend(row); // the ledger gives newest first
        if (row.kind == ShiftKind::OpeningBalance && !row.withdrawn) {
            slot->openingMinutes += row.minutes;
        } else if (const auto shift = workedShift(row)) {
            slot->shifts.prepend(row);
            slot->moments.prepend(*shift);
        }
    }
    if (!withEarlier)
        return read;
    if (const std::optional<Period> before = previousPeriod(ledger, period, status))
        for (const ShiftRow& row : ledger.shifts(before->id, status))
            if (SlotPayShifts* slot = slotOf(row))
                if (const auto shift = workedShift(row))
                    slot->earlier.append(*shift);
    return read;
}

LedgerShifts readLedgerShifts(const SettingsStore& store, const PremiumOptions& options,
                              Result& status) {
    if (!anyLabourRule(options))
        return {};
    const Ledger& ledger = store.ledger();
    const Period open = ledger.openPeriod(status);
    return readPeriodShifts(ledger, open, options.overtime, status);
}

SlotBreakdown slotBreakdown(const QString& name, const QString& wage, const SlotPayShifts& ledger,
                            const PremiumOptions& options) {
    SlotBreakdown slot;
    slot.name = name;
    slot.openingMinutes = ledger.openingMinutes;
    slot.shifts = ledger.shifts;
    const auto yen = wageYen(wage);
    slot.premiums = computePremiums(ledger.moments, options, yen.value_or(0), ledger.earlier);
    if (!yen)
        slot.premiums.premiumYen.reset();
    return slot;
}

QStringList breakdownLines(const LabourBreakdown& breakdown) {
    QStringList lines{u"割増賃金の内訳\u3000（時間）"_s,
                      u"氏名\u3000通常\u3000時間外\u3000深夜\u3000深夜時間外\u3000割増額（円）"_s};
    for (const SlotBreakdown& slot : breakdown) {
        if (slot.name.isEmpty())
            continue;
        const PeriodPremiums& p = slot.premiums;
        const int opening = int(std::lround(slot.openingMinutes));
        lines << slot.name + u"\u3000"_s + hoursText(p.normalMinutes() + opening) + u"\u3000"_s +
                     hoursText(p.overtimeMinutes) + u"\u3000"_s + hoursText(p.lateNightMinutes) +
                     u"\u3000"_s + hoursText(p.lateNightOvertimeMinutes) + u"\u3000"_s +
                     (p.premiumYen ? QString::number(*p.premiumYen) : overflowText());
    }
    return lines;
}

} // namespace quillo
