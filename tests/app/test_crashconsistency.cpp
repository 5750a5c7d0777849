// The shop's records survive a crash at any moment: a process running the real
// screens in a loop is killed with SIGKILL at random times, and after every
// kill the store opens sound, each burst of writes is there whole or not at
// all, the ledger agrees with the keys, every log record is whole, the log is
// never ahead of the store, and once the start has written what the store
// owes it holds every booked punch exactly once.

#include "clock/books.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"
#include "support/storeread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr int kKills = 200;
const QDate kFirstDay(2026, 4, 1);
const QString kAbsent = u"<absent>"_s;
constexpr int kShiftMinutes = 480; // 9:07 -> 9:30, 17:52 -> 17:30

// Counts the log's records, or -1 when the file is not a sequence of whole
// records, clock-in and clock-out alternating from a clock-in.
int wholeRecords(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return 0;
    if (!bytes.endsWith("\r\n"))
        return -1;
    QStringList lines = QString::fromUtf8(bytes).split(u"\r\n"_s);
    lines.removeLast();
    int records = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        const bool in = records % 2 == 0;
        const qsizetype size = in ? 5 : 4;
        if (i + size > lines.size() || !lines[i].isEmpty() || !lines[i + 1].isEmpty())
            return -1;
        if (in && (lines[i + 2] != u"==========出勤================"_s || lines[i + 3].isEmpty() ||
                   lines[i + 4] != u"9:30:00"_s))
            return -1;
        if (!in &&
            (lines[i + 2] != u"17:30:00"_s || lines[i + 3] != u"==========退勤================"_s))
            return -1;
        i += size;
        ++records;
    }
    return records;
}

