// The shift ledger screen driven as the owner uses it: from the payroll
// screen, through a change, a refused input, a withdrawal and an addition,
// to the ledger, the totals, the employee's log and back.

#include "clock/recorder.h"
#include "payroll/ledgerscreen.h"
#include "payroll/payrollscreen.h"
#include "store/requests.h"
#include "support/workspace.h"
#include "ui/uikit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

void click(QWidget* screen, const char* name) {
    auto* button = screen->findChild<QPushButton*>(QLatin1StringView(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A punch of slot 1 on the recorder at the moment.
void punch(Workspace& ws, const QDateTime& at, const char* button) {
    ws.clock.set(at);
    QWidget* recorder = ws.host.show(ScreenId::Recorder);
    click(recorder, "Command1");
    click(recorder, button);
}

// Typed key by key; Japanese text arrives whole, as an input method commits it.
void type(QLineEdit* edit, const QString& text) {
    edit->clear();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QStringList row(const QTableWidget* list, int r) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells.append(list->item(r, c)->text());
    return cells;
}

// The pay period reset on the payroll screen at the moment, so that the
// open period begins before the test's shifts (a new store opens its first
// period at the computer's own time).
void resetPeriod(Workspace& ws, const QDateTime& at) {
    ws.clock.set(at);
    click(ws.host.show(ScreenId::Payroll), "Command2");
    ws.messages.clear();
}

} // namespace

class LedgerScreenTest : public QObject {
    Q_OBJECT

private slots:
    void correctionsRoundTrip() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"鈴木"_s}); // 30-minute rounding
        resetPeriod(ws, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        const QDate day1(2026, 4, 1), day2(2026, 4, 2);
        punch(ws, QDateTime(day1, QTime(9, 0)), "Command11");  // books 9:30
        punch(ws, QDateTime(day1, QTime(17, 0)), "Command12"); // books 17:00: 450 minutes
        punch(ws, QDateTime(day2, QTime(9, 0)), "Command11");  // and forgets the clock-out
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"450"_s);
        const QByteArray punchedLog = ws.log(u"山田"_s);

        ws.clock.set(QDateTime(QDate(2026, 4, 3), QTime(10, 0)));
        auto* payroll = ws.host.show<Form6>(ScreenId::Payroll);
        click(payroll, "shiftLedgerButton");
        auto* screen = ws.host.current<ShiftLedgerScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), u"勤務記録"_s);
        QCOMPARE(screen->employeeCombo->currentText(), u"山田"_s);
        QTableWidget* list = screen->shiftTable;
        // Newest first; the open shift stands out.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(row(list, 0), (QStringList{u"2026/04/02"_s, u"9:00:00"_s, u"9:30:00"_s, QString(),
                                            QString(), u"0"_s, u"未退勤"_s}));
        QCOMPARE(row(list, 1), (QStringList{u"2026/04/01"_s, u"9:00:00"_s, u"9:30:00"_s,
                                            u"17:00:00"_s, u"17:00:00"_s, u"450"_s, QString()}));
        QCOMPARE(list->item(0, 0)->background().color(), ui::colour::lightRed);
        QCOMPARE(list->item(1, 0)->background().color(), ui::colour::white);

        // The forgotten clock-out, given by the owner.
        list->selectRow(0);
        QCOMPARE(screen->clockInEdit->text(), u"2026/04/02 9:00:00"_s);
        QCOMPARE(screen->clockOutEdit->text(), QString());
        type(screen->clockOutEdit, u"2026/04/02 18:10"_s);
        type(screen->reasonEdit, u"退勤の打刻忘れ"_s);
        click(screen, "changeButton");
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Confirm);
        QCOMPARE(ws.messages.messages[0].title, u"修正確認"_s);
        // The owner sees what the change does to the minutes and the pay
        // (the Parts' figures: 1000 yen, no pay option on).
        QVERIFY2(ws.messages.messages[0].text.contains(
                     u"この勤務：0分 → 520分（期間の勤務時間 7.5 → 16.1666666666667、給料計 "_s),
                 qPrintable(ws.messages.messages[0].text));
        // 9:30 to 18:10 as typed is 520 minutes more, one day more, nobody
        // clocked in.
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"970"_s);
        QCOMPARE(ws.get(keys::workedDays(1)), u"2"_s);
        QCOMPARE(ws.get(keys::openShift(1)), QString());
        QCOMPARE(row(list, 0), (QStringList{u"2026/04/02"_s, u"9:00:00"_s, u"9:30:00"_s,
                                            u"18:10:00"_s, u"18:10:00"_s, u"520"_s, u"修正済"_s}));
        QCOMPARE(screen->reasonEdit->text(), QString());
        // The record, written after the commit, carries the store's id of it.
        const QByteArray corrected = ws.log(u"山田"_s);
        const QByteArray record =
            (u"\r\n\r\n==========修正================\r\n2026/04/03\r\n"
             u"2026/04/02 9:00:00～（未退勤） → 2026/04/02 9:00:00～18:10:00\r\n"
             u"理由：退勤の打刻忘れ\r\n記録番号："_s)
                .toUtf8();
        QVERIFY(corrected.startsWith(QByteArray(punchedLog + record)));
        QVERIFY(corrected.endsWith("\r\n"));
        QCOMPARE(corrected.mid(punchedLog.size() + record.size()).size(), 36 + 2); // a UUID
        Result owed;
        QVERIFY(ws.store().ledger().owedLogRecords(owed).isEmpty());
        QVERIFY(owed);

        // Its trail, on request.
        ws.messages.clear();
        list->selectRow(0);
        click(screen, "trailButton");
        QVERIFY(ws.messages.messages.isEmpty());
        auto* trail = screen->findChild<QDialog*>(u"trailDialog"_s);
        QVERIFY(trail);
        auto* trailTable = trail->findChild<QTableWidget*>(u"trailTable"_s);
        QStringList whatChanged;
        for (int r = 0; r < trailTable->rowCount(); ++r)
            whatChanged.append(row(trailTable, r).mid(1).join(u'|'));
        QVERIFY2(whatChanged.contains(u"退勤|（なし）|2026/04/02 18:10:00|退勤の打刻忘れ"_s),
                 qPrintable(whatChanged.join(u'\n')));
        QCOMPARE(row(trailTable, 0).value(0), u"2026/04/03 10:00:00"_s);
        // Esc closes the trail, and only the trail.
        QTest::keyClick(trailTable, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(u"trailDialog"_s));
        QCOMPARE(ws.host.current(), screen);

        // Bad input: a notice, no question, nothing written.
        ws.messages.clear();
        list->selectRow(1);
        type(screen->clockOutEdit, u"2026/04/01 8:00"_s);
        type(screen->reasonEdit, u"誤り"_s);
        click(screen, "changeButton");
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Notice);
        QCOMPARE(ws.messages.messages[0].icon, NoticeIcon::Warning);
        QVERIFY(ws.messages.messages[0].text.contains(u"出勤の日時より前"_s));
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"970"_s);
        QCOMPARE(ws.log(u"山田"_s), corrected);

        // The owner thinks better of it: nothing is written either.
        ws.messages.clear();
        ws.messages.answer({false});
        click(screen, "withdrawButton");
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"970"_s);
        QCOMPARE(ws.log(u"山田"_s), corrected);

        // Withdrawn: it stays in the list, greyed, and counts nothing.
        list->selectRow(1);
        type(screen->reasonEdit, u"二重登録"_s);
        click(screen, "withdrawButton");
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"520"_s);
        QCOMPARE(ws.get(keys::workedDays(1)), u"1"_s);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(1, 6)->text(), u"修正済・取消"_s);
        QCOMPARE(list->item(1, 0)->background().color(), ui::colour::lightGrey);

        // A withdrawn shift cannot be changed; the notice says how it comes back.
        ws.messages.clear();
        list->selectRow(1);
        type(screen->reasonEdit, u"誤り"_s);
        click(screen, "changeButton");
        QCOMPARE(ws.messages.texts().size(), 1);
        QVERIFY2(ws.messages.texts()[0].contains(u"「取消を戻す」"_s),
                 qPrintable(ws.messages.texts()[0]));
        // Restored, it counts again, with its record in the log; then it is
        // withdrawn once more for what follows.
        ws.messages.clear();
        list->selectRow(1);
        type(screen->reasonEdit, u"取消の誤り"_s);
        click(screen, "restoreButton");
        QCOMPARE(ws.messages.messages.size(), 1); // the question
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"970"_s);
        QCOMPARE(ws.get(keys::workedDays(1)), u"2"_s);
        QCOMPARE(list->item(1, 6)->text(), u"修正済"_s);
        QVERIFY(
            readBytes(ws.logPath(u"山田"_s))
                .contains(
                    u"（取消） → 2026/04/01 9:00:00～17:00:00\r\n理由：取消の誤り\r\n"_s.toUtf8()));
        list->selectRow(1);
        type(screen->reasonEdit, u"二重登録"_s);
        click(screen, "withdrawButton");
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"520"_s);

        // Added: 8:00 to 9:00 as typed, whatever the punches' rounding.
        type(screen->clockInEdit, u"2026/04/03 8:00"_s);
        type(screen->clockOutEdit, u"2026/04/03 9:00"_s);
        type(screen->reasonEdit, u"打刻なし"_s);
        click(screen, "addButton");
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"580"_s);
        QCOMPARE(ws.get(keys::workedDays(1)), u"2"_s);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(row(list, 0).mid(0, 6), (QStringList{u"2026/04/03"_s, u"8:00:00"_s, u"8:00:00"_s,
                                                      u"9:00:00"_s, u"9:00:00"_s, u"60"_s}));
        QVERIFY(ws.log(u"山田"_s).contains(u"理由：打刻なし\r\n記録番号："_s.toUtf8()));

        // The ledger agrees with the keys, row by row.
        Result read;
        const Ledger& ledger = ws.store().ledger();
        QCOMPARE(ledger.sums(ledger.openPeriod(read).id, 1, read), (LedgerSums{580, 2}));
        QVERIFY(read);

        // Back on a payroll screen shown afresh, with the corrected figures.
        click(screen, "backButton");
        payroll = ws.host.current<Form6>();
        QVERIFY(payroll);
        QCOMPARE(payroll->periodMinutes[0], u"580"_s);
        QCOMPARE(payroll->rows[0].days->text(), u"2"_s);
    }

    // An employee asks at the recorder for the clock-out they forgot: the
    // request changes no figure, lands flagged on this screen, and once the
    // owner accepts it is the shift's correction, with its trail and its
    // record in the log. A second request is declined, with the reason kept.
    void aRequestIsAcceptedOrDeclined() {
        Workspace ws;
        ws.seedRoster({u"山田"_s}); // 30-minute rounding
        resetPeriod(ws, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        punch(ws, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), "Command11"); // books 9:30

        ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(8, 50)));
        auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
        click(recorder, "Command1");
        QTest::mouseClick(recorder->requestButton, Qt::LeftButton);
        auto* ask = recorder->findChild<QDialog*>(u"requestDialog"_s);
        QVERIFY(ask);
        QVERIFY(ask->findChild<QRadioButton*>(u"requestClockIn"_s)->isChecked()); // still in
        ask->findChild<QRadioButton*>(u"requestClockOut"_s)->setChecked(true);
        ask->findChild<QDateTimeEdit*>(u"requestMomentEdit"_s)
            ->setDateTime(QDateTime(QDate(2026, 4, 1), QTime(18, 0)));
        click(ask, "requestSendButton"); // no reason yet
        QCOMPARE(ws.messages.texts(), QStringList{u"理由を入れてください。"_s});
        type(ask->findChild<QLineEdit*>(u"requestReasonEdit"_s), u"押し忘れ"_s);
        auto* moment = ask->findChild<QDateTimeEdit*>(u"requestMomentEdit"_s);
        moment->setDateTime(QDateTime(QDate(2026, 4, 2), QTime(9, 0))); // still to come
        click(ask, "requestSendButton");
        QCOMPARE(ws.messages.texts().value(1), u"これから先の時刻は依頼できません。"_s);
        moment->setDateTime(QDateTime(QDate(2026, 4, 1), QTime(18, 0)));
        click(ask, "requestSendButton");
        QTRY_VERIFY(!recorder->findChild<QDialog*>(u"requestDialog"_s));
        QCOMPARE(recorder->findChild<QLabel*>(u"passingNotice"_s)->text(),
                 u"山田さん\n修正依頼を受け付けました。オーナーが確かめます。"_s);
        QCOMPARE(ws.host.current(), recorder); // the visit goes on
        QCOMPARE(ws.get(keys::openShift(1)), u"9:30:00"_s);
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"0"_s);
        ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(8, 51)));
        click(recorder, "Command1");
        QTest::mouseClick(recorder->requestButton, Qt::LeftButton);
        ask = recorder->findChild<QDialog*>(u"requestDialog"_s);
        ask->findChild<QRadioButton*>(u"requestClockIn"_s)->setChecked(true);
        ask->findChild<QDateTimeEdit*>(u"requestMomentEdit"_s)
            ->setDateTime(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
        type(ask->findChild<QLineEdit*>(u"requestReasonEdit"_s), u"早く来た"_s);
        click(ask, "requestSendButton");
        QTRY_VERIFY(!recorder->findChild<QDialog*>(u"requestDialog"_s));
        ws.messages.clear();

        auto* screen = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        QCOMPARE(screen->requestsButton->text(), u"修正依頼（2）"_s);
        QCOMPARE(screen->shiftTable->item(0, 6)->text(), u"修正依頼・未退勤"_s);
        click(screen, "requestsButton");
        auto* requests = screen->findChild<QDialog*>(u"requestsDialog"_s);
        QVERIFY(requests);
        auto* table = requests->findChild<QTableWidget*>(u"requestsTable"_s);
        QCOMPARE(row(table, 0), (QStringList{u"2026/04/02 8:50:00"_s, u"山田"_s, u"退勤"_s,
                                             u"2026/04/01 18:00:00"_s, u"押し忘れ"_s}));
        // Declining needs a reason.
        table->selectRow(1);
        click(requests, "declineButton");
        QVERIFY(ws.messages.texts().value(0).contains(u"却下の理由を入力"_s));
        type(requests->findChild<QLineEdit*>(u"answerEdit"_s), u"9時半の出勤でした"_s);
        table->selectRow(1);
        click(requests, "declineButton");
        QCOMPARE(table->rowCount(), 1);

        ws.messages.clear();
        table->selectRow(0);
        click(requests, "acceptButton");
        QCOMPARE(ws.messages.messages.size(), 1); // the question, as for any change
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Confirm);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(screen->requestsButton->text(), u"修正依頼（0）"_s);
        // 9:30 to 18:00 booked: the figures follow only now.
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"510"_s);
        QCOMPARE(ws.get(keys::workedDays(1)), u"1"_s);
        QCOMPARE(ws.get(keys::openShift(1)), QString());
        QCOMPARE(screen->shiftTable->item(0, 6)->text(), u"修正済"_s);
        QVERIFY(
            readBytes(ws.logPath(u"山田"_s)).contains(u"理由：修正依頼：押し忘れ\r\n"_s.toUtf8()));
        Result read;
        QVERIFY(ws.store().requests().open(read).isEmpty());
        QTest::keyClick(requests, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(u"requestsDialog"_s));
    }

    // Esc on the screen leaves it as 戻る does.
    void escapeGoesBack() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        auto* screen = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        QTest::keyClick(screen->reasonEdit, Qt::Key_Escape);
        QVERIFY(ws.host.current<Form6>());
        QCOMPARE(ws.host.openScreens().size(), 1);
    }

    void anotherEmployeesShiftsAreApart() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, QString(), u"鈴木"_s});
        resetPeriod(ws, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        punch(ws, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), "Command11");
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(13, 0)));
        auto* screen = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        QCOMPARE(screen->employeeCombo->count(), 2); // the empty slot has no entry
        QCOMPARE(screen->shiftTable->rowCount(), 1);
        screen->employeeCombo->setCurrentIndex(1);
        QCOMPARE(screen->employeeCombo->currentText(), u"鈴木"_s);
        QCOMPARE(screen->shiftTable->rowCount(), 0);
        // Adding for 鈴木 at 山田's hours is no overlap.
        type(screen->clockInEdit, u"2026/04/01 9:00"_s);
        type(screen->clockOutEdit, u"2026/04/01 12:00"_s);
        type(screen->reasonEdit, u"紙の記録から"_s);
        click(screen, "addButton");
        QCOMPARE(screen->shiftTable->rowCount(), 1);
        // Typed 9:00, counted 9:00: the punches' 30-minute unit is not the owner's.
        QCOMPARE(ws.get(keys::workedMinutes(3)), u"180"_s);
        QCOMPARE(ws.get(keys::openShift(1)), u"9:30:00"_s);
    }

    // 勤務記録 opens on the first employee with a shift to check; a time
    // alone is on the shift's day; a closed period is there to read only.
    void opensWhereThereIsSomethingToCheck() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"鈴木"_s});
        ws.put(keys::wage(2), u"1000"_s);
        resetPeriod(ws, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        // 鈴木 clocks in and stays in.
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        QWidget* recorder = ws.host.show(ScreenId::Recorder);
        click(recorder, "Command2");
        click(recorder, "Command11");
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(20, 0)));
        auto* screen = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        QCOMPARE(screen->employeeCombo->currentText(), u"鈴木"_s);
        QCOMPARE(screen->periodCombo->count(), 2); // now, and the period closed on 3/31

        screen->shiftTable->selectRow(0);
        type(screen->clockOutEdit, u"17:00"_s);
        type(screen->reasonEdit, u"退勤の打刻忘れ"_s);
        ws.messages.clear();
        click(screen, "changeButton");
        QCOMPARE(ws.messages.messages.size(), 1);
        QVERIFY2(ws.messages.messages[0].text.contains(u"2026/04/01 9:00:00～17:00:00"_s),
                 qPrintable(ws.messages.messages[0].text));
        QCOMPARE(ws.get(keys::workedMinutes(2)), u"450"_s);

        screen->periodCombo->setCurrentIndex(1);
        QVERIFY(screen->periodCombo->currentText().endsWith(u"（締め済み）"_s));
        QVERIFY(!screen->changeButton->isEnabled() && !screen->addButton->isEnabled() &&
                !screen->withdrawButton->isEnabled());
        QCOMPARE(screen->shiftTable->rowCount(), 0);
        screen->periodCombo->setCurrentIndex(0);
        QCOMPARE(screen->shiftTable->rowCount(), 1);
        QVERIFY(screen->changeButton->isEnabled());

        // A box selects its text when it takes the focus, so typing replaces it.
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        screen->shiftTable->selectRow(0);
        screen->clockOutEdit->setFocus();
        QTRY_COMPARE(screen->clockOutEdit->selectedText(), screen->clockOutEdit->text());
        QVERIFY(!screen->clockOutEdit->text().isEmpty());
    }

    // A shift that books 0 minutes yet counts a day is asked about once more,
    // naming its length; declined there, nothing is written.
    void aDoubtfulLengthIsAskedOnceMore() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        resetPeriod(ws, QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(13, 0)));
        auto* screen = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        type(screen->clockInEdit, u"2026/04/01 9:10"_s);
        type(screen->clockOutEdit, u"2026/04/01 9:10"_s);
        type(screen->reasonEdit, u"紙の記録から"_s);
        ws.messages.answer({true, false});
        click(screen, "addButton");
        QCOMPARE(ws.messages.messages.size(), 2);
        QCOMPARE(ws.messages.messages[1].kind, RecordedMessage::Confirm);
        QVERIFY2(ws.messages.messages[1].text.contains(u"長さは0:00"_s),
                 qPrintable(ws.messages.messages[1].text));
        QCOMPARE(screen->shiftTable->rowCount(), 0);
        QCOMPARE(ws.get(keys::workedDays(1)), u"0"_s);
        QVERIFY(!QFile::exists(ws.logPath(u"山田"_s)) || ws.log(u"山田"_s).isEmpty());

        ws.messages.clear();
        ws.messages.answer({true, true});
        click(screen, "addButton");
        QCOMPARE(screen->shiftTable->rowCount(), 1);
        QCOMPARE(ws.get(keys::workedDays(1)), u"1"_s);
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"0"_s);
    }
};

QTEST_MAIN(LedgerScreenTest)
#include "test_ledgerscreen.moc"
