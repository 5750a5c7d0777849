/*
 * Shows the shop's settings in one window (roster and pay, rounding, break, premiums, minimum
 * wage, overtime agreement, over-long limit) and writes them back in one batch. load() fills the
 * fields from the store. "OK" and the employee details button both go through checkedAndSaved(),
 * which checks the fields, prepares the log files and then calls save(). save() takes parsed
 * numbers without testing them, so it relies on those checks. After a failed read save() writes
 * nothing but still lets the owner leave. returnFlag decides where leaving leads; load() resets
 * it, so a caller's value has to be set after that.
 */
#include "settingsscreen.h"

#include "admin/employeesscreen.h"
#include "admin/rosterlogs.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "store/choices.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The break choices are placed within Frame2, all others within the window.
// Text1..Text40 fill the four columns from the top, ten to a column.
struct Layout {
    int width, height;
    ui::Twips label7, label5, label1, label2, label3, label4;
    ui::TwipsColumn textColumns[4];
    ui::TwipsRows textRows;
    ui::Twips frame1, option1, option2, option3, exactMinutesOption, label8, frame2, option4,
        option5, option6, legalBreakOption;
    // The labour-law premiums, below the roster.
    ui::Twips nightPremiumCheck, nightRateEdit, nightRateUnitLabel, overtimePremiumCheck,
        overtimeRateEdit, overtimeRateUnitLabel, weeklyLimitLabel, weeklyLimitCombo, weekStartLabel,
        weekStartCombo;
    ui::Twips holidayPremiumCheck, holidayRateEdit, holidayRateUnitLabel, overSixtyRateLabel,
        overSixtyRateEdit, overSixtyRateUnitLabel, restDayLabel, restDayCombo, monthStartLabel,
        monthStartCombo;
    // The minimum wage below the premiums; the agreement under OK.
    ui::Twips minimumWageLabel, minimumWageEdit, minimumWageUnitLabel, minimumWageFromLabel,
        minimumWageFromEdit;
    ui::Twips agreementCheck, agreementMonthLabel, agreementMonthEdit, agreementMonthUnitLabel,
        agreementYearLabel, agreementYearEdit, agreementYearUnitLabel;
    ui::Twips lawNoteLabel; // across the bottom
    ui::Twips command3, command1;
    ui::Twips employeeDetailsButton;       // under the agreement
    ui::Twips cancelButton;                // beside the details, under the agreement
    ui::Twips overLongLabel, overLongEdit; // the over-long limit, in the space under the break
};
// The tenth roster row starts at 1080 + 9 × 360 = 4320 and ends at 4590, clear of the premiums at
// 4740. An eleventh row would reach from 4680 to 4950 and cover them, so more slots mean moving
// everything below the roster.
constexpr Layout kLayout{.width = 8295,
                         .height = 7500,
                         .label7 = {240, 120, 3975, 615},
                         .label5 = {4560, 120, 3495, 375},
                         .label1 = {240, 840, 960, 240},
                         .label2 = {1680, 840, 600, 240},
                         .label3 = {2400, 840, 960, 240},
                         .label4 = {3360, 840, 960, 240},
                         .textColumns = {{120, 1335}, {1560, 855}, {2520, 855}, {3480, 855}},
                         .textRows = {.top = 1080, .step = 360, .height = 270},
                         .frame1 = {4860, 600, 3015, 1695},
                         .option1 = {4980, 780, 2775, 375},
                         .option2 = {4980, 1140, 2775, 375},
                         .option3 = {4980, 1500, 2715, 375},
                         .exactMinutesOption = {4980, 1860, 2715, 375},
                         .label8 = {4680, 2340, 3315, 435},
                         .frame2 = {4860, 2820, 2955, 1395},
                         .option4 = {120, 300, 1215, 195},
                         .option5 = {120, 540, 1335, 375},
                         .option6 = {120, 960, 1155, 315},
                         .legalBreakOption = {1560, 300, 1215, 255},
                         .nightPremiumCheck = {120, 4740, 1335, 315},
                         .nightRateEdit = {1500, 4755, 495, 270},
                         .nightRateUnitLabel = {2040, 4770, 240, 240},
                         .overtimePremiumCheck = {2400, 4740, 1455, 315},
                         .overtimeRateEdit = {3900, 4755, 495, 270},
                         .overtimeRateUnitLabel = {4440, 4770, 240, 240},
                         .weeklyLimitLabel = {120, 5205, 960, 240},
                         .weeklyLimitCombo = {1080, 5160, 1215, 330},
                         .weekStartLabel = {2400, 5205, 1095, 240},
                         .weekStartCombo = {3480, 5160, 915, 330},
                         .holidayPremiumCheck = {120, 5580, 1335, 315},
                         .holidayRateEdit = {1500, 5595, 495, 270},
                         .holidayRateUnitLabel = {2040, 5610, 240, 240},
                         .overSixtyRateLabel = {2400, 5625, 1455, 240},
                         .overSixtyRateEdit = {3900, 5595, 495, 270},
                         .overSixtyRateUnitLabel = {4440, 5610, 240, 240},
                         .restDayLabel = {120, 6045, 960, 240},
                         .restDayCombo = {1080, 6000, 1215, 330},
                         .monthStartLabel = {2400, 6045, 1095, 240},
                         .monthStartCombo = {3480, 6000, 915, 330},
                         .minimumWageLabel = {120, 6465, 960, 240},
                         .minimumWageEdit = {1080, 6435, 735, 270},
                         .minimumWageUnitLabel = {1860, 6450, 240, 240},
                         .minimumWageFromLabel = {2400, 6465, 1095, 240},
                         .minimumWageFromEdit = {3480, 6435, 1215, 270},
                         .agreementCheck = {4995, 5700, 2655, 315},
                         .agreementMonthLabel = {4995, 6045, 255, 240},
                         .agreementMonthEdit = {5280, 6015, 495, 270},
                         .agreementMonthUnitLabel = {5820, 6030, 480, 240},
                         .agreementYearLabel = {6435, 6045, 255, 240},
                         .agreementYearEdit = {6720, 6015, 615, 270},
                         .agreementYearUnitLabel = {7380, 6030, 480, 240},
                         .lawNoteLabel = {120, 6900, 8055, 480},
                         .command3 = {4995, 5085, 1335, 495},
                         .command1 = {6435, 5085, 1215, 495},
                         .employeeDetailsButton = {4995, 6435, 1335, 375},
                         .cancelButton = {6435, 6435, 1215, 375},
                         .overLongLabel = {4680, 4440, 2415, 270},
                         .overLongEdit = {7200, 4440, 615, 270}};

