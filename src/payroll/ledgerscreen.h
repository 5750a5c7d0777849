#pragma once
// The shift ledger screen (勤務記録), reached from the payroll screen: the
// open period's shifts of one employee, newest first, where the owner changes
// a shift's times, adds a missing shift, withdraws a wrong one or restores a
// withdrawn one, each with a reason, reads a shift's trail of corrections as a
// table, and answers the employees' correction requests. The closed periods
// are offered by their dates, to read only.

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
    QLabel* periodLabel = nullptr;      // "期間"
    QComboBox* periodCombo = nullptr;   // the open period first, then the closed ones, newest first
    QTableWidget* shiftTable = nullptr; // the employee's shifts of the open period
    QLabel* clockInLabel = nullptr;     // "出勤"
    QLineEdit* clockInEdit = nullptr;
    QLabel* clockOutLabel = nullptr; // "退勤"
    QLineEdit* clockOutEdit = nullptr;
    QLabel* momentHintLabel = nullptr; // how to type a moment
    QLabel* reasonLabel = nullptr;     // "理由"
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
    // What a planned correction changes: the shift's minutes, and the slot's
    // hours and pay for the period as the payroll will show them.
    QString effectText(const ShiftRow* old, const CorrectionPlan& plan, int slot,
                       const QDate& today) const;
    const ShiftRow* selectedRow() const;

    // Whether the period shown is the open one, where corrections go.
    bool showsOpenPeriod() const;
    void showPeriod();

    std::array<QString, keys::kSlotCount> m_names;
    Period m_period;         // the open period
    QList<Period> m_periods; // as offered, the open one first
    CorrectionRules m_rules;
    QList<RequestRow> m_openRequests;
    // The request whose change is being booked, answered in its commit.
    std::optional<QString> m_accepting;
};

} // namespace quillo
