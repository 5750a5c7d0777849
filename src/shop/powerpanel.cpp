/*
 * Builds the panel of eight switches, keeps a running count of those that are ON and turns a press
 * of the button into opening or closing the shop. Loading and clicking both pass through the
 * buttons' toggled signal to switchChanged, which moves the counter; openOrClose then has
 * panelOutcome judge counter and mode. Unloading stores the switch positions, except after a load
 * that could not read them.
 */
#include "powerpanel.h"

#include "common/clock.h"
#include "shop/shopday.h"
#include "store/backups.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QLabel>
#include <QPushButton>
#include <iterator>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The switches stand in two rows of four, each under its label.
struct Layout {
    int width, height;
    ui::Twips label11;
    ui::TwipsColumn switchColumns[4];
    ui::TwipsRows labelRows, checkRows;
    ui::Twips command1;
};
constexpr Layout kLayout{.width = 6615,
                         .height = 4350,
                         .label11 = {120, 120, 6255, 975},
                         .switchColumns = {{240, 1335}, {1800, 1335}, {3360, 1335}, {4920, 1335}},
                         .labelRows = {.top = 1320, .step = 1200, .height = 255},
                         .checkRows = {.top = 1680, .step = 1200, .height = 495},
                         .command1 = {4980, 3600, 1275, 555}};
constexpr int kSwitchesPerRow = int(std::size(kLayout.switchColumns));

const QString kOn = u"ON"_s;
const QString kOff = u"OFF"_s;

} // namespace

// Opening is the mode until the showing screen sets another. The mode is read only when the button
// is clicked, so it can still be set after the panel is on screen. The counter starts at 0 because
// new check buttons are unchecked.
Form2::Form2(ScreenContext& context)
    : Screen(context, ScreenId::PowerPanel), panelMode(kOpeningMode), switchCounter(u"0"_s) {
    ui::setupFixedWindow(this, u"電源スイッチ"_s, kLayout.width, kLayout.height);

    Label11 = ui::addBorderedLabel(
        this, "Label11",
        u"すべての電源を”ＯＮ”にしなければ先に進めません。また、終了時もすべての電源を”ＯＦＦ”にしなければ終了できません。　別売りの電源ユニットと連動させて店舗の電源管理をします。このシステムによりお店を閉店のままの状態での出勤記録は出来ず、また閉店後にしか退勤記録が出来ないシステムとなります。"_s,
        kLayout.label11, ui::colour::white);
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Pointers to the members, so that the loop can fill the named fields by number. The
    // references taken from them write into Label1, Check1 and so on, which are still null here.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    QPushButton** checks[] = {&Check1, &Check2, &Check3, &Check4,
                              &Check5, &Check6, &Check7, &Check8};
    for (int n = 1; n <= keys::kSwitchCount; ++n) {
        // Switch 6, for example, has index 5 and lands in column 1 of row 1, counted from 0: the
        // second place of the lower row.
        const ui::TwipsColumn& column = kLayout.switchColumns[(n - 1) % kSwitchesPerRow];
        const int row = (n - 1) / kSwitchesPerRow;

        QLabel*& label = *labels[n - 1];
        label = ui::addBorderedLabel(this, ui::controlName("Label", n).constData(),
                                     u"電源"_s + QString::number(n),
                                     ui::cell(column, kLayout.labelRows, row), ui::colour::white);
        label->setAlignment(Qt::AlignCenter);

        QPushButton*& check = *checks[n - 1];
        check = ui::addButton(this, ui::controlName("Check", n).constData(), kOff,
                              ui::cell(column, kLayout.checkRows, row));
        check->setCheckable(true);
        ui::setBackground(check, ui::colour::green);
        // toggled() fires for clicks and for the load step alike, as the
        // counter needs.
        connect(check, &QPushButton::toggled, this, [this, n](bool on) { switchChanged(n, on); });
        m_switches[size_t(n - 1)] = check;
    }

    Command1 = ui::addButton(this, "Command1", u"開店/閉店"_s, kLayout.command1);
    connect(Command1, &QPushButton::clicked, this, &Form2::openOrClose);
}

void Form2::load() {
    // A switch stored ON turns ON here and so counts itself down; one stored
    // OFF, or stored as anything the program never writes, stays OFF.
    Result read;
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        switchControl(n)->setChecked(
            storedSwitchOn(m_ctx.store.readValue(keys::switchState(n), read)));
    m_unread = !loaded(read);
}

void Form2::switchChanged(int n, bool on) {
    QPushButton* check = switchControl(n);
    ui::setBackground(check, on ? ui::colour::red : ui::colour::green);
    check->setText(on ? kOn : kOff);
    // toggled() comes only when the state really changes, so setting a button to the state it
    // already has does not count again. Three switches stored ON bring the counter from 0 to -3
    // during the load.
    switchCounter = countSwitch(switchCounter, on);
}

void Form2::openOrClose() {
    switch (panelOutcome(switchCounter, panelMode)) {
    case PanelOutcome::OpenShop:
        m_ctx.host.close(this);
        backUpTheDay(m_ctx);
        m_ctx.host.show(ScreenId::Recorder);
        return;
    case PanelOutcome::CloseShop:
        m_ctx.host.close(this);
        m_ctx.messages.notice(u"お疲れ様でした。気をつけてお帰りください。"_s);
        m_ctx.host.endProgram();
        return;
    case PanelOutcome::CheckPower:
        m_ctx.messages.notice(u"電源を確認してください"_s);
        return;
    }
}

void backUpTheDay(ScreenContext& ctx) {
    if (const Result made = backups::makeDailyBackup(ctx.store, ctx.clock.now().date()); !made)
        ctx.messages.notice(
            u"本日のバックアップを作れませんでした。開店と打刻はそのまま続けられます。"_s +
                made.error,
            NoticeIcon::Warning);
}

void Form2::unload() {
    // After a failed read the buttons may stand OFF without the store having said so; writing them
    // back would replace the real states.
    if (m_unread)
        return;
    SettingsStore::Batch batch(m_ctx.store);
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        batch.write(keys::switchState(n), switchStateText(switchControl(n)->isChecked()));
    commit(batch);
}

} // namespace quillo
