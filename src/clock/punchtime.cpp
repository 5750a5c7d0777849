/*
 * Rounds punches to the owner's unit and counts a shift's minutes. The two ends are rounded
 * separately, and a stored clock-in text is read back as minutes since midnight. shiftMinutes()
 * then takes the difference, using the same unit to tell rounding from a crossed midnight.
 */
#include "punchtime.h"

#include "common/datetimetext.h"

namespace quillo {
namespace {

constexpr int kMinutesPerDay = 1440;

} // namespace

int unitMinutes(RoundingUnit unit) {
    switch (unit) {
    case RoundingUnit::OneHour:
        return 60;
    case RoundingUnit::ThirtyMinutes:
        return 30;
    case RoundingUnit::FifteenMinutes:
        return 15;
    case RoundingUnit::Exact:
        break;
    }
    return 0;
}

QString PunchTime::text() const {
    return clockTimeText(hour, minute);
}

QString PunchTime::hourText() const {
    return QString::number(hour);
}

QString PunchTime::minuteText(RoundingUnit unit) const {
    const QString digits = QString::number(minute);
    return unit == RoundingUnit::Exact ? digits : digits.rightJustified(2, u'0');
}

PunchTime roundClockIn(int hour, int minute, RoundingUnit unit) {
    const int step = unitMinutes(unit);
    // Exact has no step, and the division below would be by zero.
    if (step == 0)
        return {hour, minute};
    // With 15 minutes, 9:16 gives 30 / 15 = 2 marks, so 9:30; 23:50 gives 4 marks, 1440 in total,
    // so 24:00.
    const int marks = minute == 0 ? 1 : (minute + step - 1) / step;
    const int total = hour * 60 + marks * step;
    return {total / 60, total % 60};
}

PunchTime roundClockOut(int hour, int minute, RoundingUnit unit) {
    const int step = unitMinutes(unit);
    if (step == 0)
        return {hour, minute};
    return {hour, minute / step * step};
}

std::optional<int> clockInMinutes(const QString& clockInText) {
    const auto minutes = minutesSinceZeroDay(clockInText);
    if (!minutes || *minutes < 0 || *minutes > kMinutesPerDay)
        return std::nullopt;
    return int(*minutes);
}

int shiftMinutes(int clockIn, int clockOut, RoundingUnit unit) {
    int minutes = clockOut - clockIn;
    // With 30 minutes, 630 to 600 is -30, not below -30, and counts 0; 1320 to 120 is -1200 and
    // becomes 240.
    if (minutes < -unitMinutes(unit))
        minutes += kMinutesPerDay;
    return minutes < 0 ? 0 : minutes;
}

} // namespace quillo
