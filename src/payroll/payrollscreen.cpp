#include "payrollscreen.h"

#include "admin/employeesscreen.h"
#include "admin/passwordrecord.h"
#include "admin/settingsscreen.h"
#include "clock/attendancelog.h"
#include "clock/books.h"
#include "clock/recordscopy.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "leave/leavesheet.h"
#include "payroll/exportkinds.h"
#include "payroll/labourpay.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "payroll/workweeks.h"
#include "store/employees.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "ui/linelist.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/shapedtext.h"
#include "ui/uikit.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

namespace colour = ui::colour;

// One column of the grid: its header label, the number of its slot-1 control,
// the cells' background and the row's member they are kept in; its place is
// the column of the same index in the layout.
struct GridColumn {
    int headerNumber;
    const char16_t* header;
    int firstNumber;
    QColor background;
    ui::GridCell* Form6::Row::*cell; // null for the name buttons
};

const GridColumn kColumns[] = {
    {9, u"アルバイト氏名", 3, colour::lightCyan, nullptr},
    {1, u"日数", 11, colour::white, &Form6::Row::days},
    {2, u"勤務時間", 31, colour::white, &Form6::Row::hours},
    {3, u"時給", 41, colour::white, &Form6::Row::wage},
    {4, u"給料計", 51, colour::lightGreen, &Form6::Row::pay},
    {5, u"月〆", 61, colour::white, &Form6::Row::monthlyTransport},
    {6, u"日〆", 71, colour::white, &Form6::Row::dailyTransport},
    {7, u"交通費計", 81, colour::lightGreen, &Form6::Row::transport},
    {8, u"総合計", 91, colour::midGreen, &Form6::Row::total},
};
constexpr int kColumnCount = int(std::extent_v<decltype(kColumns)>);
const QString kMarksHeader = u"確認"_s;

// A grid header sizes itself to its caption; only its left is given.
struct Layout {
    int width, height;
    int headerTop;
    int headerLefts[kColumnCount];
    ui::TwipsColumn gridColumns[kColumnCount];
    ui::TwipsRows gridRows;
    // The marks of each row, right of the grid, and their header.
    ui::TwipsColumn marksColumn;
    int marksHeaderLeft;
    // The totals row, framed in yellow.
    ui::Twips shape1, label104, label105, label106;
    ui::Twips periodCombo; // above the record viewer
    ui::Twips label103, text1, label10, option1, option2, option3, legalBreakOption;
    ui::Twips command2, command16, command13, command1;
    // The owner's copy of the records, above the printout.
    ui::Twips copyRecordsButton;
    // The labour-law breakdown, left of the copy.
    ui::Twips breakdownButton;
    // The period out of the program, beside the reset.
    ui::Twips exportCsvButton, exportPdfButton;
    // The shift ledger, above the reset.
    ui::Twips shiftLedgerButton;
    // The employees' details, above the breakdown; the file for a payroll
    // program above the shift ledger, its choices above the copy.
    ui::Twips employeeDetailsButton, payrollImportButton, importTimeCombo, importEncodingCombo;
    // The records' pages, under the grid beside its totals.
    ui::Twips attendanceBookButton, wageLedgerButton;
    // Paid leave, right of the file's choices, and under it who is short
    // of the five days.
    ui::Twips leaveButton, leaveDutyLabel;
    // The record viewer, framed in blue.
    ui::Twips shape2, label101, command15, list1;
    // The kept copies of cleared logs, under the list, and their window.
    ui::Twips archivedLogsButton;
    int archiveWidth, archiveHeight;
    // The password change, framed in red.
    ui::Twips shape3, label102, text2, command14;
};
constexpr Layout kLayout{.width = 12660,
                         .height = 6810,
                         .headerTop = 660,
                         .headerLefts = {3420, 4740, 5220, 6120, 6780, 7800, 8520, 9060, 10140},
                         .gridColumns = {{3360, 1335},
                                         {4800, 375},
                                         {5280, 615},
                                         {6000, 615},
                                         {6660, 855},
                                         {7620, 735},
                                         {8460, 555},
                                         {9060, 735},
                                         {9960, 915}},
                         .gridRows = {.top = 1020, .step = 240, .height = 255},
                         .marksColumn = {10920, 1620},
                         .marksHeaderLeft = 10980,
                         .shape1 = {6540, 3540, 4455, 435},
                         .label104 = {6600, 3600, 975, 255},
                         .label105 = {8880, 3600, 975, 255},
                         .label106 = {9900, 3600, 975, 255},
                         .periodCombo = {180, 60, 3015, 315},
                         .label103 = {3600, 120, 1695, 315},
                         .text1 = {5280, 120, 2055, 270},
                         .label10 = {7680, 180, 780, 240},
                         .option1 = {8460, 180, 795, 255},
                         .option2 = {9240, 180, 795, 255},
                         .option3 = {10020, 180, 795, 255},
                         .legalBreakOption = {10800, 180, 795, 255},
                         .command2 = {8100, 5460, 1335, 495},
                         .command16 = {9600, 5460, 1335, 495},
                         .command13 = {8100, 6060, 1335, 495},
                         .command1 = {9600, 6060, 1335, 495},
                         .copyRecordsButton = {9600, 4860, 1335, 495},
                         .breakdownButton = {6660, 4860, 1335, 495},
                         .exportCsvButton = {6660, 5460, 1335, 495},
                         .exportPdfButton = {6660, 6060, 1335, 495},
                         .shiftLedgerButton = {8100, 4860, 1335, 495},
                         .employeeDetailsButton = {6660, 4260, 1335, 495},
                         .payrollImportButton = {8100, 4260, 1335, 495},
                         .importTimeCombo = {9600, 4170, 1335, 300},
                         .importEncodingCombo = {9600, 4500, 1335, 300},
                         .attendanceBookButton = {3480, 3780, 1335, 495},
                         .wageLedgerButton = {4920, 3780, 1335, 495},
                         .leaveButton = {11100, 4260, 1335, 495},
                         .leaveDutyLabel = {11100, 4860, 1440, 1695},
                         .shape2 = {180, 420, 3015, 6195},
                         .label101 = {300, 540, 1395, 315},
                         .command15 = {1740, 540, 1335, 315},
                         .list1 = {300, 1020, 2775, 5280},
                         .archivedLogsButton = {300, 6315, 2775, 255},
                         .archiveWidth = 5400,
                         .archiveHeight = 6000,
                         .shape3 = {3420, 4500, 3135, 2115},
                         .label102 = {3660, 4560, 2655, 1275},
                         .text2 = {3660, 6180, 1335, 270},
                         .command14 = {5040, 6060, 1335, 495}};

