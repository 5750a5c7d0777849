// Runs the shop's real screens in a loop so a test can kill the process at any
// moment: each cycle saves the settings (46 keys), punches one employee in and
// out (30 keys each, and a log record each), and every third cycle resets the
// pay period (21 keys). The values written encode the cycle, so a checker can
// tell a whole burst from a torn one.
//
// Usage: crashloop <folder>            loop until killed
//        crashloop <folder> --one-punch  save the settings, then one clock-in;
//                                       prints PUNCH-START, SHOWN (the control
//                                       panel is up) and LOGGED (the record is
//                                       in the log) on standard error
//        crashloop <folder> --refused-punch  save the settings, then one clock-in
//                                       whose commit the store refuses (between
//                                       PUNCH-START and REFUSED)
//        crashloop <folder> --keep       save the settings and punch, then clear
//                                       the log (between CLEAR-START and CLEARED)
//                                       and open the shop, which backs the store
//                                       up (between OPEN-START and OPENED)
//        crashloop <folder> --corrections  save the settings, then loop until
//                                       killed: a day's shift punched, its
//                                       clock-out corrected by the owner on the
//                                       shift ledger screen, and every second
//                                       day the log cleared
//        crashloop <folder> --one-correction  save the settings, punch a day's
//                                       shift, correct its clock-out (after
//                                       CORRECTION-START), then clear the log
//                                       (after CLEAR-START), and print DONE

#include "admin/settingsscreen.h"
#include "app/screens.h"
#include "app/startup.h"
#include "clock/recorder.h"
#include "common/datetimetext.h"
#include "payroll/ledgerscreen.h"
#include "payroll/payrollscreen.h"
#include "shop/powerpanel.h"
#include "store/settingsstore.h"
#include "support/fakes.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QDate kFirstDay(2026, 4, 1);

class QuietMessages final : public MessageService {
public:
    void notice(const QString& text, NoticeIcon) override {
        std::fprintf(stderr, "notice: %s\n", text.toUtf8().constData());
    }
    bool confirm(const QString&, const QString&, DefaultButton) override { return true; }
    void report(const QString&, const QStringList&) override {}
};

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void marker(const char* text) {
    // A raw write, so it shows in a system-call trace at its exact place.
    const ssize_t ignored = ::write(2, text, std::strlen(text));
    (void)ignored;
}

struct Loop {
    ScreenHost& host;
    test::TestClock& clock;

    void closeCurrent() {
        if (Screen* screen = host.current())
            host.close(screen);
        settle();
    }

    void saveSettings(int cycle) {
        auto* settings = host.show<Form3>(ScreenId::Settings);
        for (int slot = 1; slot <= 10; ++slot) {
            settings->text(slot)->setText(slot == 1 ? u"A"_s : QString());
            for (int family = 1; family <= 3; ++family)
                settings->text(10 * family + slot)->setText(QString::number(cycle));
        }
        settings->Option2->setChecked(true);
        settings->Option4->setChecked(true);
        settings->Command1->click(); // saves and shows the start screen
        settle();
        closeCurrent();
    }

    void punch(int hour, int minute, bool in) {
        punchOnly(hour, minute, in);
        writeLogs();
    }

    void punchOnly(int hour, int minute, bool in) {
        clock.set(hour, minute);
        auto* recorder = host.show<Form4>(ScreenId::Recorder);
        recorder->Command1->click();
        (in ? recorder->Command11 : recorder->Command12)->click(); // shows the control panel
        settle();
    }

