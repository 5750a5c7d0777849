#pragma once
// Form6, the payroll screen: the owner's view of the current pay period, with
// the attendance record viewer, the period reset, the labour-cost printout,
// the owner password change and the owner's copy of the records.

#include "payroll/payrollgrid.h"
#include "store/employees.h"
#include "store/ledger.h"
#include "ui/cellgrid.h"
#include "ui/screen.h"

#include <QSet>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillo {

struct ExportKind;

namespace ui {
class FrameLine;
class LineList;
} // namespace ui

class Form6 final : public Screen {
    Q_OBJECT
public:
    explicit Form6(ScreenContext& context);

    void load() override;

    // The cells of one slot's row. Slot k holds Command(2+k), Label(10+k),
    // Label(30+k), Label(40+k) and so on, each named so: the button a
    // control, the figures cells of figuresGrid.
    struct Row {
        QPushButton* name = nullptr;
        ui::GridCell* days = nullptr;
        ui::GridCell* hours = nullptr;
        ui::GridCell* wage = nullptr;
        ui::GridCell* pay = nullptr;
        ui::GridCell* monthlyTransport = nullptr;
        ui::GridCell* dailyTransport = nullptr;
        ui::GridCell* transport = nullptr;
        ui::GridCell* total = nullptr;
        // marksLabel1..10: shifts to check, the minimum wage, the agreement.
        ui::GridCell* marks = nullptr;
    };
    // Every figure of the rows and their marks, painted as one widget.
    ui::CellGrid* figuresGrid = nullptr;
    std::array<Row, keys::kSlotCount> rows{};
    // The worked minutes of each slot as stored; never shown.
    std::array<QString, keys::kSlotCount> periodMinutes;
    // The name of each slot as stored, which its button shows.
    std::array<QString, keys::kSlotCount> slotNames;

    QLabel* marksHeaderLabel = nullptr;

    QLabel* Label104 = nullptr;
    QLabel* Label105 = nullptr;
    QLabel* Label106 = nullptr;
    ui::FrameLine* Shape1 = nullptr;

    // The open period first, then the closed ones by their dates, newest
    // first: a closed one is shown, printed and exported as it was paid.
    QComboBox* periodCombo = nullptr;

    QLabel* Label103 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label10 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    // The legal break, when the owner chose it: 45 or 60 minutes by the shift.
    QRadioButton* legalBreakOption = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command1 = nullptr;
    // The owner's copy of the store, the logs and the archive to a folder.
    QPushButton* copyRecordsButton = nullptr;
    // The labour-law breakdown per employee.
    QPushButton* breakdownButton = nullptr;
    // The period as a CSV file and the summary as a PDF file, into a folder.
    QPushButton* exportCsvButton = nullptr;
    QPushButton* exportPdfButton = nullptr;
    // The file for a payroll program, in the time format and encoding chosen
    // beside it.
    QPushButton* payrollImportButton = nullptr;
    QComboBox* importTimeCombo = nullptr;
    QComboBox* importEncodingCombo = nullptr;
    // The records the law asks for, as pages: 出勤簿 and 賃金台帳.
    QPushButton* attendanceBookButton = nullptr;
    QPushButton* wageLedgerButton = nullptr;
    // The shift ledger, where the owner corrects the shifts behind the totals.
    QPushButton* shiftLedgerButton = nullptr;
    QPushButton* employeeDetailsButton = nullptr; // "従業員情報"
    QPushButton* leaveButton = nullptr;           // "有給休暇"
    QLabel* leaveDutyLabel = nullptr;             // who is short of the five days of leave

    ui::FrameLine* Shape2 = nullptr;
    QLabel* Label101 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* archivedLogsButton = nullptr;
    ui::LineList* List1 = nullptr;

    ui::FrameLine* Shape3 = nullptr;
    QLabel* Label102 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command14 = nullptr;

    // The figures exactly as the screen shows them now.
    PayrollGrid shownGrid() const;

private:
    void showLog(int slot);
    void clearLog();
    // The kept copies of the shown employee's cleared logs, read-only.
    void showArchivedLogs();
    void resetPeriod();
    void printSummary();
    void changePassword();
    void toControlPanel();
    void toSettings();
    void copyRecordsToFolder();
    void showBreakdown();

    // Shows the grid's figures in the cells.
    void showGrid(const PayrollGrid& grid);
    // The period chosen in periodCombo: the open one as computed now, a
    // closed one from its figures.
    void showChosenPeriod();
    // The period shown: the open one, or the closed one chosen.
    std::optional<Period> shownPeriod();
    bool showsOpenPeriod() const;
    // The open period's rows whole, for the exports; false (and the owner
    // told) when they cannot be read.
    bool readOpenShiftRows();

    // The figures shown, behind every page: the grid, 内訳, the printout and
    // the exports.
    PayrollGrid m_grid;
    PayrollGrid m_openGrid; // the open period's, computed at load
    QDate m_openAsOf;       // the day its figures are as of
    // Whether its rows were read whole, or only as the pay takes them.
    bool m_openRowsRead = false;
    // The students on a residence status that limits their week, and the
    // day the week starts, for the mark of a week over it.
    QSet<int> m_students;
    QList<DayRange> m_longHolidays;
    Qt::DayOfWeek m_weekStart = Qt::Sunday;
    QString m_resetDate;     // as stored, for the open period
    QList<Period> m_periods; // as offered in periodCombo
    // The first entry of a password change, until the second is typed.
    std::optional<QString> m_firstPassword;
    QStringList summaryLines() const;
    // The end of the period shown, as the printout names it.
    QString shownPeriodEnd() const;
    // Before a page goes out: with shifts still to check, whether the owner
    // goes on anyway.
    bool goOnWithShiftsToCheck(const QString& what);
    // The open period, or nothing (and the owner told) when it cannot be read.
    std::optional<Period> openPeriod();
    // The period shown as that kind of file, in a folder the owner picks.
    // The kind's file, or with pages its pages for people as a PDF.
    void exportPeriod(const ExportKind& kind, bool pages = false);
    void toShiftLedger();
    void toEmployeeDetails();
    void toLeave();
};

} // namespace quillo
