// The head office, measured two ways in one run:
//   send   a new shop's five years of ten employees' shifts (monthly periods,
//          one shift a day each) queued at once and sent to a PostgreSQL
//          server the benchmark starts itself; target under 60 s.
//   punch  a punch's disk work (the 30 keys, its ledger row and its log
//          record owed in one commit, then the record written to the log
//          with its fdatasync) in a shop with no head
//          office and in one whose head office is set but down, its sender
//          running beside; target: the medians within noise (10%). The
//          commit alone is shown too: the outbox's row is all it adds.
// Usage: bench_headoffice [--rounds N] [--only send|punch]

#include "clock/booking.h"
#include "clock/books.h"
#include "headoffice/headofficelink.h"
#include "headoffice/sender.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/settingsstore.h"
#include "support/postgresserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr int kFiveYearDays = 365 * 5 + 1;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_headoffice: %s\n", qPrintable(what));
    std::exit(1);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<SettingsStore> openStore(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        fail(opened.error);
    return std::move(opened.store);
}

// The store's file on a connection of its own, as the sender has it.
void openBeside(sqlite::Connection& db, const QString& path) {
    if (!db.open(path) || !db.exec("PRAGMA busy_timeout = 2000"))
        fail(u"cannot open "_s + path);
}

// A store as it was before the outbox: its triggers gone.
void dropOutboxTriggers(sqlite::Connection& db) {
    for (const QString& table : Outbox::sentTables()) {
        for (const char* event : {"insert", "update"}) {
            const QByteArray sql =
                "DROP TRIGGER outbox_" + table.toUtf8() + "_" + QByteArray(event);
            if (!db.exec(sql.constData()))
                fail(db.errorText());
        }
    }
}

HeadOfficeDriver& driver(QPluginLoader& loader) {
    loader.setFileName(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN));
    auto* driver = qobject_cast<HeadOfficeDriver*>(loader.instance());
    if (!driver)
        fail(loader.errorString());
    return *driver;
}

PunchContext punchOf(SettingsStore& store, int slot) {
    Result read;
    const QString period = store.ledger().openPeriod(read).id;
    if (!read)
        fail(read.error);
    return {slot, u"従業員"_s + QString::number(slot), period};
}

// Ten employees, 9:07 to 17:52 every day of five years, a period a month.
void seedFiveYears(SettingsStore& store) {
    Ledger& ledger = store.ledger();
    QDate day(2021, 4, 1);
    for (int n = 0; n < kFiveYearDays; ++n, day = day.addDays(1)) {
        SettingsStore::Batch batch(store);
        if (day.day() == 1 && n > 0)
            ledger.closePeriod(batch, QDateTime(day, QTime(0, 0)).toString(Qt::ISODate));
        if (const Result status = batch.commit(); !status)
            fail(status.error);
        SettingsStore::Batch shifts(store);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            const PunchContext punch = punchOf(store, slot);
            const Booking in =
                bookClockIn({}, punch, QDateTime(day, QTime(9, 7)), RoundingUnit::FifteenMinutes);
            const Booking out =
                bookClockOut(in.stored, in.shift, punch, QDateTime(day, QTime(17, 52)),
                             RoundingUnit::FifteenMinutes, kDefaultOverLongHours);
            ledger.insertShift(shifts, out.shift);
        }
        if (const Result status = shifts.commit(); !status)
            fail(status.error);
    }
}

void benchSend(PostgresServer& server, HeadOfficeDriver& driver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"quillo.db"_s);
    auto store = openStore(path);
    sqlite::Connection db;
    openBeside(db, path);
    seedFiveYears(*store);
    {
        auto opened = driver.open(server.settings());
        if (!opened || !opened.session->upgradeSchema())
            fail(u"cannot make the head office's tables: "_s + opened.error);
    }

    QElapsedTimer timer;
    timer.start();
    Outbox outbox(db);
    if (const Result enabled = outbox.enable(); !enabled)
        fail(enabled.error);
    const double queuedSeconds = double(timer.nsecsElapsed()) / 1e9;
    Result read;
    const QString shopId = store->ledger().shopId(read);
    if (!read)
        fail(read.error);
    OutboxSender sender(outbox, driver, server.settings(), shopId);
    const SendRound round = sender.sendWaiting(QDateTime::currentDateTimeUtc());
    if (!round)
        fail(round.error);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 held = server.value(u"SELECT count(*) FROM shop_rows"_s).toLongLong();
    if (held != round.sent || outbox.state().waiting != 0)
        fail(u"the server holds "_s + QString::number(held) + u" rows of "_s +
             QString::number(round.sent));
    std::printf("send: %lld rows (%d shifts, monthly periods) queued in %.2f s, all sent in "
                "%.2f s (target < 60 s) %s\n",
                static_cast<long long>(round.sent), kFiveYearDays * keys::kSlotCount, queuedSeconds,
                seconds, seconds < 60 ? "ok" : "OVER");
}

