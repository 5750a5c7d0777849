#include "booking.h"

#include "common/textconv.h"

namespace quillo {

Booking bookClockIn(const SlotTexts& loaded, const QDateTime& moment, RoundingUnit unit) {
    Booking booking;
    booking.rounded = roundClockIn(moment.time().hour(), moment.time().minute(), unit);
    booking.stored = loaded;
    booking.stored.openShift = booking.rounded.text();
    // The date is the day of the press, also when rounding reaches midnight.
    booking.record = {PunchRecord::Kind::ClockIn, moment.date(), booking.stored.openShift};
    return booking;
}

Booking bookClockOut(const SlotTexts& loaded, const QDateTime& moment, RoundingUnit unit) {
    Booking booking;
    booking.rounded = roundClockOut(moment.time().hour(), moment.time().minute(), unit);
    // A start that cannot be read still closes the shift and counts the day,
    // so the employee is not left clocked in; the owner corrects the minutes.
    const auto start = clockInMinutes(loaded.openShift);
    booking.unreadableStart = !start;
    booking.shiftMinutes =
        numberToText(start ? shiftMinutes(*start, booking.rounded.minutesOfDay(), unit) : 0);
    booking.stored.minutes =
        numberToText(lenientNumber(booking.shiftMinutes) + lenientNumber(loaded.minutes));
    booking.stored.days = numberToText(lenientNumber(loaded.days) + 1);
    booking.record = {PunchRecord::Kind::ClockOut, moment.date(), booking.rounded.text()};
    return booking;
}

} // namespace quillo
