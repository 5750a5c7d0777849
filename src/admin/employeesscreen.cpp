/*
 * Builds and runs the window for editing the details of the employees in the roster's slots,
 * together with the shop name and the long school holidays. The constructor lays out one row of
 * fields per slot, and load() fills them from the store and keeps the slot names. confirm() reads
 * the fields back, stops if any entry has a problem, and otherwise saves through one batch and
 * leaves through back(), which Cancel calls directly. Because confirm() takes the names from what
 * load() kept, load() has to run first.
 */
#include "employeesscreen.h"

#include "admin/settingsscreen.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "store/employees.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

namespace colour = ui::colour;

// The columns of the rows, each with its header above; the rows from the top.
struct Layout {
    // Sizes and positions here are in twips, 1440 to the inch. At 96 dpi 15 twips make a pixel, so
    // 10680 by 5580 comes to 712 by 372 pixels.
    int width, height;
    int headerTop, headerHeight;
    // Left edge and width of each column, used for the header and for the fields below it, so both
    // move together.
    ui::TwipsColumn name, code, kana, sex, hireDate, days, hours, student, language;
    ui::TwipsRows rows;
    ui::Twips hintLabel, shopNameLabel, shopNameEdit, longHolidaysLabel, longHolidaysEdit, okButton,
        cancelButton;
};
// Neighbouring columns are 60 twips apart: name ends at 120 + 1335 = 1455 and code starts at 1515.
// The last column ends at 10560, which leaves the same 120 margin as on the left. Ten rows end at
// 660 + 9 * 360 + 300 = 4200, above the hint at 4320; an eleventh would run into it.
constexpr Layout kLayout{.width = 10680,
                         .height = 5580,
                         .headerTop = 120,
                         .headerHeight = 435,
                         .name = {120, 1335},
                         .code = {1515, 1095},
                         .kana = {2670, 1815},
                         .sex = {4545, 615},
                         .hireDate = {5220, 1215},
                         .days = {6495, 735},
                         .hours = {7290, 735},
                         .student = {8085, 735},
                         .language = {8880, 1680},
                         .rows = {.top = 660, .step = 360, .height = 300},
                         .hintLabel = {120, 4320, 7575, 735},
                         .shopNameLabel = {7860, 4320, 615, 300},
                         .shopNameEdit = {8520, 4320, 2040, 300},
                         .longHolidaysLabel = {120, 5160, 1335, 300},
                         .longHolidaysEdit = {1515, 5160, 6180, 300},
                         .okButton = {7860, 4800, 1215, 495},
                         .cancelButton = {9240, 4800, 1320, 495}};

const QString kHint = u"従業員コードは給与ソフトが従業員を見分けるもので、一人にひとつです。"
                      u"留学生は週28時間（長期休暇中は40時間）を超えて働けません。"
                      u"日付は 2024/04/01、日数と時間は半角の数字で入力します。"_s;

// In the order of Sex.
const QList<Sex> kSexes{Sex::Unstated, Sex::Male, Sex::Female};

// The parent owns the combo box, so the returned pointer is valid only as long as the parent keeps
// it. The items are left to the caller.
QComboBox* addCombo(QWidget* parent, const QByteArray& name, const ui::Twips& at) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    ui::place(combo, at);
    return combo;
}

} // namespace

