// Bad input of every kind, fed through the real screens: each row ends in a
// clear message or the sound default, never a crash, and nothing that was
// already stored is lost.

#include "admin/passwordprompt.h"
#include "admin/settingsscreen.h"
#include "clock/recorder.h"
#include "payroll/payrollgrid.h"
#include "payroll/payrollscreen.h"
#include "shop/powerpanel.h"
#include "shop/shopday.h"
#include "store/keys.h"
#include "support/workspace.h"
#include "ui/linelist.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;
using test::Workspace;

namespace {

// A store an owner has been using: two employees, one with a period's totals.
void seedShop(Workspace& ws) {
    ws.seedRoster({u"山田"_s, u"佐藤"_s});
    ws.put(keys::wage(1), u"900"_s);
    ws.put(keys::workedMinutes(1), u"450"_s);
    ws.put(keys::workedDays(1), u"1"_s);
}

// The figures an owner relies on are still there.
void verifyShopKept(Workspace& ws) {
    QCOMPARE(ws.get(keys::name(1)), u"山田"_s);
    QCOMPARE(ws.get(keys::wage(1)), u"900"_s);
    QCOMPARE(ws.get(keys::workedMinutes(1)), u"450"_s);
    QCOMPARE(ws.get(keys::workedDays(1)), u"1"_s);
}

bool noticeMentions(const Workspace& ws, const QString& text) {
    for (const auto& message : ws.messages.messages)
        if (message.text.contains(text))
            return true;
    return false;
}

// From now on the store's nth read fails, as a disk read error would; the
// reads before and after it work.
void failRead(Workspace& ws, int nth) {
    ws.store().setFaultHook([nth, reads = 0](SettingsStore::Operation op) mutable {
        return op == SettingsStore::Operation::Read && ++reads == nth ? SQLITE_IOERR : SQLITE_OK;
    });
}

// The failed read was told, with the store and the reason.
bool readFailureTold(const Workspace& ws) {
    return noticeMentions(ws, ws.storePath()) &&
           noticeMentions(ws, QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)));
}

// Saves the settings screen with slot 1 (and optionally slot 2) renamed.
Form3* saveNames(Workspace& ws, const QString& first, const QString& second = u"佐藤"_s) {
    auto* settings = ws.host.show<Form3>(ScreenId::Settings);
    settings->text(1)->setText(first);
    settings->text(2)->setText(second);
    settings->Command1->click();
    return settings;
}

void punch(Workspace& ws, int slot, bool in) {
    auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
    recorder->findChild<QPushButton*>(u"Command"_s + QString::number(slot))->click();
    (in ? recorder->Command11 : recorder->Command12)->click();
    QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
    ws.host.close(ws.host.current());
    Workspace::settle();
}

Form6* openPayroll(Workspace& ws) {
    return ws.host.show<Form6>(ScreenId::Payroll);
}

void nameIsAccepted(Workspace& ws, const QString& name) {
    saveNames(ws, name);
    Workspace::settle();
    QCOMPARE(ws.host.current()->screenId(), ScreenId::Start);
    QCOMPARE(ws.get(keys::name(1)), name);
    ws.host.close(ws.host.current());
    ws.clock.set(9, 7);
    punch(ws, 1, true);
    QCOMPARE(ws.get(keys::openShift(1)), u"9:30:00"_s);
    QVERIFY(ws.log(name).contains("9:30:00\r\n"));
    QCOMPARE(ws.messages.messages.size(), 0);
}

