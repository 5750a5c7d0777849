#pragma once
// The owner's labour-law pay options as kept in the store (section "quillo",
// store/keys): the legal break, the late-night, overtime and holiday
// premiums with their rates, the weekly limit, the day a week and a month
// start, the weekly rest day; the minimum wage with the day it applies from;
// the agreement on overtime (36協定) and its limits.
//
// A store with no roster yet starts with the law (lawForNewShop). Otherwise
// each rule is off and each figure at its legal default unless its key reads
// exactly as the settings screen writes it: an absent key (a store from
// before the option) or a damaged one must not change anybody's pay, so it
// reads as off, the legal rate, 40 hours, Sunday, the 1st, no rest day named.

#include "store/choices.h"
#include "store/settingsstore.h"

#include <QDate>
#include <QString>
#include <Qt>

#include <optional>

namespace quillo {

// The Act's lowest rates, in percent on top of the wage (art. 37 and its
// ordinance on the rates).
inline constexpr int kLegalMinimumRatePercent = 25; // late night; overtime
inline constexpr int kLegalOverSixtyRatePercent = 50;
inline constexpr int kLegalHolidayRatePercent = 35;
// The highest premium rate the owner may enter, in percent.
inline constexpr int kMaxPremiumRatePercent = 999;

enum class WeeklyLimit { FortyHours = 40, FortyFourHours = 44 };

struct PremiumOptions {
    bool lateNight = false;
    int lateNightRatePercent = kLegalMinimumRatePercent;
    bool overtime = false;
    int overtimeRatePercent = kLegalMinimumRatePercent;
    int overSixtyRatePercent = kLegalOverSixtyRatePercent;
    bool holiday = false;
    int holidayRatePercent = kLegalHolidayRatePercent;
    // The weekly rest day the owner names; unnamed, the last day of a week
    // worked through is the legal holiday.
    std::optional<Qt::DayOfWeek> restDay;
    WeeklyLimit weeklyLimit = WeeklyLimit::FortyHours;
    Qt::DayOfWeek weekStart = Qt::Sunday;
    int monthStartDay = 1; // 1..28: the day the month for the 60 hours starts
    bool legalBreak = false;
    // Not one of these keys: the flat break of the owner's break choice
    // (store/choices), 0, 30 or 60 minutes a shift, when the legal one is off.
    int flatBreakMinutes = 0;
};

// The prefecture's minimum hourly wage as the owner entered it; none entered
// is 0 yen.
struct MinimumWage {
    qint64 yen = 0;
    QDate from;
    bool inForceOn(const QDate& day) const { return yen > 0 && from.isValid() && from <= day; }
};
inline constexpr int kMaxMinimumWageYen = 99999;
// The minimum wage as the owner typed it: whole yen and the day as a date
// ("2025/10/03"), or both empty for none; anything else gives nothing.
std::optional<MinimumWage> minimumWageEntered(const QString& yen, const QString& from);

// The agreement on overtime and holiday work (art. 36): whether one is filed,
// and its limits in hours.
struct OvertimeAgreement {
    bool filed = false;
    int monthHours = 45;
    int yearHours = 360;
};
// What the Act lets an agreement allow at most with its special clause.
inline constexpr int kMaxAgreementMonthHours = 99;
inline constexpr int kMaxAgreementYearHours = 720;

PremiumOptions readLabourOptions(const SettingsStore& store, Result& status);
void writeLabourOptions(SettingsStore::Batch& batch, const PremiumOptions& options);
MinimumWage readMinimumWage(const SettingsStore& store, Result& status);
void writeMinimumWage(SettingsStore::Batch& batch, const MinimumWage& wage);
OvertimeAgreement readOvertimeAgreement(const SettingsStore& store, Result& status);
void writeOvertimeAgreement(SettingsStore::Batch& batch, const OvertimeAgreement& agreement);

// Whether any rule changes the pay: then the payroll reads the ledger's
// shifts, adds the premiums and shows whole yen and h:mm.
bool anyLabourRule(const PremiumOptions& options);

// The rate the owner typed, when it is a whole percent from the legal minimum
// of its kind to kMaxPremiumRatePercent: a lower rate would pay less than the
// Act requires.
std::optional<int> premiumRateEntered(const QString& typed,
                                      int legalMinimum = kLegalMinimumRatePercent);

// The owner's choices that pay less than the Act, said in one plain line for
// the settings screen; empty when none does.
QString lessThanTheAct(RoundingUnit unit, const PremiumOptions& options);

// The law for a new shop: a store with no roster yet (no name key, no rounding
// key: the settings screen has never been saved) gets 1-minute punches, the
// legal break and every premium at its legal rate, in one commit. A store
// with its choices keeps them.
Result lawForNewShop(SettingsStore& store);

} // namespace quillo
