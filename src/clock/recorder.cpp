#include "recorder.h"

#include "clock/booking.h"
#include "clock/books.h"
#include "clock/punchlanguage.h"
#include "clock/punchtexts.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/leavesheet.h"
#include "payroll/workweeks.h"
#include "store/employees.h"
#include "store/requests.h"
#include "ui/messageservice.h"
#include "ui/passingnotice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
    // Exact minutes, under the three units (the row beside them is full).
    ui::Twips exactMinutesOption;
    // The correction request, left of the punches.
    ui::Twips requestButton;
    int requestWidth; // the request's window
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
    .command13 = {5220, 2880, 975, 495},
    .exactMinutesOption = {300, 2820, 975, 375},
    .requestButton = {1560, 2880, 1335, 495},
    .requestWidth = 6000};
constexpr int kNamesPerRow = int(std::size(kLayout.nameColumns));

constexpr int kTickMs = 1000;
// How long a punch's confirmation stays without a touch.
constexpr int kConfirmationMs = 3000;
// The red name field shows a long name whole in a smaller size, down to this.
constexpr double kNameFieldPoints = 9;
constexpr double kSmallestNamePoints = 6;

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

// The caption of a name button: the name, marked while its slot is clocked
// in, fitted to the button.
QString nameCaption(const QPushButton* button, const SlotWork& slot) {
    return ui::fittedCaption(button, slot.clockInText.isEmpty()
                                         ? slot.slotName
                                         : kClockedInMark + (u' ' + slot.slotName));
}

// Shows the name whole in the field: on one line in the largest size from the
// field's own down to the smallest that fits, else wrapped in the smallest.
void showWhole(QLabel* field, const QString& name) {
    QFont font = field->font();
    const int room = field->contentsRect().width() - 2 * field->margin();
    bool fits = false;
    for (double points = kNameFieldPoints; !fits && points >= kSmallestNamePoints; points -= 0.5) {
        font.setPointSizeF(points);
        fits = QFontMetrics(font).horizontalAdvance(name) <= room;
    }
    field->setFont(font);
    field->setWordWrap(!fits);
    field->setText(name);
    field->setToolTip(name);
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
    exactMinutesOption =
        ui::addOption(this, "exactMinutesOption", u"1分"_s, kLayout.exactMinutesOption);
    // They show the owner's choice; it is not made here.
    for (QRadioButton* option : {Option1, Option2, Option3, exactMinutesOption})
        option->setEnabled(false);

    Label1 = ui::addBorderedLabel(this, "Label1", QString(), kLayout.label1, ui::colour::lightRed);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(ui::gothicFont(kNameFieldPoints, false));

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

    requestButton = ui::addButton(this, "requestButton", u"修正依頼"_s, kLayout.requestButton);
    requestButton->setEnabled(false);
    connect(requestButton, &QPushButton::clicked, this, &Form4::askForCorrection);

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
    const QMap<int, EmployeeDetails> details = store.employees().all(read);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        m_languages[size_t(k - 1)] = punchLanguageOf(details.value(k).language);

    for (int k = 1; k <= keys::kSlotCount; ++k) {
        ui::setCaption(nameButton(k), nameCaption(nameButton(k), work(k)));
        nameButton(k)->setToolTip(work(k).slotName);
    }

    m_unit = recorderUnit(readRounding(store, read));
    m_overLongHours = overLongLimitHours(store.readValue(keys::overLongLimit(), read));
    m_periodId = store.ledger().openPeriod(read).id;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        m_openRows[size_t(k - 1)] = store.ledger().openShift(k, read);
    Option1->setChecked(m_unit == RoundingUnit::OneHour);
    Option2->setChecked(m_unit == RoundingUnit::ThirtyMinutes);
    Option3->setChecked(m_unit == RoundingUnit::FifteenMinutes);
    exactMinutesOption->setChecked(m_unit == RoundingUnit::Exact);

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
    books.record = m_punchRecord;
    books.logName = selectedName;
    books.punchedAt = m_punchedAt;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        books.slotTexts[size_t(k - 1)] = {work(k).clockInText, work(k).totalMinutes,
                                          work(k).workedDays};
    // The punch's one sync: its log record goes into the store with it, and
    // to the log only after the hand-over. A commit that fails leaves no
    // record anywhere, and the notes that spoke of the punch as recorded go.
    SettingsStore::Batch batch(m_ctx.store);
    const std::optional<OwedLogRecord> owed = fillPunch(batch, m_ctx.store.ledger(), books);
    m_booked = commit(batch);
    if (m_booked)
        m_logOwed = owed;
    else
        m_afterHandOver.clear();
}

void Form4::showTime() {
    Label67->setText(timeText(m_ctx.clock.now().time()));
}

