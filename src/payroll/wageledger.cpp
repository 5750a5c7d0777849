/*
 * Reads the pay periods into a ledger and renders it in two forms, rows for a CSV and lines for
 * the page painter. readWageLedger fills one grid per period; both renderers then find who appears
 * in those grids and take the amounts from yenOf, so the figures agree between the forms.
 * Employees are keyed by slot number from 1, while the grid arrays are indexed from 0, hence the
 * conversions by one throughout. The ledger carries its own read status, which a caller must
 * check, because a failed read leaves it without periods.
 */
#include "wageledger.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/balance.h"
#include "payroll/payrollimport.h"
#include "payroll/recordpages.h"
#include "store/keys.h"
#include "store/settingsstore.h"

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The periods of one page of an employee's ledger: a year of monthly
// periods fits on one.
constexpr int kPeriodsPerPage = 12;

// Printed on every employee page, because the deductions column there holds only a dash.
const QString kDeductionsNote =
    u"控除額（社会保険料・所得税など）はこのプログラムでは計算しないため、空欄です。"_s;
const QString kOpenNote = u"＊ 締めていない期間：今日までの見込みです。"_s;
const QString kLeaveUnknownNote =
    u"有給休暇の「—」：有給休暇を給与の記録に残す前に締めた期間で、記録にありません。"_s;

// The roster that appear in any period, and the name each last had.
QMap<int, QString> employees(const WageLedger& ledger) {
    // Walks the periods oldest first, so a later name replaces an earlier one. An empty name is
    // stored only when the slot has no entry yet: it puts a nameless slot with hours on the roster
    // without wiping a known name. The map's key order is also the order in which employees are
    // printed.
    QMap<int, QString> names;
    for (const LedgerPeriod& period : ledger.periods)
        for (int i = 0; i < keys::kSlotCount; ++i)
            if (inPeriod(period.grid, i) &&
                (!names.contains(i + 1) || !period.grid.bySlot[size_t(i)].name.isEmpty()))
                names[i + 1] = period.grid.bySlot[size_t(i)].name;
    return names;
}

QString shortDay(const QDate& day) {
    return day.toString(u"yyyy/MM/dd"_s);
}

} // namespace

// Has two sources: with a labour-law rule the computed numbers are copied as they are, otherwise
// the amounts are parsed from the cell texts and the premiums stay 0. The amounts are filled in
// even when priced is false, so callers must test it before showing them.
PeriodYen yenOf(const PayrollGrid& grid, int index) {
    const SlotFigures& row = grid.bySlot[size_t(index)];
    PeriodYen yen;
    // Only pay and total are tested; either one holding the overflow text marks the whole slot as
    // not priced.
    yen.priced = row.pay != overflowText() && row.total != overflowText();
    if (grid.labourPay) {
        const PayNumbers& n = row.numbers;
        yen.base = n.baseYen;
        yen.overtime = n.overtimeYen;
        yen.overSixty = n.overSixtyYen;
        yen.holiday = n.holidayYen;
        yen.lateNight = n.lateNightYen;
        yen.leave = n.leaveYen;
        yen.transport = n.transportYen;
        yen.total = n.totalYen;
        return yen;
    }
    // Without the labour-law rules no premium is paid, and the cells are the
    // figures; whole yen as the owner pays them. The pay holds the leave, in
    // whole yen.
    yen.leave = row.numbers.leaveYen;
    // The leave is taken out of the pay because it is listed as an item of its own: pay of 50,000
    // with 8,000 of leave gives a base of 42,000. Leaving it in would count it twice.
    yen.base = wholeYen(lenientNumber(row.pay)).value_or(0) - yen.leave;
    yen.transport = wholeYen(lenientNumber(row.transport)).value_or(0);
    yen.total = wholeYen(lenientNumber(row.total)).value_or(0);
    return yen;
}

// A slot without a name still counts when it has minutes or days, so worked time does not drop out
// of the records. A named slot counts even with no time at all.
bool inPeriod(const PayrollGrid& grid, int index) {
    const SlotFigures& row = grid.bySlot[size_t(index)];
    return !row.name.isEmpty() || lenientNumber(row.minutes) != 0 || lenientNumber(row.days) != 0;
}

