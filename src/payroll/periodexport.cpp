/*
 * Turns a pay period into rows of text for export. choosePeriod resolves a request to a Period,
 * periodGrid builds that period's figures, and the row functions lay the finished grid out as
 * tables without going back to the store. The grid's labourPay flag picks between two layouts: one
 * prints the minutes and yen the grid already holds, the other prints the grid's texts and works
 * out late-night and overtime minutes as it goes. Failures of the store come back through the
 * status argument, so callers check it before using a result.
 */
#include "periodexport.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/balance.h"
#include "payroll/csvexport.h"
#include "payroll/labourpay.h"
#include "payroll/premiums.h"
#include "payroll/shiftmarks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The parameter hides the function of the same name, hence the quillo:: in the call. Text that is
// no moment gives a null date, which the callers test with isValid or which compares earlier than
// any real day.
QDate dayOf(const QString& isoMoment) {
    const std::optional<QDateTime> moment = quillo::isoMoment(isoMoment);
    return moment ? moment->date() : QDate();
}

// A ledger moment as the shop reads it, "2026/04/01 9:07:31"; empty when
// not known.
QString shownMoment(const QString& iso) {
    const std::optional<QDateTime> moment = isoMoment(iso);
    return moment ? momentText(*moment) : QString();
}

// A ledger moment's day as the lists name it, "2026/04/01"; empty when not
// known.
QString shortDayText(const QString& iso) {
    const QDate date = dayOf(iso);
    return date.isValid() ? shortDateText(date) : QString();
}

} // namespace

// Options not set here keep the defaults of PremiumOptions, so changing a default there also
// changes the minutes legacyShiftRows prints.
PremiumOptions legalLimits() {
    PremiumOptions options;
    options.lateNight = true;
    options.overtime = true;
    return options;
}

std::optional<Period> choosePeriod(const Ledger& ledger, const QString& which, Result& status) {
    if (which == u"current"_s) {
        const Period open = ledger.openPeriod(status);
        return status ? std::optional(open) : std::nullopt;
    }
    const QDate day = QDate::fromString(which, u"yyyy-MM-dd"_s);
    // The text must be a real date and exactly ten characters long: 2026-02-30 fails the first
    // test, and 2026-4-1 cannot pass the second.
    if (!day.isValid() || which.size() != 10) {
        status =
            Result::failed(Failure::Usage, u"期間の指定が正しくありません（"_s + which +
                                               u"）。current か YYYY-MM-DD で指定してください"_s);
        return std::nullopt;
    }
    const QList<Period> periods = ledger.periods(status);
    if (!status)
        return std::nullopt;
    for (const Period& period : periods) {
        // The open period has no closing day to compare with, so it is reachable only as
        // "current", even for a day that falls inside it.
        if (period.isOpen())
            continue;
        // Both end days count. With closed periods of 03/15 to 04/14 and 04/14 to 05/14, the day
        // 04/14 fits both, and the one ledger.periods lists first is returned.
        if (dayOf(period.openedAt) <= day && day <= dayOf(period.closedAt))
            return period;
    }
    status = Result::failed(Failure::Usage,
                            u"指定の日（"_s + which + u"）を含む締めた期間がありません"_s);
    return std::nullopt;
}

QString periodStartText(const Period& period) {
    return dayOf(period.openedAt).toString(Qt::ISODate);
}

QString periodDaysCaption(const Period& period) {
    return shortDayText(period.openedAt) + u"～"_s +
           (period.isOpen() ? QString() : shortDayText(period.closedAt));
}

// Neither this caption nor the next one tests isOpen before calling the period closed, so they are
// meant for closed periods only.
QString closedPeriodCaption(const Period& period) {
    return periodDaysCaption(period) + u"（締め済み）"_s;
}

QString closedPeriodEndCaption(const Period& period) {
    return u"～"_s + shortDayText(period.closedAt) + u"（締め済み）"_s;
}

