#pragma once
// Punch times: the rounding unit the owner chose, clock-in rounded up and
// clock-out rounded down to it, and the worked minutes of a shift. Only whole
// units between the two marks count as work.

#include "store/choices.h"

#include <QString>
#include <optional>

namespace quillo {

// A rounded time of day; a clock-in may reach hour 24 (midnight at the end of
// the day).
struct PunchTime {
    int hour = 0;
    int minute = 0;

    int minutesOfDay() const { return hour * 60 + minute; }
    // The stored and logged form: "9:15:00", or "1899/12/31" for 24:00.
    QString text() const;
    QString hourText() const;
    // "00", "15", "30", "45" on a unit's mark; the plain minute when exact.
    QString minuteText(RoundingUnit unit) const;

    friend bool operator==(const PunchTime&, const PunchTime&) = default;
};

// The unit's length in minutes; 0 for exact minutes.
int unitMinutes(RoundingUnit unit);

// Rounds up, and a minute of 0 goes up a whole unit too (10:00 -> 10:30 with
// 30 minutes), so nobody gains a unit by punching in on the mark.
PunchTime roundClockIn(int hour, int minute, RoundingUnit unit);

// Rounds down; a minute on a mark stays.
PunchTime roundClockOut(int hour, int minute, RoundingUnit unit);

// The minutes since midnight that a stored clock-in text stands for (0..1440),
// or nothing when the text is not a clock-in time.
std::optional<int> clockInMinutes(const QString& clockInText);

// Minutes from the rounded clock-in to the rounded clock-out, both given as
// minutes since midnight (a 24:00 clock-in as 1440). Rounding alone can put the
// end up to one unit before the start on the same day; an end further back
// than that means the shift crossed midnight. A shift that rounding leaves
// empty counts 0, never less.
int shiftMinutes(int clockIn, int clockOut, RoundingUnit unit);

} // namespace quillo
