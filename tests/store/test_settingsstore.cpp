#include "store/keys.h"
#include "store/settingsstore.h"
#include "support/smalldisk.h"
#include "support/storeread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;

class SettingsStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> openStore(const QString& path) {
        auto opened = SettingsStore::open(path);
        if (!opened.store)
            qWarning("%s", qPrintable(opened.error));
        return std::move(opened.store);
    }

private slots:
    void absentKeysReadAsTheCallersDefault() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store);
        QCOMPARE(test::readOrDie(*store, keys::openingTime()), QString());
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(5), u"0"_s), u"0"_s);
        QCOMPARE(test::readOrDie(*store, keys::switchState(1)), QString());
    }

    void storedEmptyTextIsNotTheDefault() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store->writeValue(keys::workedMinutes(1), QString()));
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(1), u"0"_s), QString());
    }

    void sectionsAreIndependent() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store->writeValue(keys::workedMinutes(1), u"465"_s));
        QVERIFY(store->writeValue(keys::name(1), u"山田"_s));
        QCOMPARE(keys::name(1).key, keys::workedMinutes(1).key);
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(1)), u"465"_s);
        QCOMPARE(test::readOrDie(*store, keys::name(1)), u"山田"_s);
    }

    void valuesSurviveALaterRun() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        const QString text = u"  山田 花子　 "_s;
        {
            auto store = openStore(path);
            QVERIFY(store);
            QVERIFY(store->writeValue(keys::name(3), text));
            QVERIFY(store->writeValue(keys::name(3), text + u"x"_s)); // replaces
            QVERIFY(store->writeValue(u"mysave9"_s, u"myd999"_s, QString(5000, u'あ')));
        }
        auto store = openStore(path);
        QCOMPARE(test::readOrDie(*store, keys::name(3)), text + u"x"_s);
        QCOMPARE(test::readOrDie(*store, {u"mysave9"_s, u"myd999"_s}), QString(5000, u'あ'));
    }

    // The last close moves the write-ahead log into the file and leaves the
    // log empty, so the next run does not find the same pages again and copy
    // them back (with three syncs) at every close after it.
    void closeLeavesTheLogEmptyAndTheValuesInTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        {
            auto store = openStore(path);
            QVERIFY(store);
            for (int k = 1; k <= keys::kSlotCount; ++k)
                QVERIFY(store->writeValue(keys::name(k), u"従業員"_s + QString::number(k)));
            QVERIFY(QFileInfo(path + u"-wal"_s).size() > 0);
        }
        QCOMPARE(QFileInfo(path + u"-wal"_s).size(), 0);
        const qint64 fileSize = QFileInfo(path).size();
        {
            auto store = openStore(path);
            QCOMPARE(test::readOrDie(*store, keys::name(10)), u"従業員10"_s);
        }
        QCOMPARE(QFileInfo(path + u"-wal"_s).size(), 0);
        QCOMPARE(QFileInfo(path).size(), fileSize);
    }

    // Reads answered from one query give what one read per key gives: the
    // stored text, the empty text stored, the caller's default for an absent
    // key; and a write meanwhile is seen by the reads after it.
    void readsAtOnceAnswerAsSingleReads() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store->writeValue(keys::name(1), u"山田"_s));
        QVERIFY(store->writeValue(keys::name(2), QString()));
        QVERIFY(store->writeValue(keys::workedMinutes(1), u"465"_s));
        Result status;
        {
            const SettingsStore::ReadAtOnce atOnce(*store);
            QCOMPARE(store->readValue(keys::name(1), status), u"山田"_s);
            QCOMPARE(store->readValue(keys::name(2), status, u"0"_s), QString());
            QCOMPARE(store->readValue(keys::name(3), status, u"0"_s), u"0"_s);
            // The same key number in the other section is another value.
            QCOMPARE(store->readValue(keys::workedMinutes(1), status), u"465"_s);
            QCOMPARE(store->readValue(keys::name(1).section, keys::workedMinutes(1).key, status),
                     u"山田"_s);
            QVERIFY(store->writeValue(keys::name(1), u"佐藤"_s));
            QCOMPARE(store->readValue(keys::name(1), status), u"佐藤"_s);
        }
        QVERIFY(status);
    }

    void readsAtOnceReportAFailedQuery() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store->writeValue(keys::name(1), u"山田"_s));
        store->setFaultHook([](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Read ? SQLITE_IOERR : SQLITE_OK;
        });
        Result status;
        {
            const SettingsStore::ReadAtOnce atOnce(*store);
            store->setFaultHook({});
            QCOMPARE(store->readValue(keys::name(1), status, u"?"_s), u"?"_s);
        }
        QVERIFY(!status);
        QVERIFY(status.error.contains(store->path()));
        // Afterwards the reads go to the file again.
        Result later;
        QCOMPARE(store->readValue(keys::name(1), later), u"山田"_s);
        QVERIFY(later);
    }

    // Reads within a snapshot all see the file as the first of them found it,
    // though another connection writes between them; after it they see the
    // write, and the store writes again: no transaction is left open.
    void snapshotReadsOneViewOfTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        auto other = openStore(path);
        QVERIFY(store->writeValue(keys::name(1), u"山田"_s));
        Result status;
        {
            const SettingsStore::Snapshot together(*store);
            QCOMPARE(store->readValue(keys::name(1), status), u"山田"_s);
            QVERIFY(other->writeValue(keys::name(1), u"佐藤"_s));
            QVERIFY(other->writeValue(keys::name(2), u"鈴木"_s));
            QCOMPARE(store->readValue(keys::name(1), status), u"山田"_s);
            QCOMPARE(store->readValue(keys::name(2), status), QString());
        }
        QVERIFY(status);
        QCOMPARE(test::readOrDie(*store, keys::name(1)), u"佐藤"_s);
        QVERIFY(store->writeValue(keys::name(3), u"田中"_s));
        QCOMPARE(test::readOrDie(*other, keys::name(3)), u"田中"_s);
    }

    void batchLandsWholeOrNotAtAll() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        QVERIFY(store->writeValue(keys::workedDays(1), u"3"_s));
        {
            SettingsStore::Batch batch(*store);
            batch.write(keys::workedDays(1), u"4"_s);
            batch.write(keys::workedDays(2), u"1"_s);
            // dropped without commit: a crash before the commit
        }
        QCOMPARE(test::readOrDie(*store, keys::workedDays(1)), u"3"_s);
        QCOMPARE(test::readOrDie(*store, keys::workedDays(2), u"absent"_s), u"absent"_s);
        {
            SettingsStore::Batch batch(*store);
            for (int slot = 1; slot <= keys::kSlotCount; ++slot)
                batch.write(keys::workedDays(slot), QString::number(slot));
            QVERIFY(batch.commit());
        }
        auto later = openStore(path);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot)
            QCOMPARE(test::readOrDie(*later, keys::workedDays(slot)), QString::number(slot));
    }

    // The many-key write lays every text side by side before it binds them:
    // texts of other scripts, empty ones and a key written twice must still
    // land as the writes one by one would leave them.
    void manyKeysInOneWriteLandAsWrittenOneByOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        QVERIFY(store->writeValue(keys::openShift(1), u"9:07"_s));
        QVERIFY(store->writeValue(keys::workedDays(2), u"5"_s));
        const QList<std::pair<StoreKey, QString>> values{
            {keys::name(1), u"山田 太郎"_s},
            {keys::openShift(1), QString()},
            {{u"区分"_s, u"キー"_s}, u"Nguyễn 𠮷"_s},
            {keys::workedDays(2), u"5"_s},
            {keys::name(1), u"鈴木"_s},
            {keys::workedMinutes(3), u"480.5"_s},
        };
        {
            SettingsStore::Batch batch(*store);
            batch.write(values);
            QVERIFY(batch.commit());
        }
        auto later = openStore(path);
        QCOMPARE(test::readOrDie(*later, keys::name(1)), u"鈴木"_s);
        QCOMPARE(test::readOrDie(*later, keys::openShift(1), u"absent"_s), QString());
        QCOMPARE(test::readOrDie(*later, {u"区分"_s, u"キー"_s}), u"Nguyễn 𠮷"_s);
        QCOMPARE(test::readOrDie(*later, keys::workedDays(2)), u"5"_s);
        QCOMPARE(test::readOrDie(*later, keys::workedMinutes(3)), u"480.5"_s);
    }

    // The store checkpoints its write-ahead log itself: at every commit that
    // takes it to 64 pages, so it never grows without end, and from half of
    // that when told no one waits, so that the next commit, not a punch's,
    // starts it afresh. Below half the log is left as it is.
    void logIsCheckpointedAtItsLimitAndAheadOfIt() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        // Pages in the log, as its index (the -shm file) records them.
        const auto logPages = [&path] {
            QFile index(path + u"-shm"_s);
            quint32 pages = 0;
            if (index.open(QIODevice::ReadOnly)) {
                const QByteArray header = index.read(20);
                if (header.size() == 20)
                    std::memcpy(&pages, header.constData() + 16, sizeof pages);
            }
            return pages;
        };
        int written = 0;
        const auto writeOne = [&] {
            const StoreKey key = keys::workedDays(1 + written % keys::kSlotCount);
            return store->writeValue(key, QString::number(++written));
        };
        quint32 most = 0;
        for (int n = 0; n < 200; ++n) {
            QVERIFY(writeOne());
            most = std::max(most, logPages());
        }
        QCOMPARE_GT(most, 32u);
        QCOMPARE_LE(most, 64u);

        while (logPages() < 40 && written < 400)
            QVERIFY(writeOne());
        QCOMPARE_GE(logPages(), 40u);
        store->checkpointAhead();
        QVERIFY(writeOne());
        QCOMPARE(logPages(), 1u);

        store->checkpointAhead();
        QVERIFY(writeOne());
        QCOMPARE(logPages(), 2u);
        QCOMPARE(test::readOrDie(*store, keys::workedDays(1 + (written - 1) % keys::kSlotCount)),
                 QString::number(written));
    }

    void failedReadIsAnErrorNotAnAbsentKey() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"q.db"_s));
        QVERIFY(store->writeValue(keys::workedMinutes(1), u"465"_s));
        QVERIFY(store->writeValue(keys::workedMinutes(2), u"30"_s));
        int reads = 0;
        store->setFaultHook([&reads](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Read && ++reads == 1 ? SQLITE_IOERR : SQLITE_OK;
        });
        Result status;
        QCOMPARE(store->readValue(keys::workedMinutes(1), status, u"0"_s), u"0"_s);
        QVERIFY(!status.ok);
        QVERIFY2(status.error.contains(store->path()) &&
                     status.error.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR))),
                 qPrintable(status.error));
        // Later reads work, but the first failure is what the status keeps.
        const QString first = status.error;
        QCOMPARE(store->readValue(keys::workedMinutes(2), status, u"0"_s), u"30"_s);
        QCOMPARE(status.error, first);
        QVERIFY(!status.ok);
    }

    void batchWithAFailedWriteStoresNothing_data() {
        QTest::addColumn<int>("failingWrite"); // 1-based; 0: the commit fails
        QTest::newRow("first write") << 1;
        QTest::newRow("middle write") << 5;
        QTest::newRow("last write") << 10;
        QTest::newRow("commit") << 0;
    }
    void batchWithAFailedWriteStoresNothing() {
        QFETCH(int, failingWrite);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot)
            QVERIFY(store->writeValue(keys::workedDays(slot), u"old"_s));
        int writes = 0;
        store->setFaultHook([&](SettingsStore::Operation op) {
            if (op == SettingsStore::Operation::Write)
                return ++writes == failingWrite ? SQLITE_FULL : SQLITE_OK;
            return op == SettingsStore::Operation::Commit && failingWrite == 0 ? SQLITE_FULL
                                                                               : SQLITE_OK;
        });
        Result status;
        {
            SettingsStore::Batch batch(*store);
            for (int slot = 1; slot <= keys::kSlotCount; ++slot)
                batch.write(keys::workedDays(slot), u"new"_s);
            status = batch.commit();
        }
        QVERIFY(!status.ok);
        QVERIFY2(status.error.contains(path) &&
                     status.error.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))),
                 qPrintable(status.error));
        // Nothing of it, neither in this connection nor on disk.
        store->setFaultHook({});
        auto other = openStore(path);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            QCOMPARE(test::readOrDie(*store, keys::workedDays(slot)), u"old"_s);
            QCOMPARE(test::readOrDie(*other, keys::workedDays(slot)), u"old"_s);
        }
        // The failed batch left no transaction open behind it.
        QVERIFY(store->writeValue(keys::workedDays(1), u"after"_s));
        QCOMPARE(test::readOrDie(*other, keys::workedDays(1)), u"after"_s);
    }

    void damagedFileIsKeptAsideNotOverwritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        const QByteArray garbage(8192, 'x');
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        auto opened = SettingsStore::open(path);
        QVERIFY(opened.store);
        QVERIFY(!opened.keptAside.isEmpty());
        QFile aside(opened.keptAside);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), garbage);
        QVERIFY(opened.store->writeValue(keys::name(1), u"a"_s));
        QCOMPARE(test::readOrDie(*opened.store, keys::name(1)), u"a"_s);
    }

    // A file SQLite opens, with a page inside it damaged, is kept aside too.
    void damagedPageIsKeptAside() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        QVERIFY(openStore(path)->writeValue(keys::name(1), u"山田"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        QVERIFY(file.size() > 2 * pageSize);
        // The last page, past the schema on the first: a b-tree page whose
        // header no longer makes sense.
        QVERIFY(file.seek(file.size() - pageSize));
        QVERIFY(file.write(QByteArray(int(pageSize), '\x5a')) == pageSize);
        file.close();
        auto opened = SettingsStore::open(path);
        QVERIFY(opened.store);
        QVERIFY(!opened.keptAside.isEmpty());
        QVERIFY(QFileInfo::exists(opened.keptAside));
        QCOMPARE(test::readOrDie(*opened.store, keys::name(1)), QString());
    }

    void unwritableFolderIsReportedWithTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        std::optional<test::ReadOnlyFolder> readOnly(std::in_place, dir.path());
        if (!readOnly->made())
            QSKIP(readOnly->why());
        auto opened = SettingsStore::open(path);
        readOnly.reset();
        QVERIFY(!opened.store);
        QVERIFY2(opened.error.contains(path), qPrintable(opened.error));
    }

    void missingFolderIsNotMadeHere() {
        // The program makes the folder at start, before the lock that lives
        // in it; a store that made it too would hide a start-up that did not.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"missing/q.db"_s);
        auto opened = SettingsStore::open(path);
        QVERIFY(!opened.store);
        QVERIFY(!opened.ok);
        QVERIFY2(opened.error.contains(path), qPrintable(opened.error));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"missing"_s)));
    }

    void failedWriteIsNotReportedAsDone() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.db"_s);
        auto store = openStore(path);
        QVERIFY(store->writeValue(keys::name(1), u"a"_s));
        // Another connection holds the write lock past the busy timeout.
        auto other = openStore(path);
        SettingsStore::Batch holding(*other);
        holding.write(keys::name(2), u"b"_s);
        const auto status = store->writeValue(keys::name(1), u"changed"_s);
        QVERIFY(!status.ok);
        QVERIFY2(status.error.contains(path), qPrintable(status.error));
        QCOMPARE(test::readOrDie(*store, keys::name(1)), u"a"_s);
    }
};

QTEST_APPLESS_MAIN(SettingsStoreTest)
#include "test_settingsstore.moc"
