#pragma once
// The shift ledger screen (勤務記録), reached from the payroll screen: the
// open period's shifts of one employee, newest first, where the owner changes
// a shift's times, adds a missing shift or withdraws a wrong one, each with a
// reason, and reads a shift's trail of corrections.

#include "clock/corrections.h"
#include "store/keys.h"
#include "ui/screen.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillo {

class ShiftLedgerScreen final : public Screen {
    Q_OBJECT
public:
    explicit ShiftLedgerScreen(ScreenContext& context);

    void load() override;

    QLabel* Label1 = nullptr;        // "従業員"
    QComboBox* Combo1 = nullptr;     // the employee
    QTableWidget* List1 = nullptr;   // the employee's shifts of the open period
    QLabel* Label2 = nullptr;        // "出勤"
    QLineEdit* Text1 = nullptr;      // clock-in as typed
    QLabel* Label3 = nullptr;        // "退勤"
    QLineEdit* Text2 = nullptr;      // clock-out as typed
    QLabel* Label5 = nullptr;        // how to type a moment
    QLabel* Label4 = nullptr;        // "理由"
    QLineEdit* Text3 = nullptr;      // the reason
    QPushButton* Command1 = nullptr; // 変更
    QPushButton* Command2 = nullptr; // 追加
    QPushButton* Command3 = nullptr; // 取消
    QPushButton* Command4 = nullptr; // 履歴
    QPushButton* Command5 = nullptr; // 戻る

    // The shown employee's rows, in the list's order.
    QList<ShiftRow> shownRows;

private:
    void showSlot();
    void selectRow();
    void correct(CorrectionKind kind);
    void showTrail();
    void back();
    int selectedSlot() const;
    const ShiftRow* selectedRow() const;

    std::array<QString, keys::kSlotCount> m_names;
    Period m_period;
    CorrectionRules m_rules;
};

} // namespace quillo
