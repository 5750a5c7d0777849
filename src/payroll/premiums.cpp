#include "premiums.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QtNumeric>
#include <algorithm>
#include <vector>

namespace quillo {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kLateNightEnds = 5 * 60;
constexpr int kLateNightStarts = 22 * 60;
constexpr int kDailyLimitMinutes = 8 * 60;
constexpr int kBreakFreeMinutes = 6 * 60;
constexpr int kShortBreakMinutes = 45;
// Over this span 45 minutes would leave more than 8 hours of work.
constexpr int kLongBreakAfterMinutes = 8 * 60 + 45;
constexpr int kLongBreakMinutes = 60;
constexpr int kMonthlyOvertimeMinutes = 60 * 60;

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Minutes since 1970-01-01 0:00 on a clock running at the given offset.
qint64 clockMinute(const QDateTime& moment, int offsetSeconds) {
    return floorDiv(moment.toSecsSinceEpoch() + offsetSeconds, 60);
}

// A stretch of a shift that lies wholly inside or wholly outside the night.
struct Stretch {
    qint64 from;
    qint64 to;
    bool lateNight;
    qint64 minutes() const { return to - from; }
};

// A shift's stretches, kept beside it: a shift of up to a day has at most
// four, five once cut at its midnight.
using Stretches = QVarLengthArray<Stretch, 8>;

// The shift cut at every 5:00 and 22:00 it crosses; with the late-night
// premium off there is no night to cut at.
Stretches stretches(qint64 from, qint64 to, bool nightCounts) {
    if (!nightCounts)
        return {{from, to, false}};
    Stretches out;
    while (from < to) {
        const qint64 dayStart = floorDiv(from, kMinutesPerDay) * kMinutesPerDay;
        const qint64 minute = from - dayStart;
        Stretch s{from, to, true};
        if (minute < kLateNightEnds)
            s.to = dayStart + kLateNightEnds;
        else if (minute < kLateNightStarts) {
            s.to = dayStart + kLateNightStarts;
            s.lateNight = false;
        } else
            s.to = dayStart + kMinutesPerDay + kLateNightEnds;
        s.to = std::min(s.to, to);
        out.append(s);
        from = s.to;
    }
    return out;
}

int breakOf(qint64 spanMinutes, const PremiumOptions& options) {
    if (!options.legalBreak)
        return int(std::min<qint64>(options.flatBreakMinutes, spanMinutes));
    if (spanMinutes > kLongBreakAfterMinutes)
        return kLongBreakMinutes;
    if (spanMinutes > kBreakFreeMinutes)
        return kShortBreakMinutes;
    return 0;
}

// Daytime minutes first, then late-night ones, each from the earliest on.
void takeBreak(Stretches& parts, qint64 minutes) {
    for (const bool night : {false, true})
        for (Stretch& s : parts)
            if (s.lateNight == night) {
                const qint64 taken = std::min(minutes, s.minutes());
                s.from += taken;
                minutes -= taken;
            }
}

// The stretches cut again at every midnight they cross, so that each lies on
// one calendar day.
Stretches atMidnights(const Stretches& parts) {
    Stretches out;
    for (Stretch s : parts) {
        for (qint64 midnight = (floorDiv(s.from, kMinutesPerDay) + 1) * kMinutesPerDay;
             midnight < s.to; midnight += kMinutesPerDay) {
            out.append({s.from, midnight, s.lateNight});
            s.from = midnight;
        }
        out.append(s);
    }
    return out;
}

// The Julian day of 1970-01-01, from which clock minutes count.
constexpr qint64 kEpochJulianDay = 2440588;

QDate calendarDay(qint64 clockMinute) {
    return QDate::fromJulianDay(kEpochJulianDay + floorDiv(clockMinute, kMinutesPerDay));
}

QDate weekOf(const QDate& day, Qt::DayOfWeek weekStart) {
    return day.addDays(-((day.dayOfWeek() - int(weekStart) + 7) % 7));
}

// What has been worked so far in each day and week, the latter without the
// daily overtime, and the overtime of each month.
// The shifts come in the order they were worked, so most fall in the week and
// the month of the one before: that one's total is kept at hand.
struct Totals {
    QHash<QDate, qint64> byKey;
    QDate lastKey;
    qint64* last = nullptr; // byKey's entry for lastKey; nothing else inserts into byKey