const QString kPasswordHelp =
    u"最初は空白になっているオーナーパスワードの変更ができます。\u3000パスワード設定により管理者以外の設定フォームの立ち入りを制限できます。\u3000設定したパスワードは絶対に忘れないようにしてください"_s;
const QString kPrintFailed =
    u"印刷に失敗しました。プリンターが正常に接続されているか確認してください"_s;

// A bordered label with centred text.
QLabel* addCell(QWidget* parent, const char* name, const ui::Twips& at, const QColor& fill) {
    QLabel* label = ui::addBorderedLabel(parent, name, QString(), at, fill);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A figure wider than its cell shows from its first character, clipped at the
// right with the whole text in its tooltip, rather than centred with both
// ends cut off, where 1416.66666666667 would read as .666666.
// A cell is a label or a cell of a grid, in the font given.
template <typename Cell> void setCellText(Cell* cell, const QFont& font, const QString& text) {
    cell->setText(text);
    const bool fits = ui::shapedAdvance(font, text) <= cell->contentsRect().width();
    cell->setAlignment(fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // A tooltip that looks like markup is read as markup; such a text (an
    // amount is stored as typed) goes in escaped, to show as it stands.
    const QString tip = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
    cell->setToolTip(fits ? QString() : tip);
}

} // namespace

Form6::Form6(ScreenContext& context) : Screen(context, ScreenId::Payroll) {
    ui::setupFixedWindow(this, u"給料"_s, kLayout.width, kLayout.height);

    Shape1 = new ui::FrameLine(this, "Shape1", colour::yellow, 2, kLayout.shape1);
    Shape2 = new ui::FrameLine(this, "Shape2", colour::blue, 3, kLayout.shape2);
    Shape3 = new ui::FrameLine(this, "Shape3", colour::red, 3, kLayout.shape3);

    // Made before the name buttons, which stand above it.
    figuresGrid = new ui::CellGrid(this, "figuresGrid");
    for (int c = 0; c < kColumnCount; ++c) {
        const GridColumn& column = kColumns[c];
        QLabel* header = ui::addBorderedLabel(
            this, ui::controlName("Label", column.headerNumber).constData(),
            QString::fromUtf16(column.header), {kLayout.headerLefts[c], kLayout.headerTop, 0, 0},
            colour::lightRed);
        header->adjustSize();

        for (int k = 1; k <= keys::kSlotCount; ++k) {
            const ui::Twips at = ui::cell(kLayout.gridColumns[c], kLayout.gridRows, k - 1);
            const int number = column.firstNumber + k - 1;
            Row& row = rows[k - 1];
            if (!column.cell) {
                row.name = ui::addButton(this, ui::controlName("Command", number).constData(),
                                         QString(), at);
                ui::setBackground(row.name, column.background);
                connect(row.name, &QPushButton::clicked, this, [this, k] { showLog(k); });
            } else {
                row.*column.cell = figuresGrid->addCell(
                    ui::controlName("Label", number).constData(), at, column.background);
            }
        }
    }

    marksHeaderLabel =
        ui::addBorderedLabel(this, "marksHeaderLabel", kMarksHeader,
                             {kLayout.marksHeaderLeft, kLayout.headerTop, 0, 0}, colour::lightRed);
    marksHeaderLabel->adjustSize();
    for (int k = 1; k <= keys::kSlotCount; ++k)
        rows[k - 1].marks = figuresGrid->addCell(
            ui::controlName("marksLabel", k).constData(),
            ui::cell(kLayout.marksColumn, kLayout.gridRows, k - 1), colour::white);

    Label104 = addCell(this, "Label104", kLayout.label104, colour::lightRed);
    Label105 = addCell(this, "Label105", kLayout.label105, colour::lightRed);
    Label106 = addCell(this, "Label106", kLayout.label106, colour::lightRed);

    periodCombo = new QComboBox(this);
    periodCombo->setObjectName(u"periodCombo"_s);
    ui::place(periodCombo, kLayout.periodCombo);
    connect(periodCombo, &QComboBox::currentIndexChanged, this, &Form6::showChosenPeriod);

    Label103 = addCell(this, "Label103", kLayout.label103, colour::red);
    Label103->setText(u"リセット実行日"_s);
    Text1 = ui::addLineEdit(this, "Text1", kLayout.text1);
    Text1->setAlignment(Qt::AlignCenter);
    Label10 =
        ui::addBorderedLabel(this, "Label10", u"休憩時間"_s, kLayout.label10, colour::lightRed);
    Option1 = ui::addOption(this, "Option1", u"なし"_s, kLayout.option1);
    Option2 = ui::addOption(this, "Option2", u"30分"_s, kLayout.option2);
    Option3 = ui::addOption(this, "Option3", u"60分"_s, kLayout.option3);
    legalBreakOption = ui::addOption(this, "legalBreakOption", u"法定"_s, kLayout.legalBreakOption);
    // They show the stored choice; the choice is made on the settings screen.
    for (QRadioButton* option : {Option1, Option2, Option3, legalBreakOption}) {
        ui::setBackground(option, colour::grey);
        ui::setTextColour(option, colour::white);
        option->setEnabled(false);
    }

    Command2 = ui::addButton(this, "Command2", u"リセット"_s, kLayout.command2);
    Command16 = ui::addButton(this, "Command16", u"印刷"_s, kLayout.command16);
    Command13 = ui::addButton(this, "Command13", u"設定"_s, kLayout.command13);
    Command1 = ui::addButton(this, "Command1", u"OK"_s, kLayout.command1);
    copyRecordsButton =
        ui::addButton(this, "copyRecordsButton", u"記録のコピー"_s, kLayout.copyRecordsButton);
    breakdownButton = ui::addButton(this, "breakdownButton", u"内訳"_s, kLayout.breakdownButton);
    // The export buttons, each for its kind of the one table of exports.
    const ExportKind& csv = *findExportKind(u"csv"_s);
    const ExportKind& pdf = *findExportKind(u"pdf"_s);
    exportCsvButton = ui::addButton(this, "exportCsvButton", csv.caption, kLayout.exportCsvButton);
    exportPdfButton = ui::addButton(this, "exportPdfButton", pdf.caption, kLayout.exportPdfButton);
    const ExportKind& payrollFile = *findExportKind(u"payroll"_s);
    payrollImportButton = ui::addButton(this, "payrollImportButton", payrollFile.caption,
                                        kLayout.payrollImportButton);
    importTimeCombo = new QComboBox(this);
    importTimeCombo->setObjectName(u"importTimeCombo"_s);
    ui::place(importTimeCombo, kLayout.importTimeCombo);
    for (const auto& [caption, format] : {std::pair{u"分（450）"_s, TimeFormat::Minutes},
                                          {u"時間（7.50）"_s, TimeFormat::Decimal},
                                          {u"時:分（7:30）"_s, TimeFormat::HoursMinutes}})
        importTimeCombo->addItem(caption, int(format));
    importEncodingCombo = new QComboBox(this);
    importEncodingCombo->setObjectName(u"importEncodingCombo"_s);
    ui::place(importEncodingCombo, kLayout.importEncodingCombo);
    importEncodingCombo->addItem(u"UTF-8"_s, int(FileEncoding::Utf8));
    importEncodingCombo->addItem(u"Shift_JIS（CP932）"_s, int(FileEncoding::Cp932));
    const ExportKind& attendance = *findExportKind(u"attendance"_s);
    const ExportKind& wages = *findExportKind(u"wages"_s);
    attendanceBookButton = ui::addButton(this, "attendanceBookButton", attendance.caption,
                                         kLayout.attendanceBookButton);
    wageLedgerButton =
        ui::addButton(this, "wageLedgerButton", wages.caption, kLayout.wageLedgerButton);
    connect(attendanceBookButton, &QPushButton::clicked, this,
            [this, &attendance] { exportPeriod(attendance, true); });
    connect(wageLedgerButton, &QPushButton::clicked, this,
            [this, &wages] { exportPeriod(wages, true); });
    shiftLedgerButton =
        ui::addButton(this, "shiftLedgerButton", u"勤務記録"_s, kLayout.shiftLedgerButton);
    employeeDetailsButton = ui::addButton(this, "employeeDetailsButton", u"従業員情報"_s,
                                          kLayout.employeeDetailsButton);
    leaveButton = ui::addButton(this, "leaveButton", u"有給休暇"_s, kLayout.leaveButton);
    leaveDutyLabel = ui::addLabel(this, "leaveDutyLabel", QString(), kLayout.leaveDutyLabel);
    leaveDutyLabel->setWordWrap(true);
    leaveDutyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::setTextColour(leaveDutyLabel, colour::yellow);

    Label101 = addCell(this, "Label101", kLayout.label101, colour::lightRed);
    Command15 = ui::addButton(this, "Command15", u"表示データ消去"_s, kLayout.command15);
    List1 = new ui::LineList(this);
    List1->setObjectName(u"List1"_s);
    ui::place(List1, kLayout.list1);
    archivedLogsButton =
        ui::addButton(this, "archivedLogsButton", u"保管記録"_s, kLayout.archivedLogsButton);

    Label102 =
        ui::addBorderedLabel(this, "Label102", kPasswordHelp, kLayout.label102, colour::white);
    Label102->setWordWrap(true);
    Label102->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text2 = ui::addLineEdit(this, "Text2", kLayout.text2);
    ui::setPasswordInput(Text2);
    Text2->setAlignment(Qt::AlignCenter);
    Command14 = ui::addButton(this, "Command14", u"パスワード変更"_s, kLayout.command14);

    connect(Command1, &QPushButton::clicked, this, &Form6::toControlPanel);
    connect(Command13, &QPushButton::clicked, this, &Form6::toSettings);
    connect(Command2, &QPushButton::clicked, this, &Form6::resetPeriod);
    connect(Command16, &QPushButton::clicked, this, &Form6::printSummary);
    connect(Command15, &QPushButton::clicked, this, &Form6::clearLog);
    connect(archivedLogsButton, &QPushButton::clicked, this, &Form6::showArchivedLogs);
    connect(Command14, &QPushButton::clicked, this, &Form6::changePassword);
    connect(copyRecordsButton, &QPushButton::clicked, this, &Form6::copyRecordsToFolder);
    connect(breakdownButton, &QPushButton::clicked, this, &Form6::showBreakdown);
    connect(exportCsvButton, &QPushButton::clicked, this, [this, &csv] { exportPeriod(csv); });
    connect(exportPdfButton, &QPushButton::clicked, this, [this, &pdf] { exportPeriod(pdf); });
    connect(payrollImportButton, &QPushButton::clicked, this,
            [this, &payrollFile] { exportPeriod(payrollFile); });
    connect(shiftLedgerButton, &QPushButton::clicked, this, &Form6::toShiftLedger);
    connect(employeeDetailsButton, &QPushButton::clicked, this, &Form6::toEmployeeDetails);
    connect(leaveButton, &QPushButton::clicked, this, &Form6::toLeave);
}

void Form6::load() {
    const QDateTime now = m_ctx.clock.now();
    setWindowTitle(u"人件費概要  "_s + shortDateText(now.date()));

    // Every read of the open sees the file as of one moment, under one lock,
    // rather than a lock and a look at the log for each of some forty
    // statements. The owner is told of a failed read after it, in the order
    // of the reads.
    PayrollInputs inputs;
    Result details;
    QMap<int, EmployeeDetails> employees;
    Result read;
    QList<Period> periods;
    Result leaveRead;
    QList<PressingDuty> duties;
    {
        const SettingsStore::Snapshot oneView(m_ctx.store);
        // The figures need only what the pay takes of each row; the exports
        // read the rows whole when they first need them.
        inputs = readPayrollInputs(m_ctx.store, now.date(), ShiftRead::Pay);
        employees = m_ctx.store.employees().all(details);
        m_longHolidays = readLongHolidays(m_ctx.store, details);
        periods = m_ctx.store.ledger().periods(read);
        duties = pressingDuties(m_ctx.store, now.date(), leaveRead);
    }
    loaded(inputs.read);
    m_openGrid = computeGrid(inputs);
    m_openAsOf = now.date();
    m_openRowsRead = false;
    m_resetDate = inputs.resetDate;
    m_weekStart = inputs.labour.weekStart;
    loaded(details);
    m_students.clear();
    for (auto it = employees.cbegin(); it != employees.cend(); ++it)
        if (it->student)
            m_students.insert(it.key());

    const QSignalBlocker quiet(periodCombo);
    m_periods.clear();
    periodCombo->clear();
    for (const Period& period : periods)
        if (period.isOpen()) {
            m_periods.prepend(period);
            periodCombo->insertItem(0, u"今の期間"_s);
        }
    for (auto it = periods.crbegin(); it != periods.crend(); ++it)
        if (!it->isOpen()) {
            m_periods.append(*it);
            periodCombo->addItem(closedPeriodEndCaption(*it));
        }
    periodCombo->setCurrentIndex(0);
    showChosenPeriod();
    leaveDutyLabel->setText(pressingDutiesText(duties));
    loaded(leaveRead);
    if (m_openGrid.overflowed())
        m_ctx.messages.notice(u"金額が大きすぎて計算できない欄があります（「"_s + overflowText() +
                                  u"」）。設定の時給と交通費を確認してください。"_s,
                              NoticeIcon::Warning);
}

bool Form6::showsOpenPeriod() const {
    const int index = periodCombo->currentIndex();
    return index <= 0 || index >= m_periods.size() || m_periods[index].isOpen();
}

bool Form6::readOpenShiftRows() {
    if (m_openRowsRead)
        return true;
    const PayrollInputs whole = readPayrollInputs(m_ctx.store, m_openAsOf, ShiftRead::Whole);
    if (!loaded(whole.read))
        return false;
    m_openRowsRead = true;
    const bool shown = showsOpenPeriod();
    // Nothing writes the ledger while this screen is shown: the screens take
    // turns, a second copy of the program is locked out, and the command line
    // and the head office's sender only read the shifts. Should the rows read
    // now still not be those the figures came from, the figures are computed
    // again from them and shown, so that no file disagrees with the screen.
    if (!sameRows(whole.ledger, m_openGrid.ledger)) {
        m_openGrid = computeGrid(whole);
        if (shown)
            showGrid(m_openGrid);
        return true;
    }
    for (int i = 0; i < keys::kSlotCount; ++i) {
        m_openGrid.ledger[i].rows = whole.ledger[i].rows;
        if (shown)
            m_grid.ledger[i].rows = whole.ledger[i].rows;
    }
    return true;
}

void Form6::showChosenPeriod() {
    const int index = periodCombo->currentIndex();
    const bool open = showsOpenPeriod();
    if (open) {
        showGrid(m_openGrid);
        Text1->setText(m_resetDate);
    } else {
        const Period& period = m_periods[index];
        Result read;
        const PayrollGrid closed = periodGrid(m_ctx.store, period, m_ctx.clock.now().date(), read);
        if (!loaded(read))
            return;
        showGrid(closed);
        const auto opened = isoMoment(period.openedAt);
        Text1->setText(opened ? momentText(*opened) : QString());
    }
    // A closed period is paid: it is not reset again, nor its start edited.
    Command2->setEnabled(open);
    Text1->setReadOnly(!open);
}

void Form6::showGrid(const PayrollGrid& grid) {
    m_grid = grid;
    switch (grid.breakChoice) {
    case BreakChoice::None:
        Option1->setChecked(true);
        break;
    case BreakChoice::ThirtyMinutes:
        Option2->setChecked(true);
        break;
    case BreakChoice::SixtyMinutes:
        Option3->setChecked(true);
        break;
    }
    // The legal break is the one the pay takes when it is chosen, whatever
    // the flat choice says.
    if (grid.legalBreak)
        legalBreakOption->setChecked(true);
    const QFont& font = figuresGrid->font();
    for (int i = 0; i < keys::kSlotCount; ++i) {
        const SlotFigures& figures = grid.bySlot[i];
        Row& row = rows[i];
        slotNames[i] = figures.name;
        // A long name ends in "…" and is whole on hover, as at the recorder,
        // and whole to a screen reader.
        ui::setCaption(row.name, ui::fittedCaption(row.name, figures.name));
        row.name->setToolTip(figures.name);
        row.name->setAccessibleName(figures.name);
        setCellText(row.days, font, figures.days);
        periodMinutes[i] = figures.minutes;
        setCellText(row.hours, font, figures.hours);
        setCellText(row.wage, font, figures.wage);
        setCellText(row.pay, font, figures.pay);
        setCellText(row.monthlyTransport, font, figures.monthlyTransport);
        setCellText(row.dailyTransport, font, figures.dailyTransport);
        setCellText(row.transport, font, figures.transport);
        setCellText(row.total, font, figures.total);
        QString marks = slotMarksText(grid, i);
        // A student over the 28 hours of a week (40 in a long holiday) is
        // named where the owner looks.
        if (m_students.contains(i + 1))
            if (const QString over = studentOverMark(grid, i, m_weekStart, m_longHolidays);
                !over.isEmpty())
                marks += (marks.isEmpty() ? QString() : u"・"_s) + over;
        setCellText(row.marks, font, marks);
        // The month's and year's overtime and holiday work against the
        // agreement, for whoever looks closer.
        if (grid.labourPay && !figures.name.isEmpty())
            row.marks->setToolTip(u"時間外・休日労働 "_s + agreementUseText(grid, i));
        // What the owner must look at stands out, as on 勤務記録.
        row.marks->setBackground(marks.isEmpty() ? colour::white : colour::lightRed);
        // A wage under the minimum is marked where it shows, too.
        row.wage->setBackground(figures.numbers.belowMinimumWage ? colour::lightRed
                                                                 : colour::white);
    }
    setCellText(Label104, Label104->font(), grid.totalPay);
    setCellText(Label105, Label105->font(), grid.totalTransport);
    setCellText(Label106, Label106->font(), grid.totalAll);
}

PayrollGrid Form6::shownGrid() const {
    PayrollGrid grid = m_grid;
    // The legal break shown leaves the flat choice as it was read.
    grid.breakChoice = legalBreakOption->isChecked() ? m_grid.breakChoice
                       : Option3->isChecked()        ? BreakChoice::SixtyMinutes
                       : Option2->isChecked()        ? BreakChoice::ThirtyMinutes
                                                     : BreakChoice::None;
    for (int i = 0; i < keys::kSlotCount; ++i) {
        const Row& row = rows[i];
        SlotFigures& figures = grid.bySlot[i];
        figures.name = slotNames[i];
        figures.days = row.days->text();
        figures.minutes = periodMinutes[i];
        figures.hours = row.hours->text();
        figures.wage = row.wage->text();
        figures.pay = row.pay->text();
        figures.monthlyTransport = row.monthlyTransport->text();
        figures.dailyTransport = row.dailyTransport->text();
        figures.transport = row.transport->text();
        figures.total = row.total->text();
    }
    grid.totalPay = Label104->text();
    grid.totalTransport = Label105->text();
    grid.totalAll = Label106->text();
    return grid;
}

void Form6::showLog(int slot) {
    const QString name = slotNames[slot - 1];
    if (name.isEmpty())
        return;
    List1->clear();
    Label101->setText(name);
    const LogLines read = AttendanceLog(m_ctx.logDir, name).readLines();
    if (!read.ok) {
        m_ctx.messages.notice(read.error, NoticeIcon::Warning);
        return;
    }
    List1->setLines(read.lines);
}

void Form6::clearLog() {
    const QString name = Label101->text();
    if (!m_ctx.messages.confirm(name + u"さんの記録を消去します。よろしいですか？"_s,
                                u"消去確認"_s))
        return;
    // With nobody selected there is no file to touch. A log that could not be
    // archived is still there, and still shown.
    if (!name.isEmpty()) {
        const ClearedLog cleared = AttendanceLog(m_ctx.logDir, name).clear(m_ctx.clock.now());
        if (!cleared) {
            m_ctx.messages.notice(cleared.error, NoticeIcon::Warning);
            return;
        }
        if (!cleared.archivedTo.isEmpty())
            m_ctx.messages.notice(name + u"さんの記録を消去しました。消去した記録の写しは「"_s +
                                  cleared.archivedTo +
                                  u"」に残してあり、「保管記録」で読めます。"_s);
    }
    List1->clear();
    Label101->clear();
}

void Form6::showArchivedLogs() {
    const QString name = Label101->text();
    if (name.isEmpty()) {
        m_ctx.messages.notice(u"保管記録を見る従業員の名前を押してください。"_s);
        return;
    }
    const AttendanceLog log(m_ctx.logDir, name);
    const QStringList copies = log.archivedCopies();
    if (copies.isEmpty()) {
        m_ctx.messages.notice(name + u"さんの消去した記録はありません。"_s);
        return;
    }
    // Its own window over this one, only to read; Esc or 閉じる closes it.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"archiveDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(name + u"さんの保管記録（読み取り専用）"_s);
    dialog->setFixedSize(ui::px(kLayout.archiveWidth), ui::px(kLayout.archiveHeight));
    ui::fixFrame(dialog);
    auto* combo = new QComboBox(dialog);
    combo->setObjectName(u"archiveCombo"_s);
    combo->addItems(copies);
    auto* lines = new ui::LineList(dialog);
    lines->setObjectName(u"archiveList"_s);
    auto* close = new QPushButton(u"閉じる"_s, dialog);
    close->setObjectName(u"closeButton"_s);
    const auto showCopy = [this, log, combo, lines] {
        lines->clear();
        const LogLines read = log.readArchivedCopy(combo->currentText());
        if (!read) {
            m_ctx.messages.notice(read.error, NoticeIcon::Warning);
            return;
        }
        lines->setLines(read.lines);
    };
    connect(combo, &QComboBox::currentIndexChanged, dialog, showCopy);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(combo);
    layout->addWidget(lines);
    layout->addWidget(close, 0, Qt::AlignRight);
    showCopy();
    dialog->open();
}

bool Form6::goOnWithShiftsToCheck(const QString& what) {
    const int count = m_grid.shiftsToCheck();
    if (count == 0)
        return true;
    return m_ctx.messages.confirm(
        u"確認が必要な勤務（未退勤・要確認）が"_s + QString::number(count) +
            u"件あります。勤務記録で確認できます。このまま"_s + what + u"しますか？"_s,
        u"確認"_s);
}

void Form6::resetPeriod() {
    std::optional<Period> open = openPeriod();
    if (!open)
        return;
    const QDateTime asked = m_ctx.clock.now();
    const auto opened = isoMoment(open->openedAt);
    const int count = m_grid.shiftsToCheck();
    const QString toCheck = count == 0 ? QString()
                                       : u"確認が必要な勤務（未退勤・要確認）が"_s +
                                             QString::number(count) + u"件あります。"_s;
    if (!m_ctx.messages.confirm(
            (opened ? momentText(*opened) : QString()) + u" ～ "_s + momentText(asked) +
                u" の期間を締めます。"_s + toCheck +
                u"締めた期間の勤務は修正できなくなります（記録は消えずに残ります）。\n"_s +
                u"現時点までの給料計算データをリセットします。よろしいですか？"_s,
            u"リセット確認"_s, DefaultButton::Cancel))
        return;
    const QDateTime now = m_ctx.clock.now();
    // All twenty totals, the new date and the ledger's period land together
    // or not at all, so a failed write never leaves a half-reset period; with
    // them the period's pay sheet as it is paid now, frozen with the close: a
    // closed period is shown and exported from it, never priced again.
    const PayrollInputs inputs = readPayrollInputs(m_ctx.store, now.date());
    if (!loaded(inputs.read))
        return;
    SettingsStore::Batch batch(m_ctx.store);
    const QString resetDate =
        fillReset(batch, m_ctx.store.ledger(), now, *open, computeGrid(inputs));
    if (!commit(batch))
        return;
    Text1->setText(resetDate);
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::Payroll);
}

