// The store's versions: an older file is brought up step by step and then
// passes the start-up check, a step that fails leaves the file as it was, a
// newer program's file is refused untouched, and what version 3 adds (the
// shop's id, revisions, UTC instants, enforced references) holds.

#include "clock/ledgercheck.h"
#include "common/durablefile.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/paysheets.h"
#include "store/schema.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"
#include "support/storeread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <cerrno>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QString kOpenPeriod = u"00000000-0000-4000-8000-000000000002"_s;
const QString kClosedPeriod = u"ffffffff-0000-4000-8000-000000000001"_s;
const QString kCorrectedShift = u"cccccccc-0000-4000-8000-000000000003"_s;

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

// A file made by running the SQL, in the write-ahead mode every store of the
// program is in; extra is run after it (to damage or date the file).
void makeStore(const QString& path, const QByteArray& sql, const char* extra = "") {
    sqlite::Connection db;
    QVERIFY(db.open(path));
    QVERIFY(db.exec("PRAGMA journal_mode = WAL"));
    QVERIFY2(db.exec(sql.constData()), qPrintable(db.errorText()));
    QVERIFY2(db.exec(extra), qPrintable(db.errorText()));
}

std::optional<QString> query(const QString& path, const char* sql) {
    sqlite::Connection db;
    if (!db.openReadOnly(path))
        return std::nullopt;
    return db.queryText(sql);
}

int userVersion(const QString& path) {
    return query(path, "PRAGMA user_version").value_or(u"-1"_s).toInt();
}

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<SettingsStore> openOrFail(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        qFatal("cannot open the store: %s", qPrintable(opened.error));
    return std::move(opened.store);
}

qint64 utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc())
        .toSecsSinceEpoch();
}

void commitOrFail(SettingsStore::Batch& batch) {
    const Result committed = batch.commit();
    QVERIFY2(committed, qPrintable(committed.error));
}

} // namespace

