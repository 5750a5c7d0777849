/*
 * Turns the stored texts and the ledger's shifts into pay rows and totals. readPayrollInputs
 * gathers the inputs, and computeGrid copies them into rows and takes one of two paths for the
 * whole grid: legacyFigures works cell by cell on texts, priceSlot prices the shifts in minutes
 * and whole yen. addTotals must come last, since it sums the rows that path has filled. A figure
 * that cannot be computed travels as overflowText() in its cell, so later steps test the text and
 * not a flag. payEffect runs the same computation twice to set a slot's row before a change beside
 * the row after it.
 */
#include "payrollgrid.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/leavesheet.h"
#include "store/ledger.h"
#include "store/settingsstore.h"

#include <QLocale>
#include <QStringList>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The text of a computed figure. A figure beyond what a double holds (an
// absurd wage such as 1e308) is shown as such instead of a wrong number, and
// every figure computed from it is too.
QString figure(double value, std::initializer_list<QString> operands) {
    // The operands are tested before the value: the value was computed from their texts and can
    // look finite even where one of them held the marker.
    for (const QString& operand : operands)
        if (operand == overflowText())
            return overflowText();
    return std::isfinite(value) ? numberToText(value) : overflowText();
}

int breakMinutesPerDay(BreakChoice choice) {
    switch (choice) {
    case BreakChoice::None:
        return 0;
    case BreakChoice::ThirtyMinutes:
        return 30;
    case BreakChoice::SixtyMinutes:
        return 60;
    }
    // Reached only by a value outside the enumerators, which then deducts no break.
    return 0;
}

// The flat break is taken once per day worked, however many shifts the day had. 1000 minutes over
// 2 days with the 60-minute break make 16.67 − 2 = 14.67 hours.
QString hoursCell(const QString& minutesCell, const QString& daysCell, BreakChoice choice) {
    const double worked = lenientNumber(minutesCell) / 60.0;
    const double deducted = breakMinutesPerDay(choice) / 60.0 * lenientNumber(daysCell);
    // Nobody works less than no time: a break longer than the time worked, or
    // a negative minutes total left in an older store, shows 0 hours and so
    // pays nothing rather than taking pay back.
    return figure(std::max(worked - deducted, 0.0), {});
}

QString transportCell(const QString& daysCell, const QString& dailyCell,
                      const QString& monthlyCell) {
    // Days that are not a number count as no day worked.
    const double days = strictNumber(daysCell).value_or(0.0);
    // With no day worked the monthly amount is not paid either. 3 days at 500 yen with 10,000 a
    // month make 11,500; 0 days make 0.
    if (days == 0.0)
        return u"0"_s;
    return figure(lenientNumber(daysCell) * lenientNumber(dailyCell) + lenientNumber(monthlyCell),
                  {});
}

// wage × minutes ÷ 60 to the yen, 50 sen and over up.
std::optional<qint64> wagesFor(qint64 wageYen, qint64 minutes) {
    // The product is kept in sixtieths of a yen so that the rounding is exact. 850 yen for 100
    // minutes is 85,000 sixtieths: 1416 with 40 left over, so 1417. The remainder test suits
    // products of 0 or more, and wholeYen lets no negative wage through.
    qint64 sixtieths = 0;
    if (qMulOverflow(wageYen, minutes, &sixtieths))
        return std::nullopt;
    return sixtieths / 60 + (sixtieths % 60 >= 30);
}

// The leave of a slot at the wage in whole yen; nothing when too large.
std::optional<qint64> leaveFigures(const SlotInputs& in, qint64 wageYen, PayNumbers& n) {
    // The half days and minutes are stored even when the amount turns out too large; the yen are
    // only returned, so the caller decides whether they count. The minutes are capped at what an
    // int holds.
    n.leaveHalfDays = in.leaveHalfDays;
    n.leaveMinutes = int(std::min<qint64>(leaveMinutes(in.minutesPerDay, in.leaveHalfDays),
                                          std::numeric_limits<int>::max()));
    return leavePayYen(wageYen, in.minutesPerDay, in.leaveHalfDays);
}

