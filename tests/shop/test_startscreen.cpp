// The start screen: the roster check, the three ways out and what each writes.

#include "admin/passwordprompt.h"
#include "shop/powerpanel.h"
#include "shop/startscreen.h"

#include "support/workspace.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// Compared in full with the message the screen gives on appearing without a first name.
const QString kNoData =
    u"データがありません。設定ボタンを押してください。設定フォーム上で、順に氏名、時給、交通費等を入力してください"_s;

// Called before the start screen is shown, so that a later change of the switches can be put down
// to the way the screen was left.
void storeSwitches(Workspace& ws, const QString& state) {
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        ws.put(keys::switchState(n), state);
}

// The "absent" fallback keeps a missing key from passing as an empty state.
QStringList storedSwitches(const Workspace& ws) {
    QStringList states;
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        states.append(ws.get(keys::switchState(n), u"absent"_s));
    return states;
}

const QStringList kAllOff(keys::kSwitchCount, u"0"_s);
const QStringList kAllOn(keys::kSwitchCount, u"1"_s);

// Aborts when the screen is not of the expected type, so callers can click its buttons without a
// null check.
Form1* showStart(Workspace& ws) {
    auto* start = ws.host.show<Form1>(ScreenId::Start);
    if (!start)
        qFatal("no start screen");
    return start;
}

} // namespace

