#pragma once
// Booking a punch on one employee slot: its running state as the stored texts
// in, the texts to store and the log record out. Nothing here touches the
// store, the log or a screen; the time recorder writes what it is given.

#include "clock/attendancelog.h"
#include "clock/punchtime.h"

#include <QDateTime>

namespace quillo {

// One slot's running state in the store's texts.
struct SlotTexts {
    QString openShift; // the rounded clock-in time text; empty when not clocked in
    QString minutes;   // worked minutes of the pay period
    QString days;      // days worked in the pay period

    friend bool operator==(const SlotTexts&, const SlotTexts&) = default;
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
};

// Opens a shift at the moment rounded up; totals and days stay as loaded.
Booking bookClockIn(const SlotTexts& loaded, const QDateTime& moment, RoundingUnit unit);

// Closes the open shift at the moment rounded down: its minutes go onto the
// total and one more day is counted. Damaged totals and days count as their
// leading number, or 0.
Booking bookClockOut(const SlotTexts& loaded, const QDateTime& moment, RoundingUnit unit);

} // namespace quillo
