// The control panel: its caption and clock, the opening time, and where each
// button leads; closing the shop only once nobody is clocked in.

#include "admin/passwordprompt.h"
#include "clock/recorder.h"
#include "shop/controlpanel.h"
#include "shop/powerpanel.h"
#include "store/backups.h"
#include "store/outbox.h"
#include "ui/uikit.h"

#include "support/workspace.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// The refusal naming who is still in, one line each ("● 山田（出勤 9:30:00）").
QString stillIn(const QStringList& lines) {
    return u"まだ退勤処理が出来ていない人がいます。退勤処理を完了させてください。"
           u"\n\nまだ退勤していない人：\n"_s +
           lines.join(u'\n') +
           u"\n\n退勤の打刻を忘れた人がいるときは、その人の代わりに退勤を押さず、"
           u"オーナーが「オーナ管理」の勤務記録でその勤務に本当の退勤時刻を入れて閉じてください。"_s;
}

Form5* showPanel(Workspace& ws) {
    auto* panel = ws.host.show<Form5>(ScreenId::ControlPanel);
    if (!panel)
        qFatal("no control panel");
    return panel;
}

} // namespace

class ControlPanelTest : public QObject {
    Q_OBJECT
private slots:
    // Only a shop that has a head office gets the line, and the room for it.
    void theHeadOfficeLineSaysWhatWaits() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Form5* panel = showPanel(ws);
        QVERIFY(panel->headOfficeLabel->isHidden());
        const QSize designed = panel->size();
        ws.host.close(panel);
        Workspace::settle();

        QVERIFY(ws.store().outbox().enable());
        const Outbox::State state = ws.store().outbox().state();
        QVERIFY(state.waiting > 0);
        panel = showPanel(ws);
        QVERIFY(!panel->headOfficeLabel->isHidden());
        QCOMPARE(panel->height(), ui::px(2355));
        QCOMPARE(panel->width(), designed.width());
        const QString since = QDateTime::fromString(state.oldestWaitingAt, Qt::ISODate)
                                  .toLocalTime()
                                  .toString(u"M/d H:mm"_s);
        QCOMPARE(panel->headOfficeLabel->text(), u"本社へ送信待ち "_s +
                                                     QString::number(state.waiting) + u"件（"_s +
                                                     since + u" から）"_s);
        ws.host.close(panel);
        Workspace::settle();

