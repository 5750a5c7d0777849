// The paid-leave screen as the owner uses it: from the payroll screen, a
// grant the program cannot know recorded with its reason, days and half days
// taken, a refused day, a withdrawal, and back.

#include "leave/leavescreen.h"
#include "payroll/payrollscreen.h"
#include "store/employees.h"
#include "store/ledger.h"
#include "support/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// QVERIFY returns from the function it stands in, so a missing button marks the test failed and
// leaves this helper, while the calling test function goes on to its next statement.
void click(QWidget* screen, const char* name) {
    auto* button = screen->findChild<QPushButton*>(QLatin1StringView(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The text given replaces what the field held. Nothing here submits it, so a field keeps its value
// for the later clicks until the screen or another call changes it.
void set(QWidget* screen, const char* name, const QString& text) {
    auto* edit = screen->findChild<QLineEdit*>(QLatin1StringView(name));
    QVERIFY(edit);
    edit->setText(text);
}

// Reads one column from top to bottom, so a comparison with a list checks the number of rows and
// their order as well as the words. item() gives null for a cell that was never filled, so the
// tables must put an item in each row of the columns read here, even where its text is empty.
QStringList column(const QTableWidget* table, int c) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r)
        cells.append(table->item(r, c)->text());
    return cells;
}

} // namespace