WageLedger readWageLedger(const SettingsStore& store, const Period& upTo, const QDate& today) {
    WageLedger ledger;
    // Refers to the ledger's own Result part, so a failure in any read below travels back with the
    // returned ledger.
    Result& status = ledger;
    ledger.shopName = store.readValue(keys::shopName(), status);
    ledger.details = store.employees().all(status);
    const QList<Period> periods = store.ledger().periods(status);
    for (const Period& period : periods) {
        // Tested before each period, which also covers a failure in listing the periods or in the
        // reads above.
        if (!status)
            break;
        ledger.periods.append(
            {period, periodDays(period, today), periodGrid(store, period, today, status)});
        // Stops after the append, so the given period is included. This relies on the list running
        // oldest first; if the id is not in it, every period is read.
        if (period.id == upTo.id)
            break;
    }
    // A failure part way leaves no partial ledger that could pass for a complete one. The shop
    // name and details stay as they were read.
    if (!status)
        ledger.periods.clear();
    return ledger;
}

// The header's 23 captions and the cells appended below match by position only, so a column must
// be added, moved or removed in both. Numbers are written without grouping or units.
QList<QStringList> wageLedgerRows(const WageLedger& ledger) {
    QList<QStringList> rows{{u"従業員コード"_s,
                             u"氏名"_s,
                             u"性別"_s,
                             u"期間開始日"_s,
                             u"期間終了日"_s,
                             u"締め"_s,
                             u"労働日数"_s,
                             u"労働時間（分）"_s,
                             u"時間外労働（分）"_s,
                             u"うち月60時間超（分）"_s,
                             u"休日労働（分）"_s,
                             u"深夜労働（分）"_s,
                             u"有給休暇日数"_s,
                             u"時給"_s,
                             u"基本給"_s,
                             u"時間外割増"_s,
                             u"月60時間超割増"_s,
                             u"休日割増"_s,
                             u"深夜割増"_s,
                             u"有給休暇賃金"_s,
                             u"通勤手当"_s,
                             u"総支給額"_s,
                             u"控除額"_s}};
    const auto number = [](qint64 value) { return QString::number(value); };
    const QMap<int, QString> roster = employees(ledger);
    for (auto employee = roster.cbegin(); employee != roster.cend(); ++employee) {
        const int i = employee.key() - 1;
        const EmployeeDetails details = ledger.details.value(employee.key());
        for (const LedgerPeriod& period : ledger.periods) {
            // An employee gets no row for a period they do not appear in, rather than a row of
            // zeros.
            if (!inPeriod(period.grid, i))
                continue;
            const SlotFigures& row = period.grid.bySlot[size_t(i)];
            const PeriodHours h = periodHours(period.grid, i);
            const PeriodYen y = yenOf(period.grid, i);
            // One unpriced slot shows the overflow text in each amount that goes through here,
            // while its days and minutes are still given.
            const auto yen = [&](qint64 value) {
                return y.priced ? number(value) : overflowText();
            };
            // A sheet closed before the leave was kept does not know it.
            const bool leaveKnown = period.grid.leaveKept;
            // The name is the one the period itself holds, falling back to the roster's when that
            // is empty. Unknown leave is left blank in both its columns, days and pay, so that it
            // cannot be read as 0.
            rows.append({details.code,
                         row.name.isEmpty() ? *employee : row.name,
                         sexCaption(details.sex),
                         fileDate(period.days.first),
                         fileDate(period.days.last),
                         period.period.isOpen() ? u"未"_s : u"済"_s,
                         numberToText(h.days),
                         number(h.worked),
                         number(h.overtime),
                         number(h.overSixty),
                         number(h.holiday),
                         number(h.lateNight),
                         leaveKnown ? leaveDaysText(row.numbers.leaveHalfDays) : QString(),
                         row.wage,
                         yen(y.base),
                         yen(y.overtime),
                         yen(y.overSixty),
                         yen(y.holiday),
                         yen(y.lateNight),
                         leaveKnown ? yen(y.leave) : QString(),
                         yen(y.transport),
                         yen(y.total),
                         QString()});
        }
    }
    return rows;
}