void Form6::printSummary() {
    if (!goOnWithShiftsToCheck(u"印刷"_s))
        return;
    if (!m_ctx.messages.confirm(u"現時点の人件費集計を印刷します。よろしいですか？"_s,
                                u"印刷確認"_s))
        return;
    const QStringList lines = summaryLines();
    const Result status = m_ctx.print ? m_ctx.print(lines, ui::printFontFamily())
                                      : Result{false, u"印刷の手段がありません"_s};
    if (!status.ok) {
        qWarning("printing the labour-cost summary failed: %s", qUtf8Printable(status.error));
        m_ctx.messages.notice(kPrintFailed);
    }
}

QString Form6::shownPeriodEnd() const {
    // A closed period ends where it was closed; the open one now.
    const int index = periodCombo->currentIndex();
    const auto closed =
        index > 0 && index < m_periods.size() ? isoMoment(m_periods[index].closedAt) : std::nullopt;
    return momentText(closed ? *closed : m_ctx.clock.now());
}

QStringList Form6::summaryLines() const {
    return printoutLines(Text1->text(), shownPeriodEnd(), shownGrid(), printedBreakdown(m_grid));
}

std::optional<Period> Form6::shownPeriod() {
    const int index = periodCombo->currentIndex();
    if (index > 0 && index < m_periods.size())
        return m_periods[index];
    return openPeriod();
}

