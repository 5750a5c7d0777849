// The time recorder screen driven as the staff use it: selecting a name,
// clocking in and out, cancelling, and what reaches the store and the logs.

#include "app/screens.h"
#include "clock/ledgercheck.h"
#include "clock/recorder.h"
#include "common/datetimetext.h"
#include "shop/controlpanel.h"
#include "store/employees.h"
#include "store/sqlite.h"
#include "support/smalldisk.h"
#include "support/workspace.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// Stands in for the control panel and keeps the open shifts it found in the
// store at load, which shows whether the recorder had written them by then.
class PanelStandIn final : public Screen {
    Q_OBJECT
public:
    explicit PanelStandIn(ScreenContext& context) : Screen(context, ScreenId::ControlPanel) {}
    void load() override {
        for (int k = 1; k <= keys::kSlotCount; ++k)
            openShiftsAtLoad.append(test::readOrDie(m_ctx.store, keys::openShift(k)));
    }
    QStringList openShiftsAtLoad;
};

// A workspace whose control panel is the stand-in and whose logs go to a
// folder of their own, apart from the store file.
struct Shop {
    Workspace ws;
    ScreenHost host{[](ScreenId id, ScreenContext& context) -> Screen* {
        if (id == ScreenId::ControlPanel)
            return new PanelStandIn(context);
        return createScreen(id, context);
    }};
    QDir logs{ws.path() + u"/logs"_s};
    ScreenContext context{.store = ws.store(),
                          .clock = ws.clock,
                          .messages = ws.messages,
                          .host = host,
                          .logDir = logs};

    // An empty store: no names, no rounding unit.
    Shop() {
        QDir(ws.path()).mkdir(u"logs"_s);
        host.setContext(&context);
    }
    explicit Shop(const QStringList& names) : Shop() { ws.seedRoster(names); }

    Form4* open() { return host.show<Form4>(ScreenId::Recorder); }
    Form4* openAt(int hour, int minute) {
        ws.clock.set(hour, minute);
        return open();
    }
    PanelStandIn* panel() const { return host.current<PanelStandIn>(); }
    QByteArray log(const QString& name) {
        finishHandOvers(host);
        return readBytes(logs.filePath(name));
    }

    void setUnit(std::optional<RoundingUnit> unit) {
        for (auto choice :
             {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes, RoundingUnit::FifteenMinutes})
            ws.put(keys::rounding(choice), choice == unit ? u"True"_s : u"False"_s);
    }
    void setSlot(int k, const QString& minutes, const QString& openShift, const QString& days) {
        ws.put(keys::workedMinutes(k), minutes);
        ws.put(keys::openShift(k), openShift);
        ws.put(keys::workedDays(k), days);
    }
    // Slot k's rows of the open period, newest first.
    QList<ShiftRow> shifts(int k) {
        Result read;
        const Ledger& ledger = ws.store().ledger();
        QList<ShiftRow> rows = ledger.shifts(ledger.openPeriod(read).id, k, read);
        if (!read)
            qFatal("%s", qPrintable(read.error));
        return rows;
    }
    // Minutes, open shift and days of slot k as stored.
    QStringList slot(int k) const {
        return {ws.get(keys::workedMinutes(k)), ws.get(keys::openShift(k)),
                ws.get(keys::workedDays(k))};
    }
};

QPushButton* button(Form4* screen, int number) {
    auto* found = screen->findChild<QPushButton*>(u"Command"_s + QString::number(number));
    Q_ASSERT(found);
    return found;
}

void press(Form4* screen, int number) {
    QTest::mouseClick(button(screen, number), Qt::LeftButton);
}

// Enabled state of 出勤, 退勤, キャンセル.
QList<bool> punchButtons(Form4* screen) {
    return {button(screen, 11)->isEnabled(), button(screen, 12)->isEnabled(),
            button(screen, 13)->isEnabled()};
}

QString selected(Form4* screen) {
    return screen->findChild<QLabel*>(u"Label1"_s)->text();
}

const QByteArray kClockIn = "\r\n\r\n==========\xe5\x87\xba\xe5\x8b\xa4================\r\n";
const QByteArray kClockOutBanner = "==========\xe9\x80\x80\xe5\x8b\xa4================\r\n";

} // namespace