// The captions over the three amount columns, which also name the field of
// an amount the screen refuses.
// The break group's id of the legal break, after the three stored choices.
constexpr int kLegalBreakOption = kChoiceCount;

// Index 0 belongs to the second text column, since the first one holds names. That is why
// amountsProblem() takes one off the column number before it looks up a caption.
const QString kAmountCaptions[3] = {u"時間給"_s, u"交通費（月）"_s, u"交通費（日）"_s};

// Turns a text box number into its store key: the quotient of n - 1 by the slot count is the
// column, the remainder plus one the slot. Text23 gives 22 / 10 = 2 and 22 % 10 + 1 = 3, the
// monthly transport of slot 3. load() and save() both go through here, so a box is written to the
// key it was read from.
StoreKey keyOfText(int n) {
    const int slot = (n - 1) % keys::kSlotCount + 1;
    switch ((n - 1) / keys::kSlotCount) {
    case 0:
        return keys::name(slot);
    case 1:
        return keys::wage(slot);
    case 2:
        return keys::monthlyTransport(slot);
    // The fourth column. load() and save() stop at kTextCount; a number beyond it would land here
    // too, so the range is for the caller to keep.
    default:
        return keys::dailyTransport(slot);
    }
}

// The parent owns the frame through Qt's object tree and deletes it, so the caller has nothing to
// free.
QGroupBox* addFrame(QWidget* parent, const char* name, const QString& title, const ui::Twips& at) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1StringView(name));
    ui::place(frame, at);
    ui::setBackground(frame, ui::colour::cyan);
    return frame;
}

// QButtonGroup reports -1 when no button is selected. An empty optional keeps that apart from
// choice 0, the first option of a group.
std::optional<int> checkedOption(const QButtonGroup* group) {
    const int id = group->checkedId();
    return id < 0 ? std::nullopt : std::optional(id);
}

// Selects the option with this id, or clears the whole group for an empty optional. The id has to
// be one the group holds, because button() returns null for an unknown id and the result is used
// at once.
void showOption(QButtonGroup* group, std::optional<int> option) {
    if (option) {
        group->button(*option)->setChecked(true); // clears the rest of its group
        return;
    }
    // An exclusive group refuses to clear its selected button.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        // Exclusivity has to come back before the owner clicks again, or several options of the
        // group could stay selected together.
        group->setExclusive(true);
    }
}

} // namespace

