#pragma once
// The paid-leave screen (有給休暇), reached from the payroll screen: for one
// employee the grants with the rate that decided each, the days granted,
// taken, carried over, lapsing and left, and the five-day duty; where the
// owner records a day or half day taken, records a grant the program cannot
// know with a reason, or withdraws a mistaken record with a reason.

#include "leave/leavesheet.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "ui/screen.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillo {

class LeaveScreen final : public Screen {
    Q_OBJECT
public:
    explicit LeaveScreen(ScreenContext& context);

    void load() override;

    QLabel* employeeLabel = nullptr; // "従業員"
    QComboBox* employeeCombo = nullptr;
    QLabel* summaryLabel = nullptr;      // granted, taken, carried, lapsing, left; the duty
    QTableWidget* grantTable = nullptr;  // every 基準日 with its rate and days
    QTableWidget* recordTable = nullptr; // the owner's records, withdrawn ones greyed
    QLabel* dayLabel = nullptr;          // "日付"
    QLineEdit* dayEdit = nullptr;
    QCheckBox* halfDayCheck = nullptr; // "半日"
    QLabel* daysLabel = nullptr;       // "付与日数"
    QLineEdit* daysEdit = nullptr;
    QLabel* reasonLabel = nullptr; // "理由"
    QLineEdit* reasonEdit = nullptr;
    QPushButton* takeButton = nullptr;
    QPushButton* grantButton = nullptr;
    QPushButton* withdrawButton = nullptr;
    QPushButton* backButton = nullptr;

    // The shown employee's leave, as on the clock's day.
    LeaveSheet shownSheet;

private:
    void showSlot();
    void record(LeaveKind kind);
    void withdraw();
    void back();
    int selectedSlot() const;
    bool save(SettingsStore::Batch& batch, const Result& checked);

    std::array<QString, keys::kSlotCount> m_names;
    std::array<QString, keys::kSlotCount> m_wages; // as stored
    Period m_period;                               // the open pay period, for its days of leave
    QMap<int, EmployeeSchedule> m_schedules;
};

} // namespace quillo
