#include "recorder.h"

#include "clock/booking.h"
#include "clock/books.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <iterator>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The name buttons stand in two rows of five.
struct Layout {
    int width, height;
    ui::Twips label68;
    ui::TwipsColumn nameColumns[5];
    ui::TwipsRows nameRows;
    ui::Twips option1, option2, option3, label1, label67, command11, command12, command13;
};
constexpr Layout kLayout{
    .width = 6345,
    .height = 3435,
    .label68 = {240, 60, 5955, 675},
    .nameColumns = {{300, 1095}, {1500, 1095}, {2700, 1095}, {3900, 1095}, {5100, 1095}},
    .nameRows = {.top = 960, .step = 600, .height = 495},
    .option1 = {300, 2280, 1215, 375},
    .option2 = {1140, 2280, 1335, 375},
    .option3 = {1860, 2280, 975, 375},
    .label1 = {2940, 2280, 1455, 375},
    .label67 = {4500, 2280, 1695, 375},
    .command11 = {3060, 2880, 975, 495},
    .command12 = {4140, 2880, 975, 495},
    .command13 = {5220, 2880, 975, 495}};
constexpr int kNamesPerRow = int(std::size(kLayout.nameColumns));

constexpr int kTickMs = 1000;

// The ideographic spaces pad the lines of the word-wrapped label.
const QString kInstructions =
    u"　　　　最初に出勤、退勤の記録をする人のボタンを押してください。　　　　　　　　"
    u"氏名が赤いリストに表示されたのを確認後、”出勤”もしくは”退勤”の　　　　　　"
    u"ボタンを押してください"_s;

ui::Twips nameButtonAt(int slot) {
    const int index = slot - 1;
    return ui::cell(kLayout.nameColumns[index % kNamesPerRow], kLayout.nameRows,
                    index / kNamesPerRow);
}

QString employeeOf(const SlotWork& slot, int slotNumber) {
    return slot.slotName.isEmpty() ? QString::number(slotNumber) + u"番目の欄の従業員"_s
                                   : slot.slotName + u"さん"_s;
}

} // namespace

Form4::Form4(ScreenContext& context) : Screen(context, ScreenId::Recorder) {
    ui::setupFixedWindow(this, u"タイムレコーダ"_s, kLayout.width, kLayout.height);

    Label68 =
        ui::addBorderedLabel(this, "Label68", kInstructions, kLayout.label68, ui::colour::white);
    Label68->setWordWrap(true);

    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        QPushButton* button = ui::addButton(this, ui::controlName("Command", slot).constData(),
                                            QString(), nameButtonAt(slot));
        nameButton(slot) = button;
        connect(button, &QPushButton::clicked, this, [this, slot] { select(slot); });
    }

    Option1 = ui::addOption(this, "Option1", u"1時間"_s, kLayout.option1);
    Option2 = ui::addOption(this, "Option2", u"30分"_s, kLayout.option2);
    Option3 = ui::addOption(this, "Option3", u"15分"_s, kLayout.option3);
    // They show the owner's choice; it is not made here.
    for (QRadioButton* option : {Option1, Option2, Option3})
        option->setEnabled(false);

    Label1 = ui::addBorderedLabel(this, "Label1", QString(), kLayout.label1, ui::colour::lightRed);
    Label1->setAlignment(Qt::AlignCenter);

    Label67 =
        ui::addBorderedLabel(this, "Label67", QString(), kLayout.label67, ui::colour::darkBlue);
    ui::setTextColour(Label67, ui::colour::green);
    Label67->setFont(ui::gothicFont(12, true));
    Label67->setAlignment(Qt::AlignCenter);

    Command11 = ui::addButton(this, "Command11", u"出勤"_s, kLayout.command11);
    Command12 = ui::addButton(this, "Command12", u"退勤"_s, kLayout.command12);
    Command13 = ui::addButton(this, "Command13", u"キャンセル"_s, kLayout.command13);
    for (QPushButton* button : {Command11, Command12, Command13})
        button->setEnabled(false);
    connect(Command11, &QPushButton::clicked, this, &Form4::clockIn);
    connect(Command12, &QPushButton::clicked, this, &Form4::clockOut);
    connect(Command13, &QPushButton::clicked, this, &Form4::cancel);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    connect(Timer1, &QTimer::timeout, this, &Form4::showTime);
}

QPushButton*& Form4::nameButton(int slot) {
    static constexpr std::array<QPushButton * Form4::*, keys::kSlotCount> buttons{
        &Form4::Command1, &Form4::Command2, &Form4::Command3, &Form4::Command4, &Form4::Command5,
        &Form4::Command6, &Form4::Command7, &Form4::Command8, &Form4::Command9, &Form4::Command10};
    return this->*buttons[size_t(slot - 1)];
}

void Form4::load() {
    showTime();
    Timer1->start(kTickMs);

    const SettingsStore& store = m_ctx.store;
    Result read;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        work(k).slotName = store.readValue(keys::name(k), read);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        work(k).loadedMinutes = store.readValue(keys::workedMinutes(k), read, u"0"_s);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        work(k).totalMinutes = store.readValue(keys::workedMinutes(k), read, u"0"_s);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        work(k).clockInText = store.readValue(keys::openShift(k), read);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        work(k).workedDays = store.readValue(keys::workedDays(k), read, u"0"_s);

    for (int k = 1; k <= keys::kSlotCount; ++k)
        ui::setCaption(nameButton(k), work(k).slotName);

    m_unit = recorderUnit(readRounding(store, read));
    m_overLongHours = overLongLimitHours(store.readValue(keys::overLongLimit(), read));
    m_periodId = store.ledger().openPeriod(read).id;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        m_openRows[size_t(k - 1)] = store.ledger().openShift(k, read);
    Option1->setChecked(m_unit == RoundingUnit::OneHour);
    Option2->setChecked(m_unit == RoundingUnit::ThirtyMinutes);
    Option3->setChecked(m_unit == RoundingUnit::FifteenMinutes);

    // A punch on totals and shifts that were never read would be written
    // back over the real ones; the clerk can only leave.
    if (!loaded(read)) {
        m_unread = true;
        for (int k = 1; k <= keys::kSlotCount; ++k)
            nameButton(k)->setEnabled(false);
        Command13->setEnabled(true);
    }
}