// Builds and connects the controls and sets the tab order; the stored values arrive later, in
// load().
Form3::Form3(ScreenContext& context) : Screen(context, ScreenId::Settings) {
    ui::setupFixedWindow(this, u"設定"_s, kLayout.width, kLayout.height);
    // The boxes are sized for the Gothic at 9 points; a larger system font
    // would cut the captions off.
    setFont(ui::gothicFont(9, false));

    Label7 =
        ui::addBorderedLabel(this, "Label7",
                             u"アルバイト全員の時給を入力してください。また交通費については月〆か"
                             u"1日毎かどちらかを入力してください"_s,
                             kLayout.label7, ui::colour::white);
    Label5 = ui::addBorderedLabel(this, "Label5", u"時給計算の切捨て単位の設定をしてください"_s,
                                  kLayout.label5, ui::colour::white);
    Label7->setWordWrap(true);
    Label5->setWordWrap(true);
    Label1 =
        ui::addBorderedLabel(this, "Label1", u"従業員氏名"_s, kLayout.label1, ui::colour::lightRed);
    Label2 = ui::addBorderedLabel(this, "Label2", kAmountCaptions[0], kLayout.label2,
                                  ui::colour::lightRed);
    Label3 = ui::addBorderedLabel(this, "Label3", kAmountCaptions[1], kLayout.label3,
                                  ui::colour::lightRed);
    Label4 = ui::addBorderedLabel(this, "Label4", kAmountCaptions[2], kLayout.label4,
                                  ui::colour::lightRed);

    // The column and row follow the same arithmetic as keyOfText(). Text12 lies in column 1, row
    // 1, the second wage box, and its key is the wage of slot 2. If the two ever disagreed, an
    // amount would be stored for another employee or as another kind of pay.
    for (int n = 1; n <= kTextCount; ++n) {
        const int column = (n - 1) / keys::kSlotCount;
        const int row = (n - 1) % keys::kSlotCount;
        QLineEdit* edit =
            ui::addLineEdit(this, ui::controlName("Text", n).constData(),
                            ui::cell(kLayout.textColumns[column], kLayout.textRows, row));
        if (column == 0)
            ui::setNameInput(edit);
        else
            ui::setAmountInput(edit);
        m_texts[n - 1] = edit;
    }

    // The rounding choices belong to the window and only sit on Frame1, while
    // the break choices live inside Frame2; each set is a group of its own,
    // whose ids, in the order the options are added, are the stored choices.
    Frame1 = addFrame(this, "Frame1", u"時給単位"_s, kLayout.frame1);
    m_roundingGroup = new QButtonGroup(this);
    Option1 = ui::addOption(this, "Option1", u"1時間毎、59分まで切り捨てる"_s, kLayout.option1,
                            m_roundingGroup);
    Option2 = ui::addOption(this, "Option2", u"30分毎、29分間まで切り捨てる"_s, kLayout.option2,
                            m_roundingGroup);
    Option3 = ui::addOption(this, "Option3", u"15分毎、14分間まで切り捨てる"_s, kLayout.option3,
                            m_roundingGroup);
    // Added fourth because its id has to equal int(RoundingUnit::Exact): load() selects the option
    // by that number, and save() casts the selected id straight back to a RoundingUnit.
    exactMinutesOption = ui::addOption(this, "exactMinutesOption", u"1分毎、切り捨てない"_s,
                                       kLayout.exactMinutesOption, m_roundingGroup);
    // load() passes the selection it finds to settingsOption() beside the stored unit. On the
    // first load that selection is this one.
    Option2->setChecked(true);

    Label8 = ui::addBorderedLabel(this, "Label8",
                                  u"勤務時間から控除する休憩時間にチェックを入れてください"_s,
                                  kLayout.label8, ui::colour::white);
    Label8->setWordWrap(true);

    Frame2 = addFrame(this, "Frame2", u"休憩時間"_s, kLayout.frame2);
    m_breakGroup = new QButtonGroup(this);
    Option4 = ui::addOption(Frame2, "Option4", u"なし"_s, kLayout.option4, m_breakGroup);
    Option5 = ui::addOption(Frame2, "Option5", u"30分"_s, kLayout.option5, m_breakGroup);
    Option6 = ui::addOption(Frame2, "Option6", u"60分"_s, kLayout.option6, m_breakGroup);
    // Has to be added after the three flat breaks, so that its id equals kLegalBreakOption. load()
    // and save() tell the legal break from the stored choices by that id alone.
    legalBreakOption = ui::addOption(Frame2, "legalBreakOption", u"法定"_s,
                                     kLayout.legalBreakOption, m_breakGroup);
    legalBreakOption->setToolTip(u"6時間を超える勤務から45分、8時間を超える勤務から60分"_s);
    Option4->setChecked(true);
    for (QRadioButton* option : {Option1, Option2, Option3, exactMinutesOption, Option4, Option5,
                                 Option6, legalBreakOption})
        ui::setBackground(option, ui::colour::cyan);

    const auto addCheck = [this](const char* name, const QString& caption, const ui::Twips& at) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1StringView(name));
        ui::place(check, at);
        return check;
    };
    // The items carry no data of their own. load() and save() translate by index, so reordering a
    // list of captions changes what gets stored.
    const auto addCombo = [this](const char* name, const QStringList& items, const ui::Twips& at) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1StringView(name));
        combo->addItems(items);
        ui::place(combo, at);
        return combo;
    };
    nightPremiumCheck = addCheck("nightPremiumCheck", u"深夜割増"_s, kLayout.nightPremiumCheck);
    nightPremiumCheck->setToolTip(u"22時から5時までの勤務に割増（労働基準法37条）"_s);
    nightRateEdit = ui::addLineEdit(this, "nightRateEdit", kLayout.nightRateEdit);
    nightRateUnitLabel =
        ui::addLabel(this, "nightRateUnitLabel", u"%"_s, kLayout.nightRateUnitLabel);
    overtimePremiumCheck =
        addCheck("overtimePremiumCheck", u"時間外割増"_s, kLayout.overtimePremiumCheck);
    overtimePremiumCheck->setToolTip(
        u"1日8時間・週40時間を超える勤務に割増（労働基準法32条・37条）"_s);
    overtimeRateEdit = ui::addLineEdit(this, "overtimeRateEdit", kLayout.overtimeRateEdit);
    overtimeRateUnitLabel =
        ui::addLabel(this, "overtimeRateUnitLabel", u"%"_s, kLayout.overtimeRateUnitLabel);
    for (QLineEdit* rate : {nightRateEdit, overtimeRateEdit})
        ui::setAmountInput(rate);
    weeklyLimitLabel =
        ui::addLabel(this, "weeklyLimitLabel", u"週の上限"_s, kLayout.weeklyLimitLabel);
    // In the order of the weekly limits, 40 hours first.
    weeklyLimitCombo =
        addCombo("weeklyLimitCombo", {u"40時間"_s, u"44時間"_s}, kLayout.weeklyLimitCombo);
    weeklyLimitCombo->setToolTip(u"44時間は常時10人未満の商業・飲食店などの特例措置"_s);
    weekStartLabel = ui::addLabel(this, "weekStartLabel", u"週の始まり"_s, kLayout.weekStartLabel);
    // Monday first, as Qt::DayOfWeek counts.
    weekStartCombo =
        addCombo("weekStartCombo",
                 {u"月曜"_s, u"火曜"_s, u"水曜"_s, u"木曜"_s, u"金曜"_s, u"土曜"_s, u"日曜"_s},
                 kLayout.weekStartCombo);
    holidayPremiumCheck =
        addCheck("holidayPremiumCheck", u"休日割増"_s, kLayout.holidayPremiumCheck);
    holidayPremiumCheck->setToolTip(u"法定休日の勤務に割増（労働基準法35条・37条）"_s);
    holidayRateEdit = ui::addLineEdit(this, "holidayRateEdit", kLayout.holidayRateEdit);
    holidayRateUnitLabel =
        ui::addLabel(this, "holidayRateUnitLabel", u"%"_s, kLayout.holidayRateUnitLabel);
    overSixtyRateLabel =
        ui::addLabel(this, "overSixtyRateLabel", u"月60時間超"_s, kLayout.overSixtyRateLabel);
    overSixtyRateLabel->setToolTip(u"1か月60時間を超える時間外労働の割増率（労働基準法37条）"_s);
    overSixtyRateEdit = ui::addLineEdit(this, "overSixtyRateEdit", kLayout.overSixtyRateEdit);
    overSixtyRateUnitLabel =
        ui::addLabel(this, "overSixtyRateUnitLabel", u"%"_s, kLayout.overSixtyRateUnitLabel);
    for (QLineEdit* rate : {holidayRateEdit, overSixtyRateEdit})
        ui::setAmountInput(rate);
    restDayLabel = ui::addLabel(this, "restDayLabel", u"法定休日"_s, kLayout.restDayLabel);
    // No day named first, then Monday first, as Qt::DayOfWeek counts.
    restDayCombo = addCombo("restDayCombo",
                            {u"指定なし"_s, u"月曜"_s, u"火曜"_s, u"水曜"_s, u"木曜"_s, u"金曜"_s,
                             u"土曜"_s, u"日曜"_s},
                            kLayout.restDayCombo);
    restDayCombo->setToolTip(u"指定なし：1週間毎日働いた人は、その週の最後の日が法定休日"_s);
    monthStartLabel =
        ui::addLabel(this, "monthStartLabel", u"月の起算日"_s, kLayout.monthStartLabel);
    QStringList days;
    // The list ends at 28, the last day that February has in every year, so the chosen day exists
    // in each month. The index is the day minus one.
    for (int day = 1; day <= 28; ++day)
        days << QString::number(day) + u"日"_s;
    monthStartCombo = addCombo("monthStartCombo", days, kLayout.monthStartCombo);
    monthStartCombo->setToolTip(u"月60時間と36協定の1か月を数え始める日"_s);
    minimumWageLabel =
        ui::addLabel(this, "minimumWageLabel", u"最低賃金"_s, kLayout.minimumWageLabel);
    minimumWageEdit = ui::addLineEdit(this, "minimumWageEdit", kLayout.minimumWageEdit);
    minimumWageUnitLabel =
        ui::addLabel(this, "minimumWageUnitLabel", u"円"_s, kLayout.minimumWageUnitLabel);
    minimumWageFromLabel =
        ui::addLabel(this, "minimumWageFromLabel", u"適用日"_s, kLayout.minimumWageFromLabel);
    minimumWageFromEdit = ui::addLineEdit(this, "minimumWageFromEdit", kLayout.minimumWageFromEdit);
    minimumWageFromEdit->setPlaceholderText(u"2025/10/03"_s);
    minimumWageEdit->setToolTip(u"都道府県の最低賃金（時間額）。毎年秋に改定されます"_s);
    for (QLineEdit* edit : {minimumWageEdit, minimumWageFromEdit})
        ui::setAmountInput(edit);
    agreementCheck = addCheck("agreementCheck", u"36協定を届け出ている"_s, kLayout.agreementCheck);
    agreementCheck->setToolTip(u"時間外・休日労働の協定（労働基準法36条）"_s);
    agreementMonthLabel =
        ui::addLabel(this, "agreementMonthLabel", u"月"_s, kLayout.agreementMonthLabel);
    agreementMonthEdit = ui::addLineEdit(this, "agreementMonthEdit", kLayout.agreementMonthEdit);
    agreementMonthUnitLabel =
        ui::addLabel(this, "agreementMonthUnitLabel", u"時間"_s, kLayout.agreementMonthUnitLabel);
    agreementYearLabel =
        ui::addLabel(this, "agreementYearLabel", u"年"_s, kLayout.agreementYearLabel);
    agreementYearEdit = ui::addLineEdit(this, "agreementYearEdit", kLayout.agreementYearEdit);
    agreementYearUnitLabel =
        ui::addLabel(this, "agreementYearUnitLabel", u"時間"_s, kLayout.agreementYearUnitLabel);
    for (QLineEdit* edit : {agreementMonthEdit, agreementYearEdit})
        ui::setAmountInput(edit);
    // Starts without text; showLawNote() fills it in and hides it when there is nothing to say.
    lawNoteLabel = ui::addBorderedLabel(this, "lawNoteLabel", QString(), kLayout.lawNoteLabel,
                                        ui::colour::white);
    lawNoteLabel->setWordWrap(true);
    // The line follows the choices as the owner changes them.
    for (QAbstractButton* choice : {static_cast<QAbstractButton*>(nightPremiumCheck),
                                    static_cast<QAbstractButton*>(overtimePremiumCheck),
                                    static_cast<QAbstractButton*>(holidayPremiumCheck)})
        connect(choice, &QAbstractButton::toggled, this, &Form3::showLawNote);
    // idToggled is emitted both for the option that goes off and for the one that goes on, so one
    // click runs showLawNote() twice. It works from the state of the controls each time, so the
    // last call settles the text. These connections come after lawNoteLabel is made, because the
    // slot writes to it.
    connect(m_roundingGroup, &QButtonGroup::idToggled, this, &Form3::showLawNote);

    overLongLabel = ui::addBorderedLabel(this, "overLongLabel", u"長時間勤務の確認（時間）"_s,
                                         kLayout.overLongLabel, ui::colour::white);
    overLongEdit = ui::addLineEdit(this, "overLongEdit", kLayout.overLongEdit);
    ui::setAmountInput(overLongEdit);

    Command3 = ui::addButton(this, "Command3", u"Home Page"_s, kLayout.command3);
    Command1 = ui::addButton(this, "Command1", u"OK"_s, kLayout.command1);
    cancelButton = ui::addButton(this, "cancelButton", u"キャンセル"_s, kLayout.cancelButton);
    connect(Command1, &QPushButton::clicked, this, &Form3::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &Form3::cancel);
    connect(Command3, &QPushButton::clicked, this, &Form3::openHomePage);
    employeeDetailsButton = ui::addButton(this, "employeeDetailsButton", u"従業員情報"_s,
                                          kLayout.employeeDetailsButton);
    connect(employeeDetailsButton, &QPushButton::clicked, this, &Form3::toEmployeeDetails);

    // Row by row through the roster, then the premiums, the rounding unit,
    // OK, the break, the home page and the over-long limit.
    QList<QWidget*> order;
    // The boxes are numbered down the columns but visited across the rows: row 1 gives Text1,
    // Text11, Text21 and Text31, the name and the three amounts of one employee.
    for (int row = 1; row <= keys::kSlotCount; ++row)
        for (int column = 0; column < 4; ++column)
            order.append(text(column * keys::kSlotCount + row));
    order << nightPremiumCheck << nightRateEdit << overtimePremiumCheck << overtimeRateEdit
          << weeklyLimitCombo << weekStartCombo << holidayPremiumCheck << holidayRateEdit
          << overSixtyRateEdit << restDayCombo << monthStartCombo << minimumWageEdit
          << minimumWageFromEdit << Option1 << Option2 << Option3 << exactMinutesOption << Command1
          << Option4 << Option5 << Option6 << legalBreakOption << Command3 << overLongEdit
          << agreementCheck << agreementMonthEdit << agreementYearEdit << employeeDetailsButton
          << cancelButton;
    // setTabOrder() links two widgets at a time, so the chain is built from neighbouring pairs in
    // list order. The loop starts at 1 because the first widget has no predecessor.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Fills the controls from the store. The reads share one Result, which is judged once at the end,
