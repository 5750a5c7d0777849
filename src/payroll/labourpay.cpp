/*
 * Sorts a period's ledger rows into what the pay computation needs, and words the computed figures
 * as text for the payroll's breakdown and marks. On the way in, readPeriodShifts reads the rows,
 * countIn adds them to their slot's counts, and workedShift decides which of them have usable
 * start and end moments. earliestCounted gives the day back to which shifts of former periods are
 * needed, for use as earlierFrom. On the way out, the line builders take a finished PayrollGrid;
 * they skip slots without a name and join a row's cells with tabs.
 */
#include "labourpay.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/balance.h"
#include "payroll/payrollgrid.h"
#include "store/labouroptions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Gives an invalid date for text that is no moment, which the callers test with isValid before
// they compare or shift it.
QDate dayOf(const QString& iso) {
    const auto moment = isoMoment(iso);
    return moment ? moment->date() : QDate();
}

QString row(const QStringList& cells) {
    return cells.join(u'\t');
}

} // namespace

// slotIndex counts from 0 and indexes both bySlot and detail, unlike the ledger's slot numbers,
// which start at 1.
QString agreementUseText(const PayrollGrid& grid, int slotIndex) {
    const PayNumbers& n = grid.bySlot[size_t(slotIndex)].numbers;
    const AgreementLevel level = grid.detail[size_t(slotIndex)].agreement;
    const QString use = u"月"_s + hoursMinutesText(n.agreementMonthMinutes) + u"・年"_s +
                        hoursMinutesText(n.agreementYearMinutes);
    switch (level) {
    case AgreementLevel::Within:
        return use;
    case AgreementLevel::Near:
        return use + u"（36協定の上限 月"_s + QString::number(grid.agreement.monthHours) +
               u"時間・年"_s + QString::number(grid.agreement.yearHours) +
               u"時間の8割に達しました）"_s;
    case AgreementLevel::Over:
        return use + u"（36協定の上限 月"_s + QString::number(grid.agreement.monthHours) +
               u"時間・年"_s + QString::number(grid.agreement.yearHours) +
               u"時間を超えています）"_s;
    case AgreementLevel::NotFiled:
        return use + u"（36協定の届出がないため、時間外・休日の労働はできません）"_s;
    }
    return use;
}

std::optional<WorkedShift> workedShift(const PayRow& row) {
    if (row.kind != ShiftKind::Worked || row.withdrawn || row.open)
        return std::nullopt;
    // The booked moments, from which the minutes on the keys come; a shift
    // with no rounding recorded is laid out on its real moments.
    auto start = row.roundedIn;
    auto end = row.roundedOut;
    // If one rounded end is missing, both are replaced, so a shift is not laid out from one
    // rounded and one real moment.
    if (!start || !end) {
        start = row.clockIn;
        end = row.clockOut;
    }
    // A clock-out before its clock-in cannot be laid out; the owner's
    // corrections screen is where such a shift gets mended.
    if (!start || !end || *end < *start)
        return std::nullopt;
    return WorkedShift{*start, *end};
}

std::optional<WorkedShift> workedShift(const ShiftRow& row) {
    return workedShift(payRow(row));
}

std::optional<QDate> earliestCounted(const PremiumOptions& options, const Period& period,
                                     const QDate& asOf) {
    const QDate opened = dayOf(period.openedAt);
    // Without a rule, the six days before the opening are enough to see a run of seven that ends
    // on the first day: a period opened on 2026-04-01 needs shifts from 2026-03-26.
    if (!anyLabourRule(options))
        return opened.isValid() ? std::optional(opened.addDays(-6)) : std::nullopt;
    const QDate month = monthStartOf(asOf, options.monthStartDay);
    // With a rule on, the start goes back at least to the January start of the year holding asOf's
    // month. With months starting on the 1st, asOf 2026-04-20 and an opening on 2026-04-01 give
    // 2026-01-01, but an opening on 2026-01-01 gives 2025-12-26, since the six days before it
    // reach further back.
    QDate earliest(month.year(), 1, options.monthStartDay);
    if (opened.isValid())
        earliest =
            std::min({earliest, opened.addDays(-6), monthStartOf(opened, options.monthStartDay)});
    return earliest;
}