// The suffix comes without its dot, which is added here.
QString exportFileName(const Period& period, const QString& suffix) {
    return u"quillo-"_s + periodStartText(period) + u'.' + suffix;
}

// A grid is returned even when a read failed, so its figures mean something only while status is
// still good.
PayrollGrid periodGrid(const SettingsStore& store, const Period& period, const QDate& today,
                       Result& status) {
    const QDate closed = dayOf(period.closedAt);
    PayrollInputs inputs = readPayrollInputs(store, period.isOpen() ? today : closed);
    // An earlier failure in status is kept, so the caller hears of the first thing that went
    // wrong. The same test follows the leave below.
    if (!inputs.read && status)
        status = inputs.read;
    if (!period.isOpen()) {
        // Replaces the shifts readPayrollInputs gave with those of the closed period. The read
        // starts at the day earliestCounted names, since the labour rules can need shifts from
        // before the period.
        inputs.ledger = readPeriodShifts(store.ledger(), period,
                                         earliestCounted(inputs.labour, period, closed), status);
        // The minutes and days of each slot have to match the shifts just read, so both are
        // overwritten. Rows of 480 and 455 minutes beside a withdrawn one of 60 give 935.
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            const SlotPayShifts& slot = inputs.ledger[k - 1];
            double minutes = 0;
            for (const ShiftRow& row : slot.rows)
                if (!row.withdrawn)
                    minutes += row.minutes;
            inputs.bySlot[k - 1].workedMinutes = numberToText(minutes);
            inputs.bySlot[k - 1].workedDays = numberToText(slot.days);
        }
        // Reports its failure in inputs.read rather than in status, which is why that is tested
        // again.
        readPeriodLeave(store, period, closed, inputs);
        if (!inputs.read && status)
            status = inputs.read;
    }
    PayrollGrid grid = computeGrid(inputs);
    // A closed period shows what was paid: its sheet's cells and numbers. The
    // shifts behind them stay the ledger's (a closed period's never change).
    if (const auto sheet =
            period.isOpen() ? std::nullopt : store.ledger().paySheet(period.id, status)) {
        // Assigning through the base reference replaces only the PaySheet part; what PayrollGrid
        // adds to it stays as computeGrid left it. The totals must then be added up again from the
        // sheet's figures. Without a sheet the computed grid stands.
        static_cast<PaySheet&>(grid) = *sheet;
        addTotals(grid);
    }
    return grid;
}

