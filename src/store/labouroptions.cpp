/*
 * Turns the stored texts of the labour-law options into typed values and back. A read starts from
 * a struct that holds the legal defaults and replaces a value where the store's text passes its
 * check, so a missing or damaged key falls back quietly, while a failure of the store itself goes
 * into the caller's Result. The writers put their texts into the caller's batch and leave the
 * commit to the caller. lawForNewShop is the exception: it looks for signs of earlier use and,
 * finding none, commits a batch of its own. Each range used in reading must admit what the
 * matching writer stores, or a saved choice would come back as the default.
 */
#include "labouroptions.h"

#include "common/textconv.h"
#include "store/keys.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Text that strictTruth does not recognise counts as off, so a damaged key cannot switch a premium
// on.
bool ruleOn(const SettingsStore& store, const StoreKey& key, Result& status) {
    return strictTruth(store.readValue(key, status)).value_or(false);
}

// Stored rates pass the same check as typed ones. With a legal minimum of 25, a stored "30" gives
// 30, while "20" or an empty text gives 25.
int rate(const SettingsStore& store, const StoreKey& key, int legalMinimum, Result& status) {
    return premiumRateEntered(store.readValue(key, status), legalMinimum).value_or(legalMinimum);
}

// Both bounds are allowed values. The fallback may lie outside them, which lets a caller tell no
// usable number from a real one.
int whole(const SettingsStore& store, const StoreKey& key, int low, int high, int otherwise,
          Result& status) {
    return wholeNumberIn(store.readValue(key, status), low, high).value_or(otherwise);
}

} // namespace

PremiumOptions readLabourOptions(const SettingsStore& store, Result& status) {
    PremiumOptions options;
    options.legalBreak = ruleOn(store, keys::legalBreak(), status);
    options.lateNight = ruleOn(store, keys::lateNightPremium(), status);
    options.lateNightRatePercent =
        rate(store, keys::lateNightRate(), kLegalMinimumRatePercent, status);
    options.overtime = ruleOn(store, keys::overtimePremium(), status);
    options.overtimeRatePercent =
        rate(store, keys::overtimeRate(), kLegalMinimumRatePercent, status);
    options.overSixtyRatePercent =
        rate(store, keys::overSixtyRate(), kLegalOverSixtyRatePercent, status);
    options.holiday = ruleOn(store, keys::holidayPremium(), status);
    options.holidayRatePercent = rate(store, keys::holidayRate(), kLegalHolidayRatePercent, status);
    // 0 lies outside 1..7 and so means that no day is named; restDay then stays empty.
    // writeLabourOptions stores 0 for an empty restDay, so the two agree.
    if (const int day = whole(store, keys::restDay(), 1, 7, 0, status))
        options.restDay = Qt::DayOfWeek(day);
    // The range 44..44 lets a single number through. Anything else, a stored 40 included, becomes
    // 40 and leaves the default limit in place.
    if (whole(store, keys::weeklyLimitHours(), 44, 44, 40, status) == 44)
        options.weeklyLimit = WeeklyLimit::FortyFourHours;
    // Qt counts Monday as 1 and Sunday as 7, so the fallback is Sunday.
    options.weekStart = Qt::DayOfWeek(whole(store, keys::weekStartDay(), 1, 7, 7, status));
    // Stopping at 28 gives a day that exists in each month, February included.
    options.monthStartDay = whole(store, keys::monthStartDay(), 1, 28, 1, status);
    return options;
}

void writeLabourOptions(SettingsStore::Batch& batch, const PremiumOptions& options) {
    batch.write(keys::legalBreak(), truthToText(options.legalBreak));
    batch.write(keys::lateNightPremium(), truthToText(options.lateNight));
    batch.write(keys::lateNightRate(), QString::number(options.lateNightRatePercent));
    batch.write(keys::overtimePremium(), truthToText(options.overtime));
    batch.write(keys::overtimeRate(), QString::number(options.overtimeRatePercent));
    batch.write(keys::overSixtyRate(), QString::number(options.overSixtyRatePercent));
    batch.write(keys::holidayPremium(), truthToText(options.holiday));
    batch.write(keys::holidayRate(), QString::number(options.holidayRatePercent));
    // Without a rest day, 0 is written in place of a day number, and the reader takes it as none.
    batch.write(keys::restDay(), QString::number(options.restDay ? int(*options.restDay) : 0));
    batch.write(keys::weeklyLimitHours(), QString::number(int(options.weeklyLimit)));
    batch.write(keys::weekStartDay(), QString::number(int(options.weekStart)));
    batch.write(keys::monthStartDay(), QString::number(options.monthStartDay));
}

