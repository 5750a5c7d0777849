/*
 * Drives the payroll screen the way its user does. Each test sets up its own Workspace with a
 * store, a clock that is set by hand and a recorder for messages, shows the screen, clicks its
 * buttons, and then checks the cells, the store, the files and what was said. Questions are
 * answered from the queue filled by ws.messages.answer(), which must happen before the click that
 * asks; with nothing queued the answer is yes. Folder choice, printing and PDF creation are
 * replaced through ws.context. Some actions close the screen and open a new one, so after those
 * the pointer has to be fetched from the host again.
 */
#include "payroll/payrollscreen.h"

#include "admin/passwordrecord.h"
#include "admin/settingsscreen.h"
#include "clock/attendancelog.h"
#include "common/datetimetext.h"
#include "payroll/labourpay.h"
#include "payroll/payrollimport.h"
#include "payroll/periodexport.h"
#include "payroll/printing/printjob.h"
#include "payroll/printout.h"
#include "payroll/printpluginloader.h"
#include "payroll/summarypages.h"
#include "pdftext.h"
#include "shop/controlpanel.h"
#include "store/employees.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "support/csvread.h"
#include "support/shiftrows.h"
#include "support/workspace.h"
#include "ui/linelist.h"
#include "ui/uikit.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

const QString kResetDate = u"2026/03/01 18:00:00"_s;
// One text for the printing failures provoked below; the cause is not told apart.
const QString kPrintFailed =
    u"印刷に失敗しました。プリンターが正常に接続されているか確認してください"_s;

// Two employees in the period; 佐藤 is clocked in right now.
void seedPeriod(Workspace& ws) {
    // The figures sit in the per-slot counters; no shift is added to the ledger. Slot 1 comes to
    // 1416.66666666667 plus 5300 for transport, slot 2 to 7.75 hours or 7750 without transport,
    // together 14466.6666666667. Many expectations below are these numbers.
    ws.seedRoster({u"山田"_s, u"佐藤"_s});
    ws.put(keys::wage(1), u"850"_s);
    ws.put(keys::monthlyTransport(1), u"5000"_s);
    ws.put(keys::dailyTransport(1), u"300"_s);
    ws.put(keys::workedMinutes(1), u"100"_s);
    ws.put(keys::workedDays(1), u"1"_s);
    ws.put(keys::wage(2), u"1000"_s);
    ws.put(keys::workedMinutes(2), u"465"_s);
    ws.put(keys::workedDays(2), u"2"_s);
    ws.put(keys::openShift(2), u"9:00:00"_s);
    ws.put(keys::resetDate(), kResetDate);
}

// Every key the payroll screen may touch, with its current text.
QStringList storeSnapshot(const Workspace& ws) {
    // A key that is missing is noted as "<absent>", so creating it with an empty text counts as a
    // change too.
    QStringList values;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        for (const StoreKey& key :
             {keys::name(k), keys::wage(k), keys::monthlyTransport(k), keys::dailyTransport(k),
              keys::workedMinutes(k), keys::openShift(k), keys::workedDays(k)})
            values.append(ws.get(key, u"<absent>"_s));
    }
    values << ws.get(keys::resetDate(), u"<absent>"_s) << ws.get(keys::password(), u"<absent>"_s);
    return values;
}

// The texts of every cell, the totals and the viewer, as shown.
QStringList screenSnapshot(const Form6* screen) {
    QStringList texts;
    // The order is relied on: nine cells for each of ten rows and then the three totals make 93
    // texts, and clearingALog compares just those first 93. The date, the viewer's name and its
    // lines follow after them.
    for (const Form6::Row& row : screen->rows) {
        texts << row.name->text() << row.days->text() << row.hours->text() << row.wage->text()
              << row.pay->text() << row.monthlyTransport->text() << row.dailyTransport->text()
              << row.transport->text() << row.total->text();
    }
    texts << screen->Label104->text() << screen->Label105->text() << screen->Label106->text()
          << screen->Text1->text() << screen->Label101->text();
    texts << screen->List1->lines();
    return texts;
}

void click(QPushButton* button) {
    // A mouse click on a disabled button does nothing and reports nothing, so without this check a
    // test could pass without having triggered its action.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Compares the address with the host's list and does not look into the screen, so it can be asked
// about one that has been closed. The const_cast is there because the list holds non-const
// pointers.
bool isOpen(const Workspace& ws, const Screen* screen) {
    return ws.host.openScreens().contains(const_cast<Screen*>(screen));
}

} // namespace

// The tests share no state: each works in its own Workspace, so their order does not matter.
class PayrollScreenTest : public QObject {
    Q_OBJECT

private slots:
    // "内訳": with no pay option on it says where to choose one; with one on,
    // it shows the breakdown the printout's second page carries.
    void breakdownButton() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.put(keys::wage(1), u"1000"_s);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QTest::mouseClick(screen->breakdownButton, Qt::LeftButton);
        QCOMPARE(ws.messages.texts(),
                 QStringList{u"深夜割増・時間外割増・休日割増・法定休憩はどれも設定されていません。"
                             u"設定画面で選べます。"_s});
        // The screen is opened again further down, after the store has been changed, so that it
        // loads the shift and the option.
        ws.host.close(screen);

        Result read;
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = ws.store().ledger().openPeriod(read).id;
        row.slot = 1;
        row.name = u"山田"_s;
        // Rounded and actual times are the same and both units are 0, so the shift goes in
        // unrounded: 17:00 to 23:00 is 360 minutes.
        row.clockIn = row.roundedIn = u"2026-03-30T17:00:00+09:00"_s;
        row.clockOut = row.roundedOut = u"2026-03-30T23:00:00+09:00"_s;
        row.unitIn = row.unitOut = 0;
        row.minutes = 360;
        row.days = 1;
        row.recordedAt = row.clockIn;
        SettingsStore::Batch batch(ws.store());
        ws.store().ledger().insertShift(batch, row);
        // The counters are written in the same batch as the shift, so that both describe the same
        // six hours.
        batch.write(keys::workedMinutes(1), u"360"_s);
        batch.write(keys::workedDays(1), u"1"_s);
        PremiumOptions options;
        options.lateNight = true;
        writeLabourOptions(batch, options);
        QVERIFY(batch.commit());
        QVERIFY2(read, qPrintable(read.error));

