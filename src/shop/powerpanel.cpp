#include "powerpanel.h"

#include "common/clock.h"
#include "shop/shopday.h"
#include "store/backups.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

struct SwitchPlace {
    int left;
    int switchTop;
    int labelTop;
};

struct Layout {
    int width;
    int height;
    ui::Twips label11;
    int switchWidth;
    int switchHeight;
    int labelHeight;
    std::array<SwitchPlace, keys::kSwitchCount> switches;
    ui::Twips command1;
};
constexpr Layout kLayout{6615,
                         4350,
                         {120, 120, 6255, 975},
                         1335,
                         495,
                         255,
                         {{{240, 1680, 1320},
                           {1800, 1680, 1320},
                           {3360, 1680, 1320},
                           {4920, 1680, 1320},
                           {240, 2880, 2520},
                           {1800, 2880, 2520},
                           {3360, 2880, 2520},
                           {4920, 2880, 2520}}},
                         {4980, 3600, 1275, 555}};

const QString kOn = u"ON"_s;
const QString kOff = u"OFF"_s;

} // namespace

Form2::Form2(ScreenContext& context)
    : Screen(context, ScreenId::PowerPanel), panelMode(kOpeningMode), switchCounter(u"0"_s) {
    ui::setupFixedWindow(this, u"電源スイッチ"_s, kLayout.width, kLayout.height);

    Label11 = ui::addLabel(
        this, "Label11",
        u"すべての電源を”ＯＮ”にしなければ先に進めません。また、終了時もすべての電源を”ＯＦＦ”にしなければ終了できません。　別売りの電源ユニットと連動させて店舗の電源管理をします。このシステムによりお店を閉店のままの状態での出勤記録は出来ず、また閉店後にしか退勤記録が出来ないシステムとなります。"_s,
        kLayout.label11);
    ui::setBordered(Label11, ui::colour::white);
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    QPushButton** checks[] = {&Check1, &Check2, &Check3, &Check4,
                              &Check5, &Check6, &Check7, &Check8};
    for (int n = 1; n <= keys::kSwitchCount; ++n) {
        const SwitchPlace& at = kLayout.switches[size_t(n - 1)];
        const QByteArray labelName = "Label" + QByteArray::number(n);
        const QByteArray checkName = "Check" + QByteArray::number(n);

        QLabel*& label = *labels[n - 1];
        label = ui::addLabel(this, labelName.constData(), u"電源"_s + QString::number(n),
                             {at.left, at.labelTop, kLayout.switchWidth, kLayout.labelHeight});
        ui::setBordered(label, ui::colour::white);
        label->setAlignment(Qt::AlignCenter);

        QPushButton*& check = *checks[n - 1];
        check = ui::addButton(this, checkName.constData(), kOff,
                              {at.left, at.switchTop, kLayout.switchWidth, kLayout.switchHeight});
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
    switchCounter = countSwitch(switchCounter, on);
}

void Form2::openOrClose() {
    switch (panelOutcome(switchCounter, panelMode)) {
    case PanelOutcome::OpenShop:
        m_ctx.host.close(this);
        backUpTheDay();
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

void Form2::backUpTheDay() {
    // A backup that fails is told, and the shop opens all the same.
    if (const Result made = backups::makeDailyBackup(m_ctx.store, m_ctx.clock.now().date());
        !made)
        m_ctx.messages.notice(
            u"本日のバックアップを作れませんでした。開店と打刻はそのまま続けられます。"_s +
                made.error,
            NoticeIcon::Warning);
}

void Form2::unload() {
    if (m_unread)
        return;
    SettingsStore::Batch batch(m_ctx.store);
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        batch.write(keys::switchState(n), switchStateText(switchControl(n)->isChecked()));
    commit(batch);
}

} // namespace quillo