// so a new read belongs before that test and has to use the same Result.
void Form3::load() {
    // Each load starts with "0", which makes leave() go to the start screen. Whoever wants the
    // payroll screen instead sets the flag after this has run.
    returnFlag = u"0"_s;
    Result read;
    for (int n = 1; n <= kTextCount; ++n)
        text(n)->setText(m_ctx.store.readValue(keyOfText(n), read));
    // checkedOption() gives the unit selected before this load, and settingsOption() weighs it
    // together with the stored one.
    const auto rounding =
        settingsOption(checkedOption(m_roundingGroup), readRounding(m_ctx.store, read));
    // No unit selected is what the recorder reads as exact minutes.
    showOption(m_roundingGroup, rounding.value_or(int(RoundingUnit::Exact)));
    const PremiumOptions labour = readLabourOptions(m_ctx.store, read);
    // The legal break has a key of its own and goes before the flat choices: the three break keys
    // are read just when it is off. save() writes them the other way round, clearing the flat
    // choice when the legal break is selected.
    showOption(m_breakGroup, labour.legalBreak ? std::optional(kLegalBreakOption)
                                               : settingsOption(checkedOption(m_breakGroup),
                                                                readBreak(m_ctx.store, read)));
    nightPremiumCheck->setChecked(labour.lateNight);
    nightRateEdit->setText(QString::number(labour.lateNightRatePercent));
    overtimePremiumCheck->setChecked(labour.overtime);
    overtimeRateEdit->setText(QString::number(labour.overtimeRatePercent));
    // Index 1 is the 44-hour limit and any other limit shows as 40 hours; save() makes the same
    // distinction from the index.
    weeklyLimitCombo->setCurrentIndex(labour.weeklyLimit == WeeklyLimit::FortyFourHours ? 1 : 0);
    // Qt counts Monday as 1 and Sunday as 7 while the list starts at 0, so Wednesday, 3, is index
    // 2. save() adds the one back.
    weekStartCombo->setCurrentIndex(int(labour.weekStart) - 1);
    holidayPremiumCheck->setChecked(labour.holiday);
    holidayRateEdit->setText(QString::number(labour.holidayRatePercent));
    overSixtyRateEdit->setText(QString::number(labour.overSixtyRatePercent));
    // No subtraction here: index 0 means that no day is named, which shifts the weekdays so that
    // each index equals Qt's number, with Sunday at 7.
    restDayCombo->setCurrentIndex(labour.restDay ? int(*labour.restDay) : 0);
    monthStartCombo->setCurrentIndex(labour.monthStartDay - 1);
    const MinimumWage minimum = readMinimumWage(m_ctx.store, read);
    // An unset minimum wage shows as blanks, not as 0 or a broken date. The message in
    // payOptionsProblem() asks for both fields filled or both blank.
    minimumWageEdit->setText(minimum.yen > 0 ? QString::number(minimum.yen) : QString());
    minimumWageFromEdit->setText(minimum.from.isValid() ? shortDateText(minimum.from) : QString());
    const OvertimeAgreement agreement = readOvertimeAgreement(m_ctx.store, read);
    agreementCheck->setChecked(agreement.filed);
    agreementMonthEdit->setText(QString::number(agreement.monthHours));
    agreementYearEdit->setText(QString::number(agreement.yearHours));
    // The toggle signals come just when a choice changes. If the stored choices equal those
    // already shown, none is emitted, so the note is brought up to date here in any case.
    showLawNote();
    // A damaged limit shows as the one in force, so saving writes it sound.
    overLongEdit->setText(
        QString::number(overLongLimitHours(m_ctx.store.readValue(keys::overLongLimit(), read))));
    // Set after the last read, so that it covers all of them. save() looks at it before it writes
    // anything.
    m_unread = !loaded(read);
    text(1)->setFocus();
}