std::optional<Period> Form6::openPeriod() {
    Result read;
    const Period open = m_ctx.store.ledger().openPeriod(read);
    if (!loaded(read))
        return std::nullopt;
    return open;
}

void Form6::exportPeriod(const ExportKind& kind, bool pages) {
    const std::optional<Period> open = shownPeriod();
    if (!open || !m_ctx.chooseFolder || !goOnWithShiftsToCheck(u"書き出"_s))
        return;
    const QString folder =
        m_ctx.chooseFolder(this, kind.file + u"の書き出し先のフォルダを選んでください"_s);
    if (folder.isEmpty())
        return;
    const QDate today = m_ctx.clock.now().date();
    const QString path = QDir(folder).filePath(defaultFileName(kind, *open, today, pages));
    if (QFileInfo::exists(path) &&
        !m_ctx.messages.confirm(path + u" はすでにあります。置き換えますか？"_s, u"上書きの確認"_s))
        return;
    if (showsOpenPeriod() && !readOpenShiftRows())
        return;
    // What the screen shows, as the printout takes it.
    ExportSource source{.store = m_ctx.store,
                        .period = *open,
                        .grid = shownGrid(),
                        .breakdown = printedBreakdown(m_grid),
                        .from = Text1->text(),
                        .until = shownPeriodEnd(),
                        .today = today};
    if (kind.takesImportOptions)
        source.import = {TimeFormat(importTimeCombo->currentData().toInt()),
                         FileEncoding(importEncodingCombo->currentData().toInt())};
    if (m_ctx.pdfDocument)
        source.pdf = [this](const QStringList& lines) {
            return m_ctx.pdfDocument(lines, ui::printFontFamily());
        };
    const Document made = pages ? kind.makePages(source) : kind.make(source);
    const Result status = made ? writeExport(kind, made.bytes, path) : Result(made);
    if (!status) {
        m_ctx.messages.notice(kind.caption + u"に失敗しました。"_s + status.error,
                              NoticeIcon::Warning);
        return;
    }
    m_ctx.messages.notice(path + u" に書き出しました。"_s);
}