void nameIsRefused(Workspace& ws, const QString& name) {
    const QStringList before = QDir(ws.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    saveNames(ws, name);
    Workspace::settle();
    QCOMPARE(ws.host.current()->screenId(), ScreenId::Settings); // stays to be corrected
    QVERIFY2(noticeMentions(ws, name.left(20)), qPrintable(ws.messages.texts().join(u'|')));
    QCOMPARE(QDir(ws.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Nor beside it, where a name with ".." would have led.
    QVERIFY(!QFile::exists(ws.path() + u"-x"_s));
    verifyShopKept(ws);
}

void wageShowsAs(Workspace& ws, const QString& wage, const QString& pay) {
    ws.put(keys::wage(1), wage);
    Form6* payroll = openPayroll(ws);
    QCOMPARE(payroll->rows[0].wage->text(), wage);
    QCOMPARE(payroll->rows[0].hours->text(), u"7.5"_s);
    QCOMPARE(payroll->rows[0].pay->text(), pay);
    QCOMPARE(ws.get(keys::wage(1)), wage); // kept as typed
    // Only a figure that cannot be computed is worth a word to the owner.
    QCOMPARE(noticeMentions(ws, overflowText()), pay == overflowText());
}

struct Row {
    const char* name;
    std::function<void(Workspace&)> run;
    // The row leaves the seeded roster and totals alone, so they must be
    // intact afterwards.
    bool keepsShop = true;
};

const QList<Row>& rows() {
    static const QList<Row> table{
        // Names as the owner types them.
        {"name of blanks only", [](Workspace& ws) { nameIsAccepted(ws, u"   "_s); }, false},
        {"name with emoji", [](Workspace& ws) { nameIsAccepted(ws, u"山田😀"_s); }, false},
        {"name in fullwidth letters", [](Workspace& ws) { nameIsAccepted(ws, u"ＹＡＭＡＤＡ"_s); },
         false},
        {"name with control characters", [](Workspace& ws) { nameIsAccepted(ws, u"山\t田"_s); },
         false},
        // ../<the workspace's own name>-x: a file only this test could make.
        {"name ../x",
         [](Workspace& ws) {
             nameIsRefused(ws, u"../"_s + QFileInfo(ws.path()).fileName() + u"-x"_s);
         }},
        {"name a/b", [](Workspace& ws) { nameIsRefused(ws, u"a/b"_s); }},
        {"name .", [](Workspace& ws) { nameIsRefused(ws, u"."_s); }},
        {"name ..", [](Workspace& ws) { nameIsRefused(ws, u".."_s); }},
        {"name of 300 characters", [](Workspace& ws) { nameIsRefused(ws, QString(300, u'x')); }},
        {"same name in two slots",
         [](Workspace& ws) {
             saveNames(ws, u"山田"_s, u"山田"_s);
             Workspace::settle();
             ws.host.close(ws.host.current());
             punch(ws, 2, true);
             QCOMPARE(ws.get(keys::openShift(2)), u"9:30:00"_s);
             QCOMPARE(ws.get(keys::openShift(1)), QString());
             punch(ws, 1, true);
             QCOMPARE(ws.get(keys::openShift(1)), u"9:30:00"_s);
             QCOMPARE(ws.log(u"山田"_s).count("出勤"), 2);
         },
         false},
        // Amounts, stored as typed and read by their leading number.
        {"wage empty", [](Workspace& ws) { wageShowsAs(ws, QString(), u"0"_s); }, false},
        {"wage abc", [](Workspace& ws) { wageShowsAs(ws, u"abc"_s, u"0"_s); }, false},
        {"wage 900円", [](Workspace& ws) { wageShowsAs(ws, u"900円"_s, u"6750"_s); }, false},
        {"wage 1e308", [](Workspace& ws) { wageShowsAs(ws, u"1e308"_s, overflowText()); }, false},
        {"wage -5", [](Workspace& ws) { wageShowsAs(ws, u"-5"_s, u"-37.5"_s); }, false},
        {"wage 1,000", [](Workspace& ws) { wageShowsAs(ws, u"1,000"_s, u"7.5"_s); }, false},
        // Stored values damaged from outside.
        {"switch state damaged",
         [](Workspace& ws) {
             ws.put(keys::switchState(3), u"on"_s);
             auto* panel = ws.host.show<Form2>(ScreenId::PowerPanel);
             QCOMPARE(panel->Check3->text(), u"OFF"_s);
             QCOMPARE(panel->switchCounter, u"0"_s);
         }},
        {"rounding choice damaged",
         [](Workspace& ws) {
             for (auto unit : {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes,
                               RoundingUnit::FifteenMinutes})
                 ws.put(keys::rounding(unit), u"たぶん"_s);
             ws.clock.set(9, 7);
             punch(ws, 1, true);
             QCOMPARE(ws.get(keys::openShift(1)), u"9:07:00"_s); // exact minutes
         }},
        {"break choice damaged",
         [](Workspace& ws) {
             ws.put(keys::breakChoice(BreakChoice::SixtyMinutes), u"??"_s);
             Form6* payroll = openPayroll(ws);
             QVERIFY(payroll->Option1->isChecked());
             QCOMPARE(payroll->rows[0].hours->text(), u"7.5"_s);
         }},
        {"days damaged",
         [](Workspace& ws) {
             ws.put(keys::workedDays(2), u"三"_s);
             ws.put(keys::dailyTransport(2), u"300"_s);
             Form6* payroll = openPayroll(ws);
             QCOMPARE(payroll->rows[1].transport->text(), u"0"_s);
         }},
        {"open shift of another form",
         [](Workspace& ws) {
             ws.put(keys::openShift(1), u"午前9時"_s);
             ws.clock.set(17, 52);
             punch(ws, 1, false);
             QCOMPARE(ws.get(keys::openShift(1)), QString());
             QCOMPARE(ws.get(keys::workedDays(1)), u"2"_s);
             QCOMPARE(ws.get(keys::workedMinutes(1)), u"450"_s);
             QCOMPARE(ws.messages.messages.size(), 1);
         },
         false},
        {"password record damaged",
         [](Workspace& ws) {
             ws.put(keys::password(), u"$pbkdf2-sha256$x$y$z"_s);
             for (const QString& entry : {QString(), u"$pbkdf2-sha256$x$y$z"_s}) {
                 auto* prompt = ws.host.show<Form7>(ScreenId::PayrollPrompt);
                 prompt->Text1->setText(entry);
                 prompt->Command1->click();
                 QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
                 ws.host.close(ws.host.current());
                 Workspace::settle();
             }
         }},
        // Files.
        {"log with invalid bytes",
         [](Workspace& ws) {
             QFile log(ws.logPath(u"山田"_s));
             QVERIFY(log.open(QIODevice::WriteOnly));
             log.write("\xff\xfe\x80\r\n"
                       "==========\xe5\x87\xba\xe5\x8b\xa4================\r\n");
             log.close();
             Form6* payroll = openPayroll(ws);
             payroll->rows[0].name->click();
             QCOMPARE(payroll->List1->count(), 2);
             // Only the damaged line looks damaged.
             QCOMPARE(payroll->List1->lines().at(1), u"==========出勤================"_s);
         }},
        {"log in CP932",
         [](Workspace& ws) {
             QVERIFY(QFile::copy(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/cp932.log"),
                                 ws.logPath(u"山田"_s)));
             Form6* payroll = openPayroll(ws);
             payroll->rows[0].name->click();
             QCOMPARE(payroll->List1->lines().at(2), u"==========出勤================"_s);
         }},
        {"log missing",
         [](Workspace& ws) {
             Form6* payroll = openPayroll(ws);
             payroll->rows[0].name->click();
             QCOMPARE(payroll->List1->count(), 0);
             QCOMPARE(payroll->Label101->text(), u"山田"_s);
             QVERIFY(noticeMentions(ws, ws.logPath(u"山田"_s)));
         }},
        {"log folder unusable",
         [](Workspace& ws) {
             QFile blocker(ws.path() + u"/notafolder"_s);
             QVERIFY(blocker.open(QIODevice::WriteOnly));
             blocker.close();
             ws.context.logDir = QDir(blocker.fileName());
             ws.clock.set(9, 7);
             punch(ws, 2, true);
             QCOMPARE(ws.get(keys::openShift(2)), u"9:30:00"_s); // the punch is kept
             QVERIFY(noticeMentions(ws, blocker.fileName()));
         }},
        // A read that fails in the middle of a load step: the screen says so
        // and writes nothing back over what it could not show.
        {"store read failing at the time recorder",
         [](Workspace& ws) {
             failRead(ws, 21); // slot 1's total, as the recorder carries it
             auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
             QVERIFY(readFailureTold(ws));
             QVERIFY(!recorder->Command1->isEnabled()); // no punch on unread totals
             recorder->Command13->click();
             QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
         }},
        {"store read failing at the settings screen",
         [](Workspace& ws) {
             failRead(ws, 11); // slot 1's wage
             auto* settings = ws.host.show<Form3>(ScreenId::Settings);
             QVERIFY(readFailureTold(ws));
             settings->Command1->click();
             QCOMPARE(ws.host.current()->screenId(), ScreenId::Start);
             QVERIFY(noticeMentions(ws, u"保存していません"_s));
         }},
        {"store read failing at the power switch panel",
         [](Workspace& ws) {
             for (int n = 1; n <= keys::kSwitchCount; ++n)
                 ws.put(keys::switchState(n), u"1"_s);
             failRead(ws, 3); // switch 3, which then shows OFF
             auto* panel = ws.host.show<Form2>(ScreenId::PowerPanel);
             panel->panelMode = kClosingMode;
             QVERIFY(readFailureTold(ws));
             QVERIFY(!panel->Check3->isChecked());
             for (QPushButton* check : {panel->Check1, panel->Check2, panel->Check4, panel->Check5,
                                        panel->Check6, panel->Check7, panel->Check8})
                 check->click();
             panel->Command1->click();
             QVERIFY(ws.host.hasEnded());
             ws.store().setFaultHook({});
             for (int n = 1; n <= keys::kSwitchCount; ++n)
                 QCOMPARE(ws.get(keys::switchState(n)), u"1"_s);
         }},
        {"store read failing at the payroll open",
         [](Workspace& ws) {
             failRead(ws, 1); // the keys the figures come from
             Form6* payroll = openPayroll(ws);
             QCOMPARE(ws.host.current(), payroll);
             // One failed read, one notice: the reads after it still work.
             QVERIFY(readFailureTold(ws));
             QCOMPARE(ws.messages.messages.size(), 1);
         }},
        {"store read failing at the password prompt",
         [](Workspace& ws) {
             failRead(ws, 1); // the password record, here "none set"
             auto* prompt = ws.host.show<Form8>(ScreenId::SettingsPrompt);
             QVERIFY(readFailureTold(ws));
             prompt->Command1->click(); // the empty entry that matches no password
             QCOMPARE(ws.host.current()->screenId(), ScreenId::Start);
         }},
        {"store that cannot be written",
         [](Workspace& ws) {
             // Another writer holds the store: every commit of the program fails.
             auto other = SettingsStore::open(ws.storePath());
             auto holding = std::make_unique<SettingsStore::Batch>(*other.store);
             holding->write(keys::businessStart(), u"x"_s);
             ws.clock.set(9, 7);
             punch(ws, 2, true);
             QVERIFY(noticeMentions(ws, ws.storePath()));
             holding.reset();
             QCOMPARE(ws.get(keys::openShift(2)), QString()); // not reported as booked
             // Nor logged: the retry must not find a record of its own before it.
             QCOMPARE(ws.log(u"佐藤"_s), QByteArray());
         }},
    };
    return table;
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        Workspace::settle();
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(),
                             QApplication::topLevelWidgets().cend(),
                             [](QWidget* w) { return w->isVisible(); }));
    }

    void badInput_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << i;
    }
    void badInput() {
        QFETCH(int, row);
        {
            Workspace ws;
            seedShop(ws);
            rows()[row].run(ws);
            if (QTest::currentTestFailed())
                return;
            ws.store().setFaultHook({});
            if (rows()[row].keepsShop)
                verifyShopKept(ws);
            for (Screen* screen : ws.host.openScreens())
                ws.host.close(screen);
        }
    }
};

QTEST_MAIN(BadInputTest)
#include "test_badinput.moc"
