#pragma once
// The one computation of a period's pay: every figure of the payroll grid,
// 内訳, the printout, the CSV and the PDF comes from computeGrid, computed
// from the stored texts and the ledger without any widget.
//
// With every labour-law option off the grid is the Parts' arithmetic on texts:
// every step reads its operands back from the texts of the cells it depends
// on, so a value is rounded to what the owner sees before the next step uses
// it (100 minutes at 850 yen show 1.66666666666667 h and 1416.66666666667
// yen). With any option on, the figures are priced from the ledger's shifts
// to the minute: the break comes out of each shift, each premium is rounded
// once for the period, the pay is whole yen (wage × hours rounded the same
// way, 50 sen and over up), and cells show whole yen with digit grouping and
// hours as h:mm.

#include "leave/leavesheet.h"
#include "payroll/labourpay.h"
#include "store/choices.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/paysheets.h"

#include <QDate>
#include <QMap>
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
    // Paid leave taken in the period, and the scheduled minutes of the
    // employee's day, which a day of leave pays at the wage.
    int leaveHalfDays = 0;
    int minutesPerDay = 0;
};

struct PayrollInputs {
    std::array<SlotInputs, keys::kSlotCount> bySlot;
    ChoiceTexts breakChoice; // as stored: none, 30 minutes, 60 minutes
    QString resetDate;
    PremiumOptions labour; // the owner's labour-law options
    MinimumWage minimumWage;
    OvertimeAgreement agreement;
    // The day the figures are as of: today for the open period. The month and
    // year of the agreement and the minimum wage in force are those of it.
    QDate asOf;
    // The period's rows; with a labour-law rule on, also the earlier shifts of
    // its first day, week, month and agreement year.
    LedgerShifts ledger;
    Result read; // whether every input could be read
};

// How a slot stands against the agreement on overtime.
enum class AgreementLevel { Within, Near, Over, NotFiled };

// What the grid knows of a slot beyond its figures.
struct SlotDetail {
    PeriodPremiums
        premiums;      // of the ledger's counted shifts (byShift in their order), with labourPay
    int toCheck = 0;   // open or over-long shifts, not withdrawn
    int corrected = 0; // shifts the owner changed, added or withdrew
    AgreementLevel agreement = AgreementLevel::Within;
};

struct PayrollGrid : PaySheet {
    BreakChoice breakChoice = BreakChoice::None;
    bool legalBreak = false; // the labour option, which takes the place of the flat break
    OvertimeAgreement agreement;
    std::array<SlotDetail, keys::kSlotCount> detail;
    LedgerShifts ledger; // the rows the figures come from

    // Whether some figure was too large to compute (it then shows
    // overflowText(), and so does every total built on it).
    bool overflowed() const;
    // Open and over-long shifts of the period, for the owner to check.
    int shiftsToCheck() const;
};

// The text of a figure too large to compute.
QString overflowText();

// Yen as typed, to the yen (50 sen and over up); nothing when below 0 or too
// large for the arithmetic in minutes and percent. The one rounding of an
// amount to whole yen.
std::optional<qint64> wholeYen(double yen);

// Reads every input of the payroll screen with the defaults it passes, for
// the open period as of the given day; its shifts whole or as the pay takes
// them (the figures are the same).
PayrollInputs readPayrollInputs(const SettingsStore& store, const QDate& asOf,
                                ShiftRead shifts = ShiftRead::Whole);

// Each slot's days of paid leave (in half days) the period holds, from the
// day it opened to `until`; a day it shares with the period before or after
// is the one's that was open when the owner recorded the leave, so no day is
// paid twice or lost. leaveEdges gives the moments that split such a day:
// the period's opening and its close.
PeriodEdges leaveEdges(const Period& period);
QMap<int, int> periodLeaveOf(const SettingsStore& store, const Period& period, const QDate& until,
                             Result& status);

// The paid leave the period pays, into the inputs: its days up to `until`,
// and each employee's scheduled day.
void readPeriodLeave(const SettingsStore& store, const Period& period, const QDate& until,
                     PayrollInputs& inputs);

PayrollGrid computeGrid(const PayrollInputs& inputs);

// The three totals of the rows: whole yen added up with the labour-law
// options, the Parts' sums of the cells' texts without them.
void addTotals(PaySheet& grid);

// A slot's row of the grid now and with one of its rows as the owner would
// change or add it (its keys then holding the totals given): the effect a
// correction has on the pay, shown before it is written.
struct PayEffect {
    SlotFigures before;
    SlotFigures after;
};
PayEffect payEffect(const PayrollInputs& inputs, int slot, const ShiftRow& changed,
                    const LedgerSums& totals);

// Whole yen with digit grouping, "80,247".
QString yenText(qint64 yen);

} // namespace quillo