    // The log records the punch left for after the control panel's paint.
    void writeLogs() {
        for (int turn = 0; turn < 100 && host.hasWorkAfterPaint(); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void clearLog() {
        auto* payroll = host.show<Form6>(ScreenId::Payroll);
        payroll->rows[0].name->click();
        payroll->Command15->click(); // confirmed
        closeCurrent();
    }

    void openShop() {
        auto* panel = host.show<Form2>(ScreenId::PowerPanel);
        for (QPushButton* check : {panel->Check1, panel->Check2, panel->Check3, panel->Check4,
                                   panel->Check5, panel->Check6, panel->Check7, panel->Check8})
            check->click();
        panel->Command1->click(); // shows the time recorder
        settle();
    }

    void correctLastClockOut(const QDate& day) {
        clock.set(18, 30);
        auto* ledger = host.show<ShiftLedgerScreen>(ScreenId::ShiftLedger);
        ledger->shiftTable->selectRow(0); // the newest shift
        ledger->clockOutEdit->setText(shortDateText(day) + u" 17:00"_s);
        ledger->reasonEdit->setText(u"退勤の打刻の誤り"_s);
        ledger->changeButton->click(); // confirmed
        closeCurrent();
    }

    void reset() {
        auto* payroll = host.show<Form6>(ScreenId::Payroll);
        payroll->Command2->click(); // confirmed; shows the payroll screen afresh
        settle();
        closeCurrent();
    }
};

} // namespace

int main(int argc, char** argv) {
    keepFilesPrivate(); // first thing, as the program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    auto opened = SettingsStore::open(folder.filePath(u"quillo.db"_s));
    if (!opened.store)
        return 1;
    test::TestClock clock(QDateTime(kFirstDay, QTime(9, 0)));
    QuietMessages messages;
    ScreenHost host(&createScreen);
    ScreenContext context{.store = *opened.store,
                          .clock = clock,
                          .messages = messages,
                          .host = host,
                          .logDir = folder};
    host.setContext(&context);
    Loop loop{host, clock};

    if (argc > 2 && QByteArrayView(argv[2]) == "--one-punch") {
        loop.saveSettings(1);
        QFile::remove(folder.filePath(u"A"_s)); // so the punch creates the log file
        marker("PUNCH-START\n");
        loop.punchOnly(9, 7, true);
        if (host.current() && host.current()->screenId() == ScreenId::ControlPanel)
            marker("SHOWN\n");
        loop.writeLogs();
        marker("LOGGED\n");
        return 0;
    }

    if (argc > 2 && QByteArrayView(argv[2]) == "--refused-punch") {
        loop.saveSettings(1);
        opened.store->setFaultHook([](SettingsStore::Operation operation) {
            return operation == SettingsStore::Operation::Commit ? SQLITE_IOERR : SQLITE_OK;
        });
        marker("PUNCH-START\n");
        loop.punch(9, 7, true);
        marker("REFUSED\n");
        return 0;
    }

    if (argc > 2 && QByteArrayView(argv[2]) == "--keep") {
        loop.saveSettings(1);
        loop.punch(9, 7, true);
        loop.closeCurrent();
        marker("CLEAR-START\n");
        loop.clearLog();
        marker("CLEARED\n");
        marker("OPEN-START\n");
        loop.openShop();
        if (host.current() && host.current()->screenId() == ScreenId::Recorder)
            marker("OPENED\n");
        return 0;
    }

    if (argc > 2 && QByteArrayView(argv[2]) == "--one-correction") {
        loop.saveSettings(1);
        const QDate day = kFirstDay.addDays(1);
        clock.set(QDateTime(day, QTime(9, 0)));
        loop.punch(9, 7, true);
        loop.closeCurrent();
        loop.punch(17, 52, false);
        loop.closeCurrent();
        marker("CORRECTION-START\n");
        loop.correctLastClockOut(day);
        marker("CLEAR-START\n");
        loop.clearLog();
        marker("DONE\n");
        return 0;
    }

    if (argc > 2 && QByteArrayView(argv[2]) == "--corrections") {
        loop.saveSettings(1);
        for (int cycle = 1;; ++cycle) {
            const QDate day = kFirstDay.addDays(cycle);
            clock.set(QDateTime(day, QTime(9, 0)));
            loop.punch(9, 7, true);
            loop.closeCurrent();
            loop.punch(17, 52, false);
            loop.closeCurrent();
            loop.correctLastClockOut(day);
            if (cycle % 2 == 0)
                loop.clearLog();
        }
    }

    for (int cycle = 1;; ++cycle) {
        clock.set(QDateTime(kFirstDay.addDays(cycle), QTime(9, 0)));
        loop.saveSettings(cycle);
        loop.punch(9, 7, true);
        loop.closeCurrent();
        loop.punch(17, 52, false);
        loop.closeCurrent();
        if (cycle % 3 == 0)
            loop.reset();
    }
}
