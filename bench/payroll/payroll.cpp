// Opening the payroll screen: from the click on the password prompt's OK
// (no password set) until the screen is shown and painted, with the screen
// built ahead while the prompt was up as in the program, against a window of
// the same size (12660 x 6810 twips) holding as many plain labels as the
// screen has controls, built ahead the same way, shown and painted: the least
// any screen of that many widgets costs. Run interleaved with the same idle
// gap before each round (bench/rounds/comparison.h). Goal: at most 1.5, and
// under 8 ms with --labour. A cell of a grid counts as one of the screen's
// controls, as the owner and a screen reader see it. The application is set
// up as the program sets it up (its style and 9-point font); --platform-style
// leaves Qt's own instead, for the figures taken before it was.
// For scale it also gives the screen built on the spot and the store reads
// and the grid alone, as the screen's open reads them.
// With --labour every labour-law option is on and each employee has 31
// shifts in the ledger's open period, which the screen then reads and lays
// out at every open.
// Usage: bench_payroll [--rounds N] [--series N] [--gap-ms N] [--labour] [--platform-style]
// Run under xvfb-run -a for figures of a real display.

#include "admin/passwordprompt.h"
#include "app/screens.h"
#include "app/startup.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "payroll/payrollgrid.h"
#include "payroll/payrollscreen.h"
#include "rounds/comparison.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/fakes.h"
#include "ui/cellgrid.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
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

// A grey window of the screen's size with the given number of plain labels,
// built ahead as the host builds the screen, then shown and painted: the
// timed part.
double showLabelsBuiltAhead(int labels) {
    QWidget window;
    window.setFixedSize(ui::px(12660), ui::px(6810));
    for (int i = 0; i < labels; ++i)
        (new QLabel(u"0"_s, &window))->setGeometry(i % 10 * 70, i / 10 * 20, 60, 17);
    ui::prepareAhead(&window);
    QElapsedTimer timer;
    timer.start();
    window.show();
    ui::centreOnScreen(&window);
    QCoreApplication::processEvents();
    return millisSince(timer);
}

[[noreturn]] void usage() {
    fail(u"usage: bench_payroll [--rounds N] [--series N] [--gap-ms N] [--labour] "
         u"[--platform-style]"_s);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::RoundOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!bench::takeRoundOptions(args, options))
        usage();
    bool labour = false;
    bool platformStyle = false;
    for (const std::string& arg : args) {
        if (arg == "--labour")
            labour = true;
        else if (arg == "--platform-style")
            platformStyle = true;
        else
            usage();
    }
    if (platformStyle)
        ui::installFontSubstitutions();
    else
        prepareApplication(app);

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
    std::printf("load at start %.2f; %d series of %d rounds, %d ms idle before each%s; %s\n",
                bench::loadAverage(), options.series, options.rounds, options.gapMs,
                labour ? "; every labour option on, 31 shifts each" : "",
                platformStyle ? "Qt's own style and font" : "the program's style and font");

    std::vector<double> onTheSpot;
    std::vector<double> figures; // the store reads and the grid alone
    int controls = 0;
    const auto open = [&] {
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
        const double ms = millisSince(timer);
        controls = 0;
        for (const QWidget* child : payroll->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto* grid = qobject_cast<const ui::CellGrid*>(child);
            controls += grid ? grid->cellCount() : 1;
        }
        host.close(payroll);
        settle();

        timer.restart();
        payroll = host.show(ScreenId::Payroll);
        if (!payroll)
            fail(u"the payroll screen did not open on the spot"_s);
        QCoreApplication::processEvents();
        onTheSpot.push_back(millisSince(timer));
        host.close(payroll);
        settle();

        timer.restart();
        const PayrollGrid grid =
            computeGrid(readPayrollInputs(store, QDate::currentDate(), ShiftRead::Pay));
        figures.push_back(millisSince(timer));
        if (grid.totalAll.isEmpty())
            fail(u"no totals"_s);
        return ms;
    };
    // The screen is opened once first, so the floor knows how many controls
    // it has.
    open();
    const auto floor = [&] {
        const double ms = showLabelsBuiltAhead(controls);
        settle();
        return ms;
    };
    bench::Comparison payroll(
        labour ? "payroll open, every labour option on" : "payroll open",
        "OK on the password prompt to the payroll screen shown and painted, built ahead",
        "a window of its size with as many plain labels as it has controls (" +
            std::to_string(controls) + "), built ahead the same way, shown and painted",
        1.5, labour ? 8 : 0);
    payroll.run(options, open, floor);
    if (!messages.messages.isEmpty())
        fail(u"messages were shown during the run"_s);
    payroll.print();
    std::printf("  built on the spot the screen takes %.3f ms; reading the store and computing "
                "the grid alone %.3f ms (medians, not part of the figure)\n",
                bench::median(onTheSpot), bench::median(figures));
    return 0;
}
