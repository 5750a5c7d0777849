// A whole business day through the real screens, as the shop lives it: the
// owner sets up the roster, the day starts, two employees punch in and out,
// closing is refused while one is still in, and the shop closes.

#include "admin/passwordprompt.h"
#include "admin/settingsscreen.h"
#include "clock/recorder.h"
#include "shop/controlpanel.h"
#include "shop/powerpanel.h"
#include "shop/startscreen.h"

#include "support/workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

const QString kYamada = u"山田"_s;
const QString kSato = u"佐藤"_s;

const QByteArray kYamadaIn = "\r\n\r\n==========出勤================\r\n2026/04/01\r\n9:15:00\r\n";
const QByteArray kYamadaOut = "\r\n\r\n17:45:00\r\n==========退勤================\r\n";
const QByteArray kSatoIn = "\r\n\r\n==========出勤================\r\n2026/04/01\r\n10:15:00\r\n";
const QByteArray kSatoOut = "\r\n\r\n18:00:00\r\n==========退勤================\r\n";

QStringList storedSwitches(const Workspace& ws) {
    QStringList states;
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        states.append(ws.get(keys::switchState(n), u"absent"_s));
    return states;
}

// Minutes, open shift and days of a slot as stored.
QStringList slotState(const Workspace& ws, int slot) {
    return {ws.get(keys::workedMinutes(slot), u"absent"_s),
            ws.get(keys::openShift(slot), u"absent"_s),
            ws.get(keys::workedDays(slot), u"absent"_s)};
}

void click(QAbstractButton* button) {
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Which screen is up now, and that it is the only one.
template <class T> T* onlyScreen(Workspace& ws) {
    auto* screen = ws.host.current<T>();
    if (screen && ws.host.openScreens().size() != 1)
        return nullptr;
    return screen;
}

} // namespace