    qint64& operator[](const QDate& key) {
        if (!last || key != lastKey) {
            last = &byKey[key];
            lastKey = key;
        }
        return *last;
    }
};

struct Tally {
    Totals byDay;
    Totals byWeek;
    Totals overtimeByMonth;
    // The month the shift before counted in, from its first day up to the
    // next month's: a month starts on a day every month has (1..28).
    QDate monthFrom;
    QDate monthTo;

    QDate monthOf(const QDate& day, int monthStartDay) {
        if (!monthFrom.isValid() || day < monthFrom || day >= monthTo) {
            monthFrom = monthStartOf(day, monthStartDay);
            monthTo = monthFrom.addMonths(1);
        }
        return monthFrom;
    }
};

// The days that are legal holidays, from every shift laid out: the named rest
// day, or where none is named the last day of a week worked every day.
struct Holidays {
    std::optional<Qt::DayOfWeek> restDay;
    Qt::DayOfWeek weekStart = Qt::Sunday;
    QHash<QDate, QSet<QDate>> workdaysByWeek;
    bool on = false;

    bool isHoliday(const QDate& day) const {
        if (!on)
            return false;
        if (restDay)
            return day.dayOfWeek() == int(*restDay);
        const QDate week = weekOf(day, weekStart);
        return day == week.addDays(6) && workdaysByWeek.value(week).size() == 7;
    }
};

ShiftPremiums layOut(const WorkedShift& shift, const PremiumOptions& options,
                     const Holidays& holidays, Tally& tally) {
    const int offset = shift.start.offsetFromUtc();
    const qint64 from = clockMinute(shift.start, offset);
    const qint64 to = clockMinute(shift.end, offset);

    ShiftPremiums out;
    out.workday = calendarDay(from);
    out.spanMinutes = int(to - from);
    out.breakMinutes = breakOf(out.spanMinutes, options);
    out.workedMinutes = std::max(out.spanMinutes - out.breakMinutes, 0);

    Stretches parts = stretches(from, to, options.lateNight);
    takeBreak(parts, out.breakMinutes);
    if (holidays.on)
        parts = atMidnights(parts);

    const qint64 weeklyLimit = qint64(options.weeklyLimit) * 60;
    qint64& day = tally.byDay[out.workday];
    qint64& week = tally.byWeek[weekOf(out.workday, options.weekStart)];
    qint64& month = tally.overtimeByMonth[tally.monthOf(out.workday, options.monthStartDay)];
    for (const Stretch& s : parts) {
        const qint64 minutes = s.minutes();
        if (holidays.isHoliday(calendarDay(s.from))) {
            // Holiday work is neither overtime nor part of the day's or the
            // week's hours.
            out.holidayMinutes += int(minutes);
            if (s.lateNight) {
                out.lateNightMinutes += int(minutes);
                out.lateNightHolidayMinutes += int(minutes);
            }
            continue;
        }
        const qint64 withinDay = std::clamp(kDailyLimitMinutes - day, qint64(0), minutes);
        const qint64 withinWeek = std::clamp(weeklyLimit - week, qint64(0), withinDay);
        day += minutes;
        week += withinDay;
        if (options.overtime) {
            const qint64 over = minutes - withinWeek;
            const qint64 withinSixty = std::clamp(kMonthlyOvertimeMinutes - month, qint64(0), over);
            month += over;
            out.dailyOvertimeMinutes += int(minutes - withinDay);
            out.weeklyOvertimeMinutes += int(withinDay - withinWeek);
            out.overSixtyMinutes += int(over - withinSixty);
        }
        if (s.lateNight) {
            out.lateNightMinutes += int(minutes);
            if (options.overtime)
                out.lateNightOvertimeMinutes += int(minutes - withinWeek);
        }
    }
    out.legalHoliday = out.holidayMinutes > 0;
    return out;
}

// wage × rate% × minutes ÷ 60 in whole yen, 50 sen and over up; nothing when
// too large to compute.
std::optional<qint64> premium(qint64 wageYen, int ratePercent, int minutes) {
    qint64 sixThousandths = 0;
    if (qMulOverflow(wageYen, qint64(ratePercent) * minutes, &sixThousandths))
        return std::nullopt;
    return sixThousandths / 6000 + (sixThousandths % 6000 >= 3000);
}

} // namespace

