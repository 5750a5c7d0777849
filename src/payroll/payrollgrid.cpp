#include "payrollgrid.h"

#include "common/textconv.h"
#include "payroll/labouroptions.h"
#include "store/settingsstore.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The text of a computed figure. A figure beyond what a double holds (an
// absurd wage such as 1e308) is shown as such instead of a wrong number, and
// every figure computed from it is too.
QString figure(double value, std::initializer_list<QString> operands) {
    for (const QString& operand : operands)
        if (operand == overflowText())
            return overflowText();
    return std::isfinite(value) ? numberToText(value) : overflowText();
}

double breakHoursPerDay(BreakChoice choice) {
    switch (choice) {
    case BreakChoice::None:
        return 0.0;
    case BreakChoice::ThirtyMinutes:
        return 0.5;
    case BreakChoice::SixtyMinutes:
        return 1.0;
    }
    return 0.0;
}

QString hoursCell(const QString& minutesCell, const QString& daysCell, BreakChoice choice) {
    const double worked = lenientNumber(minutesCell) / 60.0;
    const double deducted = breakHoursPerDay(choice) * lenientNumber(daysCell);
    // Nobody works less than no time: a break longer than the time worked, or
    // a negative minutes total left in an older store, shows 0 hours and so
    // pays nothing rather than taking pay back.
    return figure(std::max(worked - deducted, 0.0), {});
}

QString transportCell(const QString& daysCell, const QString& dailyCell,
                      const QString& monthlyCell) {
    // Days that are not a number count as no day worked.
    const double days = strictNumber(daysCell).value_or(0.0);
    if (days == 0.0)
        return u"0"_s;
    return figure(lenientNumber(daysCell) * lenientNumber(dailyCell) + lenientNumber(monthlyCell),
                  {});
}

} // namespace

PayrollInputs readPayrollInputs(const SettingsStore& store) {
    const SettingsStore::ReadAtOnce atOnce(store);
    const QString zero = u"0"_s;
    PayrollInputs inputs;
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
    inputs.ledger = readLedgerShifts(store, inputs.labour, inputs.read);
    return inputs;
}

PayrollGrid computeGrid(const PayrollInputs& inputs) {
    PayrollGrid grid;
    grid.breakChoice = payrollBreak(inputs.breakChoice);

    for (int i = 0; i < keys::kSlotCount; ++i) {
        const SlotInputs& in = inputs.bySlot[i];
        SlotFigures& row = grid.bySlot[i];
        row.name = in.name;
        row.days = in.workedDays;
        row.minutes = in.workedMinutes;
        row.wage = in.wage;
        row.monthlyTransport = in.monthlyTransport;
        row.dailyTransport = in.dailyTransport;
    }
    // Column by column, each from the cells already shown.
    grid.labourPay = anyLabourRule(inputs.labour);
    if (grid.labourPay)
        for (int i = 0; i < keys::kSlotCount; ++i)
            grid.breakdown[i] = slotBreakdown(grid.bySlot[i].name, grid.bySlot[i].wage,
                                              inputs.ledger[i], inputs.labour);
    for (int i = 0; i < keys::kSlotCount; ++i) {
        SlotFigures& row = grid.bySlot[i];
        const SlotBreakdown& labour = grid.breakdown[i];
        row.hours = grid.labourPay && inputs.labour.legalBreak
                        ? figure((labour.premiums.workedMinutes + labour.openingMinutes) / 60.0, {})
                        : hoursCell(row.minutes, row.days, grid.breakChoice);
    }
    for (int i = 0; i < keys::kSlotCount; ++i) {
        SlotFigures& row = grid.bySlot[i];
        const double pay = lenientNumber(row.hours) * lenientNumber(row.wage);
        if (!grid.labourPay) {
            row.pay = figure(pay, {row.hours});
            continue;
        }
        const auto premium = grid.breakdown[i].premiums.premiumYen;
        row.pay = premium ? figure(pay + double(*premium), {row.hours}) : overflowText();
    }
    for (SlotFigures& row : grid.bySlot)
        row.transport = transportCell(row.days, row.dailyTransport, row.monthlyTransport);
    for (SlotFigures& row : grid.bySlot)
        row.total =
            figure(lenientNumber(row.pay) + lenientNumber(row.transport), {row.pay, row.transport});

    double pay = 0.0;
    double transport = 0.0;
    QStringList pays, transports;
    for (const SlotFigures& row : grid.bySlot) {
        pay += lenientNumber(row.pay);
        transport += lenientNumber(row.transport);
        pays << row.pay;
        transports << row.transport;
    }
    const auto anyOverflow = [](const QStringList& cells) {
        return cells.contains(overflowText()) ? overflowText() : QString();
    };
    grid.totalPay = figure(pay, {anyOverflow(pays)});
    grid.totalTransport = figure(transport, {anyOverflow(transports)});
    grid.totalAll = figure(lenientNumber(grid.totalTransport) + lenientNumber(grid.totalPay),
                           {grid.totalTransport, grid.totalPay});
    return grid;
}

QString overflowText() {
    return u"桁あふれ"_s;
}

bool PayrollGrid::overflowed() const {
    return totalAll == overflowText();
}

} // namespace quillo