// Writes the fields to the store. To be called through checkedAndSaved(): the rates, the
// agreement's hours and the over-long limit are parsed again here and dereferenced without a test,
// which holds just for texts that have passed the checks.
bool Form3::save() {
    // Writing the screen back would put empty names and amounts over the
    // stored ones it could not show. The owner may still leave the screen.
    if (m_unread) {
        m_ctx.messages.notice(
            u"設定データを読み込めなかったため、この画面の内容は保存していません。"_s,
            NoticeIcon::Warning);
        // True tells the callers that the screen may be left, not that something was stored. With
        // false the owner could not get past this screen by "OK".
        return true;
    }
    // The writes below gather in this batch, and commit() is called once, after the last value has
    // been added.
    SettingsStore::Batch batch(m_ctx.store);
    for (int n = 1; n <= kTextCount; ++n)
        batch.write(keyOfText(n), text(n)->text());
    // With no unit selected, exact minutes are stored, the same meaning load() gives to a missing
    // unit.
    const auto rounding = checkedOption(m_roundingGroup);
    writeRounding(batch, rounding ? RoundingUnit(*rounding) : RoundingUnit::Exact);
    const auto breakOption = checkedOption(m_breakGroup);
    // The legal break is a key of its own; the three break keys then all read
    // "False", so that a program that knows only them deducts no flat break.
    const bool legalBreak = breakOption == kLegalBreakOption;
    // The ids of the flat breaks are the values of BreakChoice, so 30 minutes, id 1, casts
    // directly. The legal break's id lies outside those values and must not reach the cast; it is
    // passed as no choice, and so is a group with nothing selected.
    writeBreak(batch, breakOption && !legalBreak ? std::optional(BreakChoice(*breakOption))
                                                 : std::nullopt);
    // Begins with the type's defaults, so an option not assigned below is handed to
    // writeLabourOptions() with its default value. A new option needs a line here as well as in
    // load().
    PremiumOptions labour;
    labour.legalBreak = legalBreak;
    labour.lateNight = nightPremiumCheck->isChecked();
    labour.lateNightRatePercent = *premiumRateEntered(nightRateEdit->text());
    labour.overtime = overtimePremiumCheck->isChecked();
    labour.overtimeRatePercent = *premiumRateEntered(overtimeRateEdit->text());
    labour.weeklyLimit = weeklyLimitCombo->currentIndex() == 1 ? WeeklyLimit::FortyFourHours
                                                               : WeeklyLimit::FortyHours;
    // Reverses the shift made in load(): index 0 is Monday, which Qt counts as 1.
    labour.weekStart = Qt::DayOfWeek(weekStartCombo->currentIndex() + 1);
    labour.holiday = holidayPremiumCheck->isChecked();
    // The minimum passed here has to be the one payOptionsProblem() checks with. With a higher
    // one, a rate that passed the check could come back without a value and still be dereferenced.
    labour.holidayRatePercent =
        *premiumRateEntered(holidayRateEdit->text(), kLegalHolidayRatePercent);
    labour.overSixtyRatePercent =
        *premiumRateEntered(overSixtyRateEdit->text(), kLegalOverSixtyRatePercent);
    // Index 0 leaves restDay empty, meaning no day named. Other indexes are already Qt's day
    // numbers, so 6 is Saturday.
    if (restDayCombo->currentIndex() > 0)
        labour.restDay = Qt::DayOfWeek(restDayCombo->currentIndex());
    labour.monthStartDay = monthStartCombo->currentIndex() + 1;
    writeLabourOptions(batch, labour);
    // Unlike the rates, this result has a fallback: without a value, a default MinimumWage is
    // written.
    writeMinimumWage(batch, minimumWageEntered(minimumWageEdit->text(), minimumWageFromEdit->text())
                                .value_or(MinimumWage{}));
    // The values are given by position: whether the agreement is filed, the hours a month, the
    // hours a year. Swapping the last two would still compile. The hours are written even when the
    // box is not ticked, so they are there again at the next load.
    writeOvertimeAgreement(batch,
                           {agreementCheck->isChecked(),
                            *wholeNumberIn(agreementMonthEdit->text(), 1, kMaxAgreementMonthHours),
                            *wholeNumberIn(agreementYearEdit->text(), 1, kMaxAgreementYearHours)});
    // Checked in confirm() before anything is saved.
    batch.write(keys::overLongLimit(),
                QString::number(*overLongHoursEntered(overLongEdit->text())));
    // The callers stay on the screen when this is false, so the owner can try again without
    // retyping.
    return commit(batch);
}