// Creates and connects the widgets without reading the store; the fields stay empty until load().
EmployeeDetailsScreen::EmployeeDetailsScreen(ScreenContext& context)
    : Screen(context, ScreenId::EmployeeDetails) {
    ui::setupFixedWindow(this, u"従業員情報"_s, kLayout.width, kLayout.height);
    setFont(ui::gothicFont(9, false));

    // Ties each header to its column in kLayout. A new column needs an entry here as well as a
    // field in the loop below.
    const struct {
        const char* name;
        const char16_t* caption;
        ui::TwipsColumn column;
    } headers[] = {{"nameHeader", u"従業員氏名", kLayout.name},
                   {"codeHeader", u"従業員コード", kLayout.code},
                   {"kanaHeader", u"フリガナ", kLayout.kana},
                   {"sexHeader", u"性別", kLayout.sex},
                   {"hireDateHeader", u"入社日", kLayout.hireDate},
                   {"daysHeader", u"週の所定日数", kLayout.days},
                   {"hoursHeader", u"1日の所定時間", kLayout.hours},
                   {"studentHeader", u"留学生", kLayout.student},
                   {"languageHeader", u"出退勤画面の言語", kLayout.language}};
    for (const auto& header : headers) {
        QLabel* label = ui::addBorderedLabel(
            this, header.name, QString::fromUtf16(header.caption),
            {header.column.left, kLayout.headerTop, header.column.width, kLayout.headerHeight},
            colour::lightRed);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }

    // Collects the input widgets in the order Tab should visit them: across each row, then the
    // fields and buttons at the bottom.
    QList<QWidget*> order;
    // Slots count from 1, as the store's keys do, while rows and m_names count from 0. Slot 3 is
    // therefore rows[2].
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        Row& row = rows[size_t(k - 1)];
        const auto at = [k](const ui::TwipsColumn& column) {
            return ui::cell(column, kLayout.rows, k - 1);
        };
        row.name = ui::addBorderedLabel(this, ui::controlName("nameLabel", k).constData(),
                                        QString(), at(kLayout.name), colour::white);
        row.code =
            ui::addLineEdit(this, ui::controlName("codeEdit", k).constData(), at(kLayout.code));
        ui::setAmountInput(row.code);
        row.kana =
            ui::addLineEdit(this, ui::controlName("kanaEdit", k).constData(), at(kLayout.kana));
        ui::setNameInput(row.kana);
        row.sex = addCombo(this, ui::controlName("sexCombo", k), at(kLayout.sex));
        // The position in the list is the only link to the Sex value: load() and confirm()
        // translate through kSexes by index, so these items must not be sorted or added to
        // separately.
        for (const Sex sex : kSexes)
            row.sex->addItem(sexCaption(sex));
        row.hireDate = ui::addLineEdit(this, ui::controlName("hireDateEdit", k).constData(),
                                       at(kLayout.hireDate));
        row.days =
            ui::addLineEdit(this, ui::controlName("daysEdit", k).constData(), at(kLayout.days));
        row.hours =
            ui::addLineEdit(this, ui::controlName("hoursEdit", k).constData(), at(kLayout.hours));
        for (QLineEdit* edit : {row.hireDate, row.days, row.hours})
            ui::setAmountInput(edit);
        row.student = new QCheckBox(this);
        row.student->setObjectName(QString::fromLatin1(ui::controlName("studentCheck", k)));
        ui::place(row.student, at(kLayout.student));
        row.language = addCombo(this, ui::controlName("languageCombo", k), at(kLayout.language));
        // The language code travels as item data. load() searches for it and confirm() reads it
        // back, so captions and their order can change without affecting stored values.
        for (const EmployeeLanguage& language : employeeLanguages())
            row.language->addItem(language.caption, language.code);
        // The name label is left out because it takes no input.
        order << row.code << row.kana << row.sex << row.hireDate << row.days << row.hours
              << row.student << row.language;
    }
    hintLabel = ui::addBorderedLabel(this, "hintLabel", kHint, kLayout.hintLabel, colour::white);
    hintLabel->setWordWrap(true);
    shopNameLabel = ui::addBorderedLabel(this, "shopNameLabel", u"店名"_s, kLayout.shopNameLabel,
                                         colour::lightRed);
    shopNameLabel->setAlignment(Qt::AlignCenter);
    shopNameEdit = ui::addLineEdit(this, "shopNameEdit", kLayout.shopNameEdit);
    ui::setNameInput(shopNameEdit);
    longHolidaysLabel = ui::addBorderedLabel(this, "longHolidaysLabel", u"長期休暇"_s,
                                             kLayout.longHolidaysLabel, colour::lightRed);
    longHolidaysLabel->setAlignment(Qt::AlignCenter);
    longHolidaysEdit = ui::addLineEdit(this, "longHolidaysEdit", kLayout.longHolidaysEdit);
    longHolidaysEdit->setToolTip(u"留学生の学校の長期休暇（例 2026/07/20-2026/09/30, "
                                 u"2027/02/01-2027/03/31）"_s);
    okButton = ui::addButton(this, "okButton", u"OK"_s, kLayout.okButton);
    cancelButton = ui::addButton(this, "cancelButton", u"キャンセル"_s, kLayout.cancelButton);
    order << shopNameEdit << longHolidaysEdit << okButton << cancelButton;
    // setTabOrder links only two widgets at a time, so the chain is built from neighbouring pairs,
    // first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(okButton, &QPushButton::clicked, this, &EmployeeDetailsScreen::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &EmployeeDetailsScreen::back);
}