class RecorderTest : public QObject {
    Q_OBJECT
private slots:
    void selectingFollowsThePressedSlot() {
        Shop shop({u"佐藤"_s, u"鈴木"_s});
        shop.setSlot(2, u"0"_s, u"9:30:00"_s, u"0"_s);
        Form4* screen = shop.open();
        QCOMPARE(button(screen, 1)->text(), u"佐藤"_s);
        // Who is in shows beside the name.
        QCOMPARE(button(screen, 2)->text(), u"● 鈴木"_s);
        QCOMPARE(button(screen, 2)->toolTip(), u"鈴木"_s);
        QCOMPARE(button(screen, 3)->text(), QString());
        QCOMPARE(punchButtons(screen), (QList<bool>{false, false, false}));
        QCOMPARE(selected(screen), QString());

        press(screen, 1);
        QCOMPARE(selected(screen), u"佐藤"_s);
        QCOMPARE(punchButtons(screen), (QList<bool>{true, false, false}));
        press(screen, 2);
        QCOMPARE(selected(screen), u"鈴木"_s);
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, false}));

        // A slot without an employee: its 出勤 is enabled but does nothing.
        press(screen, 3);
        QCOMPARE(selected(screen), QString());
        QCOMPARE(punchButtons(screen), (QList<bool>{true, false, false}));
        press(screen, 11);
        QCOMPARE(shop.host.current(), screen);
        QCOMPARE(shop.logs.entryList(QDir::Files), QStringList());
        QCOMPARE(shop.ws.get(keys::openShift(3), u"absent"_s), u"absent"_s);
    }

    // A name shows as it is stored, on its button (where "&" would mark a
    // shortcut key) and in the name field (where "<b>" would be markup), and
    // the punch goes to the log of that very name.
    void namesShowAsStored_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << u"<b>山田"_s;
        QTest::newRow("ampersand") << u"&山田"_s;
    }
    void namesShowAsStored() {
        QFETCH(QString, name);
        Shop shop({name});
        Form4* screen = shop.open();
        QPushButton* nameButton = button(screen, 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(nameButton)->text(QAccessible::Name), name);
        QVERIFY(nameButton->shortcut().isEmpty());

        press(screen, 1);
        auto* field = screen->findChild<QLabel*>(u"Label1"_s);
        QCOMPARE(field->text(), name);
        QCOMPARE(field->textFormat(), Qt::PlainText);
        press(screen, 11);
        finishHandOvers(shop.host);
        QCOMPARE(shop.logs.entryList(QDir::Files), QStringList{name});
    }

    // With the real screens: the control panel that follows a clock-in leads
    // back to a recorder that has the employee clocked in.
    void aPunchHandsOverToTheControlPanel() {
        Workspace ws;
        ws.seedRoster({u"佐藤"_s});
        auto* screen = ws.host.show<Form4>(ScreenId::Recorder);
        QVERIFY(screen);
        press(screen, 1);
        press(screen, 11);
        auto* panel = ws.host.current<Form5>();
        QVERIFY(panel);
        QCOMPARE(ws.host.openScreens().size(), 1);

        Workspace::settle();
        QTest::mouseClick(panel->Command1, Qt::LeftButton);
        screen = ws.host.current<Form4>();
        QVERIFY(screen);
        press(screen, 1);
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, true}));
    }

    void cancelWritesTheRunningStateBackUnchanged() {
        Shop shop({u"佐藤"_s, u"鈴木"_s});
        shop.setSlot(1, u"465"_s, u"9:30:00"_s, u"3"_s);
        shop.setSlot(2, u"12分"_s, QString(), u"x"_s); // damaged texts stay as they are
        Form4* screen = shop.open();
        screen->Command13->setEnabled(true); // as the control panel does
        press(screen, 13);

        QVERIFY(shop.panel());
        QCOMPARE(shop.slot(1), (QStringList{u"465"_s, u"9:30:00"_s, u"3"_s}));
        QCOMPARE(shop.slot(2), (QStringList{u"12分"_s, u""_s, u"x"_s}));
        for (int k = 3; k <= keys::kSlotCount; ++k) {
            QCOMPARE(shop.ws.get(keys::workedMinutes(k), u"absent"_s), u"0"_s);
            QCOMPARE(shop.ws.get(keys::openShift(k), u"absent"_s), u""_s);
            QCOMPARE(shop.ws.get(keys::workedDays(k), u"absent"_s), u"0"_s);
        }
        QVERIFY(shop.ws.messages.messages.isEmpty());
    }

    void aShiftFromClockInToClockOut() {
        Shop shop({u"佐藤"_s, u"鈴木"_s});
        shop.setUnit(RoundingUnit::FifteenMinutes);
        shop.setSlot(1, u"12abc"_s, QString(), u"4"_s);
        Form4* screen = shop.openAt(9, 7);
        QVERIFY(screen->findChild<QRadioButton*>(u"Option3"_s)->isChecked());
        press(screen, 1);
        press(screen, 11);

        QVERIFY(!shop.host.openScreens().contains(screen));
        QVERIFY(shop.panel());
        QCOMPARE(shop.panel()->openShiftsAtLoad.value(0), u"9:15:00"_s);
        QCOMPARE(shop.slot(1), (QStringList{u"12abc"_s, u"9:15:00"_s, u"4"_s}));
        QCOMPARE(shop.log(u"佐藤"_s), kClockIn + "2026/04/01\r\n9:15:00\r\n");

        Workspace::settle();
        screen = shop.openAt(17, 52);
        press(screen, 1);
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, false}));
        press(screen, 12);

        QVERIFY(shop.panel());
        QCOMPARE(shop.panel()->openShiftsAtLoad.value(0), QString());
        // 510 minutes on top of a damaged total that counts as its leading 12.
        QCOMPARE(shop.slot(1), (QStringList{u"522"_s, u""_s, u"5"_s}));
        QCOMPARE(shop.slot(2), (QStringList{u"0"_s, u""_s, u"0"_s}));
        QCOMPARE(shop.log(u"佐藤"_s),
                 kClockIn + "2026/04/01\r\n9:15:00\r\n\r\n\r\n17:45:00\r\n" + kClockOutBanner);
        QVERIFY(shop.ws.messages.messages.isEmpty());
    }

    // Each punch writes its ledger row with its keys: the real and rounded
    // moments, the unit at each punch, the minutes from the rounded moments.
    // The owner changing the unit in between, 9:10 rounded up to 10:00 by the
    // hour and 9:40 down to 9:30 by 15 minutes, books 0 minutes, not the 1410
    // the times of day alone would give.
    void aShiftIsBookedFromItsLedgerRow() {
        Shop shop({u"佐藤"_s});
        shop.setUnit(RoundingUnit::OneHour);
        const QDateTime in(QDate(2026, 4, 1), QTime(9, 10, 31));
        shop.ws.clock.set(in);
        Form4* screen = shop.open();
        press(screen, 1);
        press(screen, 11);
        QList<ShiftRow> rows = shop.shifts(1);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].open);
        QCOMPARE(rows[0].clockIn, isoMomentText(in));
        QCOMPARE(rows[0].roundedIn, isoMomentText(in.addSecs(50 * 60 - 31)));
        QCOMPARE(rows[0].unitIn, 60);
        QCOMPARE(rows[0].name, u"佐藤"_s);

        Workspace::settle();
        shop.setUnit(RoundingUnit::FifteenMinutes);
        const QDateTime out(QDate(2026, 4, 1), QTime(9, 40, 2));
        shop.ws.clock.set(out);
        screen = shop.open();
        press(screen, 1);
        press(screen, 12);
        QCOMPARE(shop.slot(1), (QStringList{u"0"_s, u""_s, u"1"_s}));
        rows = shop.shifts(1);
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows[0].open && !rows[0].overLong);
        QCOMPARE(rows[0].clockOut, isoMomentText(out));
        QCOMPARE(rows[0].roundedOut, isoMomentText(out.addSecs(-10 * 60 - 2)));
        QCOMPARE(rows[0].unitOut, 15);
        QCOMPARE(rows[0].minutes, 0.0);
        QCOMPARE(rows[0].days, 1.0);
        Result read;
        QVERIFY(ledgerMismatches(shop.ws.store(), read).isEmpty());
        QVERIFY2(read, qPrintable(read.error));
    }

    // A shift longer than the owner's limit (16 hours unless set) is flagged
    // at its clock-out and the employee is told after the hand-over; its
    // minutes are the real ones.
    void anOverLongShiftIsFlagged_data() {
        QTest::addColumn<QString>("limit"); // null: absent
        QTest::addColumn<int>("hours");     // said in the notice; 0: not flagged
        QTest::newRow("17 hours, no limit set") << QString() << 16;
        QTest::newRow("17 hours, a damaged limit") << u"十六"_s << 16;
        QTest::newRow("17 hours within a limit of 20") << u"20"_s << 0;
        QTest::newRow("17 hours over a limit of 12") << u"12"_s << 12;
    }
    void anOverLongShiftIsFlagged() {
        QFETCH(QString, limit);
        QFETCH(int, hours);
        Shop shop({u"佐藤"_s});
        if (!limit.isNull())
            shop.ws.put(keys::overLongLimit(), limit);
        shop.ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
        Form4* screen = shop.open();
        press(screen, 1);
        press(screen, 11);
        Workspace::settle();
        shop.ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(1, 0)));
        screen = shop.open();
        press(screen, 1);
        press(screen, 12);

        QVERIFY(shop.panel());
        // 8:30 to 1:00 the next morning.
        QCOMPARE(shop.slot(1), (QStringList{u"990"_s, u""_s, u"1"_s}));
        const QList<ShiftRow> rows = shop.shifts(1);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].overLong, hours != 0);
        QCOMPARE(rows[0].minutes, 990.0);
        if (hours == 0) {
            QVERIFY(shop.ws.messages.messages.isEmpty());
            return;
        }
        QCOMPARE(shop.ws.messages.messages.size(), 1);
        const RecordedMessage& notice = shop.ws.messages.messages[0];
        QCOMPARE(notice.text, u"佐藤さんの今回の勤務は"_s + QString::number(hours) +
                                  u"時間を超えています。退勤のし忘れかもしれないため、"
                                  u"オーナーが確認するよう勤務記録に印を付けました。"
                                  u"勤務時間は打刻のとおりに記録しています。"_s);
        QCOMPARE(notice.icon, NoticeIcon::Warning);
    }

    void aClockInAtTheEndOfTheDayCountsAfterMidnight() {
        Shop shop({u"佐藤"_s});
        shop.setUnit(RoundingUnit::OneHour);
        Form4* screen = shop.openAt(23, 10);
        press(screen, 1);
        press(screen, 11);
        QCOMPARE(shop.slot(1).value(1), u"1899/12/31"_s);
        QCOMPARE(shop.log(u"佐藤"_s), kClockIn + "2026/04/01\r\n1899/12/31\r\n");

        Workspace::settle();
        shop.ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(2, 0)));
        screen = shop.open();
        press(screen, 1);
        press(screen, 12);
        QCOMPARE(shop.slot(1), (QStringList{u"120"_s, u""_s, u"1"_s}));
    }

    void twoSlotsWithOneNameKeepTheirOwnShifts() {
        Shop shop({u"田中"_s, u"田中"_s});
        Form4* screen = shop.openAt(9, 0);
        press(screen, 2);
        press(screen, 11);
        QCOMPARE(shop.slot(1), (QStringList{u"0"_s, u""_s, u"0"_s}));
        QCOMPARE(shop.slot(2), (QStringList{u"0"_s, u"9:30:00"_s, u"0"_s}));

        Workspace::settle();
        screen = shop.openAt(12, 0);
        press(screen, 1);
        QCOMPARE(punchButtons(screen), (QList<bool>{true, false, false}));
        press(screen, 2);
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, false}));
        press(screen, 12);
        QCOMPARE(shop.slot(1), (QStringList{u"0"_s, u""_s, u"0"_s}));
        QCOMPARE(shop.slot(2), (QStringList{u"150"_s, u""_s, u"1"_s}));
        // Both slots write to the one file of their name.
        QCOMPARE(shop.log(u"田中"_s),
                 kClockIn + "2026/04/01\r\n9:30:00\r\n\r\n\r\n12:00:00\r\n" + kClockOutBanner);
    }

    void aRemovedNameCanStillClockOut() {
        Shop shop({QString(), u"鈴木"_s});
        shop.setSlot(1, u"60"_s, u"9:30:00"_s, u"1"_s);
        Form4* screen = shop.openAt(12, 10);
        press(screen, 1);
        QCOMPARE(selected(screen), QString());
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, false}));
        press(screen, 12);

        QVERIFY(shop.panel());
        QCOMPARE(shop.slot(1), (QStringList{u"210"_s, u""_s, u"2"_s}));
        QCOMPARE(shop.logs.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(shop.ws.messages.messages.isEmpty());
    }

    void anUnwritableLogDoesNotLoseThePunch_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a folder where the file should be") << u"佐藤"_s << u"folder"_s;
        QTest::newRow("disk full") << u"佐藤"_s << u"full"_s;
        QTest::newRow("read-only log folder") << u"佐藤"_s << u"read-only"_s;
        QTest::newRow("a name that cannot be a file") << u"佐藤/鈴木"_s << QString();
    }
    void anUnwritableLogDoesNotLoseThePunch() {
        QFETCH(QString, name);
        QFETCH(QString, obstacle);
        Shop shop({name});
        const QString path = shop.logs.filePath(name);
        std::optional<ReadOnlyFolder> readOnly;
        if (obstacle == u"folder"_s) {
            QVERIFY(shop.logs.mkdir(name));
        } else if (obstacle == u"full"_s) {
            QVERIFY(QFile::link(u"/dev/full"_s, path));
        } else if (obstacle == u"read-only"_s) {
            readOnly.emplace(shop.logs.path());
            if (!readOnly->made())
                QSKIP(readOnly->why());
        }

        Form4* screen = shop.openAt(9, 0);
        press(screen, 1);
        press(screen, 11);
        QVERIFY(shop.panel());
        QCOMPARE(shop.slot(1), (QStringList{u"0"_s, u"9:30:00"_s, u"0"_s}));
        // Told once the log was tried, after the control panel painted.
        QVERIFY(shop.ws.messages.messages.isEmpty());
        finishHandOvers(shop.host);
        QCOMPARE(shop.ws.messages.messages.size(), 1);
        QCOMPARE(shop.ws.messages.messages[0].icon, NoticeIcon::Warning);
        QVERIFY2(shop.ws.messages.messages[0].text.contains(path),
                 qPrintable(shop.ws.messages.messages[0].text));

        Workspace::settle();
        shop.ws.messages.clear();
        screen = shop.openAt(17, 0);
        press(screen, 1);
        press(screen, 12);
        QVERIFY(shop.panel());
        QCOMPARE(shop.slot(1), (QStringList{u"450"_s, u""_s, u"1"_s}));
        finishHandOvers(shop.host);
        QCOMPARE(shop.ws.messages.messages.size(), 1);
        QVERIFY(shop.ws.messages.messages[0].text.contains(path));
        // Both records stay owed by the store, for the next start to write.
        Result read;
        QCOMPARE(shop.ws.store().ledger().owedLogRecords(read).size(), 2);
        QVERIFY(read);
    }

    // A punch the store could not book leaves the log as it was, so that the
    // retry logs it once.
    void aPunchTheStoreRefusesLeavesNoRecord_data() {
        QTest::addColumn<bool>("in");
        QTest::newRow("clock-in") << true;
        QTest::newRow("clock-out") << false;
    }
    void aPunchTheStoreRefusesLeavesNoRecord() {
        QFETCH(bool, in);
        Shop shop({u"佐藤"_s});
        const QStringList stored{u"60"_s, in ? QString() : u"9:30:00"_s, u"1"_s};
        shop.setSlot(1, stored[0], stored[1], stored[2]);
        const QByteArray earlier = kClockIn + "2026/03/31\r\n9:30:00\r\n";
        {
            QFile log(shop.logs.filePath(u"佐藤"_s));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(in ? QByteArray(earlier + "\r\n\r\n17:30:00\r\n" + kClockOutBanner)
                         : earlier);
        }
        const QByteArray before = shop.log(u"佐藤"_s);
        shop.ws.store().setFaultHook([](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Commit ? SQLITE_FULL : SQLITE_OK;
        });
        Form4* screen = shop.openAt(17, 52);
        press(screen, 1);
        press(screen, in ? 11 : 12);

        QVERIFY(shop.panel());
        QCOMPARE(shop.log(u"佐藤"_s), before);
        QVERIFY(!shop.panel()->findChild<QLabel*>(u"passingNotice"_s)); // nothing was booked
        shop.ws.store().setFaultHook({});
        QCOMPARE(shop.slot(1), stored);
        QVERIFY(shop.shifts(1).isEmpty()); // nor the ledger's row
        // Only the store's failure is told; nothing claims the punch was kept.
        QCOMPARE(shop.ws.messages.texts().size(), 1);
        QVERIFY2(shop.ws.messages.texts()[0].contains(shop.ws.storePath()),
                 qPrintable(shop.ws.messages.texts()[0]));

        Workspace::settle();
        screen = shop.openAt(17, 52);
        press(screen, 1);
        press(screen, in ? 11 : 12);
        QCOMPARE(shop.log(u"佐藤"_s),
                 before + (in ? QByteArray(kClockIn + "2026/04/01\r\n18:00:00\r\n")
                              : QByteArray("\r\n\r\n17:30:00\r\n" + kClockOutBanner)));
        QCOMPARE(shop.slot(1), in ? (QStringList{u"60"_s, u"18:00:00"_s, u"1"_s})
                                  : (QStringList{u"540"_s, u""_s, u"2"_s}));
    }

    // A student whose clock-in starts a week already near the limit is told
    // the hours so far once the punch is booked: at 24 of 28 hours, at 36 of
    // a long holiday's 40. The week began on Sunday 3/29; the clock-in is on
    // Wednesday 4/1.
    void aStudentNearTheWeekIsTold_data() {
        QTest::addColumn<bool>("student");
        QTest::addColumn<int>("shiftMinutes"); // Sunday, Monday and Tuesday each
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QStringList>("told"); // empty = nothing
        QTest::newRow("24 hours of 28")
            << true << 480 << QString() << QStringList{u"グエンさん"_s, u"24:00"_s, u"28時間"_s};
        QTest::newRow("a minute under") << true << 479 << QString() << QStringList();
        QTest::newRow("not a student") << false << 600 << QString() << QStringList();
        QTest::newRow("24 hours in a long holiday")
            << true << 480 << u"2026-03-29/2026-04-05"_s << QStringList();
        QTest::newRow("36 hours of a long holiday's 40")
            << true << 720 << u"2026-03-29/2026-04-05"_s << QStringList{u"36:00"_s, u"40時間"_s};
        QTest::newRow("a holiday from Monday leaves the week at 28")
            << true << 480 << u"2026-03-30/2026-04-30"_s << QStringList{u"24:00"_s, u"28時間"_s};
    }
    void aStudentNearTheWeekIsTold() {
        QFETCH(bool, student);
        QFETCH(int, shiftMinutes);
        QFETCH(QString, holiday);
        QFETCH(QStringList, told);
        Shop shop({u"グエン"_s});
        Result read;
        const Period open = shop.ws.store().ledger().openPeriod(read);
        QVERIFY(read);
        EmployeeDetails details;
        details.student = student;
        SettingsStore::Batch batch(shop.ws.store());
        shop.ws.store().employees().write(batch, {{1, details}}, {u"グエン"_s},
                                          u"2026-03-28T09:00:00+09:00"_s);
        batch.write(keys::longHolidays(), holiday);
        const QDateTime start(QDate(2026, 3, 29), QTime(9, 0));
        for (int d = 0; d < 3; ++d) {
            ShiftRow row;
            row.id = Ledger::newId();
            row.periodId = open.id;
            row.slot = 1;
            row.name = u"グエン"_s;
            row.clockIn = row.roundedIn = isoMomentText(start.addDays(d));
            row.clockOut = row.roundedOut =
                isoMomentText(start.addDays(d).addSecs(shiftMinutes * 60));
            row.minutes = shiftMinutes;
            row.days = 1;
            row.recordedAt = row.clockIn;
            shop.ws.store().ledger().insertShift(batch, row);
        }
        batch.write(keys::workedMinutes(1), QString::number(3 * shiftMinutes));
        batch.write(keys::workedDays(1), u"3"_s);
        QVERIFY(batch.commit());

        Form4* screen = shop.openAt(9, 0);
        press(screen, 1);
        press(screen, 11);
        QVERIFY(shop.panel());
        QVERIFY(!shop.slot(1)[1].isEmpty()); // the punch is booked all the same
        if (told.isEmpty()) {
            QCOMPARE(shop.ws.messages.texts(), QStringList());
            return;
        }
        QCOMPARE(shop.ws.messages.texts().size(), 1);
        for (const QString& word : told)
            QVERIFY2(shop.ws.messages.texts()[0].contains(word),
                     qPrintable(shop.ws.messages.texts()[0]));
    }

    // The same on a real full disk under the store.
    void aFullDiskUnderTheStoreLeavesNoRecord() {
        SmallDisk disk(u"1m"_s);
        if (!disk.mounted())
            QSKIP(disk.why());
        auto opened = SettingsStore::open(disk.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;
        Shop shop;
        ScreenContext onDisk{.store = store,
                             .clock = shop.ws.clock,
                             .messages = shop.ws.messages,
                             .host = shop.host,
                             .logDir = shop.logs};
        shop.host.setContext(&onDisk);
        for (const auto& [key, value] : {std::pair{keys::name(1), u"佐藤"_s},
                                         {keys::openShift(1), u"9:30:00"_s},
                                         {keys::workedMinutes(1), u"60"_s},
                                         {keys::workedDays(1), u"1"_s}})
            QVERIFY(store.writeValue(key, value));
        // The write-ahead log of the schema's steps would otherwise leave
        // room for the punch inside the log file itself.
        {
            sqlite::Connection db;
            QVERIFY(db.open(store.path()));
            QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QVERIFY(disk.fillLeaving(0));

        Form4* screen = shop.openAt(17, 52);
        press(screen, 1);
        press(screen, 12);
        QVERIFY(shop.panel());
        QCOMPARE(shop.ws.messages.texts().size(), 1);
        const QString notice = shop.ws.messages.texts()[0];
        QVERIFY2(notice.contains(store.path()) &&
                     notice.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))),
                 qPrintable(notice));
        QCOMPARE(shop.log(u"佐藤"_s), QByteArray());
        QCOMPARE(test::readOrDie(store, keys::openShift(1)), u"9:30:00"_s);

        disk.makeRoom();
        Workspace::settle();
        screen = shop.openAt(17, 52);
        press(screen, 1);
        press(screen, 12);
        // No rounding unit stored: the exact minutes count.
        QCOMPARE(shop.log(u"佐藤"_s), "\r\n\r\n17:52:00\r\n" + kClockOutBanner);
        QCOMPARE(test::readOrDie(store, keys::workedMinutes(1)), u"562"_s);
        QCOMPARE(test::readOrDie(store, keys::openShift(1)), QString());
        shop.host.close(shop.host.current());
        Workspace::settle();
    }

    // A full disk under the log takes part of a record; the part is cut off
    // again, so the file stays a sequence of whole records.
    void aFullDiskLeavesNoPartOfARecord() {
        SmallDisk disk(u"1m"_s);
        if (!disk.mounted())
            QSKIP(disk.why());
        Shop shop({u"佐藤"_s});
        shop.context.logDir = QDir(disk.filePath(QString()));
        // Ends a few bytes before its last block is full: the record's first
        // bytes still fit there, the rest needs a block the disk has not got.
        const QByteArray before = QByteArray(4088, 'x') + "\r\n";
        {
            QFile log(disk.filePath(u"佐藤"_s));
            QVERIFY(log.open(QIODevice::WriteOnly));
            QCOMPARE(log.write(before), before.size());
        }
        QVERIFY(disk.fillLeaving(0));

        Form4* screen = shop.openAt(9, 0);
        press(screen, 1);
        press(screen, 11);
        QVERIFY(shop.panel());
        finishHandOvers(shop.host);
        QCOMPARE(readBytes(disk.filePath(u"佐藤"_s)), before);
        QCOMPARE(shop.slot(1), (QStringList{u"0"_s, u"9:30:00"_s, u"0"_s})); // the punch is kept
        QCOMPARE(shop.ws.messages.texts().size(), 1);
        QVERIFY(shop.ws.messages.texts()[0].contains(disk.filePath(u"佐藤"_s)));
        shop.host.close(shop.host.current());
        Workspace::settle();
    }

    void anUnreadableClockInStillClosesTheShift() {
        Shop shop({u"佐藤"_s});
        shop.setSlot(1, u"100"_s, u"九時"_s, u"2"_s);
        Form4* screen = shop.openAt(17, 0);
        press(screen, 1);
        QCOMPARE(punchButtons(screen), (QList<bool>{false, true, false}));
        press(screen, 12);

        QVERIFY(shop.panel());
        QCOMPARE(shop.slot(1), (QStringList{u"100"_s, u""_s, u"3"_s}));
        QCOMPARE(shop.ws.messages.messages.size(), 1);
        const QString text = shop.ws.messages.messages[0].text;
        QVERIFY2(text.contains(u"佐藤"_s) && text.contains(u"九時"_s), qPrintable(text));
        QCOMPARE(shop.log(u"佐藤"_s), "\r\n\r\n17:00:00\r\n" + kClockOutBanner);
    }

    // A long name is elided at its end on its button and shown whole, in a
    // size that fits, in the red name field; both carry it whole on hover.
    void aLongNameIsElidedOnItsButtonAndWholeInTheField() {
        const QString name = u"グエン・ヴァン・アン"_s;
        Shop shop({name});
        Form4* screen = shop.open();
        const QString caption = button(screen, 1)->text();
        QVERIFY2(caption.startsWith(u"グエン"_s) && caption.endsWith(u'…'), qPrintable(caption));
        QCOMPARE(button(screen, 1)->toolTip(), name);

        press(screen, 1);
        QCOMPARE(screen->Label1->text(), name);
        QCOMPARE(screen->Label1->toolTip(), name);
        QVERIFY(screen->Label1->fontMetrics().horizontalAdvance(name) <=
                screen->Label1->contentsRect().width());
    }

    // The confirmation stands over the control panel once the punch is
    // stored: it goes by itself after a few seconds, or at the next touch,
    // which presses nothing under it.
    void aPunchIsConfirmedUntilItsTimeOrTheNextTouch() {
        Workspace ws;
        ws.seedRoster({u"佐藤"_s});
        ws.put(keys::openShift(1), u"9:17:00"_s);
        for (auto unit :
             {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes, RoundingUnit::FifteenMinutes})
            ws.put(keys::rounding(unit), u"False"_s); // exact minutes
        ws.clock.set(17, 2);
        auto* screen = ws.host.show<Form4>(ScreenId::Recorder);
        press(screen, 1);
        press(screen, 12);
        auto* panel = ws.host.current<Form5>();
        QVERIFY(panel);
        auto* notice = panel->findChild<QLabel*>(u"passingNotice"_s);
        QVERIFY(notice);
        QCOMPARE(notice->text(), u"佐藤さん\n退勤 17:02 を記録しました。本日の勤務 7:45"_s);
        QCOMPARE(notice->geometry(), panel->rect());
        QTest::mouseClick(notice, Qt::LeftButton);
        QTRY_VERIFY(!panel->findChild<QLabel*>(u"passingNotice"_s));
        QCOMPARE(ws.host.current(), panel); // the touch pressed no button under it

        Workspace::settle();
        QTest::mouseClick(panel->Command1, Qt::LeftButton);
        screen = ws.host.current<Form4>();
        ws.clock.set(18, 30);
        press(screen, 1);
        press(screen, 11);
        panel = ws.host.current<Form5>();
        notice = panel->findChild<QLabel*>(u"passingNotice"_s);
        QVERIFY(notice);
        QCOMPARE(notice->text(), u"佐藤さん\n出勤 18:30 を記録しました。"_s);
        QTest::qWait(2000);
        QVERIFY(panel->findChild<QLabel*>(u"passingNotice"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->findChild<QLabel*>(u"passingNotice"_s), 2500);
    }

    // What the recorder tells an employee is in the employee's language, and
    // only for that employee's punch: the next one, in Japanese, reads
    // Japanese, and the shop's screens stay Japanese throughout.
    void theEmployeeIsToldInTheirLanguage() {
        Workspace ws;
        ws.seedRoster({u"グエン"_s, u"佐藤"_s});
        ws.setLanguage(1, u"vi"_s);
        for (auto unit :
             {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes, RoundingUnit::FifteenMinutes})
            ws.put(keys::rounding(unit), u"False"_s);
        ws.clock.set(9, 5);
        auto* screen = ws.host.show<Form4>(ScreenId::Recorder);
        press(screen, 1);
        press(screen, 11);
        auto* panel = ws.host.current<Form5>();
        QCOMPARE(panel->findChild<QLabel*>(u"passingNotice"_s)->text(),
                 u"グエン\nĐã ghi giờ vào làm 9:05."_s);
        QCOMPARE(panel->Command1->text(), u"出退勤"_s);

        Workspace::settle();
        QTest::mouseClick(panel->Command1, Qt::LeftButton);
        screen = ws.host.current<Form4>();
        press(screen, 2);
        press(screen, 11);
        panel = ws.host.current<Form5>();
        QCOMPARE(panel->findChild<QLabel*>(u"passingNotice"_s)->text(),
                 u"佐藤さん\n出勤 9:05 を記録しました。"_s);
    }

    void theClockShowsTheTimeEverySecond() {
        Shop shop({u"佐藤"_s});
        shop.ws.clock.set(9, 0, 0);
        Form4* screen = shop.open();
        QCOMPARE(screen->Label67->text(), u"9:00:00"_s);
        shop.ws.clock.set(9, 0, 5);
        QTRY_COMPARE_WITH_TIMEOUT(screen->Label67->text(), u"9:00:05"_s, 3000);
        QCOMPARE(screen->Timer1->interval(), 1000);
    }

    // Missing or damaged unit keys count as not selected; the first selected
    // unit rounds the punch.
    void roundingUnitAsLoaded_data() {
        QTest::addColumn<QStringList>("stored"); // 1 hour, 30, 15; null = absent
        QTest::addColumn<QString>("checked");    // the option shown, or empty
        QTest::addColumn<QString>("clockIn");    // a clock-in at 9:07
        QTest::newRow("damaged 1 hour, 15 selected")
            << QStringList{u"yes"_s, QString(), u"True"_s} << u"Option3"_s << u"9:15:00"_s;
        QTest::newRow("all absent: exact") << QStringList{QString(), QString(), QString()}
                                           << u"exactMinutesOption"_s << u"9:07:00"_s;
        QTest::newRow("two selected: 1 hour first")
            << QStringList{u"True"_s, u"True"_s, u"False"_s} << u"Option1"_s << u"10:00:00"_s;
        QTest::newRow("30 minutes, any case")
            << QStringList{u"False"_s, u"true"_s, u"False"_s} << u"Option2"_s << u"9:30:00"_s;
    }
    void roundingUnitAsLoaded() {
        QFETCH(QStringList, stored);
        QFETCH(QString, checked);
        QFETCH(QString, clockIn);
        Shop shop;
        shop.ws.put(keys::name(1), u"佐藤"_s);
        const RoundingUnit units[] = {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes,
                                      RoundingUnit::FifteenMinutes};
        for (int i = 0; i < 3; ++i)
            if (!stored[i].isNull())
                shop.ws.put(keys::rounding(units[i]), stored[i]);

        Form4* screen = shop.openAt(9, 7);
        for (const QString& option :
             {u"Option1"_s, u"Option2"_s, u"Option3"_s, u"exactMinutesOption"_s}) {
            auto* button = screen->findChild<QRadioButton*>(option);
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->isChecked(), option == checked);
        }
        press(screen, 1);
        press(screen, 11);
        QCOMPARE(shop.slot(1).value(1), clockIn);
    }
};

QTEST_MAIN(RecorderTest)
#include "test_recorder.moc"