// Lists all amounts that readsAsShown() refuses, so the owner can correct them in one go; an empty
// text means none. The loop starts at Text11 because the first ten boxes hold names.
QString Form3::amountsProblem() const {
    QString problems;
    for (int n = keys::kSlotCount + 1; n <= kTextCount; ++n) {
        const QString amount = text(n)->text();
        if (readsAsShown(amount))
            continue;
        // Leads from an amount back to its row, whose name box has the same number as the slot.
        // Text25 belongs to slot 5, so the name comes from Text5.
        const int slot = (n - 1) % keys::kSlotCount + 1;
        const QString name = text(slot)->text();
        // A row without a name is known to the owner by its place.
        const QString employee = name.isEmpty() ? QString(QString::number(slot) + u"行目"_s)
                                                : QString(u"「"_s + name + u"」"_s);
        // For Text25 the column is 24 / 10 = 2, and one less gives caption 1, the monthly
        // transport.
        problems += u"\n"_s + employee + u"の"_s + kAmountCaptions[(n - 1) / keys::kSlotCount - 1] +
                    u"：「"_s + amount + u"」"_s;
    }
    if (problems.isEmpty())
        return {};
    return u"次の金額は、見えている数のとおりには計算されないため、設定を保存していません。"
           u"数字は半角で、桁区切りの「,」や空白を入れずに直してから、"
           u"もう一度「OK」を押してください。\n"_s +
           problems;
}