// The Parts' grid: texts from texts. Paid leave, where the period has some,
// is added to the pay in whole yen, an item of its own beside the hours.
void legacyFigures(PayrollGrid& grid, const PayrollInputs& inputs) {
    for (SlotFigures& row : grid.bySlot)
        row.hours = hoursCell(row.minutes, row.days, grid.breakChoice);
    // Must follow the loop above, because the pay multiplies the hours as their cell shows them.
    // Passing the hours as operand carries their marker on into the pay.
    for (SlotFigures& row : grid.bySlot)
        row.pay = figure(lenientNumber(row.hours) * lenientNumber(row.wage), {row.hours});
    for (int i = 0; i < keys::kSlotCount; ++i) {
        const SlotInputs& in = inputs.bySlot[size_t(i)];
        SlotFigures& row = grid.bySlot[size_t(i)];
        // A slot without leave keeps its pay text exactly as computed above, with no second trip
        // through a number.
        if (in.leaveHalfDays <= 0)
            continue;
        // A negative wage counts as 0 for leave. Nothing comes back for a wage of 1e12 or more, or
        // one that is not a number.
        const std::optional<qint64> wage = wholeYen(std::max(lenientNumber(row.wage), 0.0));
        // Called even without a usable wage, so that the half days and minutes are still recorded;
        // the amount worked out at 0 yen is then dropped and the pay shows the marker.
        std::optional<qint64> leave = leaveFigures(in, wage.value_or(0), row.numbers);
        if (!wage)
            leave.reset();
        row.numbers.leaveYen = leave.value_or(0);
        row.pay =
            leave ? figure(lenientNumber(row.pay) + double(*leave), {row.pay}) : overflowText();
    }
    for (SlotFigures& row : grid.bySlot)
        row.transport = transportCell(row.days, row.dailyTransport, row.monthlyTransport);
    // Needs the final pay, leave included, and the transport, so it runs after both.
    for (SlotFigures& row : grid.bySlot)
        row.total =
            figure(lenientNumber(row.pay) + lenientNumber(row.transport), {row.pay, row.transport});
}

} // namespace

std::optional<qint64> wholeYen(double yen) {
    // Written as a negated comparison so that NaN, for which every such comparison is false, is
    // refused along with negative amounts.
    if (!(yen >= 0.0) || yen >= 1e12)
        return std::nullopt;
    // 1416.5 becomes 1417 and 1416.49 becomes 1416.
    return qint64(std::floor(yen + 0.5));
}

void addTotals(PaySheet& grid) {
    if (grid.labourPay) {
        // One row with the marker, or one sum that overflows, ends the adding through the short
        // circuit, and all three totals then show the marker. The yen totals may hold a partial
        // sum at that point, so the texts tell whether they count. Testing the pay cell covers the
        // transport too, since priceSlot marks both together.
        bool computed = true;
        grid.totalPayYen = grid.totalTransportYen = grid.totalAllYen = 0;
        for (const SlotFigures& row : grid.bySlot)
            computed = computed && row.pay != overflowText() &&
                       !qAddOverflow(grid.totalPayYen, row.numbers.payYen, &grid.totalPayYen) &&
                       !qAddOverflow(grid.totalTransportYen, row.numbers.transportYen,
                                     &grid.totalTransportYen);
        computed =
            computed && !qAddOverflow(grid.totalPayYen, grid.totalTransportYen, &grid.totalAllYen);
        grid.totalPay = computed ? yenText(grid.totalPayYen) : overflowText();
        grid.totalTransport = computed ? yenText(grid.totalTransportYen) : overflowText();
        grid.totalAll = computed ? yenText(grid.totalAllYen) : overflowText();
        return;
    }
    double pay = 0.0;
    double transport = 0.0;
    QStringList pays, transports;
    for (const SlotFigures& row : grid.bySlot) {
        pay += lenientNumber(row.pay);
        transport += lenientNumber(row.transport);
        pays << row.pay;
        transports << row.transport;
    }
    // Folds a column into the single operand that figure tests. Pay and transport are folded
    // apart, so an overflow in one leaves the other's total readable; only the grand total takes
    // both.
    const auto anyOverflow = [](const QStringList& cells) {
        return cells.contains(overflowText()) ? overflowText() : QString();
    };
    grid.totalPay = figure(pay, {anyOverflow(pays)});
    grid.totalTransport = figure(transport, {anyOverflow(transports)});
    grid.totalAll = figure(lenientNumber(grid.totalTransport) + lenientNumber(grid.totalPay),
                           {grid.totalTransport, grid.totalPay});
}

