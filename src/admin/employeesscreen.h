#pragma once
// The employees' details screen (従業員情報), reached from the settings and
// the payroll screen: beside each named slot of the roster, the employee's
// code, the name's reading, sex, hire date, scheduled days a week and hours
// a day, whether a student limited to 28 hours a week, and the language of
// the time recorder; and the shop's name the records print. "OK" saves and
// goes back, "キャンセル" goes back.

#include "store/keys.h"
#include "ui/screen.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class EmployeeDetailsScreen final : public Screen {
    Q_OBJECT
public:
    explicit EmployeeDetailsScreen(ScreenContext& context);

    void load() override;

    // Set right after showing: the screen to go back to, and for the
    // settings screen the return flag it had, so that its "OK" still leads
    // where it did.
    ScreenId returnTo = ScreenId::Settings;
    QString settingsReturnFlag = QStringLiteral("0");

    // One row per slot, k = 1..10 at index k - 1.
    struct Row {
        QLabel* name = nullptr;
        QLineEdit* code = nullptr;
        QLineEdit* kana = nullptr;
        QComboBox* sex = nullptr;
        QLineEdit* hireDate = nullptr;
        QLineEdit* days = nullptr;
        QLineEdit* hours = nullptr;
        QCheckBox* student = nullptr;
        QComboBox* language = nullptr;
    };
    std::array<Row, keys::kSlotCount> rows;
    QLabel* hintLabel = nullptr;
    // The shop's name, which the wage ledger prints.
    QLabel* shopNameLabel = nullptr;
    QLineEdit* shopNameEdit = nullptr;
    QLabel* longHolidaysLabel = nullptr;
    QLineEdit* longHolidaysEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void confirm();
    void back();

    std::array<QString, keys::kSlotCount> m_names;
};

} // namespace quillo