// Returns whether the caller may leave the screen. Each failed check shows one notice and ends the
// attempt, so the order decides what the owner reads first. The amounts come before the comparison
// with the minimum wage, which reads the wages through lenientNumber() and could otherwise report
// a number the owner does not see.
bool Form3::checkedAndSaved() {
    // Everything is checked before anything is written, and the screen stays
    // with the owner's typing whenever a check or the save fails.
    if (const QString problem = amountsProblem(); !problem.isEmpty()) {
        m_ctx.messages.notice(problem, NoticeIcon::Warning);
        return false;
    }
    // Both texts are built before the loop looks at the first. wagesUnderMinimumProblem()
    // therefore also runs when the options are refused, and has to cope with a minimum wage that
    // does not parse.
    for (const QString& problem : {payOptionsProblem(), wagesUnderMinimumProblem()})
        if (!problem.isEmpty()) {
            m_ctx.messages.notice(problem, NoticeIcon::Warning);
            return false;
        }
    // Uses the same parser as save(), which dereferences its result.
    if (!overLongHoursEntered(overLongEdit->text())) {
        m_ctx.messages.notice(u"長時間勤務の確認の時間「"_s + overLongEdit->text() +
                                  u"」は使えないため、設定を保存していません。1から"_s +
                                  QString::number(kMaxOverLongHours) +
                                  u"までの整数を半角で入力してから、もう一度「OK」を押して"
                                  u"ください。"_s,
                              NoticeIcon::Warning);
        return false;
    }
    // Blank slots go into the list too; prepareLogFiles() skips them.
    QStringList names;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        names.append(text(slot)->text());
    // Comes last among the checks because it can create files, while the ones above just read the
    // fields. It comes before save() so that a name that cannot serve as a file name is not
    // stored. If save() then fails, the new empty log files remain, and the next attempt finds
    // them in place.
    const QList<RefusedName> refused = prepareLogFiles(m_ctx.logDir, names);
    if (!refused.isEmpty()) {
        QString message =
            u"次の従業員氏名は出退勤記録のファイル名に使えないため、設定を保存していません。"
            u"氏名を直してから、もう一度「OK」を押してください。\n"_s;
        for (const RefusedName& r : refused)
            message += u"\n「"_s + r.name + u"」："_s + r.reason;
        m_ctx.messages.notice(message, NoticeIcon::Warning);
        return false;
    }
    return save();
}

void Form3::confirm() {
    if (!checkedAndSaved())
        return;
    leave();
}

void Form3::cancel() {
    leave(); // nothing typed here is saved
}

// The common way out for "OK" and cancel.
void Form3::leave() {
    // A flag that lenientNumber() reads as anything but zero leads back to the payroll screen; the
    // "0" from load() leads to the start screen.
    const bool backToPayroll = lenientNumber(returnFlag) != 0;
    m_ctx.host.close(this);
    m_ctx.host.show(backToPayroll ? ScreenId::Payroll : ScreenId::Start);
}

// Saves as "OK" does, but goes on to the details screen. When a check or the save fails, the owner
// stays here and the details do not open.
void Form3::toEmployeeDetails() {
    // The details screen shows the roster's names as saved.
    if (!checkedAndSaved())
        return;
    // Taken before this screen closes and handed to the details screen, because load() sets
    // returnFlag back to "0". Without this detour the way back to the payroll screen would be
    // lost.
    const QString flag = returnFlag;
    m_ctx.host.close(this);
    // The two members are set after show(), as their declaration asks, and are skipped when show()
    // returns no screen.
    if (auto* details = m_ctx.host.show<EmployeeDetailsScreen>(ScreenId::EmployeeDetails)) {
        details->returnTo = ScreenId::Settings;
        details->settingsReturnFlag = flag;
    }
}

