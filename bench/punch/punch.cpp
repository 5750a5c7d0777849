// A punch on the time recorder, measured three ways in one run; each figure
// is run against its floor, interleaved with the same idle gap before every
// round (bench/rounds/comparison.h):
//   io        the durable work of one punch before its hand-over (the 30
//             keys, the ledger row and the log record owed in one commit; the
//             log is written from the store after the hand-over) against one
//             durable append (write + fdatasync of a small file),
//             with the same gap before both. Goal at most 1.5. Measured on an
//             empty ledger and on one holding five years of ten employees'
//             shifts, which must cost the same.
//   handover  from the press of 出勤 or 退勤, the pointer on the button, until
//             the control panel is shown and painted with the punch's
//             confirmation over it, in the employee's language, the panel
//             built and placed ahead while the recorder is up as in the
//             program, against the same punch's durable work on a store of its
//             own plus showing a bare window of the panel's size built and
//             placed ahead the same way. Goal at most 1.3.
//   idle      CPU time of the recorder and of the control panel left open;
//             goal under 1% of one core each.
// Usage: bench_punch [--rounds N] [--series N] [--gap-ms N] [--idle-seconds S]
//                    [--only io|handover|idle]
// Run under xvfb-run -a for figures of a real display.

#include "app/screens.h"
#include "app/startup.h"
#include "clock/attendancelog.h"
#include "clock/booking.h"
#include "clock/books.h"
#include "clock/recorder.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "rounds/comparison.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/fakes.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr int kFiveYearDays = 365 * 5;

double millisSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_punch: %s\n", qPrintable(what));
    std::exit(1);
}

std::unique_ptr<SettingsStore> openStore(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        fail(opened.error);
    return std::move(opened.store);
}

void seed(SettingsStore& store) {
    SettingsStore::Batch batch(store);
    batch.write(keys::name(1), u"山田"_s);
    // Told in Vietnamese: the hand-over carries the translation's install and
    // removal and the confirmation drawn over the control panel.
    EmployeeDetails told;
    told.language = u"vi"_s;
    QStringList names(keys::kSlotCount);
    names[0] = u"山田"_s;
    store.employees().write(batch, {{1, told}}, names, u"2026-04-01T09:00:00+09:00"_s);
    writeRounding(batch, RoundingUnit::FifteenMinutes);
    if (const auto status = batch.commit(); !status.ok)
        fail(status.error);
}

// The floor of any durable write: one small record appended and synced.
class DurableAppend {
public:
    explicit DurableAppend(const QString& path) : m_path(QFile::encodeName(path)) {}
    double operator()() const {
        static const QByteArray record = "\r\n\r\n==========\xe5\x87\xba\xe5\x8b\xa4==============="
                                         "=\r\n2026/04/01\r\n9:15:00\r\n";
        QElapsedTimer timer;
        timer.start();
        const int fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, record.constData(), size_t(record.size())) != record.size() ||
            ::fdatasync(fd) != 0 || ::close(fd) != 0)
            fail(u"the durable append failed"_s);
        return millisSince(timer);
    }

private:
    QByteArray m_path;
};

// Ten employees' shifts of five years, 9:07 to 17:52 every day, in monthly
// periods closed as the reset closes them: what a shop's ledger holds when it
// keeps the records as long as the law asks.
void seedFiveYears(SettingsStore& store) {
    Ledger& ledger = store.ledger();
    SettingsStore::Batch batch(store);
    Result read;
    QString period = ledger.openPeriod(read).id;
    QDate day(2021, 4, 1);
    for (int n = 0; n < kFiveYearDays; ++n, day = day.addDays(1)) {
        if (day.day() == 1 && n > 0) {
            ledger.closePeriod(batch, isoMomentText(QDateTime(day, QTime(0, 0))));
            period = ledger.openPeriod(read).id;
        }
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            const PunchContext punch{slot, u"従業員"_s + QString::number(slot), period};
            const Booking in =
                bookClockIn({}, punch, QDateTime(day, QTime(9, 7)), RoundingUnit::FifteenMinutes);
            const Booking out =
                bookClockOut(in.stored, in.shift, punch, QDateTime(day, QTime(17, 52)),
                             RoundingUnit::FifteenMinutes, kDefaultOverLongHours);
            ledger.insertShift(batch, out.shift);
        }
    }
    if (const auto status = batch.commit(); !status.ok || !read.ok)
        fail(status.ok ? read.error : status.error);
}

// One employee punched in and out in turn on a store of its own, with the
// disk work the recorder does for a punch: the keys, the ledger row and the
// log record owed in one commit, which is all the clerk waits for; then,
// after the hand-over, the record written to the log from the store (its
// append with the fdatasync, and the store's note that it is written), timed
// apart. What the recorder reads at load (the open period and each slot's
// open row, beside its keys) is timed apart too, as the key reads at load
// never were part of the punch: it shows whether a bigger ledger slows the
// screen down.
class PunchIo {
public:
    PunchIo(const QDir& dir, bool fiveYears)
        : m_dir(dir), m_store(openStore(dir.filePath(u"punch.db"_s))) {
        if (fiveYears)
            seedFiveYears(*m_store);
    }