void Form4::select(int slot) {
    m_selectedSlot = slot;
    selectedName = work(slot).slotName;
    showWhole(Label1, selectedName);
    const bool clockedIn = !work(slot).clockInText.isEmpty();
    Command11->setEnabled(!clockedIn);
    Command12->setEnabled(clockedIn);
    requestButton->setEnabled(!selectedName.isEmpty());
}

void Form4::clockIn() {
    if (selectedName.isEmpty())
        return; // a slot without an employee
    SlotWork& slot = work(m_selectedSlot);
    speakTo(m_selectedSlot);
    m_punchedAt = m_ctx.clock.now();
    const Booking booking = bookClockIn(loadedTexts(slot), punchContext(), m_punchedAt, m_unit);
    keep(booking);
    m_confirmation =
        PunchTexts::clockedIn(PunchTexts::employee(selectedName, m_selectedSlot), booking.rounded);
    m_punchRecord = booking.record;
    tellLeaveDuty();
    // Told once the punch is stored, as the leave duty is.
    if (const auto week = studentWeekNearLimit(m_ctx.store, m_selectedSlot, m_punchedAt.date()))
        m_afterHandOver.append(
            PunchTexts::studentWeekNear(PunchTexts::employee(selectedName, m_selectedSlot),
                                        week->minutes, week->limitMinutes / 60));
    handOver();
}

void Form4::clockOut() {
    SlotWork& slot = work(m_selectedSlot);
    speakTo(m_selectedSlot);
    m_punchedAt = m_ctx.clock.now();
    const Booking booking = bookClockOut(loadedTexts(slot), m_openRows[size_t(m_selectedSlot - 1)],
                                         punchContext(), m_punchedAt, m_unit, m_overLongHours);
    const QString employee = PunchTexts::employee(slot.slotName, m_selectedSlot);
    if (booking.unreadableStart)
        m_afterHandOver.append(PunchTexts::unreadableStart(employee, slot.clockInText));
    if (booking.overLong)
        m_afterHandOver.append(PunchTexts::overLong(employee, m_overLongHours));
    clockOutText = booking.rounded.text();
    slot.shiftMinutes = booking.shiftMinutes;
    keep(booking);
    m_confirmation = PunchTexts::clockedOut(employee, booking.rounded,
                                            qint64(lenientNumber(booking.shiftMinutes)));

    // A slot whose name was removed while its employee was clocked in has no
    // log file left to write to; its shift is closed in the store alone.
    if (!selectedName.isEmpty())
        m_punchRecord = booking.record;
    handOver();
}

