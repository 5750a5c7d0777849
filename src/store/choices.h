#pragma once
// The owner's two shop-wide choices: the unit punch times are rounded to and
// the break deducted per day worked. Each is kept as three keys, one per
// option in the order below, holding "True" or "False"; the settings screen
// saves all three at once with exactly one "True".
//
// Anything else in the keys (a key absent, a text that is not a truth value,
// several "True" or none) comes only from an older or damaged store, and each
// reader settles it by the rule that costs it least when it guesses wrong, so
// every reading below is named for its reader.

#include "store/settingsstore.h"

#include <array>
#include <optional>

namespace quillo {

inline constexpr int kChoiceCount = 3;

// The options of each choice, in key order; the value is the option's place.
// Exact: the owner selected no unit, and punches keep their minutes.
enum class RoundingUnit { OneHour = 0, ThirtyMinutes = 1, FifteenMinutes = 2, Exact = 3 };
enum class BreakChoice { None = 0, ThirtyMinutes = 1, SixtyMinutes = 2 };

// The three stored texts of one choice, in key order; an absent key reads as
// the empty text.
using ChoiceTexts = std::array<QString, kChoiceCount>;

ChoiceTexts readRounding(const SettingsStore& store, Result& status);
ChoiceTexts readBreak(const SettingsStore& store, Result& status);

// "True" for the given option and "False" for the other two; Exact, or no
// break choice, writes three "False" (a settings screen showing none selected).
void writeRounding(SettingsStore::Batch& batch, RoundingUnit unit);
void writeBreak(SettingsStore::Batch& batch, std::optional<BreakChoice> choice);

// The time recorder's unit: the first option that reads true, in the order
// 1 hour, 30, 15 minutes; a key that does not read as a truth value counts as
// not selected, and with none selected the punches keep their exact minutes.
// A punch must go on even when the setting is damaged.
RoundingUnit recorderUnit(const ChoiceTexts& texts);

// The payroll's break: the last option that reads true, as in a group of
// option buttons set in key order. When any key does not read as a truth
// value, or none is true, no break is deducted: a damaged setting must not
// cost the staff pay.
BreakChoice payrollBreak(const ChoiceTexts& texts);

// The settings screen's option of one choice, given the option it shows (its
// design selection) before the keys are applied: key by key, "True" selects
// that option, "False" clears it if it was the one shown, and any other text
// leaves the selection as it stands. A damaged key so changes nothing the
// owner sees, and saving writes a sound set back.
std::optional<int> settingsOption(std::optional<int> shown, const ChoiceTexts& texts);

// The over-long limit: a shift that runs longer than this many hours is
// flagged at its clock-out for the owner to check. The owner enters whole
// hours from 1 to a week.
inline constexpr int kDefaultOverLongHours = 16;
inline constexpr int kMaxOverLongHours = 168;
// The hours the owner typed, when they are a whole number in range.
std::optional<int> overLongHoursEntered(const QString& typed);
// The stored limit; absent or damaged reads as the default, so a damaged key
// never stops a punch nor flags every shift.
int overLongLimitHours(const QString& stored);

} // namespace quillo