    // The punch's durable work before the hand-over, in ms.
    double operator()() {
        Ledger& ledger = m_store->ledger();
        QElapsedTimer timer;
        timer.start();
        Result read;
        const PunchContext context{1, u"山田"_s, ledger.openPeriod(read).id};
        std::optional<ShiftRow> open;
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            auto row = ledger.openShift(k, read);
            if (k == 1)
                open = std::move(row);
        }
        if (!read)
            fail(read.error);
        m_reads.push_back(millisSince(timer));

        // Booking is arithmetic on what was loaded; the press's disk work
        // starts with the commit.
        const QDateTime now =
            QDateTime(QDate(2026, 4, 1), QTime(9, 7)).addSecs(m_punches++ * 9 * 3600);
        const Booking booking =
            open ? bookClockOut(m_slot, open, context, now, RoundingUnit::FifteenMinutes,
                                kDefaultOverLongHours)
                 : bookClockIn(m_slot, context, now, RoundingUnit::FifteenMinutes);
        RecorderBooks books;
        books.slotTexts.fill({QString(), u"0"_s, u"0"_s});
        books.slotTexts[0] = booking.stored;
        books.shift = booking.shift;
        books.closesOpenRow = booking.closesOpenRow;
        books.record = booking.record;
        books.logName = u"山田"_s;
        books.punchedAt = now;
        timer.restart();
        SettingsStore::Batch batch(*m_store);
        fillPunch(batch, ledger, books);
        if (const auto status = batch.commit(); !status.ok)
            fail(status.error);
        const double ms = millisSince(timer);
        m_slot = booking.stored;

        timer.restart();
        if (const Result written = deliverOwedLogRecords(*m_store, m_dir); !written)
            fail(written.error);
        m_afterHandOver.push_back(millisSince(timer));
        return ms;
    }

    // Where the rest of the time went, medians over every punch so far.
    void printShares(const char* ledgerText) const {
        std::printf("  of the punch (%s), writing the log from the store after the hand-over "
                    "takes %.3f ms; the ledger reads at the recorder's load take %.3f ms "
                    "(medians, not part of the figure)\n",
                    ledgerText, bench::median(m_afterHandOver), bench::median(m_reads));
    }

private:
    QDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    SlotTexts m_slot{QString(), u"0"_s, u"0"_s};
    qint64 m_punches = 0;
    std::vector<double> m_reads, m_afterHandOver;
};

