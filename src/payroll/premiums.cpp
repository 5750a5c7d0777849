#include "premiums.h"

#include <QHash>
#include <QtNumeric>
#include <algorithm>

namespace quillo {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kLateNightEnds = 5 * 60;
constexpr int kLateNightStarts = 22 * 60;
constexpr int kDailyLimitMinutes = 8 * 60;
constexpr int kBreakFreeMinutes = 6 * 60;
constexpr int kShortBreakMinutes = 45;
constexpr int kLongBreakAfterMinutes = 8 * 60;
constexpr int kLongBreakMinutes = 60;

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

// The shift cut at every 5:00 and 22:00 it crosses; with the late-night
// premium off there is no night to cut at.
QList<Stretch> stretches(qint64 from, qint64 to, bool nightCounts) {
    if (!nightCounts)
        return {{from, to, false}};
    QList<Stretch> out;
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

int legalBreak(qint64 spanMinutes) {
    if (spanMinutes > kLongBreakAfterMinutes)
        return kLongBreakMinutes;
    if (spanMinutes > kBreakFreeMinutes)
        return kShortBreakMinutes;
    return 0;
}

// Daytime minutes first, then late-night ones, each from the earliest on.
void takeBreak(QList<Stretch>& parts, qint64 minutes) {
    for (const bool night : {false, true})
        for (Stretch& s : parts)
            if (s.lateNight == night) {
                const qint64 taken = std::min(minutes, s.minutes());
                s.from += taken;
                minutes -= taken;
            }
}

QDate weekOf(const QDate& day, Qt::DayOfWeek weekStart) {
    return day.addDays(-((day.dayOfWeek() - int(weekStart) + 7) % 7));
}

// What has been worked so far in each day and week, the latter without the
// daily overtime.
struct Tally {
    QHash<QDate, qint64> byDay;
    QHash<QDate, qint64> byWeek;
};

ShiftPremiums layOut(const WorkedShift& shift, const PremiumOptions& options, Tally& tally) {
    const int offset = shift.start.offsetFromUtc();
    const qint64 from = clockMinute(shift.start, offset);
    const qint64 to = clockMinute(shift.end, offset);

    ShiftPremiums out;
    out.workday = QDate(1970, 1, 1).addDays(floorDiv(from, kMinutesPerDay));
    out.spanMinutes = int(to - from);
    out.breakMinutes = options.legalBreak ? legalBreak(out.spanMinutes) : 0;
    out.workedMinutes = std::max(out.spanMinutes - out.breakMinutes, 0);

    QList<Stretch> parts = stretches(from, to, options.lateNight);
    takeBreak(parts, out.breakMinutes);

    const qint64 weeklyLimit = qint64(options.weeklyLimit) * 60;
    qint64& day = tally.byDay[out.workday];
    qint64& week = tally.byWeek[weekOf(out.workday, options.weekStart)];
    for (const Stretch& s : parts) {
        const qint64 minutes = s.minutes();
        const qint64 withinDay = std::clamp(kDailyLimitMinutes - day, qint64(0), minutes);
        const qint64 withinWeek = std::clamp(weeklyLimit - week, qint64(0), withinDay);
        day += minutes;
        week += withinDay;
        if (options.overtime) {
            out.dailyOvertimeMinutes += int(minutes - withinDay);
            out.weeklyOvertimeMinutes += int(withinDay - withinWeek);
        }
        if (s.lateNight) {
            out.lateNightMinutes += int(minutes);
            if (options.overtime)
                out.lateNightOvertimeMinutes += int(minutes - withinWeek);
        }
    }
    return out;
}

// wage × rate% × minutes ÷ 60, in units of 1/6000 yen, added to sum.
bool addPremium(qint64& sum, qint64 wageYen, int ratePercent, int minutes) {
    qint64 term = 0;
    return !qMulOverflow(wageYen, qint64(ratePercent) * minutes, &term) &&
           !qAddOverflow(sum, term, &sum);
}

} // namespace

PeriodPremiums computePremiums(const QList<WorkedShift>& shifts, const PremiumOptions& options,
                               qint64 hourlyWageYen, const QList<WorkedShift>& earlier) {
    // Each shift with its place in the answer; the earlier ones have none.
    QList<std::pair<const WorkedShift*, qsizetype>> order;
    for (const WorkedShift& shift : earlier)
        order.append({&shift, -1});
    for (qsizetype i = 0; i < shifts.size(); ++i)
        order.append({&shifts[i], i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first->start.toSecsSinceEpoch() < b.first->start.toSecsSinceEpoch();
    });

    PeriodPremiums period;
    period.byShift.resize(shifts.size());
    Tally tally;
    for (const auto& [shift, index] : order) {
        const ShiftPremiums figures = layOut(*shift, options, tally);
        if (index < 0)
            continue;
        period.byShift[index] = figures;
        period.workedMinutes += figures.workedMinutes;
        period.lateNightMinutes += figures.lateNightMinutes;
        period.overtimeMinutes += figures.overtimeMinutes();
        period.lateNightOvertimeMinutes += figures.lateNightOvertimeMinutes;
    }

    // A late-night overtime minute is in both totals and so earns both rates.
    qint64 sixThousandths = 0;
    if (addPremium(sixThousandths, hourlyWageYen, options.lateNightRatePercent,
                   period.lateNightMinutes) &&
        addPremium(sixThousandths, hourlyWageYen, options.overtimeRatePercent,
                   period.overtimeMinutes))
        period.premiumYen = sixThousandths / 6000 + (sixThousandths % 6000 >= 3000);
    return period;
}

} // namespace quillo
