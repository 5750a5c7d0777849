/*
 * Builds the section and key name of each setting; nothing is read or written here. Numbered keys
 * are "myd" and a number, and the per-employee ones add the slot to their family's offset, so
 * wage(3) is myd13 in mysave1 and openShift(3) is myd13 in mysave2. These texts are the stored
 * format: after a change to one, the value saved under the old name is no longer found.
 */
#include "keys.h"

using namespace Qt::StringLiterals;

namespace quillo::keys {
namespace {

StoreKey config(int number) {
    return {u"mysave1"_s, u"myd"_s + QString::number(number)};
}

StoreKey running(int number) {
    return {u"mysave2"_s, u"myd"_s + QString::number(number)};
}

// Q_ASSERT does nothing in a release build, so callers must keep to the range themselves: slot 11
// passed to name would give myd11, the key of wage(1).
int checkedSlot(int slot) {
    Q_ASSERT(slot >= 1 && slot <= kSlotCount);
    return slot;
}

} // namespace

StoreKey name(int slot) {
    return config(checkedSlot(slot));
}
StoreKey wage(int slot) {
    return config(10 + checkedSlot(slot));
}
StoreKey monthlyTransport(int slot) {
    return config(20 + checkedSlot(slot));
}
StoreKey dailyTransport(int slot) {
    return config(30 + checkedSlot(slot));
}

// The units take 41 to 43 in enum order. Exact would give 44, the key of switchState(1), hence the
// assertion.
StoreKey rounding(RoundingUnit unit) {
    Q_ASSERT(unit != RoundingUnit::Exact);
    return config(41 + int(unit));
}
// Unlike Exact, None has a key of its own: 54, followed by 55 and 56.
StoreKey breakChoice(BreakChoice choice) {
    return config(54 + int(choice));
}

// Switches count from 1, so they take 44 to 51, right up to resetDate at 52.
StoreKey switchState(int n) {
    Q_ASSERT(n >= 1 && n <= kSwitchCount);
    return config(43 + n);
}

StoreKey resetDate() {
    return config(52);
}
StoreKey password() {
    return config(53);
}
StoreKey openingTime() {
    return config(59);
}

StoreKey workedMinutes(int slot) {
    return running(checkedSlot(slot));
}
StoreKey openShift(int slot) {
    return running(10 + checkedSlot(slot));
}
StoreKey workedDays(int slot) {
    return running(20 + checkedSlot(slot));
}
// The first number after the three slot families, which end with workedDays(10) at 30.
StoreKey businessStart() {
    return running(31);
}

// The slot is part of the name, as in leaveDutyTold3.
StoreKey leaveDutyTold(int slot) {
    return {u"quillo"_s, u"leaveDutyTold"_s + QString::number(checkedSlot(slot))};
}
StoreKey overLongLimit() {
    return {u"quillo"_s, u"overLongHours"_s};
}
StoreKey openingDay() {
    return {u"quillo"_s, u"openingDay"_s};
}
StoreKey legalBreak() {
    return {u"quillo"_s, u"legalBreak"_s};
}
StoreKey lateNightPremium() {
    return {u"quillo"_s, u"lateNightPremium"_s};
}
StoreKey lateNightRate() {
    return {u"quillo"_s, u"lateNightRatePercent"_s};
}
StoreKey overtimePremium() {
    return {u"quillo"_s, u"overtimePremium"_s};
}
StoreKey overtimeRate() {
    return {u"quillo"_s, u"overtimeRatePercent"_s};
}
StoreKey weeklyLimitHours() {
    return {u"quillo"_s, u"weeklyLimitHours"_s};
}
StoreKey weekStartDay() {
    return {u"quillo"_s, u"weekStartDay"_s};
}

StoreKey overSixtyRate() {
    return {u"quillo"_s, u"overSixtyRatePercent"_s};
}
StoreKey holidayPremium() {
    return {u"quillo"_s, u"holidayPremium"_s};
}
StoreKey holidayRate() {
    return {u"quillo"_s, u"holidayRatePercent"_s};
}
StoreKey restDay() {
    return {u"quillo"_s, u"restDay"_s};
}
StoreKey monthStartDay() {
    return {u"quillo"_s, u"monthStartDay"_s};
}
StoreKey minimumWageYen() {
    return {u"quillo"_s, u"minimumWageYen"_s};
}
StoreKey minimumWageFrom() {
    return {u"quillo"_s, u"minimumWageFrom"_s};
}
StoreKey agreementFiled() {
    return {u"quillo"_s, u"overtimeAgreementFiled"_s};
}
StoreKey agreementMonthHours() {
    return {u"quillo"_s, u"agreementMonthHours"_s};
}
StoreKey agreementYearHours() {
    return {u"quillo"_s, u"agreementYearHours"_s};
}

StoreKey shopName() {
    return {u"quillo"_s, u"shopName"_s};
}
// readLongHolidays splits this value at "," and "/", so it has to be written in the form
// longHolidaysValue gives.
StoreKey longHolidays() {
    return {u"quillo"_s, u"longHolidays"_s};
}

} // namespace quillo::keys
