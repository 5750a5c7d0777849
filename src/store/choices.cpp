/*
 * Stores each choice as three truth texts and reads them back; two templates do the key work for
 * both choices, and one function per reader judges the texts. readRounding and readBreak only
 * fetch, so the same texts can get different answers: "True", "x", "True" is OneHour to
 * recorderUnit but None to payrollBreak.
 */
#include "choices.h"

#include "common/textconv.h"
#include "store/keys.h"

namespace quillo {
namespace {

template <typename Option>
ChoiceTexts readChoice(const SettingsStore& store, Result& status, StoreKey (*keyOf)(Option)) {
    ChoiceTexts texts;
    for (int option = 0; option < kChoiceCount; ++option)
        texts[option] = store.readValue(keyOf(Option(option)), status);
    return texts;
}

template <typename Option>
void writeChoice(SettingsStore::Batch& batch, std::optional<int> selected,
                 StoreKey (*keyOf)(Option)) {
    // An absent selection equals no option, so all three keys get "False"; writing every key also
    // clears the former selection.
    for (int option = 0; option < kChoiceCount; ++option)
        batch.write(keyOf(Option(option)), truthToText(option == selected));
}

} // namespace

ChoiceTexts readRounding(const SettingsStore& store, Result& status) {
    return readChoice(store, status, &keys::rounding);
}

ChoiceTexts readBreak(const SettingsStore& store, Result& status) {
    return readChoice(store, status, &keys::breakChoice);
}

void writeRounding(SettingsStore::Batch& batch, RoundingUnit unit) {
    writeChoice(batch, unit == RoundingUnit::Exact ? std::nullopt : std::optional(int(unit)),
                &keys::rounding);
}

void writeBreak(SettingsStore::Batch& batch, std::optional<BreakChoice> choice) {
    writeChoice(batch, choice ? std::optional(int(*choice)) : std::nullopt, &keys::breakChoice);
}

RoundingUnit recorderUnit(const ChoiceTexts& texts) {
    for (int option = 0; option < kChoiceCount; ++option)
        if (strictTruth(texts[option]).value_or(false))
            return RoundingUnit(option);
    return RoundingUnit::Exact;
}

BreakChoice payrollBreak(const ChoiceTexts& texts) {
    BreakChoice choice = BreakChoice::None;
    for (int option = 0; option < kChoiceCount; ++option) {
        const auto truth = strictTruth(texts[option]);
        // One unreadable text outweighs a "True" already found: "False", "True", "x" gives None,
        // not ThirtyMinutes.
        if (!truth)
            return BreakChoice::None;
        if (*truth)
            choice = BreakChoice(option);
    }
    return choice;
}

std::optional<int> settingsOption(std::optional<int> shown, const ChoiceTexts& texts) {
    for (int option = 0; option < kChoiceCount; ++option) {
        const auto truth = strictTruth(texts[option]);
        // With 2 shown and the texts "False", "True", "False", option 1 replaces 2 first, so the
        // last "False" clears nothing.
        if (truth && *truth)
            shown = option;
        else if (truth && shown == option)
            shown.reset();
    }
    return shown;
}

std::optional<int> overLongHoursEntered(const QString& typed) {
    return wholeNumberIn(typed, 1, kMaxOverLongHours);
}

// Stored text passes the same check as typed text, so 0 or 169 in the key gives 16.
int overLongLimitHours(const QString& stored) {
    return overLongHoursEntered(stored).value_or(kDefaultOverLongHours);
}

} // namespace quillo