void Form6::changePassword() {
    // The new password is typed twice, so a slip of the finger cannot lock
    // the owner out; the first entry is held only until the second.
    const QString typed = Text2->text();
    Text2->clear();
    if (!m_firstPassword) {
        m_firstPassword = typed;
        m_ctx.messages.notice(u"確認のため、同じパスワードをもう一度入力して"
                              u"「パスワード変更」を押してください。"_s);
        Text2->setFocus();
        return;
    }
    const bool same = *m_firstPassword == typed;
    m_firstPassword.reset();
    if (!same) {
        m_ctx.messages.notice(u"1回目と2回目のパスワードが違うため、変更していません。"
                              u"はじめから2回入力し直してください。"_s,
                              NoticeIcon::Warning);
        return;
    }
    const QString record = password::recordForChange(typed);
    if (!saved(m_ctx.store.writeValue(keys::password(), record)))
        return;
    m_ctx.messages.notice(u"パスワードを変更しました。"_s);
}

void Form6::toControlPanel() {
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::ControlPanel);
}

void Form6::toSettings() {
    // The settings screen is shown first and told to come back here, then
    // this screen goes.
    auto* settings = m_ctx.host.show<Form3>(ScreenId::Settings);
    if (settings)
        settings->returnFlag = u"1"_s;
    m_ctx.host.close(this);
}