// Works in two passes: the first deals each employee's periods out to pages, the second writes a
// heading and two tables for each page. Numbering is left to numberedPages at the end.
QStringList wageLedgerLines(const WageLedger& ledger) {
    const QMap<int, QString> roster = employees(ledger);
    // Each employee's pages: their periods, a page's worth at a time.
    struct Page {
        int slot;
        // Points into the ledger's own list, which stays unchanged during the call; copying whole
        // grids is avoided.
        QList<const LedgerPeriod*> periods;
    };
    QList<Page> pages;
    for (auto employee = roster.cbegin(); employee != roster.cend(); ++employee) {
        QList<const LedgerPeriod*> periods;
        for (const LedgerPeriod& period : ledger.periods)
            if (inPeriod(period.grid, employee.key() - 1))
                periods.append(&period);
        // An employee with 14 periods gets two pages, of 12 and 2 periods.
        for (qsizetype from = 0; from < periods.size(); from += kPeriodsPerPage)
            pages.append({employee.key(), periods.mid(from, kPeriodsPerPage)});
    }
    // The span of the whole ledger, the same on every page, even for an employee who appears in
    // only part of it. Taking the first and last entries depends on the periods being oldest
    // first.
    const QString covered = ledger.periods.isEmpty()
                                ? QString()
                                : shortDay(ledger.periods.first().days.first) + u" 〜 "_s +
                                      shortDay(ledger.periods.last().days.last);
    const QString title = u"賃金台帳　"_s + ledger.shopName;
    QList<RecordPage> printed;
    for (const Page& page : std::as_const(pages)) {
        const int i = page.slot - 1;
        const EmployeeDetails details = ledger.details.value(page.slot);
        // The heading uses the roster's latest name, unlike the CSV, where each row keeps the name
        // of its period. The optional details are added only when filled in.
        QString who = u"氏名：　"_s + roster.value(page.slot);
        if (!details.kana.isEmpty())
            who += u"（"_s + details.kana + u"）"_s;
        if (details.sex != Sex::Unstated)
            who += u"　性別："_s + sexCaption(details.sex);
        if (!details.code.isEmpty())
            who += u"　従業員コード："_s + details.code;
        if (details.hireDate.isValid())
            who += u"　入社日："_s + shortDay(details.hireDate);
        printed.append({title, {u"期間：　"_s + covered, who, QString()}, {}});
        // Taken anew for each page, because the next append to the list may move its elements and
        // leave the reference dangling.
        QStringList& lines = printed.last().body;
        lines
            << u"期間開始日\t終了日\t労働日数\t労働時間\t時間外\tうち60時間超\t休日労働\t深夜労働\t有給休暇"_s;
        // Both flags belong to this page alone, so a note appears only where its mark does.
        bool anyOpen = false;
        bool anyUnknown = false;
        for (const LedgerPeriod* period : page.periods) {
            const PeriodHours h = periodHours(period->grid, i);
            const bool open = period->period.isOpen();
            const SlotFigures& row = period->grid.bySlot[size_t(i)];
            anyOpen = anyOpen || open;
            anyUnknown = anyUnknown || !period->grid.leaveKept;
            lines << QStringList{shortDay(period->days.first) + (open ? u"＊"_s : QString()),
                                 shortDay(period->days.last),
                                 numberToText(h.days) + u"日"_s,
                                 hoursMinutesText(h.worked),
                                 hoursMinutesText(h.overtime),
                                 hoursMinutesText(h.overSixty),
                                 hoursMinutesText(h.holiday),
                                 hoursMinutesText(h.lateNight),
                                 period->grid.leaveKept
                                     ? leaveDaysText(row.numbers.leaveHalfDays) + u"日"_s
                                     : u"—"_s}
                         .join(u'\t');
        }
        // The second table repeats the periods in the same order, so the start date ties a row to
        // its hours above. A full page has 31 body lines at most: two headers, two rows for each
        // of 12 periods, two blanks and three notes. That fits the 46 left by the title and three
        // heading lines.
        lines
            << QString()
            << u"期間開始日\t基本給\t時間外割増\t60時間超割増\t休日割増\t深夜割増\t有給休暇\t通勤手当\t総支給額\t控除額"_s;
        for (const LedgerPeriod* period : page.periods) {
            const PeriodYen y = yenOf(period->grid, i);
            const auto yen = [&](qint64 value) {
                return y.priced ? yenText(value) + u"円"_s : overflowText();
            };
            lines << QStringList{shortDay(period->days.first) +
                                     (period->period.isOpen() ? u"＊"_s : QString()),
                                 yen(y.base),
                                 yen(y.overtime),
                                 yen(y.overSixty),
                                 yen(y.holiday),
                                 yen(y.lateNight),
                                 period->grid.leaveKept ? yen(y.leave) : u"—"_s,
                                 yen(y.transport),
                                 yen(y.total),
                                 u"—"_s}
                         .join(u'\t');
        }
        lines << QString() << kDeductionsNote;
        if (anyOpen)
            lines << kOpenNote;
        if (anyUnknown)
            lines << kLeaveUnknownNote;
    }
    // Without this an empty ledger would give no lines at all. A ledger whose read failed ends up
    // here too, so its status has to be checked before printing.
    if (printed.isEmpty())
        printed.append({title,
                        {u"期間：　"_s + covered, QString()},
                        {u"この期間に勤務した従業員はいません。"_s}});
    return numberedPages(printed);
}

} // namespace quillo
