#pragma once
// Form6, the payroll screen: the owner's view of the current pay period, with
// the attendance record viewer, the period reset, the labour-cost printout,
// the owner password change and the owner's copy of the records.

#include "payroll/payrollgrid.h"
#include "ui/screen.h"

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quillo {

namespace ui {
class FrameLine;
}

class Form6 final : public Screen {
    Q_OBJECT
public:
    explicit Form6(ScreenContext& context);

    void load() override;

    // The cells of one slot's row. Slot k holds Command(2+k), Label(10+k),
    // Label(30+k), Label(40+k) and so on, each control named so.
    struct Row {
        QPushButton* name;
        QLabel* days;
        QLabel* hours;
        QLabel* wage;
        QLabel* pay;
        QLabel* monthlyTransport;
        QLabel* dailyTransport;
        QLabel* transport;
        QLabel* total;
    };
    std::array<Row, keys::kSlotCount> rows{};
    // The worked minutes of each slot as stored; never shown.
    std::array<QString, keys::kSlotCount> periodMinutes;
    // The name of each slot as stored, which its button shows.
    std::array<QString, keys::kSlotCount> slotNames;

    QLabel* Label104;
    QLabel* Label105;
    QLabel* Label106;
    ui::FrameLine* Shape1;

    QLabel* Label103;
    QLineEdit* Text1;
    QLabel* Label10;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command2;
    QPushButton* Command16;
    QPushButton* Command13;
    QPushButton* Command1;
    // The owner's copy of the store, the logs and the archive to a folder.
    QPushButton* Command17;

    ui::FrameLine* Shape2;
    QLabel* Label101;
    QPushButton* Command15;
    QListWidget* List1;

    ui::FrameLine* Shape3;
    QLabel* Label102;
    QLineEdit* Text2;
    QPushButton* Command14;

    // The figures exactly as the screen shows them now.
    PayrollGrid shownGrid() const;

private:
    void showLog(int slot);
    void clearLog();
    void resetPeriod();
    void printSummary();
    void changePassword();
    void toControlPanel();
    void toSettings();
    void copyRecordsToFolder();
};

} // namespace quillo