namespace {

AgreementLevel agreementLevel(const OvertimeAgreement& agreement, int monthMinutes,
                              int yearMinutes) {
    // Without a filed agreement the limits play no part: a single counted minute in the month or
    // the year is enough for NotFiled.
    if (!agreement.filed)
        return monthMinutes > 0 || yearMinutes > 0 ? AgreementLevel::NotFiled
                                                   : AgreementLevel::Within;
    const qint64 month = qint64(agreement.monthHours) * 60;
    const qint64 year = qint64(agreement.yearHours) * 60;
    // Reaching a limit exactly is not yet over it. With 45 hours the limit is 2700 minutes: Near
    // starts at 2160 and Over at 2701.
    if (monthMinutes > month || yearMinutes > year)
        return AgreementLevel::Over;
    // 80% of the limit, in whole minutes: 45 hours make 36.
    if (monthMinutes * 5 >= month * 4 || yearMinutes * 5 >= year * 4)
        return AgreementLevel::Near;
    return AgreementLevel::Within;
}

// One slot priced from its shifts; a figure too large leaves overflowText().
void priceSlot(const PayrollInputs& inputs, const SlotPayShifts& ledger, const SlotInputs& in,
               SlotFigures& row, SlotDetail& detail) {
    PremiumOptions options = inputs.labour;
    const int flatBreak = breakMinutesPerDay(payrollBreak(inputs.breakChoice));
    // The two breaks exclude each other: under the legal break the flat one is 0, for the timed
    // shifts and for the untimed minutes below.
    options.flatBreakMinutes = options.legalBreak ? 0 : flatBreak;

    const double wage = lenientNumber(in.wage);
    // A wage that cannot be used is priced as 0 here, so the minutes and the agreement level are
    // still worked out; the yen are refused further down.
    const std::optional<qint64> wageYen = wholeYen(std::max(wage, 0.0));
    detail.premiums = computePremiums(ledger.moments, options, wageYen.value_or(0), ledger.earlier);
    const PeriodPremiums& p = detail.premiums;

    // Minutes with no moments take the flat break per day, as the keys did.
    const int untimed = int(std::lround(std::max(
        ledger.untimedMinutes - double(options.flatBreakMinutes) * ledger.untimedDays, 0.0)));
    PayNumbers& n = row.numbers;
    // Untimed minutes cannot be placed in a day or a night, so they count as normal time and earn
    // no premium. 480 of them over one day with a flat break of 60 add 420 to the worked minutes
    // and 60 to the break.
    n.workedMinutes = p.workedMinutes + untimed;
    n.breakMinutes = p.breakMinutes + int(std::lround(ledger.untimedMinutes)) - untimed;
    n.normalMinutes = p.normalMinutes() + untimed;
    n.overtimeMinutes = p.overtimeMinutes;
    n.overSixtyMinutes = p.overSixtyMinutes;
    n.lateNightMinutes = p.lateNightMinutes;
    n.lateNightOvertimeMinutes = p.lateNightOvertimeMinutes;
    n.holidayMinutes = p.holidayMinutes;
    n.lateNightHolidayMinutes = p.lateNightHolidayMinutes;

    // The agreement counts the month and the year the figures are as of.
    const QDate month = monthStartOf(inputs.asOf, options.monthStartDay);
    // The year comes from the start of the month and not from asOf: when that month began in the
    // previous calendar year, its agreement year is the previous one too. January has 31 days, so
    // a start day from 1 to 31 makes a valid date here.
    const QDate year =
        monthStartOf(QDate(month.year(), 1, options.monthStartDay), options.monthStartDay);
    // Shifts from before the period are not paid here, yet they use up the agreement's limits, so
    // both lists are counted. The two date tests are separate because a shift of this month
    // belongs to the year as well.
    for (const QList<ShiftPremiums>* list : {&p.byShift, &p.earlierByShift})
        for (const ShiftPremiums& shift : *list) {
            if (shift.workday >= month)
                n.agreementMonthMinutes += shift.agreementMinutes();
            if (shift.workday >= year)
                n.agreementYearMinutes += shift.agreementMinutes();
        }
    detail.agreement =
        agreementLevel(inputs.agreement, n.agreementMonthMinutes, n.agreementYearMinutes);

    const double days = ledger.days;
    // These replace the stored texts computeGrid copied in, so the row shows the days and minutes
    // of the ledger it is priced from.
    row.days = numberToText(days);
    row.minutes = numberToText(n.workedMinutes);
    row.hours = hoursMinutesText(n.workedMinutes);

    // Leave is neither worked time nor laid out among the shifts: no minute
    // of it counts toward overtime or earns a premium.
    std::optional<qint64> leave = leaveFigures(in, wageYen.value_or(0), n);
    if (!wageYen)
        leave.reset();
    const std::optional<qint64> base = wageYen ? wagesFor(*wageYen, n.workedMinutes) : std::nullopt;
    // Rounded once, over the daily and monthly amounts together. A sum below 0 gives nothing and
    // so marks the row.
    const std::optional<qint64> transport = days == 0
                                                ? std::optional<qint64>(0)
                                                : wholeYen(days * lenientNumber(in.dailyTransport) +
                                                           lenientNumber(in.monthlyTransport));
    // All or nothing: if one part is lacking, the three cells show the marker and no yen field is
    // filled. The minutes and the agreement level set above stay.
    if (!base || !p.yen || !transport || !leave) {
        row.pay = row.transport = row.total = overflowText();
        return;
    }
    n.wageYen = *wageYen;
    n.baseYen = *base;
    n.lateNightYen = p.yen->lateNight;
    n.overtimeYen = p.yen->overtime;
    n.overSixtyYen = p.yen->overSixty;
    n.holidayYen = p.yen->holiday;
    n.leaveYen = *leave;
    // The base already pays every worked minute at the plain wage, so the premiums come on top of
    // it and do not replace part of it.
    n.payYen = n.baseYen + n.premiumYen() + n.leaveYen;
    n.transportYen = *transport;
    n.totalYen = n.payYen + n.transportYen;
    row.pay = yenText(n.payYen);
    row.transport = yenText(n.transportYen);
    row.total = yenText(n.totalYen);
}

} // namespace

