#pragma once
// The owner's labour-law pay options as kept in the store (section "quillo",
// store/keys): the legal break, the late-night and the overtime premium with
// their rates, the weekly limit and the day a week starts. Each rule is off
// and each figure at its default unless its key reads exactly as the settings
// screen writes it: an absent key (a store from before the options) or a
// damaged one must not change anybody's pay, so it reads as off, 25%, 40
// hours and Sunday.

#include "store/settingsstore.h"

#include <Qt>

#include <optional>

namespace quillo {

inline constexpr int kLegalMinimumRatePercent = 25;

enum class WeeklyLimit { FortyHours = 40, FortyFourHours = 44 };

struct PremiumOptions {
    bool lateNight = false;
    int lateNightRatePercent = kLegalMinimumRatePercent; // 0 and more
    bool overtime = false;
    int overtimeRatePercent = kLegalMinimumRatePercent; // 0 and more
    WeeklyLimit weeklyLimit = WeeklyLimit::FortyHours;
    Qt::DayOfWeek weekStart = Qt::Sunday;
    bool legalBreak = false;
};

// The highest premium rate the owner may enter, in percent.
inline constexpr int kMaxPremiumRatePercent = 999;

PremiumOptions readLabourOptions(const SettingsStore& store, Result& status);
void writeLabourOptions(SettingsStore::Batch& batch, const PremiumOptions& options);

// Whether any rule changes the pay: then the payroll reads the ledger's
// shifts, adds the premiums and prints their breakdown.
bool anyLabourRule(const PremiumOptions& options);

// The rate the owner typed, when it is a whole percent from the legal minimum
// (25) to kMaxPremiumRatePercent: a lower rate would pay less than the Act
// requires.
std::optional<int> premiumRateEntered(const QString& typed);

} // namespace quillo