PeriodPremiums computePremiums(const QList<WorkedShift>& shifts, const PremiumOptions& options,
                               qint64 hourlyWageYen, const QList<WorkedShift>& earlier) {
    // Each shift with its place in the answer, in the order they were worked;
    // the earlier ones count from -1 down.
    struct Placed {
        const WorkedShift* shift;
        qsizetype index;
        qint64 start; // the instant the shifts are ordered by, taken once
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(earlier.size() + shifts.size()));
    for (qsizetype i = 0; i < earlier.size(); ++i)
        placed.push_back({&earlier[i], -1 - i, earlier[i].start.toSecsSinceEpoch()});
    for (qsizetype i = 0; i < shifts.size(); ++i)
        placed.push_back({&shifts[i], i, shifts[i].start.toSecsSinceEpoch()});
    std::ranges::stable_sort(placed, {}, &Placed::start);

    Holidays holidays{options.restDay, options.weekStart, {}, options.holiday};
    if (options.holiday && !options.restDay)
        for (const auto& [shift, index, start] : placed) {
            const QDate day = calendarDay(clockMinute(shift->start, shift->start.offsetFromUtc()));
            holidays.workdaysByWeek[weekOf(day, options.weekStart)].insert(day);
        }

    PeriodPremiums period;
    period.byShift.resize(shifts.size());
    period.earlierByShift.resize(earlier.size());
    Tally tally;
    for (const auto& [shift, index, start] : placed) {
        const ShiftPremiums figures = layOut(*shift, options, holidays, tally);
        if (index < 0) {
            period.earlierByShift[-1 - index] = figures;
            continue;
        }
        period.byShift[index] = figures;
        period.breakMinutes += figures.breakMinutes;
        period.workedMinutes += figures.workedMinutes;
        period.lateNightMinutes += figures.lateNightMinutes;
        period.overtimeMinutes += figures.overtimeMinutes();
        period.overSixtyMinutes += figures.overSixtyMinutes;
        period.lateNightOvertimeMinutes += figures.lateNightOvertimeMinutes;
        period.holidayMinutes += figures.holidayMinutes;
        period.lateNightHolidayMinutes += figures.lateNightHolidayMinutes;
    }

    // A late-night overtime or holiday minute is in both totals and so earns
    // both rates.
    const auto lateNight =
        premium(hourlyWageYen, options.lateNightRatePercent, period.lateNightMinutes);
    const auto overtime =
        premium(hourlyWageYen, options.overtimeRatePercent, period.firstSixtyMinutes());
    const auto overSixty =
        premium(hourlyWageYen, options.overSixtyRatePercent, period.overSixtyMinutes);
    const auto holiday = premium(hourlyWageYen, options.holidayRatePercent, period.holidayMinutes);
    if (lateNight && overtime && overSixty && holiday) {
        const PremiumYen yen{*lateNight, *overtime, *overSixty, *holiday};
        qint64 total = 0;
        if (!qAddOverflow(yen.lateNight, yen.overtime, &total) &&
            !qAddOverflow(total, yen.overSixty, &total) &&
            !qAddOverflow(total, yen.holiday, &total)) {
            period.yen = yen;
            period.premiumYen = total;
        }
    }
    return period;
}

QDate monthStartOf(const QDate& day, int monthStartDay) {
    const QDate start(day.year(), day.month(), monthStartDay);
    return day >= start ? start : start.addMonths(-1);
}

} // namespace quillo
