#include "settingsscreen.h"

#include "admin/rosterlogs.h"
#include "common/textconv.h"
#include "store/choices.h"
#include "store/keys.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Client area, and every control's place in twips (the break choices within
// Frame2, all others within the window).
constexpr int kWidth = 8295;
constexpr int kHeight = 6105;
constexpr ui::Twips kLabel7{240, 120, 3975, 615};
constexpr ui::Twips kLabel5{4560, 120, 3495, 375};
constexpr ui::Twips kLabel1{240, 840, 960, 240};
constexpr ui::Twips kLabel2{1680, 840, 600, 240};
constexpr ui::Twips kLabel3{2400, 840, 960, 240};
constexpr ui::Twips kLabel4{3360, 840, 960, 240};
// The four columns of text boxes: left and width; rows start at kFirstRow
// and are kRowStep apart, each kRowHeight high.
constexpr int kColumnLeft[4] = {120, 1560, 2520, 3480};
constexpr int kColumnWidth[4] = {1335, 855, 855, 855};
constexpr int kFirstRow = 1080;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 270;
constexpr ui::Twips kFrame1{4860, 600, 3015, 1395};
constexpr ui::Twips kOption1{4980, 780, 2775, 375};
constexpr ui::Twips kOption2{4980, 1140, 2775, 375};
constexpr ui::Twips kOption3{4980, 1500, 2715, 375};
constexpr ui::Twips kLabel8{4680, 2340, 3315, 435};
constexpr ui::Twips kFrame2{4860, 2820, 2955, 1395};
constexpr ui::Twips kOption4{120, 300, 1215, 195};
constexpr ui::Twips kOption5{120, 540, 1335, 375};
constexpr ui::Twips kOption6{120, 960, 1155, 315};
constexpr ui::Twips kCommand3{4995, 5085, 1335, 495};
constexpr ui::Twips kCommand1{6435, 5085, 1215, 495};

// The captions over the three amount columns, which also name the field of
// an amount the screen refuses.
const QString kAmountCaptions[3] = {u"時間給"_s, u"交通費（月）"_s, u"交通費（日）"_s};

StoreKey keyOfText(int n) {
    const int slot = (n - 1) % keys::kSlotCount + 1;
    switch ((n - 1) / keys::kSlotCount) {
    case 0:
        return keys::name(slot);
    case 1:
        return keys::wage(slot);
    case 2:
        return keys::monthlyTransport(slot);
    default:
        return keys::dailyTransport(slot);
    }
}

QLabel* addBoxedLabel(QWidget* parent, const char* name, const QString& text, const ui::Twips& at,
                      const QColor& fill) {
    QLabel* label = ui::addLabel(parent, name, text, at);
    ui::setBordered(label, fill);
    return label;
}

QGroupBox* addFrame(QWidget* parent, const char* name, const QString& title, const ui::Twips& at) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1StringView(name));
    ui::place(frame, at);
    ui::setBackground(frame, ui::colour::cyan);
    return frame;
}

// A group's buttons are numbered by their option's place in key order.
QRadioButton* addOption(QWidget* parent, const char* name, const QString& text, const ui::Twips& at,
                        QButtonGroup* group) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(QLatin1StringView(name));
    ui::place(option, at);
    ui::setBackground(option, ui::colour::cyan);
    group->addButton(option, int(group->buttons().size()));
    return option;
}

std::optional<int> checkedOption(const QButtonGroup* group) {
    const int id = group->checkedId();
    return id < 0 ? std::nullopt : std::optional(id);
}