void Form6::showBreakdown() {
    const QStringList lines =
        m_grid.labourPay ? breakdownLines(m_grid) : leaveBreakdownLines(m_grid);
    if (lines.isEmpty()) {
        m_ctx.messages.notice(
            u"深夜割増・時間外割増・休日割増・法定休憩はどれも設定されていません。"
            u"設定画面で選べます。"_s);
        return;
    }
    m_ctx.messages.report(u"内訳"_s, lines);
}

void Form6::copyRecordsToFolder() {
    if (!m_ctx.chooseFolder)
        return;
    const QString folder = m_ctx.chooseFolder(this, u"記録のコピー先のフォルダを選んでください"_s);
    if (folder.isEmpty())
        return;
    const RecordsCopy copy = copyRecords(m_ctx.store, m_ctx.logDir, folder, m_ctx.clock.now());
    if (!copy) {
        m_ctx.messages.notice(u"記録のコピーに失敗しました。"_s + copy.error, NoticeIcon::Warning);
        return;
    }
    m_ctx.messages.notice(u"設定データと出退勤記録を "_s + copy.folder + u" にコピーしました。"_s);
}

void Form6::toShiftLedger() {
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::ShiftLedger);
}

void Form6::toLeave() {
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::Leave);
}

void Form6::toEmployeeDetails() {
    m_ctx.host.close(this);
    if (auto* details = m_ctx.host.show<EmployeeDetailsScreen>(ScreenId::EmployeeDetails))
        details->returnTo = ScreenId::Payroll;
}

} // namespace quillo