namespace {

// The eight cells that open a row in both shift tables, in the order of their headings. A shift
// belongs to the day it began: 22:00 on 04/01 to 6:00 on 04/02 is listed under 04/01. Without a
// clock-in the day of the clock-out is used.
QStringList shiftColumns(const ShiftRow& row) {
    const QDate day = dayOf(row.clockIn.isEmpty() ? row.clockOut : row.clockIn);
    return {QString::number(row.slot),
            row.name,
            day.isValid() ? shortDateText(day) : QString(),
            shownMoment(row.clockIn),
            shownMoment(row.clockOut),
            shownMoment(row.roundedIn),
            shownMoment(row.roundedOut),
            numberToText(row.minutes)};
}

// The minutes of each shift as the pay counted them.
void labourShiftRows(const PayrollGrid& grid, QList<QStringList>& rows) {
    rows.append({u"欄"_s, u"氏名"_s, u"日付"_s, u"出勤"_s, u"退勤"_s, u"出勤（丸め）"_s,
                 u"退勤（丸め）"_s, u"分"_s, u"休憩分"_s, u"勤務分"_s, u"深夜分"_s, u"時間外分"_s,
                 u"60時間超分"_s, u"休日分"_s, u"状態"_s});
    for (int i = 0; i < keys::kSlotCount; ++i) {
        const QList<ShiftPremiums>& laidOut = grid.detail[i].premiums.byShift;
        // byShift has entries for counted shifts only, so it is walked beside the rows with an
        // index of its own. For rows worked, not worked, worked, the first takes entry 0, the
        // second stays blank and the third takes entry 1. Both lists must therefore be in the same
        // order.
        qsizetype next = 0; // the next counted shift
        for (const ShiftRow& row : grid.ledger[i].rows) {
            QStringList columns = shiftColumns(row);
            if (workedShift(row) && next < laidOut.size()) {
                const ShiftPremiums& f = laidOut[next++];
                for (const int minutes :
                     {f.breakMinutes, f.workedMinutes, f.lateNightMinutes, f.overtimeMinutes(),
                      f.overSixtyMinutes, f.holidayMinutes})
                    columns << QString::number(minutes);
            } else {
                // Six blanks for the six minute columns keep the state under its own heading.
                columns << QString() << QString() << QString() << QString() << QString()
                        << QString();
            }
            rows.append(columns << shiftMarksText(row));
        }
    }
}

void labourSlotRows(const PayrollGrid& grid, QList<QStringList>& rows, bool withTotals) {
    // The shift table may already be in rows, so the place of this heading is remembered for the
    // totals.
    const qsizetype headerAt = rows.size();
    rows.append({u"欄"_s,       u"氏名"_s,       u"日数"_s,           u"勤務分"_s,
                 u"勤務時間"_s, u"時給"_s,       u"基本給"_s,         u"通常分"_s,
                 u"時間外分"_s, u"60時間超分"_s, u"深夜分"_s,         u"深夜時間外分"_s,
                 u"休日分"_s,   u"深夜休日分"_s, u"時間外割増"_s,     u"60時間超割増"_s,
                 u"深夜割増"_s, u"休日割増"_s,   u"有給日数"_s,       u"有給分"_s,
                 u"有給賃金"_s, u"給与"_s,       u"交通費（月額）"_s, u"交通費（日額）"_s,
                 u"交通費"_s,   u"合計"_s});
    const auto number = [](qint64 value) { return QString::number(value); };
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const SlotFigures& f = grid.bySlot[k - 1];
        const PayNumbers& n = f.numbers;
        // A slot without a name is still listed when it holds worked minutes or days, so that time
        // does not vanish from the table.
        if (f.name.isEmpty() && n.workedMinutes == 0 && lenientNumber(f.days) == 0)
            continue;
        // A figure too large to compute says so rather than give a wrong number.
        const bool priced = f.pay != overflowText();
        // One overflowing pay replaces every yen amount in the row, while the minutes are still
        // printed.
        const auto yen = [&](qint64 value) { return priced ? number(value) : overflowText(); };
        // A sheet closed before the leave was kept does not know it.
        const auto leave = [&](const QString& text) { return grid.leaveKept ? text : QString(); };
        rows.append({number(k),
                     f.name,
                     f.days,
                     number(n.workedMinutes),
                     hoursMinutesText(n.workedMinutes),
                     f.wage,
                     yen(n.baseYen),
                     number(n.normalMinutes),
                     number(n.overtimeMinutes),
                     number(n.overSixtyMinutes),
                     number(n.lateNightMinutes),
                     number(n.lateNightOvertimeMinutes),
                     number(n.holidayMinutes),
                     number(n.lateNightHolidayMinutes),
                     yen(n.overtimeYen),
                     yen(n.overSixtyYen),
                     yen(n.lateNightYen),
                     yen(n.holidayYen),
                     leave(leaveDaysText(n.leaveHalfDays)),
                     leave(number(n.leaveMinutes)),
                     leave(yen(n.leaveYen)),
                     yen(n.payYen),
                     f.monthlyTransport,
                     f.dailyTransport,
                     yen(n.transportYen),
                     yen(n.totalYen)});
    }
    if (!withTotals)
        return;
    const bool priced = !grid.overflowed();
    const QStringList heading = rows[headerAt];
    QStringList totals(heading.size());
    totals[0] = u"合計"_s;
    // Columns are found by their whole heading text, so 交通費 does not match 交通費（月額）. A heading
    // renamed above must be renamed here too, or indexOf gives -1.
    totals[heading.indexOf(u"給与"_s)] = priced ? number(grid.totalPayYen) : overflowText();
    totals[heading.indexOf(u"交通費"_s)] = priced ? number(grid.totalTransportYen) : overflowText();
    totals[heading.indexOf(u"合計"_s)] = priced ? number(grid.totalAllYen) : overflowText();
    rows.append(totals);
}

} // namespace

