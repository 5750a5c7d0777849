/*
 * Decides from stored texts and counters whether the shop may open or close, and words the notice
 * that refuses closing. The functions keep no state: the screens hold the counter, the mode and
 * the clock-in flag as texts and pass them in, and the texts are turned into numbers here for
 * comparing.
 */
#include "shopday.h"

#include "clock/punchtexts.h"

#include "common/textconv.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

bool storedSwitchOn(const QString& stored) {
    return strictNumber(stored) == 1.0;
}

QString switchStateText(bool on) {
    return on ? u"1"_s : u"0"_s;
}

QString countSwitch(const QString& switchCounter, bool nowOn) {
    return numberToText(lenientNumber(switchCounter) + (nowOn ? -1 : 1));
}

namespace {

// The mode is compared as a number, as the counter is.
bool inMode(const QString& panelMode, const QString& mode) {
    const auto value = strictNumber(panelMode);
    // Two empty optionals compare equal, so without the first test a mode that is no number could
    // match another such text.
    return value && value == strictNumber(mode);
}

} // namespace

PanelOutcome panelOutcome(const QString& switchCounter, const QString& panelMode) {
    const auto counter = strictNumber(switchCounter);
    // With eight switches the counter must be exactly -8: "-8" in mode "1" opens, while "-7", or
    // "-8" in mode "2", falls through to CheckPower.
    if (counter == -double(keys::kSwitchCount) && inMode(panelMode, kOpeningMode))
        return PanelOutcome::OpenShop;
    if (counter == 0.0 && inMode(panelMode, kClosingMode))
        return PanelOutcome::CloseShop;
    return PanelOutcome::CheckPower;
}

QString clockedInFlagFor(const SlotClockIns& slotClockIns) {
    const bool any = std::any_of(slotClockIns.begin(), slotClockIns.end(),
                                 [](const QString& clockIn) { return !clockIn.isEmpty(); });
    return any ? u"1"_s : u"0"_s;
}

bool someoneClockedIn(const QString& clockedInFlag) {
    return strictNumber(clockedInFlag) == 1.0;
}

QString stillInNotice(const SlotClockIns& slotClockIns, const SlotNames& openedAs,
                      const SlotNames& roster, const SlotNames& since) {
    QStringList lines;
    for (size_t i = 0; i < slotClockIns.size(); ++i) {
        // The same emptiness test as in clockedInFlagFor, so the notice names exactly the slots
        // that set the flag.
        if (slotClockIns[i].isEmpty())
            continue;
        const QString name = !openedAs[i].isEmpty() ? openedAs[i]
                             : !roster[i].isEmpty() ? roster[i]
                                                    : PunchTexts::employee(QString(), int(i) + 1);
        const QString at = since[i].isEmpty() ? slotClockIns[i] : since[i];
        lines.append(kClockedInMark + (u' ' + name) + u"（出勤 "_s + at + u"）"_s);
    }
    return u"まだ退勤処理が出来ていない人がいます。退勤処理を完了させてください。"_s +
           u"\n\nまだ退勤していない人：\n"_s + lines.join(u'\n') +
           u"\n\n退勤の打刻を忘れた人がいるときは、その人の代わりに退勤を押さず、"
           u"オーナーが「オーナ管理」の勤務記録でその勤務に本当の退勤時刻を入れて閉じてください。"_s;
}

// With today as the fallback, an unreadable date counts as today, and the control panel then does
// not turn the day over.
QDate openingDay(const QString& stored, const QDate& otherwise) {
    const QDate day = QDate::fromString(stored, Qt::ISODate);
    return day.isValid() ? day : otherwise;
}

} // namespace quillo
