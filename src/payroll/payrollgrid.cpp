#include "payrollgrid.h"

#include "common/textconv.h"
#include "store/settingsstore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

double breakHoursPerDay(keys::BreakChoice choice) {
    switch (choice) {
    case keys::BreakChoice::None:
        return 0.0;
    case keys::BreakChoice::ThirtyMinutes:
        return 0.5;
    case keys::BreakChoice::SixtyMinutes:
        return 1.0;
    }
    return 0.0;
}

QString hoursCell(const QString& minutesCell, const QString& daysCell, keys::BreakChoice choice) {
    const double worked = lenientNumber(minutesCell) / 60.0;
    double deducted = breakHoursPerDay(choice) * lenientNumber(daysCell);
    // A break longer than the time worked leaves no hours, not negative ones;
    // a negative worked total itself is shown as it is.
    if (deducted > 0.0 && deducted > worked)
        deducted = std::max(worked, 0.0);
    return numberToText(worked - deducted);
}

QString transportCell(const QString& daysCell, const QString& dailyCell,
                      const QString& monthlyCell) {
    // Days that are not a number count as no day worked.
    const double days = strictNumber(daysCell).value_or(0.0);
    if (days == 0.0)
        return u"0"_s;
    return numberToText(lenientNumber(daysCell) * lenientNumber(dailyCell) +
                        lenientNumber(monthlyCell));
}

} // namespace

PayrollInputs readPayrollInputs(const SettingsStore& store) {
    const QString zero = u"0"_s;
    PayrollInputs inputs;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        SlotInputs& slot = inputs.bySlot[k - 1];
        slot.name = store.readValue(keys::name(k));
        slot.wage = store.readValue(keys::wage(k), zero);
        slot.monthlyTransport = store.readValue(keys::monthlyTransport(k), zero);
        slot.dailyTransport = store.readValue(keys::dailyTransport(k), zero);
        slot.workedMinutes = store.readValue(keys::workedMinutes(k), zero);
        slot.workedDays = store.readValue(keys::workedDays(k), zero);
    }
    for (int c = 0; c < keys::kChoiceCount; ++c)
        inputs.breakChoice[c] = store.readValue(keys::breakChoice(keys::BreakChoice(c)));
    inputs.resetDate = store.readValue(keys::resetDate());
    return inputs;
}

keys::BreakChoice breakChoiceOf(const std::array<QString, keys::kChoiceCount>& texts) {
    keys::BreakChoice choice = keys::BreakChoice::None;
    for (int c = 0; c < keys::kChoiceCount; ++c) {
        const auto truth = strictTruth(texts[c]);
        if (!truth)
            return keys::BreakChoice::None;
        if (*truth)
            choice = keys::BreakChoice(c);
    }
    return choice;
}

PayrollGrid computeGrid(const PayrollInputs& inputs) {
    PayrollGrid grid;
    grid.breakChoice = breakChoiceOf(inputs.breakChoice);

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
    for (SlotFigures& row : grid.bySlot)
        row.hours = hoursCell(row.minutes, row.days, grid.breakChoice);
    for (SlotFigures& row : grid.bySlot)
        row.pay = numberToText(lenientNumber(row.hours) * lenientNumber(row.wage));
    for (SlotFigures& row : grid.bySlot)
        row.transport = transportCell(row.days, row.dailyTransport, row.monthlyTransport);
    for (SlotFigures& row : grid.bySlot)
        row.total = numberToText(lenientNumber(row.pay) + lenientNumber(row.transport));

    double pay = 0.0;
    double transport = 0.0;
    for (const SlotFigures& row : grid.bySlot) {
        pay += lenientNumber(row.pay);
        transport += lenientNumber(row.transport);
    }
    grid.totalPay = numberToText(pay);
    grid.totalTransport = numberToText(transport);
    grid.totalAll = numberToText(lenientNumber(grid.totalTransport) + lenientNumber(grid.totalPay));
    return grid;
}

} // namespace quillo