// Once a year, near its due date, the employee short of the five days of
// paid leave hears of it; the mark is kept first, so a mark that cannot be
// written leaves it to the next clock-in.
void Form4::tellLeaveDuty() {
    Result read;
    const auto duty = dutyToTell(m_ctx.store, m_selectedSlot, m_ctx.clock.now().date(), read);
    if (!duty)
        return;
    SettingsStore::Batch batch(m_ctx.store);
    markDutyTold(batch, m_selectedSlot, *duty);
    if (batch.commit())
        m_afterHandOver.append(
            PunchTexts::leaveDuty(PunchTexts::employee(selectedName, m_selectedSlot), duty->due,
                                  leaveDaysText(duty->shortHalfDays())));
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

void Form4::askForCorrection() {
    const int slot = m_selectedSlot;
    if (slot == 0 || work(slot).slotName.isEmpty())
        return;
    // The shift asked about: the one still open, else the latest of the
    // period; the owner sees it marked.
    Result read;
    QString shiftId;
    if (const auto& open = m_openRows[size_t(slot - 1)]) {
        shiftId = open->id;
    } else {
        for (const ShiftRow& row : m_ctx.store.ledger().shifts(m_periodId, slot, read))
            if (row.kind == ShiftKind::Worked && !row.withdrawn) {
                shiftId = row.id;
                break;
            }
    }
    if (!loaded(read))
        return;

    speakTo(slot);
    const QString employee = PunchTexts::employee(work(slot).slotName, slot);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"requestDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(PunchTexts::requestTitle());
    dialog->setFixedWidth(ui::px(kLayout.requestWidth));
    ui::fixFrame(dialog);
    auto* intro = new QLabel(PunchTexts::requestIntro(employee), dialog);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    auto* clockInChoice = new QRadioButton(PunchTexts::clockInCaption(), dialog);
    clockInChoice->setObjectName(u"requestClockIn"_s);
    auto* clockOutChoice = new QRadioButton(PunchTexts::clockOutCaption(), dialog);
    clockOutChoice->setObjectName(u"requestClockOut"_s);
    // Still in, the clock-in is what can be wrong; out, most often the
    // clock-out that was forgotten.
    (work(slot).clockInText.isEmpty() ? clockOutChoice : clockInChoice)->setChecked(true);
    const QDateTime now = m_ctx.clock.now();
    auto* moment = new QDateTimeEdit(
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())), dialog);
    moment->setObjectName(u"requestMomentEdit"_s);
    moment->setDisplayFormat(u"yyyy/MM/dd H:mm"_s);
    auto* reason = new QLineEdit(dialog);
    reason->setObjectName(u"requestReasonEdit"_s);
    ui::setNameInput(reason);
    auto* send = new QPushButton(PunchTexts::sendCaption(), dialog);
    send->setObjectName(u"requestSendButton"_s);
    auto* quit = new QPushButton(PunchTexts::cancelCaption(), dialog);
    quit->setObjectName(u"requestCancelButton"_s);

    auto* form = new QGridLayout(dialog);
    form->addWidget(intro, 0, 0, 1, 3);
    form->addWidget(clockInChoice, 1, 0);
    form->addWidget(clockOutChoice, 1, 1);
    form->addWidget(new QLabel(PunchTexts::momentCaption(), dialog), 2, 0);
    form->addWidget(moment, 2, 1, 1, 2);
    form->addWidget(new QLabel(PunchTexts::reasonCaption(), dialog), 3, 0);
    form->addWidget(reason, 3, 1, 1, 2);
    form->addWidget(send, 4, 1);
    form->addWidget(quit, 4, 2);

    connect(quit, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(dialog, &QDialog::finished, this, [this] { m_translation.reset(); });
    connect(send, &QPushButton::clicked, dialog, [=, this] {
        const QDateTime asked = moment->dateTime();
        const QDateTime at = m_ctx.clock.now();
        if (reason->text().trimmed().isEmpty()) {
            m_ctx.messages.notice(PunchTexts::requestNeedsReason());
            return;
        }
        if (asked > at) {
            m_ctx.messages.notice(PunchTexts::requestInFuture());
            return;
        }
        RequestRow row;
        row.id = Ledger::newId();
        row.slot = slot;
        row.name = work(slot).slotName;
        row.shiftId = shiftId;
        row.punch =
            clockInChoice->isChecked() ? RequestRow::Punch::ClockIn : RequestRow::Punch::ClockOut;
        // At the shop's offset now, as a punch's moments are.
        row.moment = isoMomentText(
            QDateTime(asked.date(), asked.time(), Qt::OffsetFromUTC, at.offsetFromUtc()));
        row.reason = reason->text().trimmed();
        row.askedAt = isoMomentText(at);
        SettingsStore::Batch batch(m_ctx.store);
        m_ctx.store.requests().ask(batch, row);
        if (!commit(batch))
            return;
        const QString taken = PunchTexts::requestTaken(employee);
        dialog->accept();
        // Told over the recorder, which stays for the punch or the cancel.
        new ui::PassingNotice(this, taken, kConfirmationMs);
    });
    dialog->open();
}

void Form4::speakTo(int slot) {
    m_translation.emplace(m_languages[size_t(slot - 1)]);
}

void Form4::cancel() {
    handOver();
}

void Form4::handOver() {
    m_ctx.host.close(this); // writes the running state back
    // Everything this visit tells the employee is composed by now; the shop's
    // own screens speak Japanese.
    const QString notLogged = m_punchRecord && m_punchRecord->kind == PunchRecord::Kind::ClockIn
                                  ? PunchTexts::clockInNotLogged(QString())
                                  : PunchTexts::clockOutNotLogged(QString());
    m_translation.reset();
    Screen* next = m_ctx.host.show(ScreenId::ControlPanel);
    // Shown only once the punch is stored, over the screen that follows, so
    // the next person's touch there takes it away.
    if (m_booked && !m_confirmation.isEmpty() && next)
        new ui::PassingNotice(next, m_confirmation, kConfirmationMs);
    if (m_logOwed) {
        // Written from the store once the control panel has painted, so the
        // clerk waits for no second sync; what cannot be written stays owed
        // and is written at the next start. Not looked for in the log: it was
        // owed in this very run.
        m_ctx.host.afterFirstPaint([&store = m_ctx.store, logDir = m_ctx.logDir,
                                    &messages = m_ctx.messages, owed = *m_logOwed, notLogged] {
            if (const Result written = deliverLogRecord(store, logDir, owed, false); !written)
                messages.notice(notLogged + written.error, NoticeIcon::Warning);
        });
    }
    for (const QString& text : std::as_const(m_afterHandOver))
        m_ctx.messages.notice(text, NoticeIcon::Warning);
}

} // namespace quillo