struct PunchTimes {
    double whole = 0;  // the commit and the log written after it
    double commit = 0; // the commit alone, which the clerk waits for
};

// A punch's disk work as the recorder does it: the 30 keys, its ledger row and
// its log record owed in one commit, written by the books; then the record
// written to the log from the store.
PunchTimes punch(SettingsStore& store, const QDir& logs, const QString& logName, int round) {
    const PunchContext context = punchOf(store, 1);
    Result read;
    const std::optional<ShiftRow> open = store.ledger().openShift(1, read);
    const QDateTime now =
        QDateTime(QDate(2026, 4, 1), QTime(9, 7)).addSecs(qint64(round) * 9 * 3600);
    const Booking booking = open ? bookClockOut({}, open, context, now,
                                                RoundingUnit::FifteenMinutes, kDefaultOverLongHours)
                                 : bookClockIn({}, context, now, RoundingUnit::FifteenMinutes);
    QElapsedTimer timer;
    timer.start();
    RecorderBooks books;
    books.slotTexts[0] = booking.stored;
    books.shift = booking.shift;
    books.closesOpenRow = booking.closesOpenRow;
    books.record = booking.record;
    books.logName = logName;
    books.punchedAt = now;
    SettingsStore::Batch batch(store);
    const std::optional<OwedLogRecord> owed = fillPunch(batch, store.ledger(), books);
    if (const Result status = batch.commit(); !status)
        fail(status.error);
    const double commitMs = double(timer.nsecsElapsed()) / 1e6;
    if (const Result logged = deliverLogRecord(store, logs, *owed, false); !logged)
        fail(logged.error);
    return {double(timer.nsecsElapsed()) / 1e6, commitMs};
}

void benchPunch(PostgresServer& server, HeadOfficeDriver& driver, int rounds) {
    QTemporaryDir dir;
    const QString todayPath = dir.filePath(u"today.db"_s);
    const QString alonePath = dir.filePath(u"alone.db"_s);
    const QString chainPath = dir.filePath(u"chain.db"_s);
    auto today = openStore(todayPath); // its outbox's triggers dropped below
    auto alone = openStore(alonePath);
    auto chain = openStore(chainPath);
    sqlite::Connection todayDb;
    sqlite::Connection chainDb;
    openBeside(todayDb, todayPath);
    dropOutboxTriggers(todayDb);
    openBeside(chainDb, chainPath); // the alone store's outbox is there, never enabled
    if (!server.stop())
        fail(u"cannot stop the server"_s);
    Result read;
    HeadOfficeLink link(chainPath, driver, server.settings(), chain->ledger().shopId(read));
    if (!read)
        fail(read.error);
    link.start();

    const QDir logs(dir.path());
    std::vector<double> todayMs, aloneMs, chainMs, aloneCommitMs, chainCommitMs;
    for (int round = -5; round < rounds; ++round) { // five rounds to warm up
        const PunchTimes t = punch(*today, logs, u"today"_s, round + 5);
        const PunchTimes a = punch(*alone, logs, u"alone"_s, round + 5);
        const PunchTimes c = punch(*chain, logs, u"chain"_s, round + 5);
        link.changed(); // as the program tells the sender after each commit
        QCoreApplication::processEvents();
        if (round >= 0) {
            todayMs.push_back(t.whole);
            aloneMs.push_back(a.whole);
            chainMs.push_back(c.whole);
            aloneCommitMs.push_back(a.commit);
            chainCommitMs.push_back(c.commit);
        }
    }
    const double ratio = median(chainMs) / median(aloneMs);
    const Outbox::State state = Outbox(chainDb).state();
    std::printf("punch: median %.3f ms without a head office, %.3f ms with it set and down "
                "(%lld changes waiting), ratio %.2f (target <= 1.10) %s\n",
                median(aloneMs), median(chainMs), static_cast<long long>(state.waiting), ratio,
                ratio <= 1.10 ? "ok" : "OVER");
    std::printf("punch: of which the commit, median %.3f ms without, %.3f ms with (ratio %.2f)\n",
                median(aloneCommitMs), median(chainCommitMs),
                median(chainCommitMs) / median(aloneCommitMs));
    std::printf("punch: a store without the outbox's triggers, median %.3f ms (the idle triggers "
                "add %.3f ms)\n",
                median(todayMs), median(aloneMs) - median(todayMs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 200;
    QString only;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--rounds"_s)
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--only"_s)
            only = args[i + 1];
    }
    PostgresServer server;
    QString why;
    if (!server.start(why))
        fail(u"no PostgreSQL server: "_s + why);
    QPluginLoader loader;
    HeadOfficeDriver& postgres = driver(loader);
    if (only.isEmpty() || only == u"send"_s)
        benchSend(server, postgres);
    if (only.isEmpty() || only == u"punch"_s)
        benchPunch(server, postgres, rounds);
    return 0;
}