namespace {

// The row counted in, as the latest of the slot's rows so far.
void countIn(SlotPayShifts& slot, const PayRow& row) {
    // Counted ahead of the withdrawn test, so a row that is both corrected and withdrawn still
    // shows up as a correction, though it adds nothing else.
    if (row.corrected)
        ++slot.corrected;
    if (row.withdrawn)
        return;
    // A row that is both open and too long adds one to the check count, not two.
    if (row.open || row.overLong)
        ++slot.toCheck;
    slot.days += row.days;
    if (auto shift = workedShift(row))
        slot.moments.append(std::move(*shift));
    else if (!row.open) {
        // A finished row without usable moments cannot be laid out on the clock, so its booked
        // minutes and days are kept apart from the moments. An open row adds to neither.
        slot.untimedMinutes += row.minutes;
        slot.untimedDays += row.days;
    }
}

void countIn(SlotPayShifts& slot, ShiftRow row) {
    // The row is counted before it is moved into the list, because a moved-from row no longer
    // holds its values.
    countIn(slot, payRow(row));
    slot.rows.append(std::move(row));
}

} // namespace

// The slot as it would stand with one row replaced, matched by id, or added. It recounts from
// slot.rows, so the slot must come from a ShiftRead::Whole read; the other read leaves rows empty.
// The result takes over earlier but carries no versions.
SlotPayShifts withRow(const SlotPayShifts& slot, const ShiftRow& changed) {
    QList<ShiftRow> rows = slot.rows;
    const auto same = std::find_if(
        rows.begin(), rows.end(), [&changed](const ShiftRow& row) { return row.id == changed.id; });
    if (same != rows.end())
        *same = changed;
    else
        rows.append(changed);
    // The moments are compared as text, and a row without a clock-in is placed by when it was
    // recorded. Being stable, the sort keeps rows with equal keys in the order they had.
    std::stable_sort(rows.begin(), rows.end(), [](const ShiftRow& a, const ShiftRow& b) {
        return (a.clockIn.isEmpty() ? a.recordedAt : a.clockIn) <
               (b.clockIn.isEmpty() ? b.recordedAt : b.clockIn);
    });
    SlotPayShifts counted;
    counted.earlier = slot.earlier;
    for (const ShiftRow& row : std::as_const(rows))
        countIn(counted, row);
    return counted;
}

LedgerShifts readPeriodShifts(const Ledger& ledger, const Period& period,
                              const std::optional<QDate>& earlierFrom, Result& status,
                              ShiftRead what) {
    LedgerShifts read;
    // One read per period for all ten slots rather than one per slot: the
    // payroll does this at every open, with a month of shifts for each.
    const auto slotOf = [&read](int slot) -> SlotPayShifts* {
        // Ledger slots run from 1 and the array from 0. A row whose slot lies outside the range
        // gets null and is left out.
        return slot >= 1 && slot <= keys::kSlotCount ? &read[slot - 1] : nullptr;
    };
    // The ledger gives each slot's newest first.
    const auto countAll = [&](auto rows, const QList<RowVersion>& versions) {
        // Walking from the back turns the order into oldest first, for versions as well as rows.
        // The type of row picks the countIn overload: a ShiftRow is also kept in rows, a PayRow is
        // merely counted.
        for (qsizetype i = rows.size(); i-- > 0;)
            if (SlotPayShifts* slot = slotOf(rows[i].slot)) {
                slot->versions.append(versions.value(i));
                countIn(*slot, std::move(rows[i]));
            }
    };
    QList<RowVersion> versions;
    // versions is taken by reference, so countAll sees what the read in the first argument has
    // filled in.
    if (what == ShiftRead::Whole)
        countAll(ledger.shifts(period.id, status, &versions), versions);
    else
        countAll(ledger.payRows(period.id, status, &versions), versions);
    if (!earlierFrom)
        return read;
    // Back through the closed periods until one closed before the day.
    const QList<Period> periods = ledger.periods(status);
    const auto at = std::find_if(periods.cbegin(), periods.cend(),
                                 [&period](const Period& p) { return p.id == period.id; });
    // The walk starts at the period before this one; if the period is not in the list, it starts
    // at the last one listed.
    for (auto it = at; it != periods.cbegin();) {
        --it;
        const QDate closed = dayOf(it->closedAt);
        // Stopping here relies on the periods being listed oldest first. A period closed on the
        // wanted day itself is still read, and one whose close cannot be parsed does not end the
        // walk.
        if (closed.isValid() && closed < *earlierFrom)
            break;
        for (const PayRow& row : ledger.payRows(it->id, status))
            if (SlotPayShifts* slot = slotOf(row.slot))
                if (auto shift = workedShift(row))
                    slot->earlier.append(std::move(*shift));
    }
    return read;
}

