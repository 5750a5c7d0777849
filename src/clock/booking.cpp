#include "booking.h"

#include "common/datetimetext.h"
#include "common/textconv.h"

namespace quillo {

QDateTime roundedMoment(const QDateTime& moment, const PunchTime& rounded) {
    const QDateTime midnight(moment.date(), QTime(0, 0), Qt::OffsetFromUTC, moment.offsetFromUtc());
    return midnight.addSecs(qint64(rounded.minutesOfDay()) * 60);
}

int bookedMinutes(const QDateTime& roundedIn, const QDateTime& roundedOut) {
    return int(qMax<qint64>(0, roundedIn.secsTo(roundedOut) / 60));
}

bool runsOverLong(const QDateTime& clockIn, const QDateTime& clockOut, int limitHours) {
    return clockIn.secsTo(clockOut) > qint64(limitHours) * 3600;
}

Booking bookClockIn(const SlotTexts& loaded, const PunchContext& punch, const QDateTime& moment,
                    RoundingUnit unit) {
    Booking booking;
    booking.rounded = roundClockIn(moment.time().hour(), moment.time().minute(), unit);
    booking.stored = loaded;
    booking.stored.openShift = booking.rounded.text();
    // The date is the day of the press, also when rounding reaches midnight.
    booking.record = {PunchRecord::Kind::ClockIn, moment.date(), booking.stored.openShift};

    ShiftRow& shift = booking.shift;
    shift.id = Ledger::newId();
    shift.periodId = punch.periodId;
    shift.slot = punch.slot;
    shift.name = punch.name;
    shift.clockIn = isoMomentText(moment);
    shift.roundedIn = isoMomentText(roundedMoment(moment, booking.rounded));
    shift.unitIn = unitMinutes(unit);
    shift.open = true;
    shift.recordedAt = shift.clockIn;
    return booking;
}

Booking bookClockOut(const SlotTexts& loaded, const std::optional<ShiftRow>& open,
                     const PunchContext& punch, const QDateTime& moment, RoundingUnit unit,
                     int overLongLimitHours) {
    Booking booking;
    booking.rounded = roundClockOut(moment.time().hour(), moment.time().minute(), unit);
    const QDateTime roundedOut = roundedMoment(moment, booking.rounded);
    const std::optional<QDateTime> roundedIn =
        open ? isoMoment(open->roundedIn) : std::optional<QDateTime>();
    int minutes = 0;
    if (roundedIn) {
        minutes = bookedMinutes(*roundedIn, roundedOut);
    } else {
        // A shift opened before the ledger has only its time of day. A start
        // that cannot be read still closes the shift and counts the day, so
        // the employee is not left clocked in; the owner corrects the minutes.
        const auto start = clockInMinutes(loaded.openShift);
        booking.unreadableStart = !start;
        minutes = start ? shiftMinutes(*start, booking.rounded.minutesOfDay(), unit) : 0;
    }
    booking.shiftMinutes = numberToText(minutes);
    booking.stored.minutes =
        numberToText(lenientNumber(booking.shiftMinutes) + lenientNumber(loaded.minutes));
    booking.stored.days = numberToText(lenientNumber(loaded.days) + 1);
    booking.record = {PunchRecord::Kind::ClockOut, moment.date(), booking.rounded.text()};

    booking.closesOpenRow = open.has_value();
    ShiftRow& shift = booking.shift;
    if (open) {
        shift = *open;
        const auto clockIn = isoMoment(open->clockIn);
        booking.overLong = clockIn && runsOverLong(*clockIn, moment, overLongLimitHours);
    } else {
        shift.id = Ledger::newId();
        shift.slot = punch.slot;
        shift.name = punch.name;
        shift.recordedAt = isoMomentText(moment);
    }
    // A shift open across a period reset counts in the period it ends in, as
    // its minutes do on the keys.
    shift.periodId = punch.periodId;
    shift.clockOut = isoMomentText(moment);
    shift.roundedOut = isoMomentText(roundedOut);
    shift.unitOut = unitMinutes(unit);
    shift.minutes = minutes;
    shift.days = 1;
    shift.open = false;
    shift.overLong = booking.overLong;
    return booking;
}

} // namespace quillo