// Returns the first problem among the rates, the minimum wage and the agreement, or an empty text.
// The check boxes play no part: a rate is checked even when its premium is switched off, because
// save() parses and stores it all the same.
QString Form3::payOptionsProblem() const {
    // Ties each field to its name and its lowest permitted rate, so that the check and the message
    // use the same minimum. A further rate needs a row here before save() may dereference it.
    const struct {
        QLineEdit* edit;
        const char16_t* what;
        int legalMinimum;
    } rates[] = {{nightRateEdit, u"深夜割増", kLegalMinimumRatePercent},
                 {overtimeRateEdit, u"時間外割増", kLegalMinimumRatePercent},
                 {holidayRateEdit, u"休日割増", kLegalHolidayRatePercent},
                 {overSixtyRateEdit, u"月60時間超の割増", kLegalOverSixtyRatePercent}};
    for (const auto& rate : rates)
        if (!premiumRateEntered(rate.edit->text(), rate.legalMinimum))
            return QString::fromUtf16(rate.what) + u"の率「"_s + rate.edit->text() +
                   u"」は使えないため、設定を保存していません。"_s +
                   QString::number(rate.legalMinimum) + u"から"_s +
                   QString::number(kMaxPremiumRatePercent) +
                   u"までの整数（%）で入力してから、もう一度「OK」を押してください。"_s;
    // The amount and the date are judged as a pair, because a wage without the day it starts, or a
    // day without a wage, could not be applied.
    if (!minimumWageEntered(minimumWageEdit->text(), minimumWageFromEdit->text()))
        return u"最低賃金は、時間額（1から"_s + QString::number(kMaxMinimumWageYen) +
               u"までの整数、円）と適用日（「2025/10/03」の形）を両方入力するか、両方空けて"
               u"から、もう一度「OK」を押してください。"_s;
    // These bounds have to match the ones in save(), which dereferences the same two results. The
    // hours have to be valid even when no agreement is ticked.
    if (!wholeNumberIn(agreementMonthEdit->text(), 1, kMaxAgreementMonthHours) ||
        !wholeNumberIn(agreementYearEdit->text(), 1, kMaxAgreementYearHours))
        return u"36協定の上限は、月1から"_s + QString::number(kMaxAgreementMonthHours) +
               u"時間、年1から"_s + QString::number(kMaxAgreementYearHours) +
               u"時間の整数で入力してから、もう一度「OK」を押してください。"_s;
    return {};
}

// Lists the named employees whose wage lies below the minimum typed on this screen, not the stored
// one, so a new minimum and new wages are checked against each other before either is saved.
QString Form3::wagesUnderMinimumProblem() const {
    const auto minimum = minimumWageEntered(minimumWageEdit->text(), minimumWageFromEdit->text());
    // Says nothing when the minimum does not parse or is not in force today. A minimum entered
    // ahead of its date therefore does not block the present wages; once the date has come, the
    // next save compares them.
    if (!minimum || !minimum->inForceOn(m_ctx.clock.now().date()))
        return {};
    QString under;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const QString name = text(slot)->text();
        // The wages are the second column, so slot 3 has its wage in Text13.
        const QString wage = text(keys::kSlotCount + slot)->text();
        // Rows without a name are passed over, whatever amount they hold. The comparison is
        // strict: with a minimum of 1000 yen, 999 is listed and 1000 is accepted.
        if (!name.isEmpty() && lenientNumber(wage) < double(minimum->yen))
            under += u"\n「"_s + name + u"」："_s + wage + u"円"_s;
    }
    if (under.isEmpty())
        return {};
    return u"次の時給は最低賃金（"_s + QString::number(minimum->yen) + u"円、"_s +
           shortDateText(minimum->from) +
           u"から）を下回るため、設定を保存していません。時給を直してから、もう一度「OK」を"
           u"押してください。"_s +
           under;
}

// Works out the note from what is selected now, saved or not. load() calls it once, and the toggle
// signals call it after that.
void Form3::showLawNote() {
    const auto rounding = checkedOption(m_roundingGroup);
    // Takes over the three premium switches and leaves the rest at their defaults, so the note
    // depends on these and the rounding unit. Those are the controls connected in the constructor;
    // another choice copied here would need its own connection there.
    PremiumOptions chosen;
    chosen.lateNight = nightPremiumCheck->isChecked();
    chosen.overtime = overtimePremiumCheck->isChecked();
    chosen.holiday = holidayPremiumCheck->isChecked();
    const QString note =
        lessThanTheAct(rounding ? RoundingUnit(*rounding) : RoundingUnit::Exact, chosen);
    lawNoteLabel->setText(note);
    // An empty note hides the label, which would otherwise stand as a blank bordered box across
    // the bottom of the window.
    lawNoteLabel->setVisible(!note.isEmpty());
}

// The opener is optional: where the context has none, the button does nothing.
void Form3::openHomePage() {
    // The opener says so itself when there is no browser.
    if (m_ctx.openHomePage)
        m_ctx.openHomePage();
}

} // namespace quillo