// Each test builds a Workspace of its own, so stored times and switches do not carry over. Where
// times matter, the clock is set once before the screen is shown and again before the click, which
// tells the two moments apart in the store.
class StartScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Only slot 1's name decides whether business can start.
    void rosterCheck_data() {
        // The check is for an empty string and does not trim: two spaces or one ideographic blank
        // in slot 1 are enough to enable the start, while names in slots 2 and 3 do not help an
        // empty slot 1.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("startEnabled");
        QTest::newRow("first run, empty store") << QStringList() << false;
        QTest::newRow("slot 1 empty, others named")
            << QStringList{u""_s, u"佐藤"_s, u"鈴木"_s} << false;
        QTest::newRow("slot 1 only blanks") << QStringList{u"  "_s} << true;
        QTest::newRow("slot 1 an ideographic blank") << QStringList{u"　"_s} << true;
        QTest::newRow("slot 1 named") << QStringList{u"山田 花子"_s} << true;
    }
    void rosterCheck() {
        QFETCH(QStringList, names);
        QFETCH(bool, startEnabled);
        Workspace ws;
        if (!names.isEmpty())
            ws.seedRoster(names);
        Form1* start = showStart(ws);
        // value(0) gives a null string for the empty list, and QCOMPARE treats null and empty
        // strings as equal, so the first-run row needs no special case.
        QCOMPARE(start->firstSlotName, names.value(0));
        QCOMPARE(start->Command1->isEnabled(), startEnabled);
        QVERIFY(start->Command2->isEnabled());
        QVERIFY(start->Command3->isEnabled());
        // No button has been clicked yet, so the message must come from showing the screen itself.
        QCOMPARE(ws.messages.texts(), startEnabled ? QStringList() : QStringList{kNoData});
    }

    // Leaving for the settings turns the switches OFF and stores the time the
    // screen appeared, not the time of the click.
    void settingsLeadToThePrompt() {
        Workspace ws;
        // Starting from ON makes the OFF states found later the work of leaving the screen.
        storeSwitches(ws, u"1"_s);
        ws.clock.set(8, 55, 10);
        Form1* start = showStart(ws);
        // Moves on to 8:57:00 after the screen appeared at 8:55:10; storing the time of the click
        // would put the later value in openingTime.
        ws.clock.set(8, 57, 0);
        QTest::mouseClick(start->Command3, Qt::LeftButton);
        QVERIFY(ws.host.current<Form8>());
        QCOMPARE(ws.host.openScreens().size(), 1);
        QCOMPARE(storedSwitches(ws), kAllOff);
        QCOMPARE(ws.get(keys::openingTime()), u"8:55:10"_s);
        // Going to the settings does not start business, so this key must remain unwritten;
        // startAfterAKilledRun covers the way out that fills it.
        QCOMPARE(ws.get(keys::businessStart(), u"absent"_s), u"absent"_s);
    }

    void cancelEndsAndWritesNothing() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        // The seeded values differ from what the other ways out leave behind: a reset of the
        // switches, for instance, would show as OFF here.
        storeSwitches(ws, u"1"_s);
        ws.put(keys::openingTime(), u"7:30:00"_s);
        ws.put(keys::businessStart(), u"7:31:00"_s);
        Form1* start = showStart(ws);
        QTest::mouseClick(start->Command2, Qt::LeftButton);
        QVERIFY(ws.host.hasEnded());
        QVERIFY(ws.host.openScreens().isEmpty());
        QCOMPARE(storedSwitches(ws), kAllOn);
        QCOMPARE(ws.get(keys::openingTime()), u"7:30:00"_s);
        QCOMPARE(ws.get(keys::businessStart()), u"7:31:00"_s);
    }

    // A run stopped from outside left every switch ON; starting again still
    // brings up the panel in opening mode with everything OFF.
    void startAfterAKilledRun() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        storeSwitches(ws, u"1"_s);
        ws.clock.set(9, 0, 0);
        Form1* start = showStart(ws);
        // The two times end up in different keys: 9:00:00, when the screen appeared, in
        // openingTime, and 9:02:03, the click, in businessStart.
        ws.clock.set(9, 2, 3);
        QTest::mouseClick(start->Command1, Qt::LeftButton);
        auto* panel = ws.host.current<Form2>();
        QVERIFY(panel);
        QCOMPARE(ws.host.openScreens().size(), 1);
        QCOMPARE(panel->panelMode, u"1"_s);
        // Shows the order of the steps: the switches are reset in the store before the panel loads
        // them. A panel that loaded the old ON states would count -8.
        QCOMPARE(panel->switchCounter, u"0"_s);
        for (int n = 1; n <= keys::kSwitchCount; ++n) {
            auto* check = panel->findChild<QPushButton*>(u"Check"_s + QString::number(n));
            QVERIFY(check && !check->isChecked());
        }
        QCOMPARE(storedSwitches(ws), kAllOff);
        QCOMPARE(ws.get(keys::openingTime()), u"9:00:00"_s);
        QCOMPARE(ws.get(keys::businessStart()), u"9:02:03"_s);
    }

    // Back from a wrong owner password the screen is new: a new time, and that
    // later time is what leaving stores.
    void returningTakesANewTime() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        // Stores a password that the entry "wrong" below does not match, so the prompt leads back
        // to the start screen.
        ws.put(keys::password(), u"plain"_s);
        ws.clock.set(8, 50, 0);
        QTest::mouseClick(showStart(ws)->Command3, Qt::LeftButton);
        // The first departure already stores a time, so the 8:52:30 found at the end proves that
        // the second one overwrites it.
        QCOMPARE(ws.get(keys::openingTime()), u"8:50:00"_s);

        // Has to move before the wrong password is entered, because the new start screen takes its
        // time as it appears.
        ws.clock.set(8, 52, 30);
        auto* prompt = ws.host.current<Form8>();
        QVERIFY(prompt);
        prompt->Text1->setText(u"wrong"_s);
        QTest::mouseClick(prompt->Command1, Qt::LeftButton);
        auto* again = ws.host.current<Form1>();
        QVERIFY(again);
        QCOMPARE(again->startScreenTime, u"8:52:30"_s);

        // A third time, again distinct: only businessStart may take 8:58:00, while openingTime
        // gets the 8:52:30 of the second screen.
        ws.clock.set(8, 58, 0);
        QTest::mouseClick(again->Command1, Qt::LeftButton);
        QVERIFY(ws.host.current<Form2>());
        QCOMPARE(ws.get(keys::openingTime()), u"8:52:30"_s);
        QCOMPARE(ws.get(keys::businessStart()), u"8:58:00"_s);
    }
};

// Runs the tests with a full application object, which the widgets they click need.
QTEST_MAIN(StartScreenTest)
#include "test_startscreen.moc"
