#pragma once
// The shift ledger screen (勤務記録), reached from the payroll screen: the
// open period's shifts of one employee, newest first, where the owner changes
// a shift's times, adds a missing shift, withdraws a wrong one or restores a
// withdrawn one, each with a reason, and reads a shift's trail of corrections
// as a table.

#include "clock/corrections.h"
#include "store/keys.h"
#include "store/requests.h"
#include "ui/screen.h"

#include <QSet>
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

    QLabel* employeeLabel = nullptr; // "従業員"
    QComboBox* employeeCombo = nullptr;
    QTableWidget* shiftTable = nullptr; // the employee's shifts of the open period
    QLabel* clockInLabel = nullptr; // "出勤"
    QLineEdit* clockInEdit = nullptr;
    QLabel* clockOutLabel = nullptr; // "退勤"
    QLineEdit* clockOutEdit = nullptr;
    QLabel* momentHintLabel = nullptr; // how to type a moment
    QLabel* reasonLabel = nullptr; // "理由"
    QLineEdit* reasonEdit = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* withdrawButton = nullptr;
    QPushButton* trailButton = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* restoreButton = nullptr;
    // The employees' open correction requests, with their number.
    QPushButton* requestsButton = nullptr;

    // The shown employee's rows, in the list's order.
    QList<ShiftRow> shownRows;
    // The shifts an open request asks about, flagged in the list.
    QSet<QString> requestedShifts;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSlot();
    void selectRow();
    void correct(CorrectionKind kind);
    void showTrail();
    // The open requests in a window of their own: each accepted as a change
    // of its shift, or declined with the owner's reason.
    void showRequests();
    void acceptRequest(const RequestRow& asked);
    void declineRequest(const RequestRow& asked, const QString& answer);
    void back();
    int selectedSlot() const;
    const ShiftRow* selectedRow() const;

    std::array<QString, keys::kSlotCount> m_names;
    Period m_period;
    CorrectionRules m_rules;
    QList<RequestRow> m_openRequests;
    // The request whose change is being booked, answered in its commit.
    std::optional<QString> m_accepting;
};

} // namespace quillo