        Result read;
        const QList<OutboxRow> rows = ws.store().outbox().waiting(100, read);
        QVERIFY(read);
        QVERIFY(ws.store().outbox().markSent(rows.constLast().seq, u"2026-05-01T00:00:00Z"_s));
        panel = showPanel(ws);
        QCOMPARE(panel->headOfficeLabel->text(), u"本社へ送信待ちの変更はありません"_s);
    }

    // Slot k's open clock-in is entry k; a null entry leaves the key absent.
    // A refusal names who is still in.
    void closeShop_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("clockIns");
        QTest::addColumn<QStringList>("stillIn"); // empty: closing goes ahead
        const QStringList roster{u"山田"_s, u"佐藤"_s, u"鈴木"_s};
        QStringList allEmpty(keys::kSlotCount, u""_s);
        QStringList onlyTen = allEmpty;
        onlyTen[9] = u"9:30:00"_s;
        QStringList clearedName = allEmpty;
        clearedName[3] = u"10:00:00"_s;
        QStringList two = allEmpty;
        two[0] = u"9:30:00"_s;
        two[2] = u"10:00:00"_s;
        QTest::newRow("nobody in, keys absent") << roster << QStringList() << QStringList();
        QTest::newRow("nobody in, all cleared") << roster << allEmpty << QStringList();
        QTest::newRow("only slot 10 in")
            << roster << onlyTen << QStringList{u"● 10番目の欄の従業員（出勤 9:30:00）"_s};
        QTest::newRow("slot 4 in, its name cleared")
            << roster << clearedName << QStringList{u"● 4番目の欄の従業員（出勤 10:00:00）"_s};
        QTest::newRow("any text counts as in")
            << roster << QStringList{u" "_s} << QStringList{u"● 山田（出勤  ）"_s};
        QTest::newRow("two in, in slot order")
            << roster << two
            << QStringList{u"● 山田（出勤 9:30:00）"_s, u"● 鈴木（出勤 10:00:00）"_s};
    }
    void closeShop() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, clockIns);
        QFETCH(QStringList, stillIn);
        Workspace ws;
        ws.seedRoster(names);
        for (int slot = 1; slot <= clockIns.size(); ++slot)
            ws.put(keys::openShift(slot), clockIns[slot - 1]);
        for (int n = 1; n <= keys::kSwitchCount; ++n)
            ws.put(keys::switchState(n), u"1"_s);
        Form5* panel = showPanel(ws);
        QCOMPARE(panel->clockedInFlag, stillIn.isEmpty() ? u"0"_s : u"1"_s);

        QTest::mouseClick(panel->Command2, Qt::LeftButton);
        if (!stillIn.isEmpty()) {
            QCOMPARE(ws.messages.texts(), QStringList{::stillIn(stillIn)});
            QCOMPARE(ws.host.openScreens(), QList<Screen*>{panel});
            return;
        }
        QVERIFY(ws.messages.texts().isEmpty());
        QCOMPARE(ws.host.openScreens().size(), 1);
        auto* power = ws.host.current<Form2>();
        QVERIFY(power);
        QCOMPARE(power->panelMode, u"2"_s);
        QCOMPARE(power->switchCounter, u"-8"_s);
    }

    // The name a shift was opened under is the one told, even after the
    // roster changed: it is who is really in, with the real moment of the
    // clock-in from the ledger.
    void refusalNamesWhoClockedIn() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 7, 31)));
        auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
        QTest::mouseClick(recorder->Command1, Qt::LeftButton);
        QTest::mouseClick(recorder->Command11, Qt::LeftButton);
        Workspace::settle();
        ws.put(keys::name(1), u"山田 太郎"_s);
        auto* panel = ws.host.current<Form5>();
        QVERIFY(panel);
        QTest::mouseClick(panel->Command2, Qt::LeftButton);
        QCOMPARE(ws.messages.texts(), QStringList{stillIn({u"● 山田（出勤 2026/04/01 9:07）"_s})});
    }

    // The opening time is shown as stored. Past midnight the caption takes
    // the new date, the new day opens at 0:00:00 (the shop was open as it
    // began), and the new day's backup is made.
    void captionClockAndOpeningTime() {
        Workspace ws;
        ws.put(keys::openingTime(), u"8:55:10"_s);
        ws.put(keys::openingDay(), u"2026-04-01"_s);
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(23, 59, 58)));
        Form5* panel = showPanel(ws);
        const QString caption = u"店舗管理   2026/04/01"_s;
        QCOMPARE(panel->windowTitle(), caption);
        QCOMPARE(panel->Label1->text(), u"23:59:58"_s);
        QCOMPARE(panel->Label13->text(), u"8:55:10"_s);
        QCOMPARE(panel->Timer1->interval(), 1000);
        QVERIFY(panel->Timer1->isActive());

        const QString backup = backups::folderFor(ws.storePath()) + u"/quillo-20260402.db"_s;
        QVERIFY(!QFile::exists(backup));
        ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(0, 0, 3)));
        QTRY_COMPARE_WITH_TIMEOUT(panel->Label1->text(), u"0:00:03"_s, 3000);
        QCOMPARE(panel->windowTitle(), u"店舗管理   2026/04/02"_s);
        QCOMPARE(panel->Label13->text(), u"0:00:00"_s);
        QCOMPARE(ws.get(keys::openingTime()), u"0:00:00"_s);
        QCOMPARE(ws.get(keys::openingDay()), u"2026-04-02"_s);
        QVERIFY(QFile::exists(backup));
        QVERIFY(ws.messages.texts().isEmpty());
    }

    // A panel first shown on a later day than the opening turns the day over
    // at once; one shown on the day of the opening, or with no day stored
    // (a store from before the day was kept), shows the opening time as is.
    void aLaterDayTurnsOverAtLoad_data() {
        QTest::addColumn<QString>("storedDay");
        QTest::addColumn<QString>("shown");
        QTest::newRow("later day") << u"2026-03-31"_s << u"0:00:00"_s;
        QTest::newRow("same day") << u"2026-04-01"_s << u"8:55:10"_s;
        QTest::newRow("no day stored") << QString() << u"8:55:10"_s;
    }
    void aLaterDayTurnsOverAtLoad() {
        QFETCH(QString, storedDay);
        Workspace ws;
        ws.put(keys::openingTime(), u"8:55:10"_s);
        if (!storedDay.isNull())
            ws.put(keys::openingDay(), storedDay);
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(1, 0)));
        QTEST(showPanel(ws)->Label13->text(), "shown");
    }

    void noOpeningTimeStored() {
        Workspace ws;
        Form5* panel = showPanel(ws);
        QVERIFY(panel->Label13->text().isEmpty());
        QCOMPARE(panel->clockedInFlag, u"0"_s);
    }

    void timeRecorderWithCancel() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QTest::mouseClick(showPanel(ws)->Command1, Qt::LeftButton);
        QCOMPARE(ws.host.openScreens().size(), 1);
        auto* recorder = ws.host.current<Form4>();
        QVERIFY(recorder);
        QVERIFY(recorder->Command13->isEnabled());
        // Leaving by cancel comes straight back here.
        QTest::mouseClick(recorder->Command13, Qt::LeftButton);
        QVERIFY(ws.host.current<Form5>());
    }

    void ownerArea() {
        Workspace ws;
        QTest::mouseClick(showPanel(ws)->Command3, Qt::LeftButton);
        QCOMPARE(ws.host.openScreens().size(), 1);
        QVERIFY(ws.host.current<Form7>());
    }

    void minimiseKeepsThePanel() {
        Workspace ws;
        Form5* panel = showPanel(ws);
        QTest::mouseClick(panel->Command4, Qt::LeftButton);
        QVERIFY(panel->isMinimized());
        QCOMPARE(ws.host.openScreens(), QList<Screen*>{panel});
        QVERIFY(panel->Timer1->isActive());
    }
};

QTEST_MAIN(ControlPanelTest)
#include "test_controlpanel.moc"
