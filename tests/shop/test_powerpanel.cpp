// The power switch panel: loading the switches, the counter, and what
// "開店/閉店" does with each combination in each mode.

#include "clock/recorder.h"
#include "shop/powerpanel.h"
#include "ui/uikit.h"

#include "support/workspace.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// Compared word for word with the recorded message, so any change to the panel's wording has to be
// made here too.
const QString kCheckPower = u"電源を確認してください"_s;
const QString kFarewell = u"お疲れ様でした。気をつけてお帰りください。"_s;
// One entry per switch, and entry n - 1 belongs to switch n. These lists serve both as the states
// to store beforehand and as the states expected afterwards.
const QStringList kAllOff(keys::kSwitchCount, u"0"_s);
const QStringList kAllOn(keys::kSwitchCount, u"1"_s);

// Selects the set of final checks openOrClose runs after the click on Command1.
enum class Outcome { Refused, Recorder, Farewell };

// Finds the switch by its object name, so n = 4 looks for "Check4". A missing button aborts the
// run, which lets callers use the result without a null check.
QPushButton* check(Form2* panel, int n) {
    auto* button = panel->findChild<QPushButton*>(u"Check"_s + QString::number(n));
    if (!button)
        qFatal("no switch %d", n);
    return button;
}

// A key that is missing reads as "absent" and not as an empty string, so a comparison with kAllOff
// or kAllOn fails on a switch that was never written.
QStringList storedSwitches(const Workspace& ws) {
    QStringList states;
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        states.append(ws.get(keys::switchState(n), u"absent"_s));
    return states;
}

// Gives the buttons in the same "1"/"0" form and order as the stored states, so the two kinds of
// list can be compared directly.
QStringList shownSwitches(Form2* panel) {
    QStringList states;
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        states.append(check(panel, n)->isChecked() ? u"1"_s : u"0"_s);
    return states;
}

// Stores the states (an empty entry leaves the key absent), then shows the
// panel as the screen before it does: show, then set the mode.
Form2* showPanel(Workspace& ws, const QStringList& stored, const QString& mode) {
    // Only a null string skips the key. u""_s is empty but not null and is written as an empty
    // value, which is what separates the rows "absent" and "empty" in damagedStateLoadsOff_data.
    for (int n = 1; n <= stored.size(); ++n)
        if (!stored[n - 1].isNull())
            ws.put(keys::switchState(n), stored[n - 1]);
    // The states have to be in the store before this call, because the panel takes its switches
    // from there as it comes up.
    auto* panel = ws.host.show<Form2>(ScreenId::PowerPanel);
    if (!panel)
        qFatal("no power panel");
    // The mode decides what Command1 does with the switches, so it has to be set before a test
    // clicks that button.
    panel->panelMode = mode;
    return panel;
}

} // namespace

// Makes the enum usable in a QVariant, which is how test data travels from addColumn to QFETCH. It
// stands at global scope because the macro specialises a Qt template, and before the first
// addColumn<Outcome>.
Q_DECLARE_METATYPE(Outcome)