// Passes one Result through all the reads and judges them together at the end. The fields are
// filled even when a read failed, but then OK stays disabled.
void EmployeeDetailsScreen::load() {
    Result read;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        m_names[size_t(k - 1)] = m_ctx.store.readValue(keys::name(k), read);
    const QMap<int, EmployeeDetails> stored = m_ctx.store.employees().all(read);
    shopNameEdit->setText(m_ctx.store.readValue(keys::shopName(), read));
    longHolidaysEdit->setText(longHolidaysText(readLongHolidays(m_ctx.store, read)));
    // Nothing is written over details that were not read.
    okButton->setEnabled(loaded(read));
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        Row& row = rows[size_t(k - 1)];
        const QString& name = m_names[size_t(k - 1)];
        // A slot without stored details gets default ones here, so its fields do not keep the text
        // of an earlier load.
        const EmployeeDetails details = stored.value(k);
        row.name->setText(name);
        row.code->setText(details.code);
        row.kana->setText(details.kana);
        // A value missing from kSexes gives -1, which leaves the box without a selection;
        // confirm() turns that into Sex::Unstated.
        row.sex->setCurrentIndex(int(kSexes.indexOf(details.sex)));
        row.hireDate->setText(hireDateText(details.hireDate));
        // Zero means not given and shows as an empty field. confirm() goes the other way and
        // stores 0 when the entry yields no number.
        row.days->setText(details.daysPerWeek > 0 ? numberToText(details.daysPerWeek) : QString());
        row.hours->setText(details.hoursPerDay > 0 ? numberToText(details.hoursPerDay) : QString());
        row.student->setChecked(details.student);
        // findData gives -1 for a code that is not offered, and the first language is then
        // selected. Confirming such a row counts as a change and saves the first language's code.
        row.language->setCurrentIndex(std::max(0, row.language->findData(details.language)));
        // A slot without a name is no employee; its details, if any, stay
        // as they are until the slot is named again.
        for (QWidget* field :
             std::initializer_list<QWidget*>{row.code, row.kana, row.sex, row.hireDate, row.days,
                                             row.hours, row.student, row.language})
            field->setEnabled(!name.isEmpty());
    }
    rows[0].code->setFocus();
}

// Gathers the problems of all named rows and of the holidays before deciding, so one notice lists
// them together. With any problem nothing is written and the window stays open with the entries as
// typed.
void EmployeeDetailsScreen::confirm() {
    Result read;
    // Reads the details again, so that the comparison below is with what the store holds now and
    // not with what load() saw. If that fails, the method ends before any write.
    const QMap<int, EmployeeDetails> stored = m_ctx.store.employees().all(read);
    if (!loaded(read))
        return;
    QMap<int, EmployeeDetails> changed;
    QStringList problems;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const QString& name = m_names[size_t(k - 1)];
        if (name.isEmpty())
            continue;
        const Row& row = rows[size_t(k - 1)];
        EmployeeDetails details;
        details.code = row.code->text();
        details.kana = row.kana->text();
        details.sex = kSexes.value(row.sex->currentIndex(), Sex::Unstated);
        const EnteredDate hired = hireDateEntered(row.hireDate->text());
        const EnteredNumber days = daysPerWeekEntered(row.days->text());
        const EnteredNumber hours = hoursPerDayEntered(row.hours->text());
        for (const QString& problem : {hired.problem, days.problem, hours.problem})
            if (!problem.isEmpty())
                problems.append(u"「"_s + name + u"」の"_s + problem);
        // After a problem these may be mere fallback values. They go no further, because a single
        // problem stops the save below.
        details.hireDate = hired.date;
        details.daysPerWeek = days.value.value_or(0);
        details.hoursPerDay = hours.value.value_or(0);
        details.student = row.student->isChecked();
        // For an untouched row to equal EmployeeDetails(), the default language must be one of the
        // codes offered in the box. Otherwise each named slot without details would look changed.
        details.language = row.language->currentData().toString();
        // An employee without a row keeps having none until something is given.
        if (stored.contains(k) ? stored[k] != details : details != EmployeeDetails())
            changed.insert(k, details);
    }
    const EnteredHolidays holidays = longHolidaysEntered(longHolidaysEdit->text());
    if (!holidays.problem.isEmpty())
        problems.append(holidays.problem);
    if (!problems.isEmpty()) {
        m_ctx.messages.notice(problems.join(u'\n') + u"\n従業員情報は保存していません。"_s,
                              NoticeIcon::Warning);
        return;
    }
    // Reached only when all entries were accepted. The writes below share this batch and are
    // handed over by the one commit().
    SettingsStore::Batch batch(m_ctx.store);
    // The shop name and the holidays are written on each confirmation, changed or not; only
    // employee details are compared first.
    batch.write(keys::shopName(), shopNameEdit->text());
    batch.write(keys::longHolidays(), longHolidaysValue(holidays.ranges));
    if (!changed.isEmpty())
        m_ctx.store.employees().write(batch, changed, QStringList(m_names.begin(), m_names.end()),
                                      isoMomentText(m_ctx.clock.now()));
    // After a failed commit the window stays open, so the entries are still there for another try.
    if (!commit(batch))
        return;
    back();
}

// Closes this screen and opens the one named by returnTo, handing it the flag. Entries that were
// not committed are dropped.
void EmployeeDetailsScreen::back() {
    // Both values are copied before close(), so closing this screen cannot affect where to go next
    // or which flag is passed.
    const ScreenId to = returnTo;
    const QString flag = settingsReturnFlag;
    m_ctx.host.close(this);
    // show() can give null when the screen does not open, so the flag is set only on a screen that
    // is there.
    if (auto* settings = m_ctx.host.show<Form3>(to))
        settings->returnFlag = flag;
}

} // namespace quillo