namespace {

void legacyShiftRows(const PayrollGrid& grid, QList<QStringList>& rows) {
    rows.append({u"欄"_s, u"氏名"_s, u"日付"_s, u"出勤"_s, u"退勤"_s, u"出勤（丸め）"_s,
                 u"退勤（丸め）"_s, u"分"_s, u"深夜分"_s, u"時間外分"_s, u"状態"_s});
    const PremiumOptions split = legalLimits();
    for (const SlotPayShifts& slot : grid.ledger) {
        // Only the minutes of this result are used. The slot's earlier shifts go in as well,
        // because overtime by the week can depend on days before the period.
        const PeriodPremiums premiums = computePremiums(slot.moments, split, 0, slot.earlier);
        qsizetype next = 0; // the next shift of premiums.byShift
        for (const ShiftRow& row : slot.rows) {
            QString lateNight;
            QString overtime;
            if (workedShift(row)) {
                // Relies on byShift holding one entry for each worked row, in row order; the index
                // moves on only for those rows.
                const ShiftPremiums& figures = premiums.byShift[next++];
                lateNight = QString::number(figures.lateNightMinutes);
                overtime = QString::number(figures.overtimeMinutes());
            }
            rows.append(shiftColumns(row) << lateNight << overtime << shiftMarksText(row));
        }
    }
}

void legacySlotRows(const PayrollGrid& grid, QList<QStringList>& rows, bool withTotals) {
    rows.append({u"欄"_s, u"氏名"_s, u"日数"_s, u"時間"_s, u"時給"_s, u"給与"_s,
                 u"交通費（月額）"_s, u"交通費（日額）"_s, u"交通費"_s, u"合計"_s});
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const SlotFigures& f = grid.bySlot[k - 1];
        // An empty slot is no employee, unless it still holds time.
        if (f.name.isEmpty() && lenientNumber(f.minutes) == 0 && lenientNumber(f.days) == 0)
            continue;
        rows.append({QString::number(k), f.name, f.days, f.hours, f.wage, f.pay, f.monthlyTransport,
                     f.dailyTransport, f.transport, f.total});
    }
    // The totals are placed by position under columns 6, 9 and 10 of the heading, so adding or
    // moving a column means changing the blanks here as well.
    if (withTotals)
        rows.append({u"合計"_s, QString(), QString(), QString(), QString(), grid.totalPay,
                     QString(), QString(), grid.totalTransport, grid.totalAll});
}

} // namespace

QList<QStringList> periodShiftRows(const PayrollGrid& grid) {
    QList<QStringList> rows;
    if (grid.labourPay)
        labourShiftRows(grid, rows);
    else
        legacyShiftRows(grid, rows);
    return rows;
}

QList<QStringList> periodSlotRows(const PayrollGrid& grid) {
    QList<QStringList> rows;
    if (grid.labourPay)
        labourSlotRows(grid, rows, false);
    else
        legacySlotRows(grid, rows, false);
    return rows;
}

QList<QStringList> periodCsvRows(const PayrollGrid& grid) {
    QList<QStringList> rows = periodShiftRows(grid);
    // The two tables differ in their columns; the empty row marks where the second heading begins.
    rows.append(QStringList{});
    if (grid.labourPay)
        labourSlotRows(grid, rows, true);
    else
        legacySlotRows(grid, rows, true);
    return rows;
}

// For a closed period today is ignored. A moment that cannot be read leaves a null date in the
// result.
PeriodDays periodDays(const Period& period, const QDate& today) {
    return {dayOf(period.openedAt), period.isOpen() ? today : dayOf(period.closedAt)};
}

} // namespace quillo
