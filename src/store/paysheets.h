#pragma once
// A period's pay sheet: the payroll's figures of every slot as they were when
// the period closed, written in the reset's own batch, so that a closed
// period is shown, printed and exported from what was paid, never repriced at
// today's wages or options.
//
// The cells are the texts the payroll screen showed; the numbers are the
// minutes and yen of each kind behind them (with every labour-law option off
// they are only the minutes and days, the pay being the texts of the Parts'
// arithmetic).

#include "store/keys.h"
#include "store/settingsstore.h"

#include <QString>
#include <array>
#include <optional>

namespace quillo {

// Minutes and yen of each kind of one employee's period, and the agreement's
// month and year as of the period's end.
struct PayNumbers {
    int workedMinutes = 0; // after the break
    int breakMinutes = 0;
    int normalMinutes = 0;
    int overtimeMinutes = 0; // the over-60 ones included
    int overSixtyMinutes = 0;
    int lateNightMinutes = 0;
    int lateNightOvertimeMinutes = 0;
    int holidayMinutes = 0;
    int lateNightHolidayMinutes = 0;
    qint64 wageYen = 0;
    qint64 baseYen = 0; // wage × hours
    qint64 lateNightYen = 0;
    qint64 overtimeYen = 0;
    qint64 overSixtyYen = 0;
    qint64 holidayYen = 0;
    qint64 transportYen = 0;
    // Paid leave, an item of its own: the days taken, the scheduled minutes
    // of those days (never worked time: no overtime, no premium) and their
    // pay at the wage.
    int leaveHalfDays = 0;
    int leaveMinutes = 0;
    qint64 leaveYen = 0;
    qint64 payYen = 0; // base, premiums and leave
    qint64 totalYen = 0;
    int agreementMonthMinutes = 0; // overtime and holiday work
    int agreementYearMinutes = 0;
    bool belowMinimumWage = false;

    qint64 premiumYen() const { return lateNightYen + overtimeYen + overSixtyYen + holidayYen; }
    friend bool operator==(const PayNumbers&, const PayNumbers&) = default;
};

// One row of the payroll grid: the stored texts as shown, the computed cells,
// and the numbers behind them.
struct SlotFigures {
    QString name;
    QString days;
    QString minutes;
    QString hours;
    QString wage;
    QString pay;
    QString monthlyTransport;
    QString dailyTransport;
    QString transport;
    QString total;
    PayNumbers numbers;
    friend bool operator==(const SlotFigures&, const SlotFigures&) = default;
};

// What a slot's sheet row keeps, read back: the pay sheet's rows. The totals
// are not kept: they are the rows' sums, added up by the payroll as for any
// grid (payroll/payrollgrid, addTotals).
struct PaySheet {
    // Whether the labour-law options priced it: whole yen, h:mm, premiums.
    bool labourPay = false;
    // Whether the sheet holds the leave: one written before the store kept
    // it holds none, and its leave is not known (not 0).
    bool leaveKept = true;
    std::array<SlotFigures, keys::kSlotCount> bySlot;
    QString totalPay;
    QString totalTransport;
    QString totalAll;
    qint64 totalPayYen = 0; // with labourPay
    qint64 totalTransportYen = 0;
    qint64 totalAllYen = 0;
};

} // namespace quillo
