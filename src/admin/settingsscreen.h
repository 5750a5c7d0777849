#pragma once
// Form3, the settings screen: the staff roster (name, hourly wage, monthly and
// daily transport allowance for each of the ten slots), the rounding unit and
// the break deducted per day worked or by the Act, the labour-law premiums,
// the minimum wage and the agreement on overtime.

#include "store/keys.h"
#include "ui/screen.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillo {

class Form3 : public Screen {
    Q_OBJECT
public:
    explicit Form3(ScreenContext& context);

    void load() override;

    // Set to "1" by the payroll screen right after showing this one, so that
    // "OK" leads back there.
    QString returnFlag = QStringLiteral("0");

    static constexpr int kTextCount = 40;
    // Text1..Text40: names in 1..10, wages in 11..20, monthly transport in
    // 21..30, daily transport in 31..40, slot by slot.
    QLineEdit* text(int n) const { return m_texts[n - 1]; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* exactMinutesOption = nullptr;
    QRadioButton* legalBreakOption = nullptr;
    // The labour-law premiums.
    QCheckBox* nightPremiumCheck = nullptr;
    QLineEdit* nightRateEdit = nullptr;
    QLabel* nightRateUnitLabel = nullptr;
    QCheckBox* overtimePremiumCheck = nullptr;
    QLineEdit* overtimeRateEdit = nullptr;
    QLabel* overtimeRateUnitLabel = nullptr;
    QLabel* weeklyLimitLabel = nullptr;
    QComboBox* weeklyLimitCombo = nullptr;
    QLabel* weekStartLabel = nullptr;
    QComboBox* weekStartCombo = nullptr;
    QCheckBox* holidayPremiumCheck = nullptr;
    QLineEdit* holidayRateEdit = nullptr;
    QLabel* holidayRateUnitLabel = nullptr;
    QLabel* overSixtyRateLabel = nullptr;
    QLineEdit* overSixtyRateEdit = nullptr;
    QLabel* overSixtyRateUnitLabel = nullptr;
    QLabel* restDayLabel = nullptr;
    QComboBox* restDayCombo = nullptr;
    QLabel* monthStartLabel = nullptr;
    QComboBox* monthStartCombo = nullptr;
    QLabel* minimumWageLabel = nullptr;
    QLineEdit* minimumWageEdit = nullptr;
    QLabel* minimumWageUnitLabel = nullptr;
    QLabel* minimumWageFromLabel = nullptr;
    QLineEdit* minimumWageFromEdit = nullptr;
    QCheckBox* agreementCheck = nullptr;
    QLabel* agreementMonthLabel = nullptr;
    QLineEdit* agreementMonthEdit = nullptr;
    QLabel* agreementMonthUnitLabel = nullptr;
    QLabel* agreementYearLabel = nullptr;
    QLineEdit* agreementYearEdit = nullptr;
    QLabel* agreementYearUnitLabel = nullptr;
    // The plain line under the choices when one pays less than the Act.
    QLabel* lawNoteLabel = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cancelButton = nullptr;
    // The employees' details: saves this screen as "OK" does, then opens them.
    QPushButton* employeeDetailsButton = nullptr;
    // The over-long limit: a shift longer than this many hours is flagged at
    // its clock-out for the owner to check.
    QLabel* overLongLabel = nullptr;
    QLineEdit* overLongEdit = nullptr;

private:
    // The notice for amounts whose number is not the one they show, or the
    // empty text when every amount reads as shown.
    QString amountsProblem() const;
    // Saving is part of "OK", before the screen closes, so that a save that
    // fails leaves the screen open with what the owner typed. Whether the
    // screen may be left: after a failed read nothing is written, and the
    // owner may still go.
    bool save();
    // The checks and the save of "OK": whether the screen may be left.
    bool checkedAndSaved();
    void confirm();
    void cancel();
    // To the payroll screen when the return flag is set, else the start screen.
    void leave();
    void toEmployeeDetails();
    void openHomePage();
    // The refusal of what the owner typed in the pay options, the minimum
    // wage and the agreement, or the empty text when all of it reads.
    QString payOptionsProblem() const;
    // The wages under the minimum wage in force today, by employee.
    QString wagesUnderMinimumProblem() const;
    void showLawNote();

    std::array<QLineEdit*, kTextCount> m_texts{};
    QButtonGroup* m_roundingGroup = nullptr;
    QButtonGroup* m_breakGroup = nullptr;
    bool m_unread = false; // some stored value could not be read: nothing is written back
};

} // namespace quillo