PayrollInputs readPayrollInputs(const SettingsStore& store, const QDate& asOf, ShiftRead shifts) {
    // Kept alive to the end of the function, so it spans the ledger and leave reads as well as the
    // settings.
    const SettingsStore::ReadAtOnce atOnce(store);
    const QString zero = u"0"_s;
    PayrollInputs inputs;
    inputs.asOf = asOf;
    // Keys number the slots from 1, the arrays from 0.
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        SlotInputs& slot = inputs.bySlot[k - 1];
        slot.name = store.readValue(keys::name(k), inputs.read);
        slot.wage = store.readValue(keys::wage(k), inputs.read, zero);
        slot.monthlyTransport = store.readValue(keys::monthlyTransport(k), inputs.read, zero);
        slot.dailyTransport = store.readValue(keys::dailyTransport(k), inputs.read, zero);
        slot.workedMinutes = store.readValue(keys::workedMinutes(k), inputs.read, zero);
        slot.workedDays = store.readValue(keys::workedDays(k), inputs.read, zero);
    }
    inputs.breakChoice = readBreak(store, inputs.read);
    inputs.resetDate = store.readValue(keys::resetDate(), inputs.read);
    inputs.labour = readLabourOptions(store, inputs.read);
    inputs.minimumWage = readMinimumWage(store, inputs.read);
    inputs.agreement = readOvertimeAgreement(store, inputs.read);
    const Ledger& ledger = store.ledger();
    const Period open = ledger.openPeriod(inputs.read);
    // Needs the labour options and the open period read above, since together with asOf they
    // decide how far back earlier shifts are fetched.
    inputs.ledger = readPeriodShifts(ledger, open, earliestCounted(inputs.labour, open, asOf),
                                     inputs.read, shifts);
    readPeriodLeave(store, open, asOf, inputs);
    return inputs;
}

PeriodEdges leaveEdges(const Period& period) {
    return {isoMoment(period.openedAt).value_or(QDateTime()),
            isoMoment(period.closedAt).value_or(QDateTime())};
}