class PowerPanelTest : public QObject {
    Q_OBJECT
private slots:
    // The clicks are toggles applied on top of the stored states. From all OFF, clicking 1 to 7
    // leaves only switch 8 OFF, and opening is refused; from all ON, clicking all eight and then 5
    // again leaves one switch ON, and closing is refused.
    void openOrClose_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<Outcome>("outcome");
        // Written out by hand, so it has to follow keys::kSwitchCount. A switch missing here would
        // stay as stored and turn the two successful rows into refusals.
        const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("opening, seven ON")
            << kAllOff << u"1"_s << QList<int>{1, 2, 3, 4, 5, 6, 7} << Outcome::Refused;
        QTest::newRow("opening, all ON") << kAllOff << u"1"_s << all << Outcome::Recorder;
        QTest::newRow("opening, all OFF never ends")
            << kAllOff << u"1"_s << QList<int>() << Outcome::Refused;
        QTest::newRow("closing, as loaded (all ON) never opens")
            << kAllOn << u"2"_s << QList<int>() << Outcome::Refused;
        QTest::newRow("closing, all OFF") << kAllOn << u"2"_s << all << Outcome::Farewell;
        QTest::newRow("closing, all OFF then one back ON")
            << kAllOn << u"2"_s << (all + QList<int>{5}) << Outcome::Refused;
    }
    void openOrClose() {
        QFETCH(QStringList, stored);
        QFETCH(QString, mode);
        QFETCH(QList<int>, clicks);
        QFETCH(Outcome, outcome);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Form2* panel = showPanel(ws, stored, mode);
        for (int n : clicks)
            QTest::mouseClick(check(panel, n), Qt::LeftButton);
        // Taken after the toggles and before Command1, so the refused case can show that pressing
        // it changed neither the buttons nor the counter.
        const QStringList shown = shownSwitches(panel);
        const QString counter = panel->switchCounter;

        QTest::mouseClick(panel->Command1, Qt::LeftButton);
        switch (outcome) {
        case Outcome::Refused:
            QCOMPARE(ws.messages.texts(), QStringList{kCheckPower});
            QCOMPARE(ws.host.current(), panel);
            QCOMPARE(shownSwitches(panel), shown);
            QCOMPARE(panel->switchCounter, counter);
            // The store still has the states from before the clicks. With seven switches turned ON
            // and refused, the buttons show seven "1" but the eight keys still read "0": toggling
            // alone writes nothing.
            QCOMPARE(storedSwitches(ws), stored);
            break;
        // The braces give recorder a scope of its own; without them the jump to the next case
        // would cross its initialisation, which C++ does not allow.
        case Outcome::Recorder: {
            QVERIFY(ws.messages.texts().isEmpty());
            QCOMPARE(ws.host.openScreens().size(), 1);
            auto* recorder = ws.host.current<Form4>();
            QVERIFY(recorder);
            // Opened from the panel, the recorder can be left only by a punch.
            QVERIFY(!recorder->Command13->isEnabled());
            QCOMPARE(storedSwitches(ws), kAllOn);
            break;
        }
        // No screen is left at this point, so these checks go through ws and leave the panel
        // pointer alone.
        case Outcome::Farewell:
            QCOMPARE(ws.messages.texts(), QStringList{kFarewell});
            QVERIFY(ws.host.hasEnded());
            QVERIFY(ws.host.openScreens().isEmpty());
            QCOMPARE(storedSwitches(ws), kAllOff);
            break;
        }
    }

    // The counter runs downwards, one for each switch that is ON, so a single ON reads "-1" and
    // turning it back OFF returns it to "0".
    void switchLooksAndCounts() {
        Workspace ws;
        Form2* panel = showPanel(ws, kAllOff, u"1"_s);
        QPushButton* fourth = check(panel, 4);
        QCOMPARE(fourth->text(), u"OFF"_s);
        QCOMPARE(ui::background(fourth), ui::colour::green);

        QTest::mouseClick(fourth, Qt::LeftButton);
        QVERIFY(fourth->isChecked());
        QCOMPARE(fourth->text(), u"ON"_s);
        QCOMPARE(ui::background(fourth), ui::colour::red);
        QCOMPARE(panel->switchCounter, u"-1"_s);

        QTest::mouseClick(fourth, Qt::LeftButton);
        QVERIFY(!fourth->isChecked());
        QCOMPARE(fourth->text(), u"OFF"_s);
        QCOMPARE(ui::background(fourth), ui::colour::green);
        QCOMPARE(panel->switchCounter, u"0"_s);
    }

    void loadsStoredStates() {
        Workspace ws;
        // Switches 1, 3 and 8 are ON, which gives the counter of -3 checked at the end. The uneven
        // pattern would also expose states loaded in the wrong order.
        const QStringList stored{u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s};
        Form2* panel = showPanel(ws, stored, u"2"_s);
        QCOMPARE(shownSwitches(panel), stored);
        for (int n = 1; n <= keys::kSwitchCount; ++n) {
            const bool on = stored[n - 1] == u"1"_s;
            QCOMPARE(check(panel, n)->text(), on ? u"ON"_s : u"OFF"_s);
            QCOMPARE(ui::background(check(panel, n)), on ? ui::colour::red : ui::colour::green);
        }
        QCOMPARE(panel->switchCounter, u"-3"_s);
    }

    // A state the program never writes must not count as ON (nor crash the
    // load): the switch comes up OFF and the others load as usual.
    void damagedStateLoadsOff_data() {
        // The values are ones a looser reading could take for ON: "-1" and "True" as truth values,
        // "1x" by its leading digit, the fullwidth one as a Unicode digit. None of them is exactly
        // "1".
        QTest::addColumn<QString>("state");
        QTest::newRow("absent") << QString();
        QTest::newRow("empty") << u""_s;
        QTest::newRow("two") << u"2"_s;
        QTest::newRow("minus one") << u"-1"_s;
        QTest::newRow("a half") << u"0.5"_s;
        QTest::newRow("word") << u"ON"_s;
        QTest::newRow("truth text") << u"True"_s;
        QTest::newRow("trailing junk") << u"1x"_s;
        QTest::newRow("fullwidth one") << u"１"_s;
    }
    void damagedStateLoadsOff() {
        QFETCH(QString, state);
        Workspace ws;
        QStringList stored = kAllOn;
        // Index 2 is switch 3. The other seven stay ON, so the counter must load as -7; a "2" that
        // was added up as a number would give another total.
        stored[2] = state;
        Form2* panel = showPanel(ws, stored, u"1"_s);
        QVERIFY(!check(panel, 3)->isChecked());
        QCOMPARE(check(panel, 3)->text(), u"OFF"_s);
        QCOMPARE(panel->switchCounter, u"-7"_s);
        // Turned ON by hand it opens the shop like any other switch.
        QTest::mouseClick(check(panel, 3), Qt::LeftButton);
        QCOMPARE(panel->switchCounter, u"-8"_s);
    }

    // Each opening of the shop backs the store up, once a day: the day's file
    // holds the store as it was at that day's first opening. A refused
    // opening makes none.
    void openingBacksUpTheStoreOncePerDay() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        const QDir folder(ws.path() + u"/backups"_s);
        Form2* refused = showPanel(ws, kAllOff, u"1"_s);
        QTest::mouseClick(refused->Command1, Qt::LeftButton);
        // The refusal must not even create the folder, so this check has to come before the first
        // successful opening.
        QVERIFY(!folder.exists());
        ws.host.close(refused);

        // Sets the clock first, since the backup is named after that day. Each call stores all OFF
        // again because the opening before it left all ON, and the eight clicks would then turn
        // the switches OFF. Closing the recorder leaves no screen open for the next call.
        const auto openShop = [&ws](const QDateTime& at) {
            ws.clock.set(at);
            Form2* panel = showPanel(ws, kAllOff, u"1"_s);
            for (int n = 1; n <= keys::kSwitchCount; ++n)
                QTest::mouseClick(check(panel, n), Qt::LeftButton);
            QTest::mouseClick(panel->Command1, Qt::LeftButton);
            ws.host.close(ws.host.current<Form4>());
            Workspace::settle();
        };
        openShop(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // The rename falls between the two openings of 1 April. If the second one replaced the
        // file, quillo-20260401.db would hold the new name; only the file of 2 April may have it.
        ws.put(keys::name(1), u"佐藤"_s);
        openShop(QDateTime(QDate(2026, 4, 1), QTime(13, 0)));
        openShop(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 (QStringList{u"quillo-20260401.db"_s, u"quillo-20260402.db"_s}));
        // The one message comes from the refused opening at the start, so the three successful
        // ones said nothing.
        QCOMPARE(ws.messages.texts(), QStringList{kCheckPower});
        // Opens the backup as a store in its own right. If that fails the name comes back empty,
        // and the comparison fails instead of a null store being read.
        const auto nameIn = [&folder](const QString& file) {
            auto opened = SettingsStore::open(folder.filePath(file));
            return opened.store ? readOrDie(*opened.store, keys::name(1)) : QString();
        };
        QCOMPARE(nameIn(u"quillo-20260401.db"_s), u"山田"_s);
        QCOMPARE(nameIn(u"quillo-20260402.db"_s), u"佐藤"_s);
    }

    // A backup that fails is told, and the shop opens and takes punches.
    void failedBackupIsToldAndTheShopOpens() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QFile blocker(ws.path() + u"/backups"_s); // a file where the folder belongs
        // Opening for writing creates the empty file. A folder cannot be made at a path a file
        // already holds, so the backup fails without any change to permissions.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Form2* panel = showPanel(ws, kAllOff, u"1"_s);
        for (int n = 1; n <= keys::kSwitchCount; ++n)
            QTest::mouseClick(check(panel, n), Qt::LeftButton);
        QTest::mouseClick(panel->Command1, Qt::LeftButton);

        QCOMPARE(ws.messages.messages.size(), 1);
        // Looked at before the punch, because a further message could move the list's contents and
        // leave this reference dangling.
        const RecordedMessage& notice = ws.messages.messages[0];
        QCOMPARE(notice.icon, NoticeIcon::Warning);
        QVERIFY2(notice.text.startsWith(u"本日のバックアップを作れませんでした。"_s),
                 qPrintable(notice.text));
        QVERIFY2(notice.text.contains(ws.path() + u"/backups"_s), qPrintable(notice.text));
        auto* recorder = ws.host.current<Form4>();
        QVERIFY(recorder);
        // These two clicks punch slot 1 in, after which the control panel takes the recorder's
        // place. The filled openShift(1) below shows that the punch reached the store despite the
        // failed backup.
        QTest::mouseClick(recorder->Command1, Qt::LeftButton);
        QTest::mouseClick(recorder->Command11, Qt::LeftButton);
        QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
        QVERIFY(!ws.get(keys::openShift(1)).isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(PowerPanelTest)
#include "test_powerpanel.moc"
