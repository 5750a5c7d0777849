// A shop day at the time recorder on a desktop with a window manager, for an
// employee who reads Vietnamese and one who reads Nepali: each punch is
// confirmed in the employee's language over the control panel, one
// confirmation goes by itself and one at a key pressed where the focus really
// is; closing is refused while one of them is still in, and the day ends.
// Then a correction request made at the recorder, in Vietnamese, and accepted
// by the owner on the shift ledger, typed where the focus is.

#include "clock/recorder.h"
#include "payroll/ledgerscreen.h"
#include "payroll/payrollscreen.h"
#include "shop/controlpanel.h"
#include "shop/powerpanel.h"
#include "shop/startscreen.h"
#include "support/openbox.h"
#include "support/workspace.h"

#include <QApplication>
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

void click(QAbstractButton* button) {
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The screen now up, once the window manager has made it the active window.
template <class T> T* upAndActive(Workspace& ws) {
    Workspace::settle();
    auto* screen = ws.host.current<T>();
    if (!screen || !QTest::qWaitForWindowActive(screen))
        return nullptr;
    return screen;
}

QLabel* confirmationOn(QWidget* screen) {
    return screen->findChild<QLabel*>(u"passingNotice"_s);
}

// A key as the keyboard gives it: to whatever holds the focus now.
void pressKey(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

// Typed as the keyboard gives it, into the box once it holds the focus. A
// click that reaches a dialog the window manager is still settling can be
// lost, as a person's would be, who then clicks again.
void typeInto(QWidget* box, const QString& text) {
    for (int tries = 0; tries < 3; ++tries) {
        QTest::mouseClick(box, Qt::LeftButton);
        if (QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 1000))
            break;
    }
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

class RecorderDayTest : public QObject {
    Q_OBJECT
    Openbox m_openbox;

private slots:
    void initTestCase() {
        if (const QString skip = m_openbox.start(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
    }

    void wholeDay_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("clockedIn");  // the confirmation at 9:05
        QTest::addColumn<QString>("clockedOut"); // at 17:50, from 9:30 by the half hour
        QTest::newRow("Vietnamese") << u"vi"_s << u"Nguyễn\nĐã ghi giờ vào làm 9:30."_s
                                    << u"Nguyễn\nĐã ghi giờ tan làm 17:30. Hôm nay làm 8:00"_s;
        QTest::newRow("Nepali") << u"ne"_s << u"Nguyễn\nकाम सुरु 9:30 दर्ता भयो।"_s
                                << u"Nguyễn\nकाम अन्त्य 17:30 दर्ता भयो। आजको काम 8:00"_s;
    }
    void wholeDay() {
        QFETCH(QString, language);
        QFETCH(QString, clockedIn);
        QFETCH(QString, clockedOut);
        Workspace ws;
        ws.seedRoster({u"Nguyễn"_s, u"佐藤"_s}); // rounding by the half hour
        ws.setLanguage(1, language);
        ws.clock.set(8, 55);

        auto* start = ws.host.show<Form1>(ScreenId::Start);
        QVERIFY(QTest::qWaitForWindowActive(start));
        click(start->Command1);
        auto* power = upAndActive<Form2>(ws);
        QVERIFY(power);
        for (QPushButton* on : {power->Check1, power->Check2, power->Check3, power->Check4,
                                power->Check5, power->Check6, power->Check7, power->Check8})
            click(on);
        click(power->Command1);

        // Both clock in; the first is told in their language, the second in
        // Japanese.
        ws.clock.set(9, 5);
        auto* recorder = upAndActive<Form4>(ws);
        QVERIFY(recorder);
        click(recorder->Command1);
        click(recorder->Command11);
        auto* panel = upAndActive<Form5>(ws);
        QVERIFY(panel);
        QLabel* confirmation = confirmationOn(panel);
        QVERIFY(confirmation);
        QCOMPARE(confirmation->text(), clockedIn);
        QVERIFY(confirmation->hasFocus());
        pressKey(Qt::Key_Space); // taken away by the touch, pressing nothing under it
        QTRY_VERIFY(!confirmationOn(panel));
        QCOMPARE(ws.host.current(), panel);

        click(panel->Command1);
        recorder = upAndActive<Form4>(ws);
        QVERIFY(recorder);
        QCOMPARE(recorder->Command1->text(), u"● Nguyễn"_s);
        click(recorder->Command2);
        click(recorder->Command11);
        panel = upAndActive<Form5>(ws);
        QVERIFY(panel);
        QCOMPARE(confirmationOn(panel)->text(), u"佐藤さん\n出勤 9:30 を記録しました。"_s);

        // The first clocks out; the confirmation goes by itself.
        ws.clock.set(17, 50);
        QTRY_VERIFY_WITH_TIMEOUT(!confirmationOn(panel), 4000);
        click(panel->Command1);
        recorder = upAndActive<Form4>(ws);
        click(recorder->Command1);
        click(recorder->Command12);
        panel = upAndActive<Form5>(ws);
        QVERIFY(panel);
        QCOMPARE(confirmationOn(panel)->text(), clockedOut);
        QTRY_VERIFY_WITH_TIMEOUT(!confirmationOn(panel), 4000);

        // 佐藤 is still in: the refusal names them with the clock-in and
        // says how the owner closes a forgotten shift.
        click(panel->Command2);
        QCOMPARE(ws.messages.texts().size(), 1);
        QVERIFY2(ws.messages.texts()[0].contains(u"● 佐藤（出勤 2026/04/01 9:05）"_s),
                 qPrintable(ws.messages.texts()[0]));
        QVERIFY(ws.messages.texts()[0].contains(u"勤務記録"_s));
        QCOMPARE(ws.host.current(), panel);
        ws.messages.clear();

        // 佐藤 clocks out, and the shop closes.
        click(panel->Command1);
        recorder = upAndActive<Form4>(ws);
        click(recorder->Command2);
        click(recorder->Command12);
        panel = upAndActive<Form5>(ws);
        QVERIFY(panel);
        click(panel->Command2);
        power = upAndActive<Form2>(ws);
        QVERIFY(power);
        for (QPushButton* off : {power->Check1, power->Check2, power->Check3, power->Check4,
                                 power->Check5, power->Check6, power->Check7, power->Check8})
            click(off);
        click(power->Command1);
        QVERIFY(ws.host.hasEnded());
        QCOMPARE(ws.messages.texts(), QStringList{u"お疲れ様でした。気をつけてお帰りください。"_s});
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"480"_s);
    }

    void aRequestMadeAndAccepted() {
        Workspace ws;
        ws.seedRoster({u"Nguyễn"_s}); // rounding by the half hour
        ws.setLanguage(1, u"vi"_s);
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
        QVERIFY(QTest::qWaitForWindowActive(recorder));
        click(recorder->Command1);
        click(recorder->Command11); // books 9:30, and the clock-out is forgotten

        ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(8, 45)));
        auto* panel = upAndActive<Form5>(ws);
        QVERIFY(panel);
        click(panel->Command1);
        recorder = upAndActive<Form4>(ws);
        QVERIFY(recorder);
        click(recorder->Command1);
        click(recorder->requestButton);
        Workspace::settle();
        auto* ask = recorder->findChild<QDialog*>(u"requestDialog"_s);
        QVERIFY(ask);
        QVERIFY(QTest::qWaitForWindowActive(ask));
        QCOMPARE(ask->windowTitle(), u"Yêu cầu sửa"_s);
        click(ask->findChild<QRadioButton*>(u"requestClockOut"_s));
        ask->findChild<QDateTimeEdit*>(u"requestMomentEdit"_s)
            ->setDateTime(QDateTime(QDate(2026, 4, 1), QTime(17, 40)));
        typeInto(ask->findChild<QLineEdit*>(u"requestReasonEdit"_s), u"quen bam"_s);
        pressKey(Qt::Key_Tab); // on to the send button
        QTRY_COMPARE(QApplication::focusWidget(),
                     ask->findChild<QPushButton*>(u"requestSendButton"_s));
        pressKey(Qt::Key_Space);
        QTRY_VERIFY(!recorder->findChild<QDialog*>(u"requestDialog"_s));
        QCOMPARE(confirmationOn(recorder)->text(),
                 u"Nguyễn\nĐã nhận yêu cầu sửa. Chủ cửa hàng sẽ kiểm tra."_s);
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"0"_s); // nothing changes yet
        QTRY_VERIFY_WITH_TIMEOUT(!confirmationOn(recorder), 4000);
        click(recorder->Command13); // キャンセル: the visit ends

        // The owner accepts it on the shift ledger.
        auto* ledger = ws.host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        QVERIFY(QTest::qWaitForWindowActive(ledger));
        QCOMPARE(ledger->requestsButton->text(), u"修正依頼（1）"_s);
        click(ledger->requestsButton);
        Workspace::settle();
        auto* requests = ledger->findChild<QDialog*>(u"requestsDialog"_s);
        QVERIFY(requests);
        QVERIFY(QTest::qWaitForWindowActive(requests));
        requests->findChild<QTableWidget*>(u"requestsTable"_s)->selectRow(0);
        click(requests->findChild<QPushButton*>(u"acceptButton"_s));
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"490"_s); // 9:30 to 17:40, as asked
        QCOMPARE(ws.get(keys::openShift(1)), QString());
        QTRY_VERIFY(QApplication::activeWindow() == requests);
        pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!ledger->findChild<QDialog*>(u"requestsDialog"_s));
        QTRY_VERIFY(QApplication::activeWindow() == ledger);
        pressKey(Qt::Key_Escape); // and Esc leaves the shift ledger
        QTRY_VERIFY(ws.host.current<Form6>());
    }
};

QTEST_MAIN(RecorderDayTest)
#include "test_recorderday.moc"
