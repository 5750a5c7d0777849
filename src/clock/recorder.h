#pragma once
// The time recorder screen (Form4): an employee presses the button with their
// name, then 出勤 or 退勤. Every visit ends with one punch or a cancel, after
// which the screen writes the running state back and hands over to the control
// panel.

#include "clock/attendancelog.h"
#include "clock/punchlanguage.h"
#include "clock/punchtime.h"
#include "leave/leavesheet.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "ui/screen.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace quillo {

struct Booking;
struct PunchContext;
struct SlotTexts;

// One employee slot's running state while the screen is open, as texts.
struct SlotWork {
    QString slotName;
    QString clockInText;   // the open shift; empty when not clocked in
    QString shiftMinutes;  // minutes of the shift a clock-out just closed
    QString loadedMinutes; // the total as it stood at load
    QString totalMinutes;
    QString workedDays;
};

class Form4 final : public Screen {
    Q_OBJECT
public:
    explicit Form4(ScreenContext& context);

    void load() override;
    void unload() override;

    // The name buttons of slots 1..10.
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr; // 出勤
    QPushButton* Command12 = nullptr; // 退勤
    QPushButton* Command13 = nullptr; // キャンセル
    // The employee asks the owner to correct a punch.
    QPushButton* requestButton = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* exactMinutesOption = nullptr;
    QLabel* Label1 = nullptr;  // the selected name
    QLabel* Label67 = nullptr; // the clock
    QLabel* Label68 = nullptr; // the instructions
    QTimer* Timer1 = nullptr;

    // Slot k's record is slotWork[k - 1].
    std::array<SlotWork, keys::kSlotCount> slotWork;
    QString selectedName;
    QString roundedHour;
    QString roundedMinute;
    QString clockOutText;

private:
    void showTime();
    void select(int slot);
    void clockIn();
    void clockOut();
    void cancel();
    void handOver();
    // A window, in the employee's language, for the punch, the real time and
    // the reason; the request lands on the owner's shift ledger.
    void askForCorrection();
    // The punching employee's language, in force until the hand-over.
    void speakTo(int slot);
    void tellLeaveDuty();
    // The loaded texts a punch books on, and what it booked, kept for the
    // write-back at close.
    static SlotTexts loadedTexts(const SlotWork& slot);
    PunchContext punchContext();
    void keep(const Booking& booking);

    SlotWork& work(int slot) { return slotWork[size_t(slot - 1)]; }
    QPushButton*& nameButton(int slot);

    RoundingUnit m_unit = RoundingUnit::Exact;
    // The ledger as loaded: the open pay period, each slot's open shift, and
    // the owner's limit for a shift's length.
    QString m_periodId;
    std::array<std::optional<ShiftRow>, keys::kSlotCount> m_openRows;
    int m_overLongHours = kDefaultOverLongHours;
    // The punch's ledger row, written in the same commit as the keys.
    std::optional<ShiftRow> m_shift;
    bool m_closesOpenRow = false;
    // The pressed name button: a punch is booked to this slot, so two slots
    // sharing a name each keep their own shift.
    int m_selectedSlot = 0;
    // Told once the control panel is up, so the user reads them over the
    // screen that already holds the booked punch.
    QStringList m_afterHandOver;
    // The punch's log record and moment, owed by the store in the commit at
    // close; m_logOwed once that commit landed.
    std::optional<PunchRecord> m_punchRecord;
    QDateTime m_punchedAt;
    std::optional<OwedLogRecord> m_logOwed;
    // Each slot's language, and the translation of the visit's punch.
    std::array<QString, keys::kSlotCount> m_languages;
    // Each slot's schedule, for the leave duty told at a clock-in.
    std::array<EmployeeSchedule, keys::kSlotCount> m_schedules;
    std::optional<PunchTranslation> m_translation;
    // What the punch booked, told once it is stored.
    QString m_confirmation;
    bool m_booked = false;
    // The running state could not be read: nothing is punched or written back.
    bool m_unread = false;
};

} // namespace quillo