        ws.messages.clear();
        screen = ws.host.show<Form6>(ScreenId::Payroll);
        QTest::mouseClick(screen->breakdownButton, Qt::LeftButton);
        // The expected text is built from the same store by the functions behind the screen, which
        // ties the button to breakdownLines() without repeating its wording. The check for 250
        // below is the one that does not depend on them.
        const PayrollGrid grid = computeGrid(readPayrollInputs(ws.store(), ws.clock.now().date()));
        QVERIFY(grid.labourPay);
        QCOMPARE(ws.messages.texts(), QStringList{breakdownLines(grid).join(u'\n')});
        // The breakdown comes as a report, a kind of its own beside notices and questions.
        QCOMPARE(ws.messages.messages.first().kind, test::RecordedMessage::Report);
        // One late-night hour at 25 % of 1000 yen.
        QVERIFY2(ws.messages.texts().first().contains(u"250"_s),
                 qPrintable(ws.messages.texts().first()));
    }

    // Qt Test calls initTestCase once before the first test, wherever it stands in the class. The
    // tests that measure text against a button or a box therefore run with the substitutions
    // installed.
    void initTestCase() { ui::installFontSubstitutions(); }

    // Checks the first sight of the screen cell by cell, and that opening it brings up no message.
    void opensWithTheFiguresOfThePeriod() {
        Workspace ws;
        seedPeriod(ws);
        // Set before the screen is shown, since the window title carries the date.
        ws.clock.set(QDateTime(QDate(2026, 4, 2), QTime(20, 15)));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY(screen);

        QCOMPARE(screen->windowTitle(), u"人件費概要  2026/04/02"_s);
        QCOMPARE(screen->rows[0].name->text(), u"山田"_s);
        QCOMPARE(screen->rows[0].hours->text(), u"1.66666666666667"_s);
        QCOMPARE(screen->rows[0].pay->text(), u"1416.66666666667"_s);
        QCOMPARE(screen->rows[0].transport->text(), u"5300"_s);
        QCOMPARE(screen->rows[1].name->text(), u"佐藤"_s);
        QCOMPARE(screen->rows[1].hours->text(), u"7.75"_s);
        QCOMPARE(screen->rows[1].total->text(), u"7750"_s);
        QCOMPARE(screen->periodMinutes[1], u"465"_s);
        // A slot without an employee shows an empty name, while its figures read "0".
        QCOMPARE(screen->rows[9].name->text(), QString());
        QCOMPARE(screen->rows[9].total->text(), u"0"_s);
        QCOMPARE(screen->Label104->text(), u"9166.66666666667"_s);
        QCOMPARE(screen->Label105->text(), u"5300"_s);
        QCOMPARE(screen->Label106->text(), u"14466.6666666667"_s);
        QCOMPARE(screen->Text1->text(), kResetDate);
        // A figure too wide for its cell keeps its first digits in view.
        QCOMPARE(screen->rows[0].pay->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        // The tooltip repeats the figure in full, as the cell may cut it off. The wage fits, so it
        // is centred and has no tooltip.
        QCOMPARE(screen->rows[0].pay->toolTip(), u"1416.66666666667"_s);
        QCOMPARE(screen->rows[0].wage->alignment(), Qt::AlignCenter);
        QCOMPARE(screen->rows[0].wage->toolTip(), QString());
        QVERIFY(screen->Option1->isChecked());
        QVERIFY(!screen->Option1->isEnabled());
        QCOMPARE(screen->Label101->text(), QString());
        QCOMPARE(screen->List1->count(), 0);
        QCOMPARE(screen->Text2->text(), QString());
        QCOMPARE(screen->Text2->echoMode(), QLineEdit::Password);
        QVERIFY(ws.messages.messages.isEmpty());
    }

    // The second employee's 465 minutes over two days tell the breaks apart: 7.75 hours without
    // one, (465 - 60) / 60 = 6.75 with 30 minutes and (465 - 120) / 60 = 5.75 with 60.
    void showsTheBreakInForce_data() {
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("thirty");
        QTest::addColumn<QString>("sixty");
        QTest::addColumn<bool>("legal");
        QTest::addColumn<int>("checked");   // 4: 法定
        QTest::addColumn<QString>("hours"); // null: not checked here
        QTest::newRow("60 minutes")
            << u"False"_s << u"False"_s << u"True"_s << false << 3 << u"5.75"_s;
        QTest::newRow("30 minutes")
            << u"False"_s << u"True"_s << u"False"_s << false << 2 << u"6.75"_s;
        // An unreadable flag and flags that were not saved both end at the first option, no break,
        // and the hours are paid in full.
        QTest::newRow("damaged key")
            << u"False"_s << u"真"_s << u"False"_s << false << 1 << u"7.75"_s;
        QTest::newRow("never saved") << u""_s << u""_s << u""_s << false << 1 << u"7.75"_s;
        // The flat flags are all false here, and still an option is checked, as the legal break
        // has its own key.
        QTest::newRow("legal break")
            << u"False"_s << u"False"_s << u"False"_s << true << 4 << QString();
    }

    void showsTheBreakInForce() {
        QFETCH(QString, none);
        QFETCH(QString, thirty);
        QFETCH(QString, sixty);
        QFETCH(bool, legal);
        QFETCH(int, checked);
        Workspace ws;
        seedPeriod(ws);
        // The keys must be in the store before the screen is shown, because it reads them as it
        // opens.
        ws.put(keys::legalBreak(), legal ? u"True"_s : u"False"_s);
        ws.put(keys::breakChoice(BreakChoice::None), none);
        ws.put(keys::breakChoice(BreakChoice::ThirtyMinutes), thirty);
        ws.put(keys::breakChoice(BreakChoice::SixtyMinutes), sixty);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY(screen);
        const QRadioButton* options[] = {screen->Option1, screen->Option2, screen->Option3,
                                         screen->legalBreakOption};
        // Checks the four buttons against one number, so a second button that is checked by
        // mistake fails as well.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(options[i]->isChecked(), i + 1 == checked);
        QFETCH(QString, hours);
        // Tests for null and not for empty: a null text in the data row means that the hours are
        // not compared.
        if (!hours.isNull())
            QCOMPARE(screen->rows[1].hours->text(), hours);
    }

    // With the legal break chosen, the screen says so rather than show the
    // flat choice the pay no longer takes.
    void showsTheLegalBreakInForce() {
        // The flat choice of 60 minutes stays stored under the legal break. It must not be shown
        // while the legal break is on, and must be there again once it is off.
        Workspace ws;
        seedPeriod(ws);
        ws.put(keys::breakChoice(BreakChoice::None), u"False"_s);
        ws.put(keys::breakChoice(BreakChoice::SixtyMinutes), u"True"_s);
        PremiumOptions law;
        law.legalBreak = true;
        {
            // The inner scope ends the batch before the screen opens and reads the store.
            SettingsStore::Batch batch(ws.store());
            writeLabourOptions(batch, law);
            QVERIFY(batch.commit());
        }
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY(screen->legalBreakOption->isChecked());
        QVERIFY(!screen->legalBreakOption->isEnabled());
        for (const QRadioButton* option : {screen->Option1, screen->Option2, screen->Option3})
            QVERIFY(!option->isChecked());
        // The grid still carries the stored flat choice although none of its buttons is checked;
        // the buttons alone say which break is in force.
        QCOMPARE(screen->shownGrid().breakChoice, BreakChoice::SixtyMinutes);

        {
            SettingsStore::Batch batch(ws.store());
            writeLabourOptions(batch, PremiumOptions{});
            QVERIFY(batch.commit());
        }
        // Closed and shown again, so that the options are loaded anew.
        ws.host.close(screen);
        screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY(!screen->legalBreakOption->isChecked());
        QVERIFY(screen->Option3->isChecked());
    }

    // The payroll screen closes and the control panel takes its place, so one screen is open
    // afterwards and not two stacked ones.
    void okGoesBackToTheControlPanel() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->Command1);
        QVERIFY(!isOpen(ws, screen));
        QVERIFY(ws.host.current<Form5>());
        QCOMPARE(ws.host.openScreens().size(), 1);
    }

    // The way to the settings and back: this screen closes, the settings open with their return
    // flag set, and saving them leads to a new payroll screen instead of the old one.
    void settingsComeBackHereRecomputed() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->Command13);
        QVERIFY(!isOpen(ws, screen));
        auto* settings = ws.host.current<Form3>();
        QVERIFY(settings);
        // The settings screen learns through this flag that it was opened from here; once saved,
        // it is the payroll screen that shows up.
        QCOMPARE(settings->returnFlag, u"1"_s);
        QCOMPARE(ws.host.openScreens().size(), 1);

        settings->text(11)->setText(u"900"_s); // the wage of slot 1
        click(settings->Command1);
        auto* again = ws.host.current<Form6>();
        QVERIFY(again);
        QCOMPARE(again->rows[0].wage->text(), u"900"_s);
        // 1.66666666666667 hours at the new wage of 900 yen: the figures come from the saved
        // settings, not from the screen that was closed.
        QCOMPARE(again->rows[0].pay->text(), u"1500"_s);
    }

    void resetCancelledChangesNothing() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // A hand-made edit that is not in the store. Had the cancelled reset reloaded the screen,
        // this text would be gone and the snapshots would differ.
        screen->Text1->setText(u"手で直した日付"_s);
        const QStringList store = storeSnapshot(ws);
        const QStringList shown = screenSnapshot(screen);

        // Queued ahead of the click, because the question is asked and answered while the click is
        // handled.
        ws.messages.answer({false});
        click(screen->Command2);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Confirm);
        // It names the period it closes, says what closing means, and Enter
        // cancels.
        const RecordedMessage& asked = ws.messages.messages[0];
        // The end of the period is the moment of the question, here the workspace's clock as this
        // test leaves it.
        QVERIFY2(asked.text.contains(u" ～ 2026/04/01 9:00:00 の期間を締めます。"_s),
                 qPrintable(asked.text));
        QVERIFY(asked.text.contains(
            u"締めた期間の勤務は修正できなくなります（記録は消えずに残ります）"_s));
        QVERIFY(
            asked.text.endsWith(u"現時点までの給料計算データをリセットします。よろしいですか？"_s));
        QCOMPARE(asked.title, u"リセット確認"_s);
        QCOMPARE(asked.byDefault, DefaultButton::Cancel);
        QVERIFY(isOpen(ws, screen));
        QCOMPARE(storeSnapshot(ws), store);
        QCOMPARE(screenSnapshot(screen), shown);
    }

    // An open shift is marked on its row, and the print, the exports and
    // the reset say first how many shifts still need checking.
    void shiftsToCheckAreMarkedAndSaidFirst() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"鈴木"_s});
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // The open shift is made through the recorder screen, with its buttons found by object
        // name, so that the store holds exactly what a real clock-in leaves.
        QWidget* recorder = ws.host.show(ScreenId::Recorder);
        QTest::mouseClick(recorder->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QTest::mouseClick(recorder->findChild<QPushButton*>(u"Command11"_s), Qt::LeftButton);
        ws.host.close(ws.host.current());

        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QCOMPARE(screen->rows[0].marks->text(), QString());
        // The number after the mark is how many shifts of that employee need checking.
        QCOMPARE(screen->rows[1].marks->text(), u"要確認1"_s);
        QCOMPARE(ui::background(screen->rows[1].marks), ui::colour::lightRed);
        int printed = 0;
        // Counts the calls in place of printing and reports success, which tells a refused print
        // apart from one that went through.
        ws.context.print = [&printed](const QStringList&, const QString&) -> Result {
            ++printed;
            return {};
        };

        const QString question =
            u"確認が必要な勤務（未退勤・要確認）が1件あります。勤務記録で確認できます。"
            u"このまま印刷しますか？"_s;
        ws.messages.clear();
        ws.messages.answer({false});
        click(screen->Command16);
        // After a no to the first question the print confirmation must not come up at all, so
        // there is one message and no print.
        QCOMPARE(ws.messages.texts(), QStringList{question});
        QCOMPARE(printed, 0);
        ws.messages.clear();
        click(screen->Command16); // yes, then yes to the print
        QCOMPARE(ws.messages.messages.size(), 2);
        QCOMPARE(printed, 1);

        ws.messages.clear();
        // The reset has the same warning, but inside its own question rather than as a separate
        // one before it.
        ws.messages.answer({false});
        click(screen->Command2);
        QVERIFY(ws.messages.texts().first().contains(
            u"確認が必要な勤務（未退勤・要確認）が1件あります。"_s));
        QVERIFY(isOpen(ws, screen));
    }

    // The reset freezes the period's pay sheet in its own batch: after the
    // wage and the options change, the closed period is still shown, and
    // exported, as it was paid.
    void aClosedPeriodKeepsItsFigures() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.put(keys::wage(1), u"1000"_s);
        Result read;
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = ws.store().ledger().openPeriod(read).id;
        row.slot = 1;
        row.name = u"山田"_s;
        // 13:00 to 23:00 is 600 minutes. The legal break for a day of more than eight hours takes
        // 60 of them, so the shift touches the break, overtime and late-night rules at once.
        row.clockIn = row.roundedIn = u"2026-03-30T13:00:00+09:00"_s;
        row.clockOut = row.roundedOut = u"2026-03-30T23:00:00+09:00"_s;
        row.unitIn = row.unitOut = 0;
        row.minutes = 600;
        row.days = 1;
        row.recordedAt = row.clockIn;
        PremiumOptions law;
        law.legalBreak = law.lateNight = law.overtime = law.holiday = true;
        {
            SettingsStore::Batch batch(ws.store());
            ws.store().ledger().insertShift(batch, row);
            batch.write(keys::workedMinutes(1), u"600"_s);
            batch.write(keys::workedDays(1), u"1"_s);
            writeLabourOptions(batch, law);
            QVERIFY(batch.commit());
        }
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // 540 worked after the break: 9000 yen, an hour over and an hour of
        // night (21:00-22:00 and 22:00-23:00 after 8 hours at 21:45): 9:00 of
        // work, 60 minutes over (250), 60 late (250).
        QCOMPARE(screen->rows[0].hours->text(), u"9:00"_s);
        // 9 hours at 1000 yen, plus 250 for the hour beyond eight and 250 for the hour after
        // 22:00. With these options on, cells are written as 9:00 and 9,500 instead of plain
        // decimals.
        QCOMPARE(screen->rows[0].pay->text(), u"9,500"_s);
        ws.messages.clear();
        click(screen->Command2);
        // The reset replaces the screen, so the old pointer must not be used from here on.
        screen = ws.host.current<Form6>();
        QVERIFY(screen);

        // Twice the wage, every option off: the open period is priced anew,
        // the closed one not.
        ws.put(keys::wage(1), u"2000"_s);
        {
            SettingsStore::Batch batch(ws.store());
            writeLabourOptions(batch, PremiumOptions{});
            QVERIFY(batch.commit());
        }
        // Oldest first: index 0 is the period just closed, index 1 the one opened by the reset.
        const QList<Period> periods = ws.store().ledger().periods(read);
        QCOMPARE(periods.size(), 2);
        const PayrollGrid closed = periodGrid(ws.store(), periods[0], ws.clock.now().date(), read);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY(closed.labourPay);
        QCOMPARE(closed.bySlot[0].pay, u"9,500"_s);
        // The wage is part of the frozen sheet. The store says 2000 by now, yet the closed period
        // keeps the 1000 it was paid with.
        QCOMPARE(closed.bySlot[0].wage, u"1000"_s);
        QCOMPARE(closed.bySlot[0].numbers.lateNightYen, qint64(250));
        QCOMPARE(closed.totalAll, u"9,500"_s);
        const QList<QStringList> rows = periodCsvRows(closed);
        // An empty row parts the shifts from the employees, so the row after it is the employees'
        // header and the next one the first employee. The pay column is looked up by its title,
        // and the CSV has the number without the thousands separator.
        const qsizetype blank = rows.indexOf(QStringList{});
        QCOMPARE(rows[blank + 2][rows[blank + 1].indexOf(u"給与"_s)], u"9500"_s);

        ws.host.close(screen);
        screen = ws.host.show<Form6>(ScreenId::Payroll);
        // The box lists the open period first and the closed one after it, the reverse of the
        // ledger's order.
        QCOMPARE(screen->periodCombo->count(), 2);
        // The reset has set the counters to zero, and no shift has come in since.
        QCOMPARE(screen->rows[0].pay->text(), u"0"_s);
        screen->periodCombo->setCurrentIndex(1);
        QCOMPARE(screen->rows[0].pay->text(), u"9,500"_s);
        QCOMPARE(screen->rows[0].hours->text(), u"9:00"_s);
        // The box shows the closed period whole, by its last day; its first
        // is the moment beside it.
        const QComboBox* box = screen->periodCombo;
        // A combo box cuts off text that is wider than its edit field without any sign to the
        // program. The field's width comes from the style, and since QComboBox keeps its own
        // initStyleOption() protected, the option is filled by hand.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.currentText = box->currentText();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->currentText()) <= field.width(),
                 qPrintable(box->currentText()));
        QCOMPARE(box->currentText(), u"～"_s +
                                         shortDateText(isoMoment(periods[0].closedAt)->date()) +
                                         u"（締め済み）"_s);
        QCOMPARE(screen->Text1->text(), momentText(*isoMoment(periods[0].openedAt)));
        // A closed period cannot be closed again, so the reset button is off while one is shown
        // and comes back with the open period.
        QVERIFY(!screen->Command2->isEnabled());
        screen->periodCombo->setCurrentIndex(0);
        QVERIFY(screen->Command2->isEnabled());
    }

    // Follows a confirmed reset through the ledger, the counters, the reset date and the new
    // screen.
    void resetStartsANewPeriod() {
        Workspace ws;
        seedPeriod(ws);
        Ledger& ledger = ws.store().ledger();
        Result read;
        // Noted before the click, to show afterwards that the same period was closed and kept
        // rather than replaced.
        const QString period = ledger.openPeriod(read).id;
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        const QDateTime now(QDate(2026, 4, 1), QTime(17, 30, 5));
        // The clock moves on after the screen was opened. The closing moment must be that of the
        // click, down to the second, and not that of the opening.
        ws.clock.set(now);
        click(screen->Command2);

        // The ledger's period is closed, not emptied: its rows keep it.
        const QList<Period> periods = ledger.periods(read);
        QCOMPARE(periods.size(), 2);
        QCOMPARE(periods[0].id, period);
        QCOMPARE(periods[0].closedAt, isoMomentText(now));
        QCOMPARE(ledger.openPeriod(read).id, periods[1].id);
        QVERIFY2(read, qPrintable(read.error));

        QVERIFY(!isOpen(ws, screen));
        auto* fresh = ws.host.current<Form6>();
        QVERIFY(fresh);
        QCOMPARE(fresh->Text1->text(), u"2026/04/01 17:30:05"_s);
        // Shown and stored date must be the same text, as the next opening reads it from the
        // store.
        QCOMPARE(ws.get(keys::resetDate()), fresh->Text1->text());
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            QCOMPARE(ws.get(keys::workedMinutes(k)), u"0"_s);
            QCOMPARE(ws.get(keys::workedDays(k)), u"0"_s);
        }
        // Whoever is clocked in stays so, and the roster is untouched.
        QCOMPARE(ws.get(keys::openShift(2)), u"9:00:00"_s);
        QCOMPARE(ws.get(keys::wage(1)), u"850"_s);
        // The transport is "0" although the monthly 5000 is still in the roster: without a day
        // worked nothing is due. Wage and allowances are left out of this list because they
        // survive the reset.
        for (const Form6::Row& row : fresh->rows) {
            for (const ui::GridCell* cell :
                 {row.days, row.hours, row.pay, row.transport, row.total})
                QCOMPARE(cell->text(), u"0"_s);
        }
        QCOMPARE(fresh->Label106->text(), u"0"_s);
    }

    void viewerShowsAnEmployeesLog() {
        Workspace ws;
        seedPeriod(ws);
        // In the viewer a clock-in makes five lines: two blank ones, the banner, the date and the
        // time. A clock-out makes four: two blank ones, the time and the banner. The counts of 9,
        // 5 and 4 in the log tests come from this.
        AttendanceLog log(QDir(ws.path()), u"山田"_s);
        QVERIFY(log.appendClockIn(QDate(2026, 4, 1), u"9:00:00"_s));
        QVERIFY(log.appendClockOut(u"17:00:00"_s));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);

        click(screen->rows[0].name);
        QCOMPARE(screen->Label101->text(), u"山田"_s);
        QCOMPARE(screen->List1->lines(),
                 (QStringList{u""_s, u""_s, u"==========出勤================"_s, u"2026/04/01"_s,
                              u"9:00:00"_s, u""_s, u""_s, u"17:00:00"_s,
                              u"==========退勤================"_s}));

        // A slot without an employee does nothing.
        click(screen->rows[4].name);
        QCOMPARE(screen->Label101->text(), u"山田"_s);
        QCOMPARE(screen->List1->count(), 9);

        // An empty log shows an empty list under the employee's name.
        QVERIFY(AttendanceLog(QDir(ws.path()), u"佐藤"_s).touch());
        // An existing but empty file is a valid log and brings no message, unlike a missing one,
        // which viewerTellsWhenALogCannotBeRead covers.
        click(screen->rows[1].name);
        QCOMPARE(screen->Label101->text(), u"佐藤"_s);
        QCOMPARE(screen->List1->count(), 0);
        QVERIFY(ws.messages.messages.isEmpty());
    }

    // A name shows as it is stored, on its button (where "&" would mark a
    // shortcut key) and over the viewer (where "<b>" would be markup); its
    // button opens the log of that very name, and the printout names it so.
    void namesShowAsStored_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << u"<b>山田"_s;
        QTest::newRow("ampersand") << u"&山田"_s;
    }
    void namesShowAsStored() {
        QFETCH(QString, name);
        Workspace ws;
        ws.seedRoster({name});
        // Creates the log under the very name in question, so the viewer finds it only if the name
        // reaches the file system unchanged.
        QVERIFY(AttendanceLog(QDir(ws.path()), name).appendClockOut(u"17:00:00"_s));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QPushButton* nameButton = screen->rows[0].name;
        // The accessible name is compared and not the button's text, as that text may be altered
        // for display.
        QCOMPARE(QAccessible::queryAccessibleInterface(nameButton)->text(QAccessible::Name), name);
        // A single "&" in a button's text makes Qt assign a shortcut to it; none here means the
        // character was not taken as a marker.
        QVERIFY(nameButton->shortcut().isEmpty());

        click(nameButton);
        QCOMPARE(screen->Label101->text(), name);
        // With the default automatic format a label would take "<b>" for rich text and not show
        // it.
        QCOMPARE(screen->Label101->textFormat(), Qt::PlainText);
        QVERIFY(screen->List1->lines().contains(u"17:00:00"_s));
        QVERIFY(ws.messages.messages.isEmpty());
        QCOMPARE(screen->shownGrid().bySlot[0].name, name);
    }

    void aLongNameIsElidedOnItsButtonAndWholeOnHover() {
        const QString name = u"グエン・ヴァン・アン・ティ・ホア"_s;
        Workspace ws;
        ws.seedRoster({name, u"山田"_s});
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QPushButton* longName = screen->rows[0].name;
        QVERIFY2(longName->text().startsWith(u"グエン"_s) && longName->text().endsWith(u'…'),
                 qPrintable(longName->text()));
        // Measured with the button's own font: the shortened text has to fit within the width,
        // which the ellipsis alone would not prove.
        QVERIFY(longName->fontMetrics().horizontalAdvance(longName->text()) < longName->width());
        // What the button cuts off stays available in the tooltip, for screen readers and in the
        // figures behind the screen.
        QCOMPARE(longName->toolTip(), name);
        QCOMPARE(QAccessible::queryAccessibleInterface(longName)->text(QAccessible::Name), name);
        QCOMPARE(screen->rows[1].name->text(), u"山田"_s);
        QCOMPARE(screen->shownGrid().bySlot[0].name, name);
    }

    void viewerTellsWhenALogCannotBeRead() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // The employee counts as selected even though the log could not be read: the name appears
        // over an empty list, and one notice gives the path of the file.
        click(screen->rows[0].name); // 山田 has no file yet
        QCOMPARE(screen->Label101->text(), u"山田"_s);
        QCOMPARE(screen->List1->count(), 0);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Notice);
        QVERIFY2(ws.messages.messages[0].text.contains(ws.logPath(u"山田"_s)),
                 qPrintable(ws.messages.messages[0].text));
        // An unreadable log is no reason to leave the screen or end the program.
        QVERIFY(isOpen(ws, screen));
        QVERIFY(!ws.host.hasEnded());
    }

    void clearingALog() {
        Workspace ws;
        seedPeriod(ws);
        AttendanceLog log(QDir(ws.path()), u"山田"_s);
        QVERIFY(log.appendClockIn(QDate(2026, 4, 1), u"9:00:00"_s));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->rows[0].name);
        // Kept as raw bytes, because the archived copy has to match the log exactly and not just
        // line by line.
        const QByteArray before = readBytes(ws.logPath(u"山田"_s));
        // The cells and totals alone, without the viewer, which is meant to change when the log is
        // cleared.
        const QStringList figures = screenSnapshot(screen).mid(0, 93);

        // First round, answered no: the question names the employee, and file, list and selection
        // stay as they were.
        ws.messages.answer({false});
        click(screen->Command15);
        QCOMPARE(ws.messages.messages.last().text,
                 u"山田さんの記録を消去します。よろしいですか？"_s);
        QCOMPARE(ws.messages.messages.last().title, u"消去確認"_s);
        QCOMPARE(readBytes(ws.logPath(u"山田"_s)), before);
        QCOMPARE(screen->List1->count(), 5);
        QCOMPARE(screen->Label101->text(), u"山田"_s);

        // This moment becomes part of the name of the archived copy, so it is set before the
        // second click.
        ws.clock.set(QDateTime(QDate(2026, 4, 15), QTime(18, 30, 5)));
        click(screen->Command15);
        // The log is emptied and not deleted, so that selecting the employee again finds a file
        // and gives no notice.
        QVERIFY(QFile::exists(ws.logPath(u"山田"_s)));
        QCOMPARE(QFileInfo(ws.logPath(u"山田"_s)).size(), 0);
        QCOMPARE(screen->List1->count(), 0);
        QCOMPARE(screen->Label101->text(), QString());
        QCOMPARE(screenSnapshot(screen).mid(0, 93), figures);
        // Clearing concerns the text log alone; the minutes that the pay is based on remain.
        QCOMPARE(ws.get(keys::workedMinutes(1)), u"100"_s);
        // What was cleared is kept, under the name and the moment of clearing.
        QCOMPARE(readBytes(ws.logPath(u"archive/山田_2026-04-15_18-30-05"_s)), before);
        // The owner is told that a copy is kept, and where.
        QCOMPARE(ws.messages.messages.size(), 3); // the two questions and the notice
        QCOMPARE(
            ws.messages.texts().last(),
            u"山田さんの記録を消去しました。消去した記録の写しは「"_s +
                QFileInfo(ws.logPath(u"archive/山田_2026-04-15_18-30-05"_s)).absoluteFilePath() +
                u"」に残してあり、「保管記録」で読めます。"_s);

        // The selection was dropped by the clearing, so the employee is picked again before the
        // next steps.
        click(screen->rows[0].name);
        QCOMPARE(screen->List1->count(), 0);

        // The kept copy reads as the log did, newest first, and only reads.
        ws.messages.clear();
        // A second round with a later clock gives a second copy, which is needed to see the order
        // in the list.
        QVERIFY(log.appendClockIn(QDate(2026, 4, 16), u"9:00:00"_s));
        ws.clock.set(QDateTime(QDate(2026, 4, 16), QTime(18, 0)));
        click(screen->rows[0].name);
        click(screen->Command15);
        click(screen->rows[0].name);
        click(screen->archivedLogsButton);
        // The click has returned and the dialog is still there, so it does not block the screen.
        // It is found as a child by its object name.
        auto* archive = screen->findChild<QDialog*>(u"archiveDialog"_s);
        QVERIFY(archive);
        auto* copies = archive->findChild<QComboBox*>(u"archiveCombo"_s);
        // One copy per clearing, the later one at the top and shown first.
        QCOMPARE(copies->count(), 2);
        QCOMPARE(copies->itemText(0), u"山田_2026-04-16_18-00-00"_s);
        auto* lines = archive->findChild<ui::LineList*>(u"archiveList"_s);
        QVERIFY(lines);
        QCOMPARE(lines->lines().last(), u"9:00:00"_s);
        // The second copy holds one clock-in, so its last two lines are the date and the time.
        QCOMPARE(lines->lines().value(lines->count() - 2), u"2026/04/16"_s);
        copies->setCurrentIndex(1);
        QCOMPARE(lines->count(), 5);
        // Index 3 is the date within the five lines of a clock-in, which shows that the list now
        // has the older copy.
        QCOMPARE(lines->lines().value(3), u"2026/04/01"_s);
        QVERIFY(archive->findChildren<QLineEdit*>().isEmpty());
        // Escape closes the dialog, but it may go away only when the event loop runs, so the check
        // repeats until it is gone or the time is up.
        QTest::keyClick(lines, Qt::Key_Escape);
        QTRY_VERIFY(!screen->findChild<QDialog*>(u"archiveDialog"_s));
        QCOMPARE(readBytes(ws.logPath(u"archive/山田_2026-04-15_18-30-05"_s)), before);
    }

    // A log that cannot be archived is not emptied: the owner is told why,
    // and the log stays on disk and on the screen.
    void clearingThatCannotArchiveKeepsTheLog() {
        Workspace ws;
        seedPeriod(ws);
        QVERIFY(AttendanceLog(QDir(ws.path()), u"山田"_s).appendClockOut(u"17:00:00"_s));
        const QByteArray before = readBytes(ws.logPath(u"山田"_s));
        QFile blocker(ws.logPath(u"archive"_s)); // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->rows[0].name);
        click(screen->Command15);

        // The question and then the warning: the clearing was confirmed and still did not happen.
        QCOMPARE(ws.messages.messages.size(), 2);
        const RecordedMessage& notice = ws.messages.messages[1];
        QCOMPARE(notice.kind, RecordedMessage::Notice);
        QCOMPARE(notice.icon, NoticeIcon::Warning);
        QVERIFY2(notice.text.contains(u"消去していません"_s), qPrintable(notice.text));
        QVERIFY2(notice.text.contains(ws.logPath(u"archive"_s)), qPrintable(notice.text));
        QCOMPARE(readBytes(ws.logPath(u"山田"_s)), before);
        QCOMPARE(screen->Label101->text(), u"山田"_s);
        QCOMPARE(screen->List1->count(), 4);
    }

    // "記録のコピー": the owner picks a folder, the records go into a new
    // sub-folder there, and the owner is told where; cancel does nothing.
    void copyingTheRecordsToAFolder() {
        Workspace ws;
        seedPeriod(ws);
        QVERIFY(AttendanceLog(QDir(ws.path()), u"山田"_s).appendClockOut(u"17:00:00"_s));
        QTemporaryDir stick;
        // Captured by reference in the hook below, so each click returns what the test has put
        // here by then. While it is empty, the choice counts as cancelled.
        QString chosen;
        QString title;
        ws.context.chooseFolder = [&](QWidget*, const QString& asked) {
            title = asked;
            return chosen;
        };
        // The name of the new sub-folder is made from this moment, 20260415-183005.
        ws.clock.set(QDateTime(QDate(2026, 4, 15), QTime(18, 30, 5)));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        const QStringList shown = screenSnapshot(screen);

        click(screen->copyRecordsButton); // cancelled
        QVERIFY(ws.messages.messages.isEmpty());
        QCOMPARE(QDir(stick.path()).isEmpty(), true);
        QCOMPARE(title, u"記録のコピー先のフォルダを選んでください"_s);

        chosen = stick.path();
        click(screen->copyRecordsButton);
        const QString copy = stick.filePath(u"quillo-20260415-183005"_s);
        QCOMPARE(ws.messages.texts(),
                 QStringList{u"設定データと出退勤記録を "_s + copy + u" にコピーしました。"_s});
        // The logs are compared byte for byte with the originals.
        QCOMPARE(readBytes(copy + u"/attendance/山田"_s), readBytes(ws.logPath(u"山田"_s)));
        // Opening the copy as a store and reading a value proves that it is a working database and
        // not just a file of that name.
        auto copied = SettingsStore::open(copy + u"/quillo.db"_s);
        QVERIFY(copied.store);
        QCOMPARE(readOrDie(*copied.store, keys::workedMinutes(2)), u"465"_s);
        QCOMPARE(screenSnapshot(screen), shown);
        // Copying leaves the screen where it is, with the same contents.
        QCOMPARE(ws.host.current(), screen);

        ws.messages.clear();
        // A folder that does not exist, like a stick that was pulled out. It must lead to a
        // warning with its path and not to a report of success.
        chosen = stick.filePath(u"unplugged"_s);
        click(screen->copyRecordsButton);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].icon, NoticeIcon::Warning);
        QVERIFY2(ws.messages.messages[0].text.startsWith(u"記録のコピーに失敗しました。"_s),
                 qPrintable(ws.messages.messages[0].text));
        QVERIFY(ws.messages.messages[0].text.contains(chosen));
    }

    // "CSV出力" and "PDF出力": the figures as shown, in files named by the
    // period's start in the chosen folder; a folder that is gone is told.
    void exportingThePeriodToAFolder() {
        Workspace ws;
        seedPeriod(ws);
        QTemporaryDir stick;
        QString chosen = stick.path();
        QStringList titles;
        ws.context.chooseFolder = [&](QWidget*, const QString& title) {
            titles << title;
            return chosen;
        };
        // Passes on to the real page writer, so that the PDF can be read back below.
        ws.context.pdfDocument = [](const QStringList& lines, const QString& fontFamily) {
            return pdfDocument(lines, fontFamily);
        };
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        screen->Option3->click(); // shown, not saved: the files follow the screen
        Result read;
        const Period open = ws.store().ledger().openPeriod(read);
        QVERIFY(read);
        // The first ten characters of the ISO moment are the date, which gives quillo-yyyy-MM-dd
        // as the common stem of both files.
        const QString stem = stick.filePath(u"quillo-"_s + open.openedAt.left(10));

        click(screen->exportCsvButton);
        click(screen->exportPdfButton);
        QCOMPARE(ws.messages.texts(), (QStringList{stem + u".csv に書き出しました。"_s,
                                                   stem + u".pdf に書き出しました。"_s}));
        // The folder dialog says what the folder is for.
        QCOMPARE(titles, (QStringList{u"CSVファイルの書き出し先のフォルダを選んでください"_s,
                                      u"PDFファイルの書き出し先のフォルダを選んでください"_s}));
        const auto rows = test::readCsv(readBytes(stem + u".csv"_s));
        QVERIFY(rows);
        const PayrollGrid shown = screen->shownGrid();
        // Counted from the end, since the last three rows are the two employees and the totals.
        // That places slot 1 at size - 3, however many rows come before.
        QCOMPARE(rows->last()[5], shown.totalPay);
        QCOMPARE(rows->at(rows->size() - 3)[5], shown.bySlot[0].pay);
        // The text of the PDF can be checked only where the pdftotext tool is installed; the CSV
        // checks above do not depend on it.
        if (test::havePdfToText()) {
            const auto pages = test::pdfPages(stem + u".pdf"_s);
            QVERIFY(pages);
            // The pages of the shown figures, the breakdown on a second.
            const QStringList lines =
                summaryPageLines({QString(), kResetDate, momentText(ws.clock.now()), shown,
                                  printedBreakdown(shown)});
            // Splits the expected lines into pages: it starts with one empty page, and each
            // page-break line opens the next instead of being kept as text.
            QList<QStringList> want{{}};
            for (const QString& line : lines)
                line == QString(QChar(kPageBreak)) ? want.append(QStringList())
                                                   : want.last().append(line);
            QCOMPARE(pages->size(), want.size());
            for (qsizetype p = 0; p < want.size(); ++p)
                QCOMPARE(test::comparableLines(pages->at(p)), test::comparableLines(want[p]));
        }

        ws.messages.clear();
        chosen = stick.filePath(u"unplugged"_s);
        click(screen->exportCsvButton);
        click(screen->exportPdfButton);
        // One warning for each export, with the kind of file at its start.
        QCOMPARE(ws.messages.messages.size(), 2);
        QVERIFY(ws.messages.texts()[0].startsWith(u"CSV出力に失敗しました。"_s));
        QVERIFY(ws.messages.texts()[1].startsWith(u"PDF出力に失敗しました。"_s));
    }

    // The open reads only what the pay takes of the shifts; an export reads
    // the rows whole. Should a row have changed in between, the file and the
    // screen both take the figures of the rows the file lays out.
    void anExportLaysOutTheRowsItsFiguresCameFrom() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.put(keys::wage(1), u"1000"_s);
        Result read;
        const QString period = ws.store().ledger().openPeriod(read).id;
        // Adds the shift to the ledger alone and leaves the counters untouched. The pay still
        // changes, because with a pay option on it is worked out from the shifts.
        const auto addShift = [&](const QString& in, const QString& out, int minutes) {
            const ShiftRow row = test::closedShift(period, 1, u"山田"_s, in, out, minutes);
            SettingsStore::Batch batch(ws.store());
            ws.store().ledger().insertShift(batch, row);
            QVERIFY(batch.commit());
        };
        {
            // One option is enough to have the figures taken from the shifts.
            SettingsStore::Batch batch(ws.store());
            PremiumOptions options;
            options.lateNight = true;
            writeLabourOptions(batch, options);
            QVERIFY(batch.commit());
        }
        addShift(u"2026-03-30T17:00:00+09:00"_s, u"2026-03-30T23:00:00+09:00"_s, 360);
        QTemporaryDir stick;
        ws.context.chooseFolder = [&](QWidget*, const QString&) { return stick.path(); };
        const QString csv = stick.filePath(
            u"quillo-"_s + ws.store().ledger().openPeriod(read).openedAt.left(10) + u".csv"_s);
        QVERIFY(read);
        // Removes the previous file first, so that an export that fails cannot pass with old
        // contents. It then gives an empty list, which the size checks catch.
        const auto exported = [&](Form6* screen) {
            ws.messages.clear();
            QFile::remove(csv);
            click(screen->exportCsvButton);
            const auto rows = test::readCsv(readBytes(csv));
            return rows ? *rows : QList<QStringList>();
        };

        // 6 hours at 1000 yen, one of them late at night.
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // 6 × 1000 and a quarter of 1000 for 22:00 to 23:00.
        QCOMPARE(screen->rows[0].pay->text(), u"6,250"_s);
        QList<QStringList> rows = exported(screen);
        QCOMPARE(rows.size(), 6); // a header, the shift, a gap, a header, the employee, totals
        QCOMPARE(rows[1][1], u"山田"_s);
        // The column is looked up once by its title and used again for the second export, whose
        // header is the same but one row lower.
        const qsizetype pay = rows[3].indexOf(u"給与"_s);
        QVERIFY(pay > 0);
        QCOMPARE(rows[4][pay], u"6250"_s);
        ws.host.close(screen);

        // A shift written while the screen is up: the rows the export reads are
        // no longer those of the figures shown.
        screen = ws.host.show<Form6>(ScreenId::Payroll);
        addShift(u"2026-03-31T09:00:00+09:00"_s, u"2026-03-31T13:00:00+09:00"_s, 240);
        // The screen does not follow the store by itself; it holds the old figure until the export
        // reads the rows.
        QCOMPARE(screen->rows[0].pay->text(), u"6,250"_s);
        rows = exported(screen);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[2][1], u"山田"_s);
        // The new shift adds four hours at 1000 yen with no premium. Its row pushes the employee
        // from row 4 to row 5.
        QCOMPARE(rows[5][pay], u"10250"_s);
        QCOMPARE(screen->rows[0].pay->text(), u"10,250"_s);
        QCOMPARE(screen->Label104->text(), u"10,250"_s);
    }

    // "給与ソフト用": one row per employee in the chosen time format and
    // encoding, named by the period's days; a file that is there is replaced
    // only when the owner says so.
    void thePayrollProgramsFile() {
        Workspace ws;
        seedPeriod(ws);
        // Both employees need a code, as one without it would stop the file.
        EmployeeDetails yamada, sato;
        yamada.code = u"P1"_s;
        sato.code = u"P2"_s;
        {
            SettingsStore::Batch batch(ws.store());
            ws.store().employees().write(batch, {{1, yamada}, {2, sato}}, {u"山田"_s, u"佐藤"_s},
                                         u"2026-04-01T09:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        QTemporaryDir stick;
        ws.context.chooseFolder = [&](QWidget*, const QString&) { return stick.path(); };
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // Picked by the stored enum value and not by position, so the order of entries in the box
        // can change.
        screen->importTimeCombo->setCurrentIndex(
            screen->importTimeCombo->findData(int(TimeFormat::HoursMinutes)));
        screen->importEncodingCombo->setCurrentIndex(
            screen->importEncodingCombo->findData(int(FileEncoding::Cp932)));
        Result read;
        const Period open = ws.store().ledger().openPeriod(read);
        QVERIFY(read);
        const QDate today = ws.clock.now().date();
        // The name has the first and the last day of the period, today being the last while it is
        // open.
        const QString file = stick.filePath(u"quillo-payroll-"_s + open.openedAt.left(10) + u'_' +
                                            today.toString(Qt::ISODate) + u".csv"_s);

        click(screen->payrollImportButton);
        // The file does not exist yet, so the single message is the success and no question comes
        // before it.
        QCOMPARE(ws.messages.texts(), QStringList{file + u" に書き出しました。"_s});
        const QByteArray bytes = readBytes(file);
        QStringDecoder cp932("windows-31j");
        // Decoded into a QString before hasError() is asked, as the decoding happens in that
        // conversion. It is then recoded to UTF-8 with the mark that the CSV reader is given
        // elsewhere as well.
        const QString text = cp932.decode(bytes);
        QVERIFY(!cp932.hasError() && !bytes.startsWith(test::kByteOrderMark));
        const auto rows = test::readCsv(test::kByteOrderMark + text.toUtf8());
        QVERIFY(rows);
        QCOMPARE(rows->size(), 3);
        // 100 minutes in one day and 465 in two, no break: as the grid pays them.
        QCOMPARE(rows->at(1).mid(4, 2), (QStringList{u"1"_s, u"1:40"_s}));
        QCOMPARE(rows->at(2).mid(0, 2), (QStringList{u"P2"_s, u"佐藤"_s}));
        QCOMPARE(rows->at(2).mid(4, 2), (QStringList{u"2"_s, u"7:45"_s}));

        ws.messages.clear();
        ws.messages.answer({false});
        // Another time format, so that a replaced file differs from the first. With the same
        // settings, replaced and kept could not be told apart.
        screen->importTimeCombo->setCurrentIndex(
            screen->importTimeCombo->findData(int(TimeFormat::Minutes)));
        click(screen->payrollImportButton);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].kind, RecordedMessage::Confirm);
        QVERIFY(ws.messages.messages[0].text.startsWith(file));
        // Answered no: the file is the old one, byte for byte.
        QCOMPARE(readBytes(file), bytes);
        click(screen->payrollImportButton); // answered OK
        QVERIFY(readBytes(file) != bytes);
    }

    // "出勤簿" and "賃金台帳": the records as pages, named by their kind and
    // the period's days, each page read back.
    void theRecordsAsPages() {
        Workspace ws;
        seedPeriod(ws);
        QTemporaryDir stick;
        ws.context.chooseFolder = [&](QWidget*, const QString&) { return stick.path(); };
        // The real page writer again, since these records are checked by reading the finished PDF.
        ws.context.pdfDocument = [](const QStringList& lines, const QString& fontFamily) {
            return pdfDocument(lines, fontFamily);
        };
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        Result read;
        const Period open = ws.store().ledger().openPeriod(read);
        QVERIFY(read);
        // First day, underscore, last day: the same pattern for both kinds of record, which differ
        // in the part before it.
        const QString days =
            open.openedAt.left(10) + u'_' + ws.clock.now().date().toString(Qt::ISODate) + u".pdf"_s;
        click(screen->attendanceBookButton);
        click(screen->wageLedgerButton);
        const QStringList files{stick.filePath(u"quillo-attendance-"_s + days),
                                stick.filePath(u"quillo-wages-"_s + days)};
        QCOMPARE(ws.messages.texts(), (QStringList{files[0] + u" に書き出しました。"_s,
                                                   files[1] + u" に書き出しました。"_s}));
        // Names and messages are checked before this point, so a machine without the tool still
        // tests that much.
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed; the pages were not read");
        const QStringList titles{u"出勤簿"_s, u"賃金台帳"_s};
        for (int f = 0; f < 2; ++f) {
            const auto pages = test::pdfPages(files[f]);
            QVERIFY(pages && !pages->isEmpty());
            // The title must be on each page and not just the first, so that a single printed
            // sheet tells what it belongs to.
            for (const QStringList& page : *pages)
                QVERIFY2(page.join(u'\n').contains(titles[f]), qPrintable(page.join(u'\n')));
        }
    }

    // A student over 28 hours in a week is named in the row's marks; the
    // same hours are no mark for who is not a student.
    void aStudentOverTheWeekIsNamed() {
        Workspace ws;
        ws.seedRoster({u"グエン"_s, u"山田"_s});
        Result read;
        const Period open = ws.store().ledger().openPeriod(read);
        QVERIFY(read);
        EmployeeDetails student;
        student.student = true;
        SettingsStore::Batch batch(ws.store());
        ws.store().employees().write(batch, {{1, student}}, {u"グエン"_s, u"山田"_s},
                                     u"2026-04-01T09:00:00+09:00"_s);
        // Both employees get the same shifts, 6 × 5 = 30 hours within a week. The one difference
        // between them is the student flag.
        for (int slot = 1; slot <= 2; ++slot)
            for (int d = 13; d <= 18; ++d) { // Monday to Saturday, five hours each
                ShiftRow row;
                row.id = Ledger::newId();
                row.periodId = open.id;
                row.slot = slot;
                row.name = slot == 1 ? u"グエン"_s : u"山田"_s;
                // The days run from 13 to 18, so they have two digits and the ISO text needs no
                // padding.
                row.clockIn = row.roundedIn = u"2026-04-%1T10:00:00+09:00"_s.arg(d);
                row.clockOut = row.roundedOut = u"2026-04-%1T15:00:00+09:00"_s.arg(d);
                row.unitIn = row.unitOut = 0;
                row.minutes = 300;
                row.days = 1;
                row.recordedAt = row.clockIn;
                ws.store().ledger().insertShift(batch, row);
            }
        for (int slot = 1; slot <= 2; ++slot) {
            // 6 × 300 = 1800 minutes, to match the shifts in the ledger.
            batch.write(keys::workedMinutes(slot), u"1800"_s);
            batch.write(keys::workedDays(slot), u"6"_s);
        }
        QVERIFY(batch.commit());
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        QVERIFY2(screen->rows[0].marks->text().contains(u"留学生28h超"_s),
                 qPrintable(screen->rows[0].marks->text()));
        QVERIFY(!screen->rows[1].marks->text().contains(u"留学生"_s));
        ws.host.close(screen);

        // In a long holiday the week's limit is 40 hours; a holiday that
        // leaves out a day of the week (Sunday the 12th) does not lift it.
        for (const auto& [holiday, marked] :
             {std::pair{u"2026-04-13/2026-05-06"_s, true}, {u"2026-04-01/2026-04-30"_s, false}}) {
            // The first range starts on the 13th, so the seven days from the 12th to the 18th are
            // not wholly inside it: the limit stays at 28 and 30 hours are marked. The second
            // range covers those days, and 30 is below 40.
            SettingsStore::Batch mark(ws.store());
            mark.write(keys::longHolidays(), holiday);
            QVERIFY(mark.commit());
            // Shown anew for each range, so that the marks are worked out with the holidays just
            // saved.
            screen = ws.host.show<Form6>(ScreenId::Payroll);
            QCOMPARE(screen->rows[0].marks->text().contains(u"留学生28h超"_s), marked);
            ws.host.close(screen);
        }
    }

    void clearingAMissingLogLeavesAnEmptyFile() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->rows[1].name); // no file: a notice, 佐藤 selected
        // The selection made by the failed read is enough for clearing. There is nothing to
        // archive, and the result is an empty file, as after any other clearing.
        click(screen->Command15);
        QVERIFY(QFile::exists(ws.logPath(u"佐藤"_s)));
        QCOMPARE(QFileInfo(ws.logPath(u"佐藤"_s)).size(), 0);
    }

    void clearingWithNobodySelectedTouchesNothing() {
        Workspace ws;
        seedPeriod(ws);
        QVERIFY(AttendanceLog(QDir(ws.path()), u"山田"_s).appendClockOut(u"17:00:00"_s));
        // The list of files is taken before the click, because the danger here is a new file under
        // an empty name as much as a changed log.
        const QStringList files = QDir(ws.path()).entryList(QDir::Files);
        const QByteArray log = readBytes(ws.logPath(u"山田"_s));
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        click(screen->Command15);
        // The question has no name in front. It is answered yes by default, and still no file
        // changes and no further message follows.
        QCOMPARE(ws.messages.messages.last().text, u"さんの記録を消去します。よろしいですか？"_s);
        QCOMPARE(QDir(ws.path()).entryList(QDir::Files), files);
        QCOMPARE(readBytes(ws.logPath(u"山田"_s)), log);
        QCOMPARE(ws.messages.messages.size(), 1);
    }

    void changingThePassword() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);

        // Asked twice: the first entry changes nothing yet.
        screen->Text2->setText(u"Secret 1"_s);
        click(screen->Command14);
        // The key is still absent. An empty text would be something else here: it is what a
        // removed password leaves behind.
        QCOMPARE(ws.get(keys::password(), u"<absent>"_s), u"<absent>"_s);
        QCOMPARE(screen->Text2->text(), QString());
        QVERIFY(ws.messages.texts().value(0).contains(u"もう一度入力"_s));
        ws.messages.clear();
        // The field is emptied after each click, so the entry has to be typed again for the second
        // time.
        screen->Text2->setText(u"Secret 1"_s);
        click(screen->Command14);
        const QString first = ws.get(keys::password());
        QVERIFY(!first.isEmpty());
        // What is stored must not contain the password itself; it can only be compared through
        // password::matches(), which tells upper from lower case.
        QVERIFY(!first.contains(u"Secret 1"_s));
        QVERIFY(password::matches(u"Secret 1"_s, first));
        QVERIFY(!password::matches(u"secret 1"_s, first));
        QCOMPARE(screen->Text2->text(), QString());
        QCOMPARE(ws.messages.texts(), QStringList{u"パスワードを変更しました。"_s});

        // A second entry that differs (a typo) changes nothing, and the next
        // try starts again from its first entry.
        ws.messages.clear();
        screen->Text2->setText(u"Secret 2"_s);
        click(screen->Command14);
        screen->Text2->setText(u"Secret2"_s);
        click(screen->Command14);
        QCOMPARE(ws.get(keys::password()), first);
        // Message 0 asks for the second entry and message 1 refuses it. The stored password is
        // still the first one.
        QVERIFY(ws.messages.texts().value(1).contains(u"違うため、変更していません"_s));
        QCOMPARE(ws.messages.messages.value(1).icon, NoticeIcon::Warning);

        // The same password again gets a fresh salt.
        for (int entry = 0; entry < 2; ++entry) {
            // Two equal entries succeed right after the mismatch, so the refused first entry was
            // forgotten and not compared with these.
            screen->Text2->setText(u"Secret 1"_s);
            click(screen->Command14);
        }
        const QString second = ws.get(keys::password());
        QVERIFY(second != first);
        QVERIFY(password::matches(u"Secret 1"_s, second));

        // An empty entry, twice, removes the password.
        ws.messages.clear();
        // The field is already empty from the change before, so two clicks are two empty entries.
        click(screen->Command14);
        click(screen->Command14);
        // The key stays in the store with an empty text instead of being deleted; the default
        // would show if it were gone.
        QCOMPARE(ws.get(keys::password(), u"<absent>"_s), QString());
        QCOMPARE(ws.messages.texts().size(), 2);
        QCOMPARE(ws.messages.texts().last(), u"パスワードを変更しました。"_s);
    }

    void printsWhatTheScreenShows() {
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        const QString path = ws.logPath(u"summary.pdf"_s);
        int opened = 0;
        // Prints into a PDF file in place of a printer, through the real printDocument(), so the
        // layout and its lines are the ones a printer would get.
        ws.context.print = [&](const QStringList& lines, const QString& fontFamily) -> Result {
            ++opened;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return printDocument(&printer, lines, fontFamily);
        };

        ws.messages.answer({false});
        click(screen->Command16);
        QCOMPARE(ws.messages.messages.last().text,
                 u"現時点の人件費集計を印刷します。よろしいですか？"_s);
        QCOMPARE(ws.messages.messages.last().title, u"印刷確認"_s);
        // After a no, the print function is not even called, and no file appears.
        QCOMPARE(opened, 0);
        QVERIFY(!QFile::exists(path));

        // Edited on the screen and not saved. The printout has to carry the date as shown, not the
        // stored one.
        screen->Text1->setText(u"2026/03/15 12:00:00"_s);
        // The end of the printed period is the moment of printing, including the seconds.
        ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(21, 0, 9)));
        click(screen->Command16);
        QCOMPARE(opened, 1);
        QCOMPARE(ws.messages.messages.size(), 2); // the two questions, no failure
        // Counted in the raw bytes, so there is a check of the pages even where the text cannot be
        // read back.
        QVERIFY(pdfPageCount(readBytes(path)) >= 1);

        const auto pages = pdfPages(path);
        if (!pages)
            QSKIP("pdftotext is not installed; the printed text was not read back");
        // The pages are joined into one list, so that the first and the last line belong to the
        // whole printout wherever the page breaks fall.
        QStringList printed;
        for (const QStringList& page : *pages)
            printed += comparableLines(page);
        QCOMPARE(
            printed.first(),
            comparable(u"2026/03/15 12:00:00\u3000\uFF5E\u30002026/04/01 21:00:09\u3000まで"_s));
        QVERIFY(printed.contains(comparable(
            u"（合計）  1416.66666666667　円　 + （交通費計）  5300　円　 =  （総合計） 6716.66666666667　円　"_s)));
        // The grand total closes the printout: 6716.66666666667 for slot 1 and 7750 for slot 2.
        QCOMPARE(printed.last(), comparable(u"支払い総合計  14466.6666666667　円　"_s));
    }

    // Two rows fail inside printDocument() and two while the print plugin is loaded. Whoever
    // prints must get the same notice in each case.
    void printingFailureIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no default printer") << u"no printer"_s;
        QTest::newRow("printer cannot start the job") << u"unwritable"_s;
        QTest::newRow("no print plugin") << u"no plugin"_s;
        QTest::newRow("print plugin file is not a plugin") << u"not a plugin"_s;
    }

    void printingFailureIsReportedAndChangesNothing() {
        QFETCH(QString, failure);
        Workspace ws;
        seedPeriod(ws);
        auto* screen = ws.host.show<Form6>(ScreenId::Payroll);
        // The folder "missing" is not created, so no file can be opened at this path.
        const QString unwritable = ws.logPath(u"missing/summary.pdf"_s);
        // The plugin folder: empty, or holding a file of the plugin's name
        // that is no library.
        QTemporaryDir plugins;
        QVERIFY(plugins.isValid());
        if (failure == u"not a plugin"_s) {
            QFile file(plugins.filePath(PrintPluginLoader::fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a shared library\n");
        }
        // The loader is given just the temporary folder, so a plugin installed on the machine does
        // not turn the failure into a success.
        PrintPluginLoader plugin({plugins.path()});
        // Chooses the failure by the data row. The last two rows share the final return and differ
        // in what the folder holds.
        ws.context.print = [&](const QStringList& lines, const QString& fontFamily) -> Result {
            if (failure == u"no printer"_s)
                return printDocument(nullptr, lines, fontFamily);
            if (failure == u"unwritable"_s) {
                QPrinter printer;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(unwritable);
                return printDocument(&printer, lines, fontFamily);
            }
            return plugin.print(lines, fontFamily);
        };
        // An edit that exists on the screen alone, to show that a failed print does not reload it.
        screen->Text1->setText(u"手で直した日付"_s);
        const QStringList store = storeSnapshot(ws);
        const QStringList shown = screenSnapshot(screen);

        click(screen->Command16);
        // The print question, answered yes by default, and then the failure notice.
        QCOMPARE(ws.messages.messages.size(), 2);
        QCOMPARE(ws.messages.messages[1].kind, RecordedMessage::Notice);
        QCOMPARE(ws.messages.messages[1].text, kPrintFailed);
        QVERIFY(isOpen(ws, screen));
        QCOMPARE(storeSnapshot(ws), store);
        QCOMPARE(screenSnapshot(screen), shown);
        QVERIFY(!QFile::exists(unwritable));
    }
};

// Widgets need a full application object, unlike the two tests of plain figures and files that run
// without a GUI.
QTEST_MAIN(PayrollScreenTest)
#include "test_payrollscreen.moc"
