#pragma once
// Booking a punch on one employee slot: its running state as the stored texts
// and its open ledger row in, the texts to store, the ledger row to write and
// the log record out. Nothing here touches the store, the log or a screen; the
// time recorder writes what it is given, keys and row in one commit.

#include "clock/attendancelog.h"
#include "clock/punchtime.h"
#include "store/ledger.h"

#include <QDateTime>
#include <optional>

namespace quillo {

// One slot's running state in the store's texts.
struct SlotTexts {
    QString openShift; // the rounded clock-in time text; empty when not clocked in
    QString minutes;   // worked minutes of the pay period
    QString days;      // days worked in the pay period

    friend bool operator==(const SlotTexts&, const SlotTexts&) = default;
};

// Who punches, and where the shift goes in the ledger.
struct PunchContext {
    int slot = 0;
    QString name;     // the employee's name as the roster has it now
    QString periodId; // the open pay period
};

struct Booking {
    SlotTexts stored;   // the slot's texts to store
    PunchRecord record; // to append to the employee's log
    PunchTime rounded;  // the punch time after rounding
    // A clock-out's: the minutes of the shift it closed, and whether the open
    // shift's text could not be read as a clock-in time (the shift then
    // counts 0 minutes).
    QString shiftMinutes;
    bool unreadableStart = false;
    // The ledger row: a clock-in's new open shift; a clock-out's open shift
    // closed (closesOpenRow), or, for a shift opened before the ledger
    // existed, a new closed row with what is known.
    ShiftRow shift;
    bool closesOpenRow = false;
    // The shift ran longer than the owner's limit: flagged for the owner.
    bool overLong = false;
};

// The punch's moment rounded as the rule says, on the punch's own day and
// offset; a clock-in rounded up to 24:00 is the next day's 0:00.
QDateTime roundedMoment(const QDateTime& moment, const PunchTime& rounded);

// Minutes from the rounded clock-in to the rounded clock-out, never below 0:
// a clock set back between the punches, or rounding that leaves nothing,
// counts 0. Any length counts, across midnight and beyond a day.
int bookedMinutes(const QDateTime& roundedIn, const QDateTime& roundedOut);

// Whether the real span from clock-in to clock-out is longer than the limit.
bool runsOverLong(const QDateTime& clockIn, const QDateTime& clockOut, int limitHours);

// Opens a shift at the moment rounded up; totals and days stay as loaded.
Booking bookClockIn(const SlotTexts& loaded, const PunchContext& punch, const QDateTime& moment,
                    RoundingUnit unit);

// Closes the open shift at the moment rounded down: its minutes go onto the
// total and one more day is counted. The minutes come from the open row's
// rounded moments; only a shift with no row (opened before the ledger) falls
// back on the times of day in the keys. Damaged totals and days count as
// their leading number, or 0.
Booking bookClockOut(const SlotTexts& loaded, const std::optional<ShiftRow>& open,
                     const PunchContext& punch, const QDateTime& moment, RoundingUnit unit,
                     int overLongLimitHours);

} // namespace quillo
