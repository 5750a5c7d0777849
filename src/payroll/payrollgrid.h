#pragma once
// The payroll figures of the current pay period, computed from the stored
// texts without any widget. Every cell is a text, and every step reads its
// operands back from the texts of the cells it depends on, so a value is
// rounded to what the owner sees before the next step uses it (100 minutes at
// 850 yen show 1.66666666666667 h and 1416.66666666667 yen).

#include "payroll/labourpay.h"
#include "store/choices.h"
#include "store/keys.h"

#include <QString>
#include <array>

namespace quillo {

class SettingsStore;

// What the payroll screen reads for one employee slot, as stored.
struct SlotInputs {
    QString name;
    QString wage;
    QString monthlyTransport;
    QString dailyTransport;
    QString workedMinutes;
    QString workedDays;
};

struct PayrollInputs {
    std::array<SlotInputs, keys::kSlotCount> bySlot;
    ChoiceTexts breakChoice; // as stored: none, 30 minutes, 60 minutes
    QString resetDate;
    PremiumOptions labour; // the owner's labour-law options
    LedgerShifts ledger;   // read only when a labour-law rule is on
    Result read; // whether every input could be read
};

// One row of the grid: the stored texts as shown, and the computed cells.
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
};

struct PayrollGrid {
    BreakChoice breakChoice = BreakChoice::None;
    std::array<SlotFigures, keys::kSlotCount> bySlot;
    QString totalPay;
    QString totalTransport;
    QString totalAll;
    // With a labour-law rule on, the pay column is wage × hours plus each
    // slot's premium yen; with the legal break, hours are the ledger's worked
    // minutes (to the minute, the break per shift taken out) plus any
    // opening balance, in place of the stored total less a break per day.
    bool labourPay = false;
    LabourBreakdown breakdown; // filled only with labourPay

    // Whether some figure was too large to compute (it then shows
    // overflowText(), and so does every total built on it).
    bool overflowed() const;
};

// The text of a figure too large to compute.
QString overflowText();

// Reads every input of the payroll screen with the defaults it passes.
PayrollInputs readPayrollInputs(const SettingsStore& store);

PayrollGrid computeGrid(const PayrollInputs& inputs);

} // namespace quillo