QMap<int, int> periodLeaveOf(const SettingsStore& store, const Period& period, const QDate& until,
                             Result& status) {
    const PeriodEdges edges = leaveEdges(period);
    // Without a readable opening there is no first day to count from, so the period has no leave
    // and the status is left as it was.
    if (!edges.opened.isValid())
        return {};
    return periodLeaveHalfDays(store, edges.opened.date(), until, status, edges);
}

void readPeriodLeave(const SettingsStore& store, const Period& period, const QDate& until,
                     PayrollInputs& inputs) {
    const QMap<int, int> taken = periodLeaveOf(store, period, until, inputs.read);
    const QMap<int, EmployeeSchedule> schedules = employeeSchedules(store, inputs.read);
    // A slot missing from either map takes the default: 0 half days, or the minutes of a default
    // schedule.
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        inputs.bySlot[size_t(k - 1)].leaveHalfDays = taken.value(k);
        inputs.bySlot[size_t(k - 1)].minutesPerDay = schedules.value(k).schedule.minutesPerDay;
    }
}

PayrollGrid computeGrid(const PayrollInputs& inputs) {
    PayrollGrid grid;
    grid.breakChoice = payrollBreak(inputs.breakChoice);
    grid.legalBreak = inputs.labour.legalBreak;
    grid.agreement = inputs.agreement;
    grid.labourPay = anyLabourRule(inputs.labour);
    grid.ledger = inputs.ledger;

    for (int i = 0; i < keys::kSlotCount; ++i) {
        const SlotInputs& in = inputs.bySlot[i];
        SlotFigures& row = grid.bySlot[i];
        row.name = in.name;
        row.days = in.workedDays;
        row.minutes = in.workedMinutes;
        row.wage = in.wage;
        row.monthlyTransport = in.monthlyTransport;
        row.dailyTransport = in.dailyTransport;
        // The minimum wage binds whatever the pay options: a wage under the one
        // in force is marked with every option off too.
        row.numbers.belowMinimumWage = !in.name.isEmpty() &&
                                       inputs.minimumWage.inForceOn(inputs.asOf) &&
                                       lenientNumber(in.wage) < double(inputs.minimumWage.yen);
        grid.detail[i].toCheck = inputs.ledger[i].toCheck;
        grid.detail[i].corrected = inputs.ledger[i].corrected;
    }
    // The path is chosen once for all slots, because addTotals sums either yen fields or texts and
    // cannot mix the two.
    if (grid.labourPay)
        for (int i = 0; i < keys::kSlotCount; ++i)
            priceSlot(inputs, inputs.ledger[i], inputs.bySlot[i], grid.bySlot[i], grid.detail[i]);
    else
        legacyFigures(grid, inputs);
    addTotals(grid);
    return grid;
}

PayEffect payEffect(const PayrollInputs& inputs, int slot, const ShiftRow& changed,
                    const LedgerSums& totals) {
    PayrollInputs after = inputs;
    // Both sources are changed: the ledger row feeds priceSlot, the minutes and days texts feed
    // legacyFigures. The effect is then right whichever path the options select. The slot counts
    // from 1.
    after.ledger[slot - 1] = withRow(inputs.ledger[slot - 1], changed);
    after.bySlot[slot - 1].workedMinutes = numberToText(totals.minutes);
    after.bySlot[slot - 1].workedDays = numberToText(totals.days);
    return {computeGrid(inputs).bySlot[slot - 1], computeGrid(after).bySlot[slot - 1]};
}

// Also the marker that figure, addTotals and overflowed compare with, so it must never equal the
// text of a number.
QString overflowText() {
    return u"桁あふれ"_s;
}

bool PayrollGrid::overflowed() const {
    // The grand total is enough to test, as addTotals carries a marker from any pay or transport
    // cell into it.
    return totalAll == overflowText();
}

int PayrollGrid::shiftsToCheck() const {
    int count = 0;
    for (const SlotDetail& slot : detail)
        count += slot.toCheck;
    return count;
}

QString yenText(qint64 yen) {
    // Made once: the screen, the breakdown and the files give dozens a page.
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.toString(yen);
}

} // namespace quillo