MinimumWage readMinimumWage(const SettingsStore& store, Result& status) {
    MinimumWage wage;
    const QDate from =
        QDate::fromString(store.readValue(keys::minimumWageFrom(), status), Qt::ISODate);
    // Half of an entry is no entry: a wage with no day could be last year's.
    if (!from.isValid())
        return wage;
    // An amount of 0 cannot be a stored wage, since the range starts at 1. It marks a missing or
    // damaged figure, and the next line then drops the day as well.
    wage.yen = whole(store, keys::minimumWageYen(), 1, kMaxMinimumWageYen, 0, status);
    wage.from = wage.yen > 0 ? from : QDate();
    return wage;
}

std::optional<MinimumWage> minimumWageEntered(const QString& yen, const QString& from) {
    // Two empty fields are a valid answer, "no minimum wage", and give a filled optional with 0
    // yen. An empty optional means the typing was wrong, as when one field is filled and the other
    // is not.
    if (yen.trimmed().isEmpty() && from.trimmed().isEmpty())
        return MinimumWage{};
    const auto amount = wholeNumberIn(yen, 1, kMaxMinimumWageYen);
    const QDate day = QDate::fromString(from.trimmed(), u"yyyy/M/d"_s);
    if (!amount || !day.isValid())
        return std::nullopt;
    return MinimumWage{*amount, day};
}

void writeMinimumWage(SettingsStore::Batch& batch, const MinimumWage& wage) {
    // Amount and day are stored together or both emptied, so clearing the wage also wipes the old
    // entry's texts.
    const bool entered = wage.yen > 0 && wage.from.isValid();
    batch.write(keys::minimumWageYen(), entered ? QString::number(wage.yen) : QString());
    batch.write(keys::minimumWageFrom(), entered ? wage.from.toString(Qt::ISODate) : QString());
}

OvertimeAgreement readOvertimeAgreement(const SettingsStore& store, Result& status) {
    OvertimeAgreement agreement;
    agreement.filed = ruleOn(store, keys::agreementFiled(), status);
    // The fallback is the value the struct was created with, 45 hours a month here and 360 a year
    // below.
    agreement.monthHours = whole(store, keys::agreementMonthHours(), 1, kMaxAgreementMonthHours,
                                 agreement.monthHours, status);
    agreement.yearHours = whole(store, keys::agreementYearHours(), 1, kMaxAgreementYearHours,
                                agreement.yearHours, status);
    return agreement;
}

void writeOvertimeAgreement(SettingsStore::Batch& batch, const OvertimeAgreement& agreement) {
    batch.write(keys::agreementFiled(), truthToText(agreement.filed));
    batch.write(keys::agreementMonthHours(), QString::number(agreement.monthHours));
    batch.write(keys::agreementYearHours(), QString::number(agreement.yearHours));
}

bool anyLabourRule(const PremiumOptions& options) {
    // Looks at the four switches alone: a changed rate, rest day or weekly limit does not count
    // while its rule is off.
    return options.legalBreak || options.lateNight || options.overtime || options.holiday;
}

std::optional<int> premiumRateEntered(const QString& typed, int legalMinimum) {
    return wholeNumberIn(typed, legalMinimum, kMaxPremiumRatePercent);
}

QString lessThanTheAct(RoundingUnit unit, const PremiumOptions& options) {
    QStringList shortfalls;
    // Rounding and switched-off premiums are gathered as separate sentences. With exact punches
    // and the late-night and holiday premiums off, one shortfall results, naming the two joined by
    // "・".
    if (unit != RoundingUnit::Exact)
        shortfalls << u"打刻の切り捨てで毎日の勤務時間が減ります（1分毎にしてください）"_s;
    QStringList off;
    if (!options.lateNight)
        off << u"深夜割増"_s;
    if (!options.overtime)
        off << u"時間外割増"_s;
    if (!options.holiday)
        off << u"休日割増"_s;
    if (!off.isEmpty())
        shortfalls << off.join(u'・') + u"が切ってあります"_s;
    if (shortfalls.isEmpty())
        return {};
    return u"労働基準法より少なく払う設定です："_s + shortfalls.join(u"。"_s) + u"。"_s;
}

Result lawForNewShop(SettingsStore& store) {
    Result read;
    // One name in any slot is enough to show a shop in use, and the store is left as it is.
    for (int k = 1; k <= keys::kSlotCount; ++k)
        if (!store.readValue(keys::name(k), read).isEmpty())
            return read;
    for (const ChoiceTexts& texts : {readRounding(store, read), readBreak(store, read)})
        for (const QString& text : texts)
            if (!text.isEmpty())
                return read;
    // A failed read can look the same as an empty store. Without this check before the batch, such
    // a failure could overwrite the choices of an existing shop.
    if (!read)
        return read;
    // The rates, the weekly limit and the start days keep the struct's defaults, so only the four
    // switches need setting.
    PremiumOptions law;
    law.legalBreak = law.lateNight = law.overtime = law.holiday = true;
    SettingsStore::Batch batch(store);
    writeRounding(batch, RoundingUnit::Exact);
    // The legal break is a key of its own; the three flat ones read "False".
    writeBreak(batch, std::nullopt);
    writeLabourOptions(batch, law);
    return batch.commit();
}

} // namespace quillo