bool sameRows(const LedgerShifts& a, const LedgerShifts& b) {
    // The versions alone are compared, slot by slot and in order, and not the counts made from the
    // rows. A row more or less also makes the lists differ.
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return x.versions == y.versions; });
}

namespace {

bool anyLeave(const PaySheet& grid) {
    return std::any_of(grid.bySlot.begin(), grid.bySlot.end(), [](const SlotFigures& f) {
        return !f.name.isEmpty() && f.numbers.leaveHalfDays > 0;
    });
}

} // namespace

QStringList leaveBreakdownLines(const PayrollGrid& grid) {
    // No lines at all, not even a heading, when no named slot has leave.
    if (!anyLeave(grid))
        return {};
    QStringList lines{u"有給休暇（時給 × 1日の所定時間、割増なし。勤務時間には含みません）"_s,
                      row({u"氏名"_s, u"日数"_s, u"時間"_s, u"金額"_s})};
    for (const SlotFigures& f : grid.bySlot) {
        const PayNumbers& n = f.numbers;
        if (f.name.isEmpty() || n.leaveHalfDays <= 0)
            continue;
        // When the pay overflowed, the leave amount is shown as overflowed too rather than as a
        // figure.
        lines << row({f.name, leaveDaysText(n.leaveHalfDays) + u"日"_s,
                      hoursMinutesText(n.leaveMinutes),
                      f.pay == overflowText() ? overflowText() : yenText(n.leaveYen)});
    }
    return lines;
}

