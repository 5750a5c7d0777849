/*
 * Moves the labour-law options between the settings store and PremiumOptions, as text under one
 * key per option. Reading is strict: text that is not an accepted value falls back to a default,
 * while a failed read is reported through status. The check for a typed premium rate is the one
 * stored rates go through, so both obey the same limits.
 */
#include "labouroptions.h"

#include "common/textconv.h"
#include "store/keys.h"

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

bool ruleOn(const SettingsStore& store, const StoreKey& key, Result& status) {
    return strictTruth(store.readValue(key, status)).value_or(false);
}

int rate(const SettingsStore& store, const StoreKey& key, Result& status) {
    return premiumRateEntered(store.readValue(key, status)).value_or(kLegalMinimumRatePercent);
}

// A whole number as the screen writes it, nothing else.
std::optional<int> wholeNumber(const QString& text, int low, int high) {
    const auto number = strictNumber(text);
    // In range first: only then is the cast to a whole number defined.
    if (!number || !(*number >= low && *number <= high) || *number != double(int(*number)))
        return std::nullopt;
    return int(*number);
}

} // namespace

PremiumOptions readLabourOptions(const SettingsStore& store, Result& status) {
    PremiumOptions options;
    options.legalBreak = ruleOn(store, keys::legalBreak(), status);
    options.lateNight = ruleOn(store, keys::lateNightPremium(), status);
    options.lateNightRatePercent = rate(store, keys::lateNightRate(), status);
    options.overtime = ruleOn(store, keys::overtimePremium(), status);
    options.overtimeRatePercent = rate(store, keys::overtimeRate(), status);
    // Just 44 is recognised; other text leaves the default limit in place.
    if (wholeNumber(store.readValue(keys::weeklyLimitHours(), status), 44, 44))
        options.weeklyLimit = WeeklyLimit::FortyFourHours;
    // Qt numbers the days from Monday as 1 to Sunday as 7, so a number in this range casts
    // straight to a day.
    if (const auto day = wholeNumber(store.readValue(keys::weekStartDay(), status), 1, 7))
        options.weekStart = Qt::DayOfWeek(*day);
    return options;
}

void writeLabourOptions(SettingsStore::Batch& batch, const PremiumOptions& options) {
    batch.write(keys::legalBreak(), truthToText(options.legalBreak));
    batch.write(keys::lateNightPremium(), truthToText(options.lateNight));
    batch.write(keys::lateNightRate(), QString::number(options.lateNightRatePercent));
    batch.write(keys::overtimePremium(), truthToText(options.overtime));
    batch.write(keys::overtimeRate(), QString::number(options.overtimeRatePercent));
    batch.write(keys::weeklyLimitHours(), QString::number(int(options.weeklyLimit)));
    batch.write(keys::weekStartDay(), QString::number(int(options.weekStart)));
}

bool anyLabourRule(const PremiumOptions& options) {
    return options.legalBreak || options.lateNight || options.overtime;
}

std::optional<int> premiumRateEntered(const QString& typed) {
    return wholeNumber(typed, kLegalMinimumRatePercent, kMaxPremiumRatePercent);
}

} // namespace quillo
