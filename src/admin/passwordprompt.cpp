/*
 * Asks for the owner's password and picks the next screen by the answer. The constructor builds a
 * caption, an entry box and a button from a variant, load() reads the stored record, and
 * confirmEntry() checks the entry, closes the prompt and shows one of two screens. Form7 and Form8
 * differ just in the variant they pass. load() has to run before an entry is confirmed: until then
 * the record is empty, and an empty record matches an empty entry.
 */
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

constexpr PasswordPrompt::Layout kForm7Layout{.width = 2940,
                                              .height = 1545,
                                              .label2 = {120, 60, 2595, 255},
                                              .text1 = {300, 360, 2295, 375},
                                              .command1 = {780, 840, 1455, 495}};
constexpr PasswordPrompt::Layout kForm8Layout{.width = 3240,
                                              .height = 1410,
                                              .label2 = {360, 0, 2655, 255},
                                              .text1 = {360, 300, 2595, 375},
                                              .command1 = {1020, 780, 1455, 495}};

} // namespace

PasswordPrompt::PasswordPrompt(ScreenContext& context, const Variant& variant)
    : Screen(context, variant.id), m_onMatch(variant.onMatch), m_otherwise(variant.otherwise) {
    // The variant refers to its layout instead of copying it, which holds because the two tables
    // above last as long as the program.
    const Layout& layout = variant.layout;
    ui::setupResizableWindow(this, kCaption, layout.width, layout.height);

    Label2 =
        ui::addBorderedLabel(this, "Label2", kNoPassword, layout.label2, ui::colour::lightGreen);
    Label2->setAlignment(Qt::AlignCenter);

    Text1 = ui::addLineEdit(this, "Text1", layout.text1);
    ui::setPasswordInput(Text1);
    Text1->setAlignment(variant.entryAlignment | Qt::AlignVCenter);

    Command1 = ui::addButton(this, "Command1", variant.buttonCaption, layout.command1);
    connect(Command1, &QPushButton::clicked, this, &PasswordPrompt::confirmEntry);
    // The owner types the password and presses Enter, as in any password box.
    connect(Text1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
}

void PasswordPrompt::load() {
    Result read;
    m_storedRecord = m_ctx.store.readValue(keys::password(), read);
    // An unread record is not "no password": the owner's area stays shut.
    m_unread = !loaded(read);
    // The constructor's caption says that no password is set, so it has to change both when there
    // is a record and when the read failed.
    if (!m_storedRecord.isEmpty() || m_unread)
        Label2->setText(kEnterPassword);
    Text1->setFocus();
}

void PasswordPrompt::confirmEntry() {
    // The failed read is tested first: if it left the record empty, an empty entry would otherwise
    // match and open the owner's screen.
    const bool match = !m_unread && password::matches(Text1->text(), m_storedRecord);
    m_ctx.host.close(this);
    m_ctx.host.show(match ? m_onMatch : m_otherwise);
}

Form7::Form7(ScreenContext& context)
    : PasswordPrompt(context, {.id = ScreenId::PayrollPrompt,
                               .layout = kForm7Layout,
                               .entryAlignment = Qt::AlignHCenter,
                               .buttonCaption = u"OK"_s,
                               .onMatch = ScreenId::Payroll,
                               .otherwise = ScreenId::ControlPanel}) {}

Form8::Form8(ScreenContext& context)
    : PasswordPrompt(context, {.id = ScreenId::SettingsPrompt,
                               .layout = kForm8Layout,
                               .entryAlignment = Qt::AlignLeft,
                               .buttonCaption = u"ＯＫ"_s,
                               .onMatch = ScreenId::Settings,
                               .otherwise = ScreenId::Start}) {}

} // namespace quillo
