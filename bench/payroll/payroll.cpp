// Opening the payroll screen: from the click on the password prompt's OK
// (no password set) until the screen is shown and painted, with the screen
// built ahead while the prompt was up as in the program, against showing a
// bare window of the same size (12660 x 6810 twips), interleaved in one run;
// medians of many rounds. Target: at most 1.5 times the bare window. For
// scale it also opens the screen built on the spot, and shows a window of the
// same size holding as many plain labels as the screen has controls: the
// least any screen built of that many widgets costs.
// With --labour every labour-law option is on and each employee has 31
// shifts in the ledger's open period, which the screen then reads and lays
// out at every open; the target is the same.
// Usage: bench_payroll [--rounds N] [--labour]
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "admin/passwordprompt.h"
#include "app/screens.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "payroll/payrollgrid.h"
#include "payroll/payrollscreen.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/fakes.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_payroll: %s\n", qPrintable(what));
    std::exit(1);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The owner takes seconds to type the password; the host builds the payroll
// screen in that time, after the prompt's first paint.
void awaitBuiltAhead(const ScreenHost& host, ScreenId id) {
    QElapsedTimer waited;
    waited.start();
    while (!host.builtAhead() || host.builtAhead()->screenId() != id) {
        if (waited.elapsed() > 5000)
            fail(u"the payroll screen was not built ahead"_s);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A full shop: ten employees with a period's totals and allowances.
void seed(SettingsStore& store) {
    SettingsStore::Batch batch(store);
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        batch.write(keys::name(k), u"従業員"_s + QString::number(k));
        batch.write(keys::wage(k), QString::number(850 + 10 * k));
        batch.write(keys::monthlyTransport(k), u"5000"_s);
        batch.write(keys::dailyTransport(k), u"300"_s);
        batch.write(keys::workedMinutes(k), QString::number(1000 + 37 * k));
        batch.write(keys::workedDays(k), QString::number(k));
    }
    writeBreak(batch, BreakChoice::ThirtyMinutes);
    batch.write(keys::resetDate(), u"2026/03/01 18:00:00"_s);
    if (const auto status = batch.commit(); !status.ok)
        fail(status.error);
}

// Every option on, and a month of evening shifts across midnight for each
// of the ten: 31 shifts of 9 hours, 17:00 to 2:00.
void seedLabour(SettingsStore& store) {
    SettingsStore::Batch batch(store);
    PremiumOptions options;
    options.legalBreak = options.lateNight = options.overtime = true;
    writeLabourOptions(batch, options);
    Result read;
    const QString period = store.ledger().openPeriod(read).id;
    const QDateTime first(QDate(2026, 3, 1), QTime(17, 0), Qt::OffsetFromUTC, 9 * 3600);
    for (int k = 1; k <= keys::kSlotCount; ++k)
        for (int day = 0; day < 31; ++day) {
            ShiftRow row;
            row.id = Ledger::newId();
            row.periodId = period;
            row.slot = k;
            row.name = u"従業員"_s + QString::number(k);
            row.clockIn = row.roundedIn = isoMomentText(first.addDays(day));
            row.clockOut = row.roundedOut = isoMomentText(first.addDays(day).addSecs(9 * 3600));
            row.unitIn = row.unitOut = 0;
            row.minutes = 540;
            row.days = 1;
            row.recordedAt = row.clockIn;
            store.ledger().insertShift(batch, row);
        }
    if (const auto status = batch.commit(); !read.ok || !status.ok)
        fail(read.ok ? status.error : read.error);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    int rounds = 200;
    bool labour = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--rounds"_s && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == u"--labour"_s)
            labour = true;
        else
            fail(u"usage: bench_payroll [--rounds N] [--labour]"_s);
    }
    if (rounds < 1)
        fail(u"--rounds must be at least 1"_s);

    QTemporaryDir dir;
    auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
    if (!opened.store)
        fail(opened.error);
    SettingsStore& store = *opened.store;
    seed(store);
    if (labour)
        seedLabour(store);
    SystemClock clock;
    test::FakeMessageService messages; // any message means the run left the normal path
    ScreenHost host(&createScreen, &screenBuiltAhead);
    ScreenContext context{.store = store,
                          .clock = clock,
                          .messages = messages,
                          .host = host,
                          .logDir = QDir(dir.path())};
    host.setContext(&context);

    std::vector<double> screen;
    std::vector<double> onTheSpot;
    std::vector<double> bare;
    std::vector<double> labels;
    std::vector<double> figures; // the store reads and the grid alone
    int controls = 0;
    for (int round = -10; round < rounds; ++round) { // ten rounds to warm up
        auto* prompt = host.show<Form7>(ScreenId::PayrollPrompt);
        if (!prompt)
            fail(u"the password prompt did not open"_s);
        settle();
        awaitBuiltAhead(host, ScreenId::Payroll);
        QElapsedTimer timer;
        timer.start();
        prompt->Command1->click();
        Screen* payroll = host.current();
        if (!payroll || payroll->screenId() != ScreenId::Payroll)
            fail(u"the payroll screen did not open"_s);
        QCoreApplication::processEvents(); // its first paint
        const double screenMs = millisSince(timer);
        controls = int(payroll->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
        host.close(payroll);
        settle();

        timer.restart();
        payroll = host.show(ScreenId::Payroll);
        if (!payroll)
            fail(u"the payroll screen did not open on the spot"_s);
        QCoreApplication::processEvents();
        const double onTheSpotMs = millisSince(timer);
        host.close(payroll);
        settle();

        timer.restart();
        auto* window = new QWidget;
        window->setFixedSize(ui::px(12660), ui::px(6810));
        window->show();
        QCoreApplication::processEvents();
        const double bareMs = millisSince(timer);
        delete window;
        settle();

        timer.restart();
        auto* plain = new QWidget;
        plain->setFixedSize(ui::px(12660), ui::px(6810));
        for (int i = 0; i < controls; ++i)
            (new QLabel(u"0"_s, plain))->setGeometry(i % 10 * 70, i / 10 * 20, 60, 17);
        plain->show();
        QCoreApplication::processEvents();
        const double labelsMs = millisSince(timer);
        delete plain;
        settle();

        timer.restart();
        const PayrollGrid grid = computeGrid(readPayrollInputs(store, QDate::currentDate()));
        const double figuresMs = millisSince(timer);
        if (grid.totalAll.isEmpty())
            fail(u"no totals"_s);

        if (round >= 0) {
            screen.push_back(screenMs);
            onTheSpot.push_back(onTheSpotMs);
            bare.push_back(bareMs);
            labels.push_back(labelsMs);
            figures.push_back(figuresMs);
        }
    }
    if (!messages.messages.isEmpty())
        fail(u"messages were shown during the run"_s);

    const double ratio = median(screen) / median(bare);
    std::printf("payroll screen, OK click to shown: median %.3f ms, bare window median %.3f ms, "
                "ratio %.2f (target <= 1.5) %s\n",
                median(screen), median(bare), ratio, ratio <= 1.5 ? "ok" : "OVER");
    std::printf("payroll screen built on the spot: median %.3f ms, ratio %.2f to the bare window\n",
                median(onTheSpot), median(onTheSpot) / median(bare));
    std::printf("a window of %d plain labels: median %.3f ms, ratio %.2f to the bare window\n",
                controls, median(labels), median(labels) / median(bare));
    std::printf("reading the store and computing the grid alone: %.3f ms (median), "
                "%d rounds\n",
                median(figures), rounds);
    return 0;
}
