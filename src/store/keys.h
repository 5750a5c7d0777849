#pragma once
// Every key of the settings store, named once. No other file spells a section
// or a key number.
//
// Section "mysave1" holds configuration, the owner password, the power switch
// states and values of the business day; "mysave2" the running state of the
// current pay period. Per-employee keys come in families of ten, one key per
// slot 1..10 at the family's offset.

#include "store/choices.h"
#include "store/settingsstore.h"

namespace quillo::keys {

inline constexpr int kSlotCount = 10;
inline constexpr int kSwitchCount = 8;

// mysave1, per slot k = 1..10
StoreKey name(int slot);
StoreKey wage(int slot);
StoreKey monthlyTransport(int slot);
StoreKey dailyTransport(int slot);

// mysave1, shop-wide
// "True"/"False", exactly one "True" of each three (store/choices); Exact has
// no key.
StoreKey rounding(RoundingUnit unit);
StoreKey breakChoice(BreakChoice choice);
StoreKey switchState(int n); // power switch n = 1..8: "1" ON, "0" OFF
StoreKey resetDate();        // moment of the last pay-period reset
StoreKey password();         // owner password record, empty = none
StoreKey openingTime();      // time of day the start screen last appeared

// mysave2, per slot k = 1..10
StoreKey workedMinutes(int slot);
StoreKey openShift(int slot); // rounded clock-in time text, empty = not clocked in
StoreKey workedDays(int slot);

// mysave2, shop-wide
StoreKey businessStart(); // time of day "業務スタート" was last pressed

// Section "quillo": settings this program added, kept apart from the numbered
// keys above so that the older program's numbering stays as it was. Keys are
// named, not numbered.
StoreKey overLongLimit(); // hours a shift may run before its clock-out flags it
StoreKey openingDay();    // the day of the opening time (mysave1 myd59), yyyy-MM-dd
// The labour-law pay options (store/labouroptions): "True"/"False" for each
// rule, whole percent for the rates, "40"/"44" hours, a weekday 1 (Monday) to
// 7 (Sunday), 0 for no rest day named, a day of the month 1 to 28.
StoreKey legalBreak();
StoreKey lateNightPremium();
StoreKey lateNightRate();
StoreKey overtimePremium();
StoreKey overtimeRate();
StoreKey overSixtyRate();
StoreKey holidayPremium();
StoreKey holidayRate();
StoreKey restDay();
StoreKey weeklyLimitHours();
StoreKey weekStartDay();
StoreKey monthStartDay();
// The minimum hourly wage in whole yen and the day it applies from
// (YYYY-MM-DD); the agreement on overtime, "True"/"False", and its limits in
// whole hours a month and a year.
StoreKey minimumWageYen();
StoreKey minimumWageFrom();
StoreKey agreementFiled();
StoreKey agreementMonthHours();
StoreKey agreementYearHours();
// The shop's name as the records the law asks for print it; empty = none.
StoreKey shopName();
// The students' long holidays, "YYYY-MM-DD/YYYY-MM-DD" ranges joined by ","
// (store/employees.h reads them); empty = none.
StoreKey longHolidays();
// The 基準日 (yyyy-MM-dd) of the grant whose five-day duty the recorder last
// told the slot's employee about, empty = never: each year is told once.
StoreKey leaveDutyTold(int slot);

} // namespace quillo::keys