void benchIo(const bench::RoundOptions& options, bool fiveYears) {
    QTemporaryDir dir;
    PunchIo punch(QDir(dir.path()), fiveYears);
    const DurableAppend append(dir.filePath(u"bare"_s));
    const char* ledgerText = fiveYears ? "five-year ledger, 18250 shifts" : "empty ledger";
    bench::Comparison io(std::string("punch durable I/O, ") + ledgerText,
                         "a punch's keys, ledger row and owed log record in one commit",
                         "one durable append (write + fdatasync of a small file)", 1.5);
    io.run(options, std::ref(punch), append);
    io.print();
    punch.printShares(ledgerText);
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The recorder stays up for seconds while the clerk picks a name; the host
// builds the control panel in that time, after the recorder's first paint.
void awaitBuiltAhead(const ScreenHost& host, ScreenId id) {
    QElapsedTimer waited;
    waited.start();
    while (!host.builtAhead() || host.builtAhead()->screenId() != id) {
        if (waited.elapsed() > 5000)
            fail(u"the next screen was not built ahead"_s);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The real screens on a seeded store of their own, with the real clock (the
// screens' one-second clocks must really change for the idle figure).
struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store = openStore(dir.filePath(u"quillo.db"_s));
    SystemClock clock;
    test::FakeMessageService messages; // any message means the run left the normal path
    ScreenHost host{&createScreen, &screenBuiltAhead};
    ScreenContext context{.store = *store,
                          .clock = clock,
                          .messages = messages,
                          .host = host,
                          .logDir = QDir(dir.path())};

    Shop() {
        seed(*store);
        host.setContext(&context);
    }
};

// A bare window of the control panel's client size, built and placed ahead
// as the host builds the panel, shown and painted: the timed part.
double showBareWindowBuiltAhead() {
    QWidget window;
    window.setFixedSize(ui::px(3840), ui::px(2115));
    ui::placeAhead(&window);
    ui::prepareAhead(&window);
    QElapsedTimer timer;
    timer.start();
    window.show();
    QCoreApplication::processEvents();
    return millisSince(timer);
}

// The clerk's press comes from the pointer on the button (a touch moves it
// there too). Left where the display put it, at the screen's middle, the
// pointer would sit inside the control panel as it appears, and Qt would ask
// the X server twice about the pointer's scrolling on that window's enter,
// which no press of 出勤 or 退勤 brings.
void pointAt(QWidget* button) {
    QElapsedTimer waited;
    waited.start();
    // Again until it is there: a window manager may still be placing the
    // recorder.
    while (!button->underMouse()) {
        if (waited.elapsed() > 5000)
            fail(u"the pointer did not reach the punch button"_s);
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    settle();
}

void benchHandOver(const bench::RoundOptions& options) {
    Shop shop;
    ScreenHost& host = shop.host;
    QTemporaryDir aloneDir;
    PunchIo punchAlone(QDir(aloneDir.path()), false);

    std::vector<double> panelAlone;
    int handOvers = 0, loggedInside = 0;
    const auto handOver = [&] {
        auto* recorder = host.show<Form4>(ScreenId::Recorder);
        if (!recorder)
            fail(u"the recorder did not open"_s);
        settle();
        awaitBuiltAhead(host, ScreenId::ControlPanel);
        recorder->Command1->click();
        QPushButton* punch =
            recorder->Command11->isEnabled() ? recorder->Command11 : recorder->Command12;
        pointAt(punch);

        QElapsedTimer timer;
        timer.start();
        punch->click();
        Screen* panel = host.current();
        if (!panel || panel->screenId() != ScreenId::ControlPanel)
            fail(u"the punch did not hand over to the control panel"_s);
        if (!panel->findChild<QWidget*>(u"passingNotice"_s))
            fail(u"the punch was not confirmed"_s);
        QCoreApplication::processEvents(); // its first paint
        const double ms = millisSince(timer);
        // The log is written after that paint; the figure must not hold it.
        ++handOvers;
        loggedInside += !host.hasWorkAfterPaint();
        host.close(panel);
        settle();

        // The control panel built and shown on its own, to tell its share
        // from the recorder's (the punch's I/O and the recorder's close).
        timer.restart();
        panel = host.show(ScreenId::ControlPanel);
        QCoreApplication::processEvents();
        panelAlone.push_back(millisSince(timer));
        host.close(panel);
        settle();
        return ms;
    };
    const auto floor = [&] {
        const double ms = punchAlone() + showBareWindowBuiltAhead();
        settle();
        return ms;
    };
    bench::Comparison handover(
        "hand-over, 出勤 and 退勤 in turn",
        "press to the control panel shown and painted, the panel built ahead",
        "the same punch's durable I/O on a store of its own + a bare window of the panel's size "
        "built ahead the same way, shown and painted",
        1.3);
    handover.run(options, handOver, floor);
    if (!shop.messages.messages.isEmpty())
        fail(u"messages were shown during the hand-over run"_s);
    handover.print();
    std::printf("  the control panel built and shown on the spot takes %.3f ms (median, not part "
                "of the figure); the log was written inside the timed part in %d of %d "
                "hand-overs\n",
                bench::median(panelAlone), loggedInside, handOvers);
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void benchIdle(double seconds) {
    Shop shop;
    ScreenHost& host = shop.host;

    for (const auto& [label, id] : {std::pair{"time recorder", ScreenId::Recorder},
                                    std::pair{"control panel", ScreenId::ControlPanel}}) {
        Screen* screen = host.show(id);
        if (!screen)
            fail(u"a screen did not open"_s);
        settle();
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        const double before = cpuSeconds();
        loop.exec();
        const double cpu = cpuSeconds() - before;
        const double percent = cpu / (double(wall.nsecsElapsed()) / 1e9) * 100;
        std::printf("idle %s: %.3f s CPU in %.1f s, %.3f%% of one core (goal < 1%%): %s, "
                    "load %.2f\n",
                    label, cpu, seconds, percent, percent < 1 ? "met" : "MISSED",
                    bench::loadAverage());
        host.close(screen);
        settle();
    }
}

[[noreturn]] void usage() {
    fail(u"usage: bench_punch [--rounds N] [--series N] [--gap-ms N] [--idle-seconds S] "
         "[--only io|handover|idle]"_s);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication(app);
    bench::RoundOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!bench::takeRoundOptions(args, options))
        usage();
    double idleSeconds = 60;
    std::string only;
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 == args.size())
            usage();
        if (args[i] == "--idle-seconds")
            idleSeconds = std::max(0.1, std::atof(args[i + 1].c_str()));
        else if (args[i] == "--only")
            only = args[i + 1];
        else
            usage();
    }
    std::printf("load at start %.2f; %d series of %d rounds, %d ms idle before each\n",
                bench::loadAverage(), options.series, options.rounds, options.gapMs);
    if (only.empty() || only == "io") {
        benchIo(options, false);
        benchIo(options, true);
    }
    if (only.empty() || only == "handover")
        benchHandOver(options);
    if (only.empty() || only == "idle")
        benchIdle(idleSeconds);
    return 0;
}
