/*
 * Checks the roster's first name, notes the time at which the screen loads and passes control on
 * to the power panel, the settings prompt or the program's end. load takes the time and day into
 * fields and unload writes them to the store as the opening time, so load must have run before
 * unload. Unloading also stores every switch as OFF.
 */
#include "startscreen.h"

#include "common/clock.h"
#include "common/datetimetext.h"
#include "shop/powerpanel.h"
#include "shop/shopday.h"
#include "store/keys.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

struct Layout {
    int width, height;
    ui::Twips command1, command2, command3;
};
constexpr Layout kLayout{.width = 4695,
                         .height = 990,
                         .command1 = {240, 180, 1335, 615},
                         .command2 = {1800, 180, 1275, 615},
                         .command3 = {3195, 180, 1335, 615}};

} // namespace

Form1::Form1(ScreenContext& context) : Screen(context, ScreenId::Start) {
    ui::setupFixedWindow(this, u"おはようございます。今日も1日よろしくお願いします。"_s,
                         kLayout.width, kLayout.height);
    Command1 = ui::addButton(this, "Command1", u"業務スタート"_s, kLayout.command1);
    Command2 = ui::addButton(this, "Command2", u"キャンセル"_s, kLayout.command2);
    Command3 = ui::addButton(this, "Command3", u"設定"_s, kLayout.command3);
    connect(Command1, &QPushButton::clicked, this, &Form1::startBusiness);
    connect(Command2, &QPushButton::clicked, this, &Form1::cancel);
    connect(Command3, &QPushButton::clicked, this, &Form1::openSettings);
}

void Form1::load() {
    // Only slot 1 is tested: the settings screen fills the roster from the top.
    Result read;
    firstSlotName = m_ctx.store.readValue(keys::name(1), read);
    // The failed read is tested first, so that an unreadable store is not announced as an empty
    // roster.
    if (!loaded(read)) {
        Command1->setEnabled(false); // the roster is not known to be there
    } else if (firstSlotName.isEmpty()) {
        Command1->setEnabled(false);
        m_ctx.messages.notice(
            u"データがありません。設定ボタンを押してください。設定フォーム上で、順に氏名、時給、交通費等を入力してください"_s);
    }
    // One reading of the clock serves both fields, so that time and day cannot fall on different
    // sides of midnight.
    const QDateTime now = m_ctx.clock.now();
    startScreenTime = timeText(now.time());
    startScreenDay = now.date();
}

void Form1::startBusiness() {
    // unload stores the switches OFF and the panel's load reads them, so this screen is closed
    // before the panel is shown.
    m_ctx.host.close(this);
    if (auto* panel = m_ctx.host.show<Form2>(ScreenId::PowerPanel))
        panel->panelMode = kOpeningMode;
    // The moment of the click, kept apart from the opening time, which was taken when the screen
    // loaded.
    saved(m_ctx.store.writeValue(keys::businessStart(), timeText(m_ctx.clock.now().time())));
}

void Form1::cancel() {
    m_ctx.host.endProgram();
}

void Form1::openSettings() {
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::SettingsPrompt);
}

void Form1::unload() {
    // Every opening of the shop starts with all switches OFF, whatever an
    // earlier run (or one stopped from outside) left behind.
    SettingsStore::Batch batch(m_ctx.store);
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        batch.write(keys::switchState(n), switchStateText(false));
    batch.write(keys::openingTime(), startScreenTime);
    batch.write(keys::openingDay(), startScreenDay.toString(Qt::ISODate));
    commit(batch);
}

} // namespace quillo
