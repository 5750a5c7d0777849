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

} // namespace

PremiumOptions readLabourOptions(const SettingsStore& store, Result& status) {
    PremiumOptions options;
    options.legalBreak = ruleOn(store, keys::legalBreak(), status);
    options.lateNight = ruleOn(store, keys::lateNightPremium(), status);
    options.lateNightRatePercent = rate(store, keys::lateNightRate(), status);
    options.overtime = ruleOn(store, keys::overtimePremium(), status);
    options.overtimeRatePercent = rate(store, keys::overtimeRate(), status);
    if (wholeNumberIn(store.readValue(keys::weeklyLimitHours(), status), 44, 44))
        options.weeklyLimit = WeeklyLimit::FortyFourHours;
    if (const auto day = wholeNumberIn(store.readValue(keys::weekStartDay(), status), 1, 7))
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
    return wholeNumberIn(typed, kLegalMinimumRatePercent, kMaxPremiumRatePercent);
}

} // namespace quillo