class SchemaTest : public QObject {
    Q_OBJECT
private slots:
    // Each older version comes up to this program's and then keeps the
    // start-up check's promise, with every key and ledger row as it was.
    void olderStoresComeUpToThisVersion_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<int>("detected");
        QTest::newRow("settings only") << u"store-v1.sql"_s << 1;
        QTest::newRow("the first ledger") << u"store-v2.sql"_s << 2;
        QTest::newRow("ready for a shared database") << u"store-v3.sql"_s << 3;
        QTest::newRow("the owed log records") << u"store-v4.sql"_s << 4;
        QTest::newRow("with pay sheets") << u"store-v5.sql"_s << 5;
        QTest::newRow("with the employees' details") << u"store-v6.sql"_s << 6;
        QTest::newRow("with the head office's outbox") << u"store-v7.sql"_s << 7;
        QTest::newRow("with the correction requests") << u"store-v8.sql"_s << 8;
        QTest::newRow("with paid leave") << u"store-v9.sql"_s << 9;
        QTest::newRow("sending paid leave") << u"store-v10.sql"_s << 10;
        QTest::newRow("sheets with paid leave") << u"store-v11.sql"_s << 11;
    }
    void olderStoresComeUpToThisVersion() {
        QFETCH(QString, fixtureName);
        QFETCH(int, detected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(fixtureName));
        if (QTest::currentTestFailed())
            return;
        {
            StoreFile file(path);
            QVERIFY(file.connection().openReadOnly(path));
            const schema::Version found = schema::fileVersion(file);
            QVERIFY(found);
            QCOMPARE(found.version, detected);
        }
        const char* const allKeys =
            "SELECT group_concat(section || '/' || key || '=' || value, ';') FROM settings";
        const std::optional<QString> keysBefore = query(path, allKeys);
        QVERIFY(keysBefore);

        auto store = openOrFail(path);
        QCOMPARE(userVersion(path), schema::kVersion);
        QCOMPARE(query(path, allKeys), keysBefore);
        Result status;
        QVERIFY(ledgerMismatches(*store, status).isEmpty());
        QVERIFY2(status, qPrintable(status.error));
        const QString shop = store->ledger().shopId(status);
        QVERIFY(!QUuid::fromString(shop).isNull());
        QCOMPARE(store->ledger().openShift(2, status).has_value(), detected >= 2);
        QVERIFY(store->ledger().owedLogRecords(status).isEmpty());
        // No employee has details yet, which is how every older store reads.
        QVERIFY(store->employees().all(status).isEmpty());
        QVERIFY2(status, qPrintable(status.error));

        // A second opening changes nothing: the same shop, the same version.
        store.reset();
        store = openOrFail(path);
        QCOMPARE(store->ledger().shopId(status), shop);
        QVERIFY2(status, qPrintable(status.error));
    }

    // The rows of the first ledger keep their order, their values and their
    // trail, and gain their instants and a revision.
    void theFirstLedgerKeepsItsOrderAndGainsInstants() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(u"store-v2.sql"_s));
        if (QTest::currentTestFailed())
            return;
        auto store = openOrFail(path);
        const Ledger& ledger = store->ledger();
        Result read;
        const QList<Period> periods = ledger.periods(read);
        QCOMPARE(periods.size(), 2);
        QCOMPARE(periods[0].id, kClosedPeriod);
        QCOMPARE(periods[0].closedAt, u"2026-03-31T18:00:00+09:00"_s);
        QCOMPARE(periods[1].id, kOpenPeriod);
        QVERIFY(periods[1].isOpen());

        const QList<Correction> trail = ledger.trail(kCorrectedShift, read);
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail[0].what, u"rounded_out"_s);
        QCOMPARE(trail[1].what, u"minutes"_s);
        QCOMPARE(trail[1].oldValue, u"510"_s);

        // Newest first, the opening balance (no clock-in) by when it was written.
        const QList<ShiftRow> rows = ledger.shifts(kOpenPeriod, 1, read);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].id, u"dddddddd-0000-4000-8000-000000000004"_s);
        QCOMPARE(rows[1].id, kCorrectedShift);
        QCOMPARE(rows[1].roundedOut, u"2026-04-01T17:15:00+09:00"_s);
        QCOMPARE(rows[1].unitOut, 15);
        QVERIFY(rows[1].corrected && !rows[1].withdrawn);
        QCOMPARE(rows[2].kind, ShiftKind::OpeningBalance);
        QCOMPARE(rows[2].unitIn, kUnknownUnit);

        // Last written at its last correction, the only write it has had here.
        const auto revision = ledger.revision(kCorrectedShift, read);
        QVERIFY(revision);
        QCOMPARE(revision->revision, 1);
        QCOMPARE(revision->changedAt, u"2026-04-05T10:00:00+09:00"_s);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(query(path, "SELECT clock_in_utc FROM shifts"
                             " WHERE id = 'cccccccc-0000-4000-8000-000000000003'")
                     ->toLongLong(),
                 utc(2026, 4, 1, 0, 7));
        QCOMPARE(query(path, "SELECT closed_at_utc FROM periods WHERE seq = 1")->toLongLong(),
                 utc(2026, 3, 31, 9, 0));
        QCOMPARE(query(path, "SELECT count(*) FROM shifts WHERE recorded_at_utc IS NULL"), u"0"_s);
    }

    // A shop that sent to its head office before paid leave was sent: the
    // step queues the leave kept so far, and every later change after it.
    void aSendingShopSendsItsLeaveSoFar() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(u"store-v9.sql"_s), "UPDATE outbox_state SET enabled = 1");
        if (QTest::currentTestFailed())
            return;
        auto store = openOrFail(path);
        QVERIFY(store);
        const char* const queuedLeave =
            "SELECT group_concat(table_name || ':' || json_extract(payload, '$.day') || ':' ||"
            " revision, ';') FROM outbox WHERE table_name LIKE 'leave%'";
        QCOMPARE(query(path, queuedLeave), u"leave_records:2026-04-10:1"_s);
        {
            sqlite::Connection db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec("UPDATE leave_records SET withdrawn = 1, revision = 2"));
        }
        QCOMPARE(query(path, queuedLeave),
                 u"leave_records:2026-04-10:1;leave_records:2026-04-10:2"_s);
    }

    // The head office's triggers live only while the shop sends: a shop that
    // never had a head office loses the ones its file was made with, one that
    // sends keeps them all, and the first enabling makes them, queuing the
    // rows kept so far once.
    void theTriggersLiveOnlyWhileTheShopSends_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("triggers");
        QTest::newRow("never sent") << QByteArray() << QString();
        QTest::newRow("sending") << QByteArray("UPDATE outbox_state SET enabled = 1") << u"14"_s;
    }
    void theTriggersLiveOnlyWhileTheShopSends() {
        QFETCH(QByteArray, before);
        QFETCH(QString, triggers);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(u"store-v11.sql"_s), before.constData());
        if (QTest::currentTestFailed())
            return;
        auto store = openOrFail(path);
        QVERIFY(store);
        const char* const countTriggers =
            "SELECT nullif(count(*), 0) FROM sqlite_master WHERE type = 'trigger'"
            " AND name LIKE 'outbox\\_%' ESCAPE '\\'";
        QCOMPARE(query(path, countTriggers).value_or(QString()), triggers);
        if (!triggers.isEmpty())
            return;

        // A punch of the shop that never sent queues nothing.
        const char* const queued = "SELECT count(*) FROM outbox";
        const QString queuedBefore = query(path, queued).value_or(QString());
        {
            sqlite::Connection db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec("UPDATE shifts SET revision = revision + 1"));
        }
        QCOMPARE(query(path, queued), queuedBefore);
        // Its first head office: every sent table's triggers, and its rows
        // queued once.
        {
            sqlite::Connection db;
            QVERIFY(db.open(path));
            Outbox outbox(db);
            QVERIFY(outbox.enable());
        }
        QCOMPARE(query(path, countTriggers), u"14"_s);
        const QString queuedOnce = query(path, queued).value_or(QString());
        QVERIFY(queuedOnce.toInt() > queuedBefore.toInt());
        {
            sqlite::Connection db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec("UPDATE shifts SET revision = revision + 1"));
        }
        QVERIFY(query(path, queued).value_or(QString()).toInt() > queuedOnce.toInt());
    }

    // A sheet kept before the sheets held paid leave keeps its figures and
    // reads its leave as not known; a shop that already sent it to the head
    // office does not send it again, and the next sheet's payload carries
    // the leave.
    void sheetsKeptBeforeHoldNoLeave() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(u"store-v10.sql"_s),
                  "UPDATE outbox_state SET enabled = 1;"
                  " INSERT INTO outbox (table_name, row_id, revision, payload, queued_at)"
                  " SELECT 'pay_sheets', id, 1, '{}', '2026-03-31 09:00:00' FROM pay_sheets");
        if (QTest::currentTestFailed())
            return;
        auto store = openOrFail(path);
        Result read;
        const auto old = store->ledger().paySheet(kClosedPeriod, read);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY(old);
        QVERIFY(!old->leaveKept);
        QCOMPARE(old->bySlot[0].pay, u"4950"_s);
        QCOMPARE(old->bySlot[0].numbers.workedMinutes, 300);
        QCOMPARE(old->bySlot[0].numbers.leaveHalfDays, 0);
        const char* const queuedSheets =
            "SELECT group_concat(leave, ';') FROM (SELECT coalesce(json_extract(payload,"
            " '$.leave_yen'), 'none') AS leave FROM outbox WHERE table_name = 'pay_sheets'"
            " ORDER BY seq)";
        QCOMPARE(query(path, queuedSheets), u"none"_s);

        PaySheet sheet;
        sheet.bySlot[1].name = u"佐藤"_s;
        sheet.bySlot[1].numbers.leaveHalfDays = 2;
        sheet.bySlot[1].numbers.leaveMinutes = 360;
        sheet.bySlot[1].numbers.leaveYen = 5940;
        SettingsStore::Batch batch(*store);
        store->ledger().writePaySheet(batch, kOpenPeriod, sheet);
        commitOrFail(batch);
        const auto kept = store->ledger().paySheet(kOpenPeriod, read);
        QVERIFY(kept && kept->leaveKept);
        QCOMPARE(kept->bySlot[1].numbers, sheet.bySlot[1].numbers);
        // The old sheet once, and the ten rows of the new one.
        QCOMPARE(query(path, queuedSheets), u"none;0;5940;0;0;0;0;0;0;0;0"_s);
    }

    // A step that fails is rolled back whole: the file keeps its version and
    // its bytes, the notice names the version it could not reach and why,
    // and the next opening takes the step.
    void aFailedStepLeavesTheFileAsItWas_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<int>("failingCommit"); // 0: none injected
        QTest::addColumn<int>("failedVersion");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings only, the first ledger's commit")
            << u"store-v1.sql"_s << QByteArray() << 1 << 2 << u"disk I/O error"_s;
        QTest::newRow("the first ledger, the next step's commit")
            << u"store-v2.sql"_s << QByteArray() << 1 << 3 << u"disk I/O error"_s;
        QTest::newRow("ready for a shared database, the owed records' commit")
            << u"store-v3.sql"_s << QByteArray() << 1 << 4 << u"disk I/O error"_s;
        QTest::newRow("the owed log records, the pay sheets' commit")
            << u"store-v4.sql"_s << QByteArray() << 1 << 5 << u"disk I/O error"_s;
        // References were not enforced before: a trail entry of no shift.
        QTest::newRow("the first ledger with a broken reference")
            << u"store-v2.sql"_s
            << QByteArray("INSERT INTO corrections VALUES ('x', 'no such shift',"
                          " '2026-04-05T10:00:00+09:00', 'name', 'a', 'b', 'r')")
            << 0 << 3 << u"corrections"_s;
        QTest::newRow("version 5, the employees' details' commit")
            << u"store-v5.sql"_s << QByteArray() << 1 << 6 << u"disk I/O error"_s;
        QTest::newRow("version 6, the head office's outbox's commit")
            << u"store-v6.sql"_s << QByteArray() << 1 << 7 << u"disk I/O error"_s;
        QTest::newRow("version 7, the correction requests' commit")
            << u"store-v7.sql"_s << QByteArray() << 1 << 8 << u"disk I/O error"_s;
        QTest::newRow("version 8, the leave step's commit")
            << u"store-v8.sql"_s << QByteArray() << 1 << 9 << u"disk I/O error"_s;
        QTest::newRow("version 9, the commit that sends paid leave")
            << u"store-v9.sql"_s << QByteArray() << 1 << 10 << u"disk I/O error"_s;
        QTest::newRow("version 10, the commit that keeps leave on the sheets")
            << u"store-v10.sql"_s << QByteArray() << 1 << 11 << u"disk I/O error"_s;
        QTest::newRow("version 11, the commit that takes the idle triggers away")
            << u"store-v11.sql"_s << QByteArray() << 1 << 12 << u"disk I/O error"_s;
    }
    void aFailedStepLeavesTheFileAsItWas() {
        QFETCH(QString, fixtureName);
        QFETCH(QByteArray, damage);
        QFETCH(int, failingCommit);
        QFETCH(int, failedVersion);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(fixtureName), damage.constData());
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = bytes(path);
        const int versionBefore = userVersion(path);

        auto opened = SettingsStore::open(
            path, [failingCommit, commits = 0](SettingsStore::Operation op) mutable {
                return op == SettingsStore::Operation::Commit && ++commits == failingCommit
                           ? SQLITE_IOERR
                           : SQLITE_OK;
            });
        QVERIFY(!opened.store);
        QCOMPARE(opened.failure(), Failure::StoreUnreadable);
        QVERIFY2(opened.error.contains(u"形式 "_s + QString::number(failedVersion)),
                 qPrintable(opened.error));
        QVERIFY2(opened.error.contains(reason), qPrintable(opened.error));
        QVERIFY2(opened.error.contains(path), qPrintable(opened.error));
        QCOMPARE(bytes(path), before);
        QCOMPARE(userVersion(path), versionBefore);

        if (failingCommit != 0) {
            openOrFail(path);
            QCOMPARE(userVersion(path), schema::kVersion);
        }
    }

    // A store of a newer program is neither opened nor changed, whichever
    // way it is opened, and the words say why.
    void aNewerStoreIsRefusedUnchanged_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("the program") << false;
        QTest::newRow("the export") << true;
    }
    void aNewerStoreIsRefusedUnchanged() {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        openOrFail(path);
        {
            // As a newer program might leave it: its own version, another journal.
            sqlite::Connection db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec("PRAGMA journal_mode = DELETE"));
            const QByteArray newer =
                "PRAGMA user_version = " + QByteArray::number(schema::kVersion + 1);
            QVERIFY(db.exec(newer.constData()));
        }
        const QByteArray before = bytes(path);
        auto opened = readOnly ? SettingsStore::openReadOnly(path) : SettingsStore::open(path);
        QVERIFY(!opened.store);
        QCOMPARE(opened.failure(), Failure::StoreUnreadable);
        QVERIFY2(opened.error.contains(u"新しい版"_s) &&
                     opened.error.contains(u"形式 "_s + QString::number(schema::kVersion + 1)),
                 qPrintable(opened.error));
        QCOMPARE(bytes(path), before);
        QCOMPARE(userVersion(path), schema::kVersion + 1);
        QVERIFY(!QFile::exists(path + u"-wal"_s));
    }

    // The export reads only: a file this program has not brought up to date
    // is refused (and left as it is) rather than read in an older shape.
    void readingOnlyRefusesAnOlderStore() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        makeStore(path, fixture(u"store-v2.sql"_s));
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = bytes(path);
        auto opened = SettingsStore::openReadOnly(path);
        QVERIFY(!opened.store);
        QCOMPARE(opened.failure(), Failure::StoreUnreadable);
        QVERIFY2(opened.error.contains(u"形式 2"_s), qPrintable(opened.error));
        QCOMPARE(bytes(path), before);
    }

    // A store that is there but out of reach is not told as missing: the
    // reason is the system's (a loop of links here; another account's
    // private folder in use).
    void aStoreOutOfReachIsNotToldAsMissing() {
        QTemporaryDir dir;
        QVERIFY(QFile::link(dir.filePath(u"loop"_s), dir.filePath(u"loop"_s)));
        const QString path = dir.filePath(u"loop/quillo.db"_s);
        auto opened = SettingsStore::openReadOnly(path);
        QVERIFY(!opened.store);
        QCOMPARE(opened.failure(), Failure::StoreUnreadable);
        QVERIFY2(opened.error.contains(durable::reasonText(ELOOP)) &&
                     !opened.error.contains(u"ファイルがありません"_s),
                 qPrintable(opened.error));
        // Where there is nothing, it says so.
        const auto none = SettingsStore::openReadOnly(dir.filePath(u"none/quillo.db"_s));
        QVERIFY2(none.error.contains(u"ファイルがありません"_s), qPrintable(none.error));
    }

    // Opened for reading only, the store refuses every kind of write, and
    // the file keeps what it had.
    void aStoreOpenedReadOnlyRefusesAWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        QString period;
        {
            auto store = openOrFail(path);
            QVERIFY(store->writeValue(keys::name(1), u"山田"_s));
            Result read;
            period = store->ledger().openPeriod(read).id;
            QVERIFY(read);
        }
        auto opened = SettingsStore::openReadOnly(path);
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;

        const Result written = store.writeValue(keys::name(1), u"佐藤"_s);
        QVERIFY(!written);
        QCOMPARE(written.failure(), Failure::StoreNotWritable);
        QVERIFY2(written.error.contains(u"設定データに書き込めません"_s),
                 qPrintable(written.error));

        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = period;
        row.slot = 1;
        row.recordedAt = u"2026-04-01T09:00:00+09:00"_s;
        {
            SettingsStore::Batch batch(store);
            batch.write(keys::workedMinutes(1), u"60"_s);
            store.ledger().insertShift(batch, row);
            const Result committed = batch.commit();
            QVERIFY(!committed);
            QCOMPARE(committed.failure(), Failure::StoreNotWritable);
        }
        {
            SettingsStore::Batch batch(store);
            store.ledger().closePeriod(batch, u"2026-04-30T18:00:00+09:00"_s);
            QCOMPARE(batch.commit().failure(), Failure::StoreNotWritable);
        }
        opened.store.reset();

        auto reopened = openOrFail(path);
        QCOMPARE(test::readOrDie(*reopened, keys::name(1)), u"山田"_s);
        QCOMPARE(test::readOrDie(*reopened, keys::workedMinutes(1)), QString());
        Result read;
        QVERIFY(!reopened->ledger().shift(row.id, read));
        QCOMPARE(reopened->ledger().periods(read).size(), 1);
        QVERIFY2(read, qPrintable(read.error));
    }

    // Every write of a shift's row counts one more revision and records its
    // moment: the punch's clock-out, the owner's change, the withdrawal.
    void theRevisionGrowsWithEveryChange() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        Result read;
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = ledger.openPeriod(read).id;
        row.slot = 4;
        row.name = u"田中"_s;
        row.clockIn = row.roundedIn = row.recordedAt = u"2026-04-01T09:00:00+09:00"_s;
        row.open = true;
        const auto expect = [&](qint64 revision, const QString& at) {
            const auto found = ledger.revision(row.id, read);
            QVERIFY2(read, qPrintable(read.error));
            QVERIFY(found);
            QCOMPARE(found->revision, revision);
            QCOMPARE(found->changedAt, at);
        };
        const auto write = [&](auto&& change) {
            SettingsStore::Batch batch(*store);
            change(batch);
            commitOrFail(batch);
        };

        write([&](auto& batch) { ledger.insertShift(batch, row); });
        expect(1, row.recordedAt);
        row.clockOut = row.roundedOut = u"2026-04-01T12:00:00+09:00"_s;
        row.open = false;
        row.minutes = 180;
        row.days = 1;
        write([&](auto& batch) { ledger.closeShift(batch, row); });
        expect(2, row.clockOut);
        // A clock-out of a row no longer open writes nothing.
        write([&](auto& batch) { ledger.closeShift(batch, row); });
        expect(2, row.clockOut);
        row.minutes = 170;
        write([&](auto& batch) {
            ledger.changeShift(batch, row, u"2026-04-02T10:00:00+09:00"_s, u"休憩"_s);
        });
        expect(3, u"2026-04-02T10:00:00+09:00"_s);
        write([&](auto& batch) {
            ledger.withdrawShift(batch, row.id, u"2026-04-03T10:00:00+09:00"_s, u"誤り"_s);
        });
        expect(4, u"2026-04-03T10:00:00+09:00"_s);
        QCOMPARE(ledger.trail(row.id, read).size(), 2);
    }

    // The ledger's references hold: a shift of no period, or a trail entry
    // of no shift, is refused with the write's kind, and nothing is stored.
    void referencesAreEnforced() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = Ledger::newId(); // no such period
        row.slot = 1;
        row.recordedAt = u"2026-04-01T09:00:00+09:00"_s;
        SettingsStore::Batch batch(*store);
        batch.write(keys::workedMinutes(1), u"60"_s);
        store->ledger().insertShift(batch, row);
        const Result committed = batch.commit();
        QVERIFY(!committed);
        QCOMPARE(committed.failure(), Failure::StoreNotWritable);
        QVERIFY2(committed.error.contains(u"FOREIGN KEY"_s), qPrintable(committed.error));
        Result read;
        QVERIFY(!store->ledger().shift(row.id, read));
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(1)), QString());
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "test_schema.moc"
