#include "passwordprompt.h"

#include "admin/passwordrecord.h"
#include "store/keys.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const QString kCaption = u"パスワード"_s;
const QString kNoPassword = u"現在のパスワードは空白です"_s;
const QString kEnterPassword = u"登録済のパスワードを入力"_s;

} // namespace

PasswordPrompt::PasswordPrompt(ScreenContext& context, const Variant& variant)
    : Screen(context, variant.id), m_onMatch(variant.onMatch), m_otherwise(variant.otherwise) {
    ui::setupResizableWindow(this, kCaption, variant.widthTwips, variant.heightTwips);

    Label2 = ui::addLabel(this, "Label2", kNoPassword, variant.label);
    ui::setBordered(Label2, ui::colour::lightGreen);
    Label2->setAlignment(Qt::AlignCenter);

    Text1 = ui::addLineEdit(this, "Text1", variant.entry);
    ui::setPasswordInput(Text1);
    Text1->setAlignment(variant.entryAlignment | Qt::AlignVCenter);

    Command1 = ui::addButton(this, "Command1", variant.buttonCaption, variant.button);
    connect(Command1, &QPushButton::clicked, this, &PasswordPrompt::confirmEntry);
}

void PasswordPrompt::load() {
    Result read;
    m_storedRecord = m_ctx.store.readValue(keys::password(), read);
    // An unread record is not "no password": the owner's area stays shut.
    m_unread = !loaded(read);
    if (!m_storedRecord.isEmpty() || m_unread)
        Label2->setText(kEnterPassword);
    Text1->setFocus();
}

void PasswordPrompt::confirmEntry() {
    const bool match = !m_unread && password::matches(Text1->text(), m_storedRecord);
    m_ctx.host.close(this);
    m_ctx.host.show(match ? m_onMatch : m_otherwise);
}

Form7::Form7(ScreenContext& context)
    : PasswordPrompt(context, {.id = ScreenId::PayrollPrompt,
                               .widthTwips = 2940,
                               .heightTwips = 1545,
                               .label = {120, 60, 2595, 255},
                               .entry = {300, 360, 2295, 375},
                               .entryAlignment = Qt::AlignHCenter,
                               .button = {780, 840, 1455, 495},
                               .buttonCaption = u"OK"_s,
                               .onMatch = ScreenId::Payroll,
                               .otherwise = ScreenId::ControlPanel}) {}

Form8::Form8(ScreenContext& context)
    : PasswordPrompt(context, {.id = ScreenId::SettingsPrompt,
                               .widthTwips = 3240,
                               .heightTwips = 1410,
                               .label = {360, 0, 2655, 255},
                               .entry = {360, 300, 2595, 375},
                               .entryAlignment = Qt::AlignLeft,
                               .button = {1020, 780, 1455, 495},
                               .buttonCaption = u"ＯＫ"_s,
                               .onMatch = ScreenId::Settings,
                               .otherwise = ScreenId::Start}) {}

} // namespace quillo