class LeaveScreenTest : public QObject {
    Q_OBJECT

private slots:
    void recordsRoundTrip() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        EmployeeDetails details;
        details.hireDate = QDate(2025, 4, 1);
        details.daysPerWeek = 3;
        details.hoursPerDay = 6;
        {
            // The details are staged in the batch and reach the store at commit(). The inner scope
            // ends the batch before the screens open.
            SettingsStore::Batch batch(ws.store());
            ws.store().employees().write(batch, {{1, details}}, {u"山田"_s},
                                         u"2025-04-01T09:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        ws.put(keys::wage(1), u"1100"_s);
        // The pay period from 2025-10-01, for the leave of the period.
        ws.clock.set(QDateTime(QDate(2025, 10, 1), QTime(8, 0)));
        // This click has messages of its own to leave behind, if there are some; they are cleared
        // next so that the checks below read what the leave screen says.
        click(ws.host.show(ScreenId::Payroll), "Command2");
        ws.messages.clear();
        // The clock moves before the payroll screen is shown, and the leave screen opened from it
        // takes its first date, 2025/10/06, from this time.
        ws.clock.set(QDateTime(QDate(2025, 10, 6), QTime(18, 0)));
        click(ws.host.show(ScreenId::Payroll), "leaveButton");
        auto* screen = qobject_cast<LeaveScreen*>(ws.host.current());
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"有給休暇"_s);
        QCOMPARE(screen->employeeCombo->currentText(), u"山田"_s);
        QCOMPARE(screen->dayEdit->text(), u"2025/10/06"_s);
        // The store began after the hire date: the program cannot know the
        // rate, and says so in the row of the 基準日.
        QCOMPARE(column(screen->grantTable, 0), QStringList{u"2025/10/01"_s});
        QCOMPARE(column(screen->grantTable, 7), QStringList{u"記録の前"_s});

        // The day is still the default 2025/10/06 and no grant has days to give, so the request
        // must be refused.
        click(screen, "takeButton");
        QVERIFY2(ws.messages.texts().last().contains(u"残っていません"_s),
                 qPrintable(ws.messages.texts().join(u'|')));

        set(screen, "dayEdit", u"2025/10/1"_s);
        set(screen, "daysEdit", u"5"_s);
        click(screen, "grantButton"); // no reason
        QVERIFY(ws.messages.texts().last().contains(u"理由"_s));
        set(screen, "reasonEdit", u"開始前の勤務 6か月"_s);
        // One refusal is queued for the next question. The day, the days and the reason stay in
        // the form, so the second click on the button below sends the same grant again.
        ws.messages.answer({false}); // the owner thinks again: nothing is kept
        click(screen, "grantButton");
        Result none;
        QVERIFY(ws.store().leave().records(1, none).isEmpty());
        // The last message being a question shows that the empty store comes from the owner's
        // answer, not from a refusal of the input.
        QCOMPARE(ws.messages.messages.last().kind, RecordedMessage::Confirm);
        click(screen, "grantButton");
        // There is still one row: the owner's grant of 2025/10/01 takes the place of the undecided
        // one for the same date, and column 7 changes from 記録の前 to 記録.
        QCOMPARE(column(screen->grantTable, 1), QStringList{u"5日"_s});
        QCOMPARE(column(screen->grantTable, 7), QStringList{u"記録"_s});

        set(screen, "dayEdit", u"2025/10/03"_s);
        click(screen, "takeButton");
        set(screen, "dayEdit", u"2025/10/06"_s);
        // The check box turns the next taking into half a day, listed as 半日 instead of 取得.
        screen->halfDayCheck->setChecked(true);
        click(screen, "takeButton");
        QCOMPARE(column(screen->recordTable, 1), (QStringList{u"付与"_s, u"取得"_s, u"半日"_s}));
        // One day and one half day make 1.5 taken; 5 - 1.5 leaves 3.5.
        QVERIFY2(screen->summaryLabel->text().contains(u"取得 1.5日"_s),
                 qPrintable(screen->summaryLabel->text()));
        QVERIFY(screen->summaryLabel->text().contains(u"残 3.5日"_s));
        // 1.5 days of 6 hours at 1,100 yen: 9:00 and 9,900 yen, no premium.
        QVERIFY2(
            screen->summaryLabel->text().contains(u"今の期間の有給休暇：1.5日、9:00、9,900円"_s),
            qPrintable(screen->summaryLabel->text()));

        // Row 2 is the half day of 2025/10/06, after the grant and the whole day. The refusal
        // expected here needs an empty reason, though the grant was given one and the test does
        // not clear it, so this also relies on the screen having emptied the field since.
        screen->recordTable->selectRow(2);
        click(screen, "withdrawButton"); // no reason
        QVERIFY(ws.messages.texts().last().contains(u"理由"_s));
        set(screen, "reasonEdit", u"出勤していた"_s);
        // Selecting the row again keeps this step independent of whether the refused attempt left
        // the selection in place.
        screen->recordTable->selectRow(2);
        click(screen, "withdrawButton");
        // A withdrawn record stays in the table and is marked in column 4, so there are still
        // three rows. Its half day goes back to the balance: 3.5 + 0.5 = 4.
        QCOMPARE(column(screen->recordTable, 4), (QStringList{{}, {}, u"取消"_s}));
        QVERIFY(screen->summaryLabel->text().contains(u"残 4日"_s));

        Result read;
        // Read from the store rather than the screen: the withdrawn record is kept and flagged,
        // and the reason for withdrawing it is the last entry of its trail.
        const QList<LeaveRecord> stored = ws.store().leave().records(1, read);
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].reason, u"開始前の勤務 6か月"_s);
        QVERIFY(stored[2].withdrawn);
        QCOMPARE(ws.store().leave().trail(stored[2].id, read).last().reason, u"出勤していた"_s);

        click(screen, "backButton");
        QVERIFY(ws.host.current<Form6>());
    }

    // A grant of 10 days with one taken: the payroll screen names the
    // employee once less than three months are left, and the recorder tells
    // the employee at the first clock-in of that time, and not again.
    void theFiveDayDutyIsNamedAndToldOnce() {
        // The roster has a name but no hire date or schedule, so the duty in this test rests on
        // the recorded grant alone.
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        {
            SettingsStore::Batch batch(ws.store());
            // Days are counted in halves, so 20 is a grant of 10 days. Its year runs from
            // 2025/04/01 to 2026/03/31.
            LeaveRecord grant{.id = Ledger::newId(),
                              .slot = 1,
                              .name = u"山田"_s,
                              .kind = LeaveKind::Grant,
                              .day = QDate(2025, 4, 1),
                              .halfDays = 20,
                              .reason = u"前の店での勤続"_s,
                              .recordedAt = u"2025-04-01T09:00:00+09:00"_s};
            LeaveRecord day{.id = Ledger::newId(),
                            .slot = 1,
                            .name = u"山田"_s,
                            .kind = LeaveKind::Taken,
                            .day = QDate(2025, 6, 2),
                            .halfDays = kWholeDay,
                            .reason = {},
                            .recordedAt = u"2025-06-02T09:00:00+09:00"_s};
            ws.store().leave().add(batch, grant);
            ws.store().leave().add(batch, day);
            QVERIFY(batch.commit());
        }
        // The clock is set before the screen is shown, so that the label is worked out for that
        // moment. The text "no screen" keeps a failed cast from passing for an empty label.
        const auto dutyLine = [&ws](const QDateTime& at) {
            ws.clock.set(at);
            auto* payroll = qobject_cast<Form6*>(ws.host.show(ScreenId::Payroll));
            return payroll ? payroll->leaveDutyLabel->text() : u"no screen"_s;
        };
        // On 2025/12/31 exactly three months remain until 2026/03/31, which is not yet less than
        // three. By 2026/01/15 it is, and one day of the five taken leaves 4.
        QCOMPARE(dutyLine(QDateTime(QDate(2025, 12, 31), QTime(20, 0))), QString());
        QCOMPARE(dutyLine(QDateTime(QDate(2026, 1, 15), QTime(20, 0))),
                 u"年5日の有給休暇が足りません：山田（2026/03/31まで あと4日）"_s);

        // Messages are cleared first, so the text returned belongs to this clock-in and not to an
        // earlier one.
        const auto clockIn = [&ws](const QDateTime& at) {
            ws.messages.clear();
            ws.clock.set(at);
            QWidget* recorder = ws.host.show(ScreenId::Recorder);
            click(recorder, "Command1");
            click(recorder, "Command11");
            return ws.messages.texts().join(u'|');
        };
        const auto clockOut = [&ws](const QDateTime& at) {
            ws.clock.set(at);
            QWidget* recorder = ws.host.show(ScreenId::Recorder);
            click(recorder, "Command1");
            click(recorder, "Command12");
        };
        // The clock goes back from 2026/01/15 to a day outside the last three months, so nothing
        // is said. The clock-out that follows closes the shift, so that the next visit is a
        // clock-in again.
        QVERIFY(!clockIn(QDateTime(QDate(2025, 12, 30), QTime(9, 0))).contains(u"有給休暇"_s));
        clockOut(QDateTime(QDate(2025, 12, 30), QTime(17, 0)));
        // The payroll screen has already named the employee on 2026/01/15, yet the message still
        // comes here: showing that line does not count as telling the employee.
        const QString told = clockIn(QDateTime(QDate(2026, 1, 16), QTime(9, 0)));
        QVERIFY2(told.contains(u"山田さん：有給休暇は年5日以上取ることになっています。"
                               u"2026/03/31までに、あと4日です。"_s),
                 qPrintable(told));
        clockOut(QDateTime(QDate(2026, 1, 16), QTime(17, 0)));
        // Four days are still missing, so the silence here comes from the message having been
        // given on 2026/01/16.
        QVERIFY(!clockIn(QDateTime(QDate(2026, 1, 19), QTime(9, 0))).contains(u"有給休暇"_s));
    }
};

// The screens are widgets, which need the application object this macro creates.
QTEST_MAIN(LeaveScreenTest)
#include "test_leavescreen.moc"
