// The shop's real screens left running through 50 simulated days: ten
// employees punch in and out on the time recorder (1,000 punches), and every
// 50 punches the owner opens the payroll screen and the period is exported as
// CSV. Prints the process's anonymous memory, the heap in use and SQLite's
// share of it every 100 punches, and their growth per 1,000 punches after a
// warm-up of 100. SQLite's page cache grows with the ledger file up to its
// limit (2 MB a connection) and is told apart: the target, under 200 KB per
// 1,000 punches, is for the rest of the heap. Also checks the books.
// Usage: bench_soak [--punches N]
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "app/screens.h"
#include "app/startup.h"
#include "clock/recorder.h"
#include "payroll/exportkinds.h"
#include "payroll/payrollscreen.h"
#include "payroll/periodexport.h"
#include "store/keys.h"
#include "store/settingsstore.h"
#include "support/fakes.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr int kWarmUp = 100;
constexpr int kEvery = 50;
constexpr double kTargetKb = 200;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_soak: %s\n", qPrintable(what));
    std::exit(1);
}

// RssAnon of /proc/self/status, in KB.
long anonymousKb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        fail(u"cannot read /proc/self/status"_s);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    fail(u"no RssAnon in /proc/self/status"_s);
}

double heapKb() {
    return double(mallinfo2().uordblks) / 1024.0;
}

double sqliteKb() {
    return double(sqlite3_memory_used()) / 1024.0;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct Shop {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    test::TestClock clock{QDateTime(QDate(2026, 4, 1), QTime(9, 0))};
    test::FakeMessageService messages; // any message means the run left the normal path
    ScreenHost host{&createScreen, &screenBuiltAhead};
    std::unique_ptr<ScreenContext> context;

    Shop() {
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        if (!opened.store)
            fail(opened.error);
        store = std::move(opened.store);
        SettingsStore::Batch batch(*store);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            batch.write(keys::name(slot), u"従業員"_s + QString::number(slot));
            batch.write(keys::wage(slot), u"1100"_s);
        }
        if (const Result written = batch.commit(); !written)
            fail(written.error);
        context.reset(new ScreenContext{.store = *store,
                                        .clock = clock,
                                        .messages = messages,
                                        .host = host,
                                        .logDir = QDir(dir.path()),
                                        .openHomePage = {},
                                        .print = {}});
        host.setContext(context.get());
    }

    void closeCurrent() {
        if (Screen* screen = host.current())
            host.close(screen);
        settle();
    }

    // Punch n of the run: each day the ten clock in from 9:00, a minute
    // apart, and out from 17:00.
    void punch(int n) {
        const int day = n / (2 * keys::kSlotCount);
        const int inDay = n % (2 * keys::kSlotCount);
        const bool in = inDay < keys::kSlotCount;
        const int slot = inDay % keys::kSlotCount + 1;
        clock.set(QDateTime(QDate(2026, 4, 1).addDays(day), QTime(in ? 9 : 17, slot)));
        auto* recorder = host.show<Form4>(ScreenId::Recorder);
        if (!recorder)
            fail(u"the recorder did not open"_s);
        settle();
        QPushButton* const names[] = {recorder->Command1, recorder->Command2, recorder->Command3,
                                      recorder->Command4, recorder->Command5, recorder->Command6,
                                      recorder->Command7, recorder->Command8, recorder->Command9,
                                      recorder->Command10};
        names[slot - 1]->click();
        QPushButton* button = in ? recorder->Command11 : recorder->Command12;
        if (!button->isEnabled())
            fail(u"the punch button is not enabled"_s);
        button->click(); // hands over to the control panel
        settle();
        if (!host.current() || host.current()->screenId() != ScreenId::ControlPanel)
            fail(u"the punch did not reach the control panel"_s);
        closeCurrent();
    }

    void payrollAndExport() {
        if (!host.show(ScreenId::Payroll))
            fail(u"the payroll screen did not open"_s);
        settle();
        closeCurrent();
        Result status;
        const std::optional<Period> period = choosePeriod(store->ledger(), u"current"_s, status);
        if (!period)
            fail(status.error);
        const ExportKind& csv = *findExportKind(u"csv"_s);
        const ExportSource source =
            storedSource(*store, *period, QDateTime::currentDateTime(), status);
        if (!status)
            fail(status.error);
        const Document made = csv.make(source);
        if (!made)
            fail(made.error);
        if (const Result written = writeExport(csv, made.bytes, dir.filePath(u"period.csv"_s));
            !written)
            fail(written.error);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication(app);
    int punches = 1000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArrayView(argv[i]) == "--punches")
            punches = std::atoi(argv[i + 1]);
    if (punches < kEvery)
        fail(u"--punches needs at least 50"_s);

    Shop shop;
    long anonymousStart = 0;
    double heapStart = 0;
    double sqliteStart = 0;
    const int total = kWarmUp + punches;
    for (int n = 0; n < total; ++n) {
        shop.punch(n);
        if ((n + 1) % kEvery == 0)
            shop.payrollAndExport();
        if (n + 1 == kWarmUp) {
            malloc_trim(0);
            anonymousStart = anonymousKb();
            heapStart = heapKb();
            sqliteStart = sqliteKb();
        }
        if ((n + 1) % 100 == 0)
            std::printf("after %4d punches: anonymous %ld KB, heap in use %.0f KB, of it SQLite "
                        "%.0f KB\n",
                        n + 1, anonymousKb(), heapKb(), sqliteKb());
    }
    malloc_trim(0);
    const double perThousand = 1000.0 / punches;
    const double anonymousGrowth = double(anonymousKb() - anonymousStart) * perThousand;
    const double heapGrowth = (heapKb() - heapStart) * perThousand;
    const double sqliteGrowth = (sqliteKb() - sqliteStart) * perThousand;
    const double ownGrowth = heapGrowth - sqliteGrowth;

    // The books: every employee worked 8 hours on each of the days.
    Result read;
    const int days = total / (2 * keys::kSlotCount);
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const QString minutes = shop.store->readValue(keys::workedMinutes(slot), read);
        if (!read || minutes.toDouble() != days * 480.0)
            fail(u"slot "_s + QString::number(slot) + u" has "_s + minutes + u" minutes"_s);
    }
    if (!shop.messages.messages.isEmpty())
        fail(u"messages were shown during the run: "_s + shop.messages.texts().join(u" / "_s));

    std::printf("growth per 1000 punches (after %d warm-up punches): anonymous %.0f KB, heap in "
                "use %.0f KB, of it SQLite's cache %.0f KB; the rest %.0f KB (target < %.0f KB) "
                "%s\n",
                kWarmUp, anonymousGrowth, heapGrowth, sqliteGrowth, ownGrowth, kTargetKb,
                ownGrowth < kTargetKb ? "ok" : "OVER");
    return 0;
}
