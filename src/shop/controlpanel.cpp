#include "controlpanel.h"

#include "clock/recorder.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "shop/powerpanel.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

struct Layout {
    int width, height;
    ui::Twips label1, command4, label14, label13, label15, command1, command2, command3;
};
constexpr Layout kLayout{.width = 3840,
                         .height = 2115,
                         .label1 = {660, 120, 2175, 435},
                         .command4 = {3120, 120, 495, 435},
                         .label14 = {120, 660, 1500, 240},
                         .label13 = {600, 900, 2295, 375},
                         .label15 = {2880, 1020, 645, 240},
                         .command1 = {240, 1380, 1095, 555},
                         .command2 = {1440, 1380, 1095, 555},
                         .command3 = {2640, 1380, 1095, 555}};

// The head office's line, below the buttons, and the panel's height with it.
constexpr ui::Twips kHeadOfficeLine{120, 2040, 3600, 240};
constexpr int kHeightWithHeadOffice = 2355;

constexpr int kTickMs = 1000;

// The panel's caption on the given day.
QString dayCaption(const QDate& day) {
    return u"店舗管理   "_s + shortDateText(day);
}

// "本社へ送信待ち 12件（12/24 9:05 から）", or that nothing waits.
QString waitingText(const Outbox::State& state) {
    if (state.waiting == 0)
        return u"本社へ送信待ちの変更はありません"_s;
    const QDateTime since = QDateTime::fromString(state.oldestWaitingAt, Qt::ISODate).toLocalTime();
    return u"本社へ送信待ち "_s + QString::number(state.waiting) + u"件（"_s +
           since.toString(u"M/d H:mm"_s) + u" から）"_s;
}

} // namespace

Form5::Form5(ScreenContext& context) : Screen(context, ScreenId::ControlPanel) {
    // Dated already, so that a panel built ahead and loaded the same day finds
    // its caption in place and the window system is not told it again while
    // the clerk waits; the load step dates it again.
    ui::setupFixedWindow(this, dayCaption(m_ctx.clock.now().date()), kLayout.width, kLayout.height);

    Label1 = ui::addBorderedLabel(this, "Label1", QString(), kLayout.label1, ui::colour::darkBlue);
    ui::setTextColour(Label1, ui::colour::green);
    Label1->setFont(ui::gothicFont(15.75, true));
    Label1->setAlignment(Qt::AlignCenter);

    Command4 = ui::addButton(this, "Command4", u"＿"_s, kLayout.command4);
    ui::setBackground(Command4, ui::colour::lilac);
    Command4->setFont(ui::gothicFont(9, true));

    Label14 = ui::addBorderedLabel(this, "Label14", u"本日の開店時間は"_s, kLayout.label14,
                                   ui::colour::lightGreen);

    Label13 =
        ui::addBorderedLabel(this, "Label13", QString(), kLayout.label13, ui::colour::lightGreen);
    ui::setTextColour(Label13, ui::colour::red);
    Label13->setFont(ui::gothicFont(11.25, true));
    Label13->setAlignment(Qt::AlignCenter);

    Label15 = ui::addBorderedLabel(this, "Label15", u"でした。"_s, kLayout.label15,
                                   ui::colour::lightGreen);

    Command1 = ui::addButton(this, "Command1", u"出退勤"_s, kLayout.command1);
    Command2 = ui::addButton(this, "Command2", u"閉店作業"_s, kLayout.command2);
    Command3 = ui::addButton(this, "Command3", u"オーナ管理"_s, kLayout.command3);

    headOfficeLabel = ui::addBorderedLabel(this, "headOfficeLabel", QString(), kHeadOfficeLine,
                                           ui::colour::lightGreen);
    headOfficeLabel->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);

    connect(Timer1, &QTimer::timeout, this, &Form5::showTime);
    connect(Command4, &QPushButton::clicked, this, [this] { ui::minimise(this); });
    connect(Command1, &QPushButton::clicked, this, &Form5::openRecorder);
    connect(Command2, &QPushButton::clicked, this, &Form5::closeShop);
    connect(Command3, &QPushButton::clicked, this, &Form5::openOwnerArea);
}

void Form5::load() {
    showTime();
    Timer1->start(kTickMs);
    // Its dozen keys in one statement: the panel is loaded while the clerk
    // who punched waits for it.
    const SettingsStore::ReadAtOnce atOnce(m_ctx.store);
    Result read;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        slotClockIns[size_t(slot - 1)] = m_ctx.store.readValue(keys::openShift(slot), read);
    clockedInFlag = clockedInFlagFor(slotClockIns);
    showDay(read);
    showHeadOffice(read);
    loaded(read);
}

void Form5::showHeadOffice(Result& read) {
    // The outbox is enabled once the shop has had a head office; from then on
    // its changes wait for it, whether the settings file is still there or not.
    const Outbox::State state = m_ctx.store.outbox().state();
    if (!state) {
        if (read)
            read = state;
        return;
    }
    if (!state.enabled)
        return;
    headOfficeLabel->setText(waitingText(state));
    headOfficeLabel->show();
    setFixedHeight(ui::px(kHeightWithHeadOffice));
}

void Form5::showTime() {
    const QDateTime now = m_ctx.clock.now();
    Label1->setText(timeText(now.time()));
    if (m_shownDay.isValid() && now.date() != m_shownDay) {
        Result read;
        showDay(read);
        loaded(read);
    }
}

void Form5::showDay(Result& read) {
    const QDate today = m_ctx.clock.now().date();
    m_shownDay = today;
    setWindowTitle(dayCaption(today));
    const QString storedDay = m_ctx.store.readValue(keys::openingDay(), read);
    if (read && openingDay(storedDay, today) < today)
        turnOverDay();
    Label13->setText(m_ctx.store.readValue(keys::openingTime(), read));
}

void Form5::turnOverDay() {
    SettingsStore::Batch batch(m_ctx.store);
    batch.write(keys::openingTime(), kMidnightOpening);
    batch.write(keys::openingDay(), m_shownDay.toString(Qt::ISODate));
    if (commit(batch))
        backUpTheDay(m_ctx);
}

void Form5::openRecorder() {
    m_ctx.host.close(this);
    // Reached from here the clerk may leave the recorder without punching.
    if (auto* recorder = m_ctx.host.show<Form4>(ScreenId::Recorder))
        recorder->Command13->setEnabled(true);
}

void Form5::closeShop() {
    if (someoneClockedIn(clockedInFlag)) {
        // Read only now: the names cost nothing until someone tries to close.
        SlotNames openedAs;
        SlotNames roster;
        SlotNames since;
        Result read;
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            const size_t i = size_t(slot - 1);
            if (slotClockIns[i].isEmpty())
                continue;
            if (const auto open = m_ctx.store.ledger().openShift(slot, read)) {
                openedAs[i] = open->name;
                if (const auto at = isoMoment(open->clockIn))
                    since[i] = shortDateText(at->date()) + u' ' +
                               hourMinuteText(at->time().hour(), at->time().minute());
            }
            roster[i] = m_ctx.store.readValue(keys::name(slot), read);
        }
        // A name that cannot be read gives way to the slot's place.
        m_ctx.messages.notice(stillInNotice(slotClockIns, openedAs, roster, since));
        return;
    }
    // The panel comes up before this one goes.
    if (auto* panel = m_ctx.host.show<Form2>(ScreenId::PowerPanel))
        panel->panelMode = kClosingMode;
    m_ctx.host.close(this);
}

void Form5::openOwnerArea() {
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::PayrollPrompt);
}

} // namespace quillo