class BusinessDayTest : public QObject {
    Q_OBJECT
private slots:
    void wholeDay() {
        Workspace ws;
        const QStringList allOff(keys::kSwitchCount, u"0"_s);
        const QStringList allOn(keys::kSwitchCount, u"1"_s);

        // First run: no roster, so the start screen sends the owner to the
        // settings through the password prompt (no password yet).
        ws.clock.set(8, 30, 0);
        auto* start = ws.host.show<Form1>(ScreenId::Start);
        QVERIFY(start);
        QVERIFY(!start->Command1->isEnabled());
        QCOMPARE(ws.messages.texts().size(), 1);
        ws.messages.clear();
        click(start->Command3);
        QCOMPARE(storedSwitches(ws), allOff);
        QCOMPARE(ws.get(keys::openingTime()), u"8:30:00"_s);

        auto* prompt = onlyScreen<Form8>(ws);
        QVERIFY(prompt);
        click(prompt->Command1);

        auto* settings = onlyScreen<Form3>(ws);
        QVERIFY(settings);
        settings->text(1)->setText(kYamada);
        settings->text(2)->setText(kSato);
        settings->text(11)->setText(u"1000"_s);
        settings->text(12)->setText(u"1100"_s);
        click(settings->Option3); // 15-minute rounding
        click(settings->Option4); // no break
        ws.clock.set(8, 40, 0);
        click(settings->Command1);
        QCOMPARE(ws.get(keys::name(1)), kYamada);
        QCOMPARE(ws.get(keys::name(2)), kSato);
        QCOMPARE(ws.get(keys::wage(2)), u"1100"_s);
        QCOMPARE(ws.get(keys::rounding(RoundingUnit::FifteenMinutes)), u"True"_s);
        QCOMPARE(ws.get(keys::breakChoice(BreakChoice::None)), u"True"_s);
        // The settings create each employee's log, empty.
        QVERIFY(QFile::exists(ws.logPath(kYamada)));
        QVERIFY(ws.log(kYamada).isEmpty());
        QVERIFY(ws.log(kSato).isEmpty());

        // Back on a fresh start screen, the day starts.
        start = onlyScreen<Form1>(ws);
        QVERIFY(start);
        QCOMPARE(start->startScreenTime, u"8:40:00"_s);
        ws.clock.set(8, 45, 0);
        click(start->Command1);
        QCOMPARE(ws.get(keys::openingTime()), u"8:40:00"_s);
        QCOMPARE(ws.get(keys::businessStart()), u"8:45:00"_s);
        QCOMPARE(storedSwitches(ws), allOff);

        // All eight switches ON open the shop.
        auto* power = onlyScreen<Form2>(ws);
        QVERIFY(power);
        QCOMPARE(power->panelMode, u"1"_s);
        for (int n = 1; n <= keys::kSwitchCount; ++n)
            click(power->findChild<QPushButton*>(u"Check"_s + QString::number(n)));
        click(power->Command1);
        QCOMPARE(storedSwitches(ws), allOn);

        // 山田 clocks in at 9:07, rounded up to 9:15.
        auto* recorder = onlyScreen<Form4>(ws);
        QVERIFY(recorder);
        QVERIFY(!recorder->Command13->isEnabled());
        ws.clock.set(9, 7, 0);
        click(recorder->Command1);
        click(recorder->Command11);
        QCOMPARE(slotState(ws, 1), (QStringList{u"0"_s, u"9:15:00"_s, u"0"_s}));
        QCOMPARE(ws.log(kYamada), kYamadaIn);

        auto* panel = onlyScreen<Form5>(ws);
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), u"店舗管理   2026/04/01"_s);
        QCOMPARE(panel->Label13->text(), u"8:40:00"_s);
        QCOMPARE(panel->clockedInFlag, u"1"_s);

        // 佐藤 clocks in at 10:02, rounded up to 10:15.
        click(panel->Command1);
        recorder = onlyScreen<Form4>(ws);
        QVERIFY(recorder);
        ws.clock.set(10, 2, 0);
        click(recorder->Command2);
        click(recorder->Command11);
        QCOMPARE(slotState(ws, 2), (QStringList{u"0"_s, u"10:15:00"_s, u"0"_s}));
        QCOMPARE(ws.log(kSato), kSatoIn);

        // 山田 clocks out at 17:52, rounded down to 17:45: 510 minutes.
        panel = onlyScreen<Form5>(ws);
        QVERIFY(panel);
        click(panel->Command1);
        recorder = onlyScreen<Form4>(ws);
        QVERIFY(recorder);
        ws.clock.set(17, 52, 0);
        click(recorder->Command1);
        click(recorder->Command12);
        QCOMPARE(slotState(ws, 1), (QStringList{u"510"_s, u""_s, u"1"_s}));
        QCOMPARE(ws.log(kYamada), kYamadaIn + kYamadaOut);

        // 佐藤 is still in: closing is refused and the panel stays.
        panel = onlyScreen<Form5>(ws);
        QVERIFY(panel);
        QVERIFY(ws.messages.texts().isEmpty());
        click(panel->Command2);
        QCOMPARE(
            ws.messages.texts(),
            QStringList{
                u"まだ退勤処理が出来ていない人がいます。退勤処理を完了させてください。"
                u"\n\nまだ退勤していない人：\n● 佐藤（出勤 2026/04/01 10:02）"
                u"\n\n退勤の打刻を忘れた人がいるときは、その人の代わりに退勤を押さず、"
                u"オーナーが「オーナ管理」の勤務記録でその勤務に本当の退勤時刻を入れて閉じてください。"_s});
        ws.messages.clear();
        QCOMPARE(onlyScreen<Form5>(ws), panel);

        // 佐藤 clocks out at 18:10, rounded down to 18:00: 465 minutes.
        click(panel->Command1);
        recorder = onlyScreen<Form4>(ws);
        QVERIFY(recorder);
        ws.clock.set(18, 10, 0);
        click(recorder->Command2);
        click(recorder->Command12);
        QCOMPARE(slotState(ws, 2), (QStringList{u"465"_s, u""_s, u"1"_s}));
        QCOMPARE(ws.log(kSato), kSatoIn + kSatoOut);
        QCOMPARE(slotState(ws, 1), (QStringList{u"510"_s, u""_s, u"1"_s}));

        // Nobody is in: the panel comes up in closing mode, as the opening
        // left it (all ON); all OFF closes the shop and ends the program.
        panel = onlyScreen<Form5>(ws);
        QVERIFY(panel);
        QCOMPARE(panel->clockedInFlag, u"0"_s);
        click(panel->Command2);
        power = onlyScreen<Form2>(ws);
        QVERIFY(power);
        QCOMPARE(power->panelMode, u"2"_s);
        QCOMPARE(power->switchCounter, u"-8"_s);
        for (int n = 1; n <= keys::kSwitchCount; ++n)
            click(power->findChild<QPushButton*>(u"Check"_s + QString::number(n)));
        QVERIFY(ws.messages.texts().isEmpty());
        click(power->Command1);
        QCOMPARE(ws.messages.texts(), QStringList{u"お疲れ様でした。気をつけてお帰りください。"_s});
        QVERIFY(ws.host.hasEnded());
        QVERIFY(ws.host.openScreens().isEmpty());
        QCOMPARE(storedSwitches(ws), allOff);

        // The day's figures and logs are as the punches left them.
        QCOMPARE(slotState(ws, 1), (QStringList{u"510"_s, u""_s, u"1"_s}));
        QCOMPARE(slotState(ws, 2), (QStringList{u"465"_s, u""_s, u"1"_s}));
        QCOMPARE(ws.log(kYamada), kYamadaIn + kYamadaOut);
        QCOMPARE(ws.log(kSato), kSatoIn + kSatoOut);
        QCOMPARE(ws.get(keys::openingTime()), u"8:40:00"_s);
        QCOMPARE(ws.get(keys::businessStart()), u"8:45:00"_s);
    }
};

QTEST_MAIN(BusinessDayTest)
#include "test_businessday.moc"