void Form4::unload() {
    Timer1->stop();
    if (m_unread)
        return;
    RecorderBooks books;
    books.shift = m_shift;
    books.closesOpenRow = m_closesOpenRow;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        books.slotTexts[size_t(k - 1)] = {work(k).clockInText, work(k).totalMinutes,
                                          work(k).workedDays};
    SettingsStore::Batch batch(m_ctx.store);
    fillPunch(batch, m_ctx.store.ledger(), books);
    if (commit(batch) || !m_punchLog)
        return;
    // The punch did not happen: its record goes, so that the retry does not
    // log it twice, and so do the notes that spoke of it as recorded.
    m_afterHandOver.clear();
    if (const Result undone = m_punchLog->takeBackAppend(); !undone)
        m_afterHandOver.append(u"出退勤記録ファイルには、記録されなかった打刻が残っています。\n"_s +
                               undone.error);
}

void Form4::showTime() {
    Label67->setText(timeText(m_ctx.clock.now().time()));
}

void Form4::select(int slot) {
    m_selectedSlot = slot;
    selectedName = work(slot).slotName;
    Label1->setText(selectedName);
    const bool clockedIn = !work(slot).clockInText.isEmpty();
    Command11->setEnabled(!clockedIn);
    Command12->setEnabled(clockedIn);
}

void Form4::clockIn() {
    if (selectedName.isEmpty())
        return; // a slot without an employee
    SlotWork& slot = work(m_selectedSlot);
    const Booking booking =
        bookClockIn(loadedTexts(slot), punchContext(), m_ctx.clock.now(), m_unit);
    keep(booking);

    // The log is appended (and synced) before the store commits at close, so
    // after a crash the log holds at most one record more than the store
    // booked; a commit that fails takes the record back. A log that cannot be
    // written does not lose the punch.
    const Result logged =
        m_punchLog.emplace(m_ctx.logDir, selectedName).appendRecord(booking.record);
    if (!logged)
        m_afterHandOver.append(
            u"出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。\n"_s + logged.error);
    handOver();
}

void Form4::clockOut() {
    SlotWork& slot = work(m_selectedSlot);
    const Booking booking =
        bookClockOut(loadedTexts(slot), m_openRows[size_t(m_selectedSlot - 1)], punchContext(),
                     m_ctx.clock.now(), m_unit, m_overLongHours);
    if (booking.unreadableStart)
        m_afterHandOver.append(employeeOf(slot, m_selectedSlot) + u"の出勤時刻「"_s +
                               slot.clockInText +
                               u"」を読み取れませんでした。退勤と勤務日数は記録しましたが、"
                               u"この勤務の時間は0分としています。オーナーがこの勤務の時間を"
                               u"手で修正する必要があります。"_s);
    if (booking.overLong)
        m_afterHandOver.append(employeeOf(slot, m_selectedSlot) + u"の今回の勤務は"_s +
                               QString::number(m_overLongHours) +
                               u"時間を超えています。退勤のし忘れかもしれないため、"
                               u"オーナーが確認するよう勤務記録に印を付けました。"
                               u"勤務時間は打刻のとおりに記録しています。"_s);
    clockOutText = booking.rounded.text();
    slot.shiftMinutes = booking.shiftMinutes;
    keep(booking);

    // A slot whose name was removed while its employee was clocked in has no
    // log file left to write to; its shift is closed in the store alone.
    if (!selectedName.isEmpty()) {
        // Appended before the store commits at close, as for a clock-in.
        const Result logged =
            m_punchLog.emplace(m_ctx.logDir, selectedName).appendRecord(booking.record);
        if (!logged)
            m_afterHandOver.append(
                u"退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。\n"_s +
                logged.error);
    }
    handOver();
}

SlotTexts Form4::loadedTexts(const SlotWork& slot) {
    return {slot.clockInText, slot.loadedMinutes, slot.workedDays};
}

PunchContext Form4::punchContext() {
    return {m_selectedSlot, work(m_selectedSlot).slotName, m_periodId};
}

void Form4::keep(const Booking& booking) {
    SlotWork& slot = work(m_selectedSlot);
    slot.clockInText = booking.stored.openShift;
    slot.totalMinutes = booking.stored.minutes;
    slot.workedDays = booking.stored.days;
    roundedHour = booking.rounded.hourText();
    roundedMinute = booking.rounded.minuteText(m_unit);
    m_shift = booking.shift;
    m_closesOpenRow = booking.closesOpenRow;
}

void Form4::cancel() {
    handOver();
}

void Form4::handOver() {
    m_ctx.host.close(this); // writes the running state back
    m_ctx.host.show(ScreenId::ControlPanel);
    for (const QString& text : std::as_const(m_afterHandOver))
        m_ctx.messages.notice(text, NoticeIcon::Warning);
}

} // namespace quillo
