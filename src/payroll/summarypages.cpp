/*
 * Turns a computed grid into tab-separated lines, one per employee of the period, and adds up the
 * totals from the same whole-yen figures it prints. Hours and amounts come through the helpers
 * shared with the wage ledger, so both documents select employees and round alike. The table and
 * the optional breakdown become separate records, which numberedPages splits and numbers as one
 * document.
 */
#include "summarypages.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "payroll/payrollimport.h"
#include "payroll/recordpages.h"
#include "payroll/wageledger.h"

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// A cell's amount in whole yen with grouping; a figure too large to compute
// stays as the grid shows it.
QString yenCell(const QString& cell, qint64 yen) {
    return cell == overflowText() ? overflowText() : yenText(yen) + u"円"_s;
}

// A cell that wholeYen gives no value for counts as 0.
qint64 cellYen(const QString& cell) {
    return wholeYen(lenientNumber(cell)).value_or(0);
}

} // namespace

QStringList summaryPageLines(const SummarySource& source) {
    const PayrollGrid& grid = source.grid;
    const QString title = u"人件費集計　"_s + source.shopName;
    const QStringList heading{u"期間：　"_s + source.from + u" 〜 "_s + source.until, QString()};
    RecordPage summary{title, heading, {}};
    QStringList& lines = summary.body;
    lines << u"氏名\t時給\t勤務日数\t勤務時間\t月〆交通費\t日〆交通費\t人件費\t交通費計\t総合計"_s;
    qint64 pay = 0, transport = 0, total = 0;
    bool priced = true;
    for (int i = 0; i < keys::kSlotCount; ++i) {
        if (!inPeriod(grid, i))
            continue;
        const SlotFigures& row = grid.bySlot[size_t(i)];
        const PeriodHours hours = periodHours(grid, i);
        const PeriodYen yen = yenOf(grid, i);
        const qint64 wage = grid.labourPay ? row.numbers.wageYen : cellYen(row.wage);
        // One row too large to compute makes all three totals show the overflow text, since a sum
        // without it would be wrong.
        priced = priced && yen.priced;
        // Pay is taken as total less transport, so each line adds up across: a total of 1,001 with
        // transport of 500 prints 501, whatever the pay cell alone would round to.
        pay += yen.total - yen.transport;
        transport += yen.transport;
        total += yen.total;
        lines << QStringList{row.name,
                             yenCell(row.wage, wage),
                             numberToText(hours.days) + u"日"_s,
                             hoursMinutesText(hours.worked),
                             yenCell(row.monthlyTransport, cellYen(row.monthlyTransport)),
                             yenCell(row.dailyTransport, cellYen(row.dailyTransport)),
                             yen.priced ? yenText(yen.total - yen.transport) + u"円"_s
                                        : overflowText(),
                             yenCell(row.transport, yen.transport),
                             yen.priced ? yenText(yen.total) + u"円"_s : overflowText()}
                     .join(u'\t');
    }
    // Only the column header is there, so no slot was in the period.
    if (lines.size() == 1)
        lines << u"この期間に勤務した従業員はいません。"_s;
    // The totals are the lines' own sums, so that they add up as printed,
    // under the columns they total.
    const auto sum = [&](qint64 yen) { return priced ? yenText(yen) + u"円"_s : overflowText(); };
    lines << u"合計\t\t\t\t\t\t"_s + sum(pay) + u'\t' + sum(transport) + u'\t' + sum(total);
    QList<RecordPage> pages{summary};
    // A record of its own starts on a new page, under the same title and period, and counts in the
    // same page numbering.
    if (!source.breakdown.isEmpty())
        pages.append({title, heading, source.breakdown});
    return numberedPages(pages);
}

} // namespace quillo