// Fails the test with the reason when the folder's state is not one a whole
// sequence of bursts can leave.
void checkFolder(const QDir& folder, int kill) {
    const QString dbPath = folder.filePath(u"quillo.db"_s);
    const QString where = u"after kill "_s + QString::number(kill) + u": "_s;
    if (!QFile::exists(dbPath)) {
        QVERIFY2(!QFile::exists(folder.filePath(u"A"_s)),
                 qPrintable(where + u"log without store"_s));
        return;
    }
    {
        sqlite::Connection db;
        QVERIFY(db.open(dbPath));
        const auto integrity = db.queryText("PRAGMA integrity_check");
        QVERIFY2(integrity && *integrity == u"ok"_s,
                 qPrintable(where + u"integrity_check: "_s + integrity.value_or(db.errorText())));
    }
    auto opened = SettingsStore::open(dbPath);
    QVERIFY2(opened.store && opened.keptAside.isEmpty(), qPrintable(where + opened.error));
    const SettingsStore& store = *opened.store;
    auto read = [&](const StoreKey& key) { return test::readOrDie(store, key, kAbsent); };

    // The settings burst: every amount carries the same cycle, or none is there.
    const QString marker = read(keys::wage(1));
    const int cycle = marker == kAbsent ? 0 : marker.toInt();
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const QString name = slot == 1 ? u"A"_s : QString();
        QVERIFY2(read(keys::name(slot)) == (cycle ? name : kAbsent),
                 qPrintable(where + u"name of slot "_s + QString::number(slot)));
        for (const StoreKey& key :
             {keys::wage(slot), keys::monthlyTransport(slot), keys::dailyTransport(slot)})
            QVERIFY2(read(key) == (cycle ? marker : kAbsent),
                     qPrintable(where + u"torn settings burst at "_s + key.key));
    }
    const QStringList choices{read(keys::rounding(RoundingUnit::OneHour)),
                              read(keys::rounding(RoundingUnit::ThirtyMinutes)),
                              read(keys::rounding(RoundingUnit::FifteenMinutes)),
                              read(keys::breakChoice(BreakChoice::None)),
                              read(keys::breakChoice(BreakChoice::ThirtyMinutes)),
                              read(keys::breakChoice(BreakChoice::SixtyMinutes))};
    const QStringList saved{u"False"_s, u"True"_s, u"False"_s, u"True"_s, u"False"_s, u"False"_s};
    QVERIFY2(choices == (cycle ? saved : QStringList(6, kAbsent)),
             qPrintable(where + u"torn option keys: "_s + choices.join(u',')));

    // The running state: minutes and days move together, and fit the cycle.
    const QString resetDate = read(keys::resetDate());
    const int resetCycle =
        resetDate == kAbsent
            ? 0
            : int(kFirstDay.daysTo(QDate::fromString(resetDate.left(10), u"yyyy/MM/dd"_s)));
    const int days = test::readOrDie(store, keys::workedDays(1), u"0"_s).toInt();
    const int minutes = test::readOrDie(store, keys::workedMinutes(1), u"0"_s).toInt();
    const QString open = test::readOrDie(store, keys::openShift(1));
    QVERIFY2(minutes == kShiftMinutes * days,
             qPrintable(where + u"minutes "_s + QString::number(minutes) + u" for "_s +
                        QString::number(days) + u" days"_s));
    QVERIFY2(resetCycle % 3 == 0 && resetCycle <= cycle, qPrintable(where + resetDate));
    for (int slot = 2; slot <= keys::kSlotCount; ++slot) {
        QVERIFY(QStringList({u"0"_s, kAbsent}).contains(read(keys::workedMinutes(slot))));
        QVERIFY(QStringList({u"0"_s, kAbsent}).contains(read(keys::workedDays(slot))));
        QVERIFY(QStringList({QString(), kAbsent}).contains(read(keys::openShift(slot))));
    }
    int step = -1; // punches of the current cycle the store has booked
    if (cycle == 0 || resetCycle == cycle) {
        QVERIFY2(days == 0 && open.isEmpty(), qPrintable(where + u"state after a reset"_s));
        step = cycle == 0 ? 0 : 2;
    } else if (days == cycle - resetCycle - 1) {
        QVERIFY2(open.isEmpty() || open == u"9:30:00"_s, qPrintable(where + open));
        step = open.isEmpty() ? 0 : 1;
    } else {
        QVERIFY2(days == cycle - resetCycle && open.isEmpty(),
                 qPrintable(where + u"days "_s + QString::number(days) + u" in cycle "_s +
                            QString::number(cycle) + u" after reset "_s +
                            QString::number(resetCycle) + u", open "_s + open));
        step = 2;
    }
    const int booked = cycle == 0 ? 0 : 2 * (cycle - 1) + step;

    // The ledger landed with the keys: the open period adds up to the totals,
    // the open shift has its open row, every booked clock-out its closed row,
    // and every reset closed one period.
    Result ledgerRead;
    const Ledger& ledger = store.ledger();
    const QList<Period> periods = ledger.periods(ledgerRead);
    const QString period = ledger.openPeriod(ledgerRead).id;
    const LedgerSums sums = ledger.sums(period, 1, ledgerRead);
    QVERIFY2(sums == (LedgerSums{double(minutes), double(days)}),
             qPrintable(where + u"ledger "_s + QString::number(sums.minutes) + u" minutes, "_s +
                        QString::number(sums.days) + u" days; keys "_s + QString::number(minutes) +
                        u", "_s + QString::number(days)));
    QVERIFY2(ledger.openShift(1, ledgerRead).has_value() == !open.isEmpty(),
             qPrintable(where + u"open row vs open shift "_s + open));
    int closedShifts = 0;
    for (const Period& p : periods) {
        for (const ShiftRow& row : ledger.shifts(p.id, 1, ledgerRead)) {
            if (!row.open) {
                QVERIFY2(row.minutes == kShiftMinutes, qPrintable(where + row.id));
                ++closedShifts;
            }
        }
    }
    QVERIFY2(ledgerRead, qPrintable(where + ledgerRead.error));
    QVERIFY2(closedShifts == booked / 2,
             qPrintable(where + QString::number(closedShifts) + u" closed shifts, "_s +
                        QString::number(booked) + u" punches booked"_s));
    QVERIFY2(periods.size() == resetCycle / 3 + 1,
             qPrintable(where + QString::number(periods.size()) + u" periods after reset "_s +
                        QString::number(resetCycle)));

    // The log is written from the store after the commit: it is never ahead
    // of the store, and behind by the one record a kill cut off at most.
    // The start writes what the store owes, once: then the two agree.
    const auto logRecords = [&folder] {
        QFile log(folder.filePath(u"A"_s));
        return wholeRecords(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray());
    };
    const int records = logRecords();
    QVERIFY2(records >= 0, qPrintable(where + u"torn log record"_s));
    QVERIFY2(records == booked || records == booked - 1,
             qPrintable(where + QString::number(records) + u" log records, "_s +
                        QString::number(booked) + u" booked"_s));
    for (int start = 1; start <= 2; ++start) {
        const Result delivered = deliverOwedLogRecords(*opened.store, folder);
        QVERIFY2(delivered, qPrintable(where + delivered.error));
        QVERIFY2(opened.store->ledger().owedLogRecords(ledgerRead).isEmpty() && ledgerRead,
                 qPrintable(where + u"records still owed"_s));
        QVERIFY2(logRecords() == booked,
                 qPrintable(where + u"start "_s + QString::number(start) + u": "_s +
                            QString::number(logRecords()) + u" log records, "_s +
                            QString::number(booked) + u" booked"_s));
    }
}

} // namespace

class CrashConsistencyTest : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMomentsLosesNothingWhole() {
        const quint32 seed = QRandomGenerator::system()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int longest = 0;
        for (int kill = 1; kill <= kKills; ++kill) {
            QTemporaryDir dir;
            QProcess loop;
            loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            loop.start(QStringLiteral(CRASH_LOOP), {dir.path()});
            QVERIFY(loop.waitForStarted());
            const int delay = random.bounded(20, 700);
            QTest::qWait(delay);
            QVERIFY2(loop.state() == QProcess::Running, "the loop ended by itself");
            ::kill(pid_t(loop.processId()), SIGKILL);
            QVERIFY(loop.waitForFinished());
            checkFolder(QDir(dir.path()), kill);
            if (QTest::currentTestFailed())
                return;
            longest = qMax(longest, delay);
        }
        qInfo("%d kills, longest run %d ms", kKills, longest);
    }
};

QTEST_GUILESS_MAIN(CrashConsistencyTest)
#include "test_crashconsistency.moc"
