#pragma once
// The rules of opening and closing the shop, apart from the screens that show
// them: the power switch states, the switch counter, what "開店/閉店" does in
// each mode, and whether anyone still blocks closing.

#include "store/keys.h"

#include <QDate>
#include <QString>
#include <array>

namespace quillo {

// The power switch panel's modes, set by the screen that shows it.
inline const QString kOpeningMode = QStringLiteral("1");
inline const QString kClosingMode = QStringLiteral("2");

// A stored switch state, read with the strict whole-number conversion. Only
// the number 1 is ON; 0, and anything the program never writes (an absent or
// damaged value), is OFF, so a damaged store can never open the shop by itself.
bool storedSwitchOn(const QString& stored);
// The text a switch state is stored as: "1" ON, "0" OFF.
QString switchStateText(bool on);

// The switch counter after one switch changed: one down when it went ON, one
// up when it went OFF, so "0" means all OFF and "-8" all ON.
QString countSwitch(const QString& switchCounter, bool nowOn);

enum class PanelOutcome {
    OpenShop,   // all ON in opening mode
    CloseShop,  // all OFF in closing mode
    CheckPower, // anything else: the panel stays as it is
};
PanelOutcome panelOutcome(const QString& switchCounter, const QString& panelMode);

using SlotClockIns = std::array<QString, keys::kSlotCount>;
// "1" when any slot has an open clock-in, "0" when none has. Only emptiness
// counts: a slot whose name was cleared still blocks while its shift is open.
QString clockedInFlagFor(const SlotClockIns& slotClockIns);
bool someoneClockedIn(const QString& clockedInFlag);

// The refusal to close while anyone is in, naming each with the moment they
// clocked in, and saying how a forgotten clock-out is closed with its real
// time. Per slot with an open clock-in: the name its shift was opened under
// (openedAs, empty when the ledger has none), else the roster's name, else the
// slot's place, so a slot whose name was cleared is still found; since is the
// clock-in moment as shown, the stored clock-in text where it is empty.
using SlotNames = std::array<QString, keys::kSlotCount>;
QString stillInNotice(const SlotClockIns& slotClockIns, const SlotNames& openedAs,
                      const SlotNames& roster, const SlotNames& since);

// The day the shop's opening time belongs to, as stored beside it; a store
// from before the date was kept reads as the given day. When the program runs
// past midnight the new day opens at 0:00:00, the shop being open as it
// began.
QDate openingDay(const QString& stored, const QDate& otherwise);
inline const QString kMidnightOpening = QStringLiteral("0:00:00");

} // namespace quillo