void showOption(QButtonGroup* group, std::optional<int> option) {
    if (option) {
        group->button(*option)->setChecked(true); // clears the rest of its group
        return;
    }
    // An exclusive group refuses to clear its selected button.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

Form3::Form3(ScreenContext& context) : Screen(context, ScreenId::Settings) {
    ui::setupFixedWindow(this, u"設定"_s, kWidth, kHeight);
    // The boxes are sized for the Gothic at 9 points; a larger system font
    // would cut the captions off.
    setFont(ui::gothicFont(9, false));

    Label7 = addBoxedLabel(this, "Label7",
                           u"アルバイト全員の時給を入力してください。また交通費については月〆か"
                           u"1日毎かどちらかを入力してください"_s,
                           kLabel7, ui::colour::white);
    Label5 = addBoxedLabel(this, "Label5", u"時給計算の切捨て単位の設定をしてください"_s, kLabel5,
                           ui::colour::white);
    Label7->setWordWrap(true);
    Label5->setWordWrap(true);
    Label1 = addBoxedLabel(this, "Label1", u"従業員氏名"_s, kLabel1, ui::colour::lightRed);
    Label2 = addBoxedLabel(this, "Label2", kAmountCaptions[0], kLabel2, ui::colour::lightRed);
    Label3 = addBoxedLabel(this, "Label3", kAmountCaptions[1], kLabel3, ui::colour::lightRed);
    Label4 = addBoxedLabel(this, "Label4", kAmountCaptions[2], kLabel4, ui::colour::lightRed);

    for (int n = 1; n <= kTextCount; ++n) {
        const int column = (n - 1) / keys::kSlotCount;
        const int row = (n - 1) % keys::kSlotCount;
        const QByteArray name = "Text" + QByteArray::number(n);
        QLineEdit* edit = ui::addLineEdit(
            this, name.constData(),
            {kColumnLeft[column], kFirstRow + kRowStep * row, kColumnWidth[column], kRowHeight});
        if (column == 0)
            ui::setNameInput(edit);
        else
            ui::setAmountInput(edit);
        m_texts[n - 1] = edit;
    }

    // The rounding choices belong to the window and only sit on Frame1, while
    // the break choices live inside Frame2; each set is a group of its own.
    Frame1 = addFrame(this, "Frame1", u"時給単位"_s, kFrame1);
    m_roundingGroup = new QButtonGroup(this);
    Option1 =
        addOption(this, "Option1", u"1時間毎、59分まで切り捨てる"_s, kOption1, m_roundingGroup);
    Option2 =
        addOption(this, "Option2", u"30分毎、29分間まで切り捨てる"_s, kOption2, m_roundingGroup);
    Option3 =
        addOption(this, "Option3", u"15分毎、14分間まで切り捨てる"_s, kOption3, m_roundingGroup);
    Option2->setChecked(true);

    Label8 =
        addBoxedLabel(this, "Label8", u"勤務時間から控除する休憩時間にチェックを入れてください"_s,
                      kLabel8, ui::colour::white);
    Label8->setWordWrap(true);

    Frame2 = addFrame(this, "Frame2", u"休憩時間"_s, kFrame2);
    m_breakGroup = new QButtonGroup(this);
    Option4 = addOption(Frame2, "Option4", u"なし"_s, kOption4, m_breakGroup);
    Option5 = addOption(Frame2, "Option5", u"30分"_s, kOption5, m_breakGroup);
    Option6 = addOption(Frame2, "Option6", u"60分"_s, kOption6, m_breakGroup);
    Option4->setChecked(true);

    Command3 = ui::addButton(this, "Command3", u"Home Page"_s, kCommand3);
    Command1 = ui::addButton(this, "Command1", u"OK"_s, kCommand1);
    connect(Command1, &QPushButton::clicked, this, &Form3::confirm);
    connect(Command3, &QPushButton::clicked, this, &Form3::openHomePage);

    // Row by row through the roster, then the rounding unit, OK, the break
    // and the home page.
    QList<QWidget*> order;
    for (int row = 1; row <= keys::kSlotCount; ++row)
        for (int column = 0; column < 4; ++column)
            order.append(text(column * keys::kSlotCount + row));
    order << Option1 << Option2 << Option3 << Command1 << Option4 << Option5 << Option6 << Command3;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form3::load() {
    returnFlag = u"0"_s;
    Result read;
    for (int n = 1; n <= kTextCount; ++n)
        text(n)->setText(m_ctx.store.readValue(keyOfText(n), read));
    showOption(m_roundingGroup,
               settingsOption(checkedOption(m_roundingGroup), readRounding(m_ctx.store, read)));
    showOption(m_breakGroup,
               settingsOption(checkedOption(m_breakGroup), readBreak(m_ctx.store, read)));
    m_unread = !loaded(read);
    text(1)->setFocus();
}

bool Form3::save() {
    // Writing the screen back would put empty names and amounts over the
    // stored ones it could not show. The owner may still leave the screen.
    if (m_unread) {
        m_ctx.messages.notice(
            u"設定データを読み込めなかったため、この画面の内容は保存していません。"_s,
            NoticeIcon::Warning);
        return true;
    }
    SettingsStore::Batch batch(m_ctx.store);
    for (int n = 1; n <= kTextCount; ++n)
        batch.write(keyOfText(n), text(n)->text());
    const auto rounding = checkedOption(m_roundingGroup);
    writeRounding(batch, rounding ? RoundingUnit(*rounding) : RoundingUnit::Exact);
    const auto breakOption = checkedOption(m_breakGroup);
    writeBreak(batch, breakOption ? std::optional(BreakChoice(*breakOption)) : std::nullopt);
    return commit(batch);
}

QString Form3::amountsProblem() const {
    QString problems;
    for (int n = keys::kSlotCount + 1; n <= kTextCount; ++n) {
        const QString amount = text(n)->text();
        if (readsAsShown(amount))
            continue;
        const int slot = (n - 1) % keys::kSlotCount + 1;
        const QString name = text(slot)->text();
        // A row without a name is known to the owner by its place.
        const QString employee = name.isEmpty() ? QString(QString::number(slot) + u"行目"_s)
                                                : QString(u"「"_s + name + u"」"_s);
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

void Form3::confirm() {
    // Everything is checked before anything is written, and the screen stays
    // with the owner's typing whenever a check or the save fails.
    if (const QString problem = amountsProblem(); !problem.isEmpty()) {
        m_ctx.messages.notice(problem, NoticeIcon::Warning);
        return;
    }
    QStringList names;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        names.append(text(slot)->text());
    const QList<RefusedName> refused = prepareLogFiles(m_ctx.logDir, names);
    if (!refused.isEmpty()) {
        QString message =
            u"次の従業員氏名は勤務記録のファイル名に使えないため、設定を保存していません。"
            u"氏名を直してから、もう一度「OK」を押してください。\n"_s;
        for (const RefusedName& r : refused)
            message += u"\n「"_s + r.name + u"」："_s + r.reason;
        m_ctx.messages.notice(message, NoticeIcon::Warning);
        return;
    }

    if (!save())
        return;

    const bool backToPayroll = lenientNumber(returnFlag) != 0;
    m_ctx.host.close(this);
    m_ctx.host.show(backToPayroll ? ScreenId::Payroll : ScreenId::Start);
}

void Form3::openHomePage() {
    // The opener says so itself when there is no browser.
    if (m_ctx.openHomePage)
        m_ctx.openHomePage();
}

} // namespace quillo