QStringList breakdownLines(const PayrollGrid& grid) {
    QStringList lines{u"割増賃金の内訳（時間）"_s,
                      row({u"氏名"_s, u"勤務時間"_s, u"通常"_s, u"時間外"_s, u"60時間超"_s,
                           u"深夜"_s, u"深夜時間外"_s, u"休日"_s, u"深夜休日"_s})};
    // Used as a plain accumulator for the minutes of the named slots; its yen fields are not
    // filled, and the total pay further down comes from the grid.
    PayNumbers sum;
    for (const SlotFigures& f : grid.bySlot) {
        if (f.name.isEmpty())
            continue;
        const PayNumbers& n = f.numbers;
        lines << row(
            {f.name, hoursMinutesText(n.workedMinutes), hoursMinutesText(n.normalMinutes),
             hoursMinutesText(n.overtimeMinutes), hoursMinutesText(n.overSixtyMinutes),
             hoursMinutesText(n.lateNightMinutes), hoursMinutesText(n.lateNightOvertimeMinutes),
             hoursMinutesText(n.holidayMinutes), hoursMinutesText(n.lateNightHolidayMinutes)});
        sum.workedMinutes += n.workedMinutes;
        sum.normalMinutes += n.normalMinutes;
        sum.overtimeMinutes += n.overtimeMinutes;
        sum.overSixtyMinutes += n.overSixtyMinutes;
        sum.lateNightMinutes += n.lateNightMinutes;
        sum.lateNightOvertimeMinutes += n.lateNightOvertimeMinutes;
        sum.holidayMinutes += n.holidayMinutes;
        sum.lateNightHolidayMinutes += n.lateNightHolidayMinutes;
    }
    lines << row(
        {u"合計"_s, hoursMinutesText(sum.workedMinutes), hoursMinutesText(sum.normalMinutes),
         hoursMinutesText(sum.overtimeMinutes), hoursMinutesText(sum.overSixtyMinutes),
         hoursMinutesText(sum.lateNightMinutes), hoursMinutesText(sum.lateNightOvertimeMinutes),
         hoursMinutesText(sum.holidayMinutes), hoursMinutesText(sum.lateNightHolidayMinutes)});

    // Leave pay is a column of its own where the period has any, so that each
    // row adds up to the pay.
    const bool leave = anyLeave(grid);
    QStringList heading{u"氏名"_s,         u"時給"_s,     u"基本給"_s,   u"時間外割増"_s,
                        u"60時間超割増"_s, u"深夜割増"_s, u"休日割増"_s, u"割増計"_s};
    if (leave)
        heading << u"有給休暇"_s;
    // The stream operator changes heading itself, so from here on it includes the pay column: 9
    // columns, or 10 with leave. The rows below must add their cells in the same order.
    lines << QString() << u"割増賃金の内訳（円）"_s << row(heading << u"給料計"_s);
    for (const SlotFigures& f : grid.bySlot) {
        if (f.name.isEmpty())
            continue;
        const PayNumbers& n = f.numbers;
        // An overflowed slot gets a short row of name, wage and the overflow text, so no partial
        // yen amounts are printed for it.
        if (f.pay == overflowText()) {
            lines << row({f.name, f.wage, overflowText()});
            continue;
        }
        QStringList cells{f.name,
                          yenText(n.wageYen),
                          yenText(n.baseYen),
                          yenText(n.overtimeYen),
                          yenText(n.overSixtyYen),
                          yenText(n.lateNightYen),
                          yenText(n.holidayYen),
                          yenText(n.premiumYen())};
        if (leave)
            cells << yenText(n.leaveYen);
        lines << row(cells << f.pay);
    }
    // Starts as empty cells, one per heading column, so the total lands under the pay column
    // whether or not there is a leave column.
    QStringList totals(heading.size());
    totals.first() = u"合計"_s;
    totals.last() = grid.totalPay;
    lines << row(totals);
    if (leave)
        lines << QString() << leaveBreakdownLines(grid);

    lines << QString() << u"時間外・休日労働（36協定）"_s
          << (grid.agreement.filed
                  ? u"届出あり：上限 月"_s + QString::number(grid.agreement.monthHours) +
                        u"時間・年"_s + QString::number(grid.agreement.yearHours) + u"時間"_s
                  : u"届出なし"_s);
    // Goes by index rather than by element because agreementUseText looks the slot up in two
    // arrays.
    for (int i = 0; i < keys::kSlotCount; ++i) {
        const SlotFigures& f = grid.bySlot[i];
        if (!f.name.isEmpty())
            lines << row({f.name, agreementUseText(grid, i)});
    }
    return lines;
}

// The marks of one slot in a fixed order, empty when there is nothing to note. Two rows to check
// and one correction, with nothing else, give 要確認2・修正済1.
QString slotMarksText(const PayrollGrid& grid, int slotIndex) {
    const SlotFigures& f = grid.bySlot[size_t(slotIndex)];
    const SlotDetail& detail = grid.detail[size_t(slotIndex)];
    QStringList marks;
    if (detail.toCheck > 0)
        marks << u"要確認"_s + QString::number(detail.toCheck);
    if (detail.corrected > 0)
        marks << u"修正済"_s + QString::number(detail.corrected);
    if (f.numbers.belowMinimumWage)
        marks << u"最低賃金未満"_s;
    switch (detail.agreement) {
    case AgreementLevel::Within:
        break;
    case AgreementLevel::Near:
        marks << u"36協定8割"_s;
        break;
    case AgreementLevel::Over:
        marks << u"36協定超過"_s;
        break;
    case AgreementLevel::NotFiled:
        marks << u"36協定なし"_s;
        break;
    }
    return marks.join(u'・');
}

} // namespace quillo
