#include "store/backups.h"
#include "store/choices.h"
#include "store/keys.h"
#include "store/settingsstore.h"
#include "support/storeread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QDate kToday(2026, 4, 15);

std::unique_ptr<SettingsStore> openStore(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        qFatal("cannot open the test store: %s", qPrintable(opened.error));
    return std::move(opened.store);
}

// Every key of the key table, each with a value of its own.
QList<QPair<StoreKey, QString>> everyKey() {
    QList<QPair<StoreKey, QString>> values;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const QString n = QString::number(k);
        values.append({keys::name(k), u"従業員 "_s + n});
        values.append({keys::wage(k), u"10"_s + n});
        values.append({keys::monthlyTransport(k), u"20"_s + n});
        values.append({keys::dailyTransport(k), u"30"_s + n});
        values.append({keys::workedMinutes(k), u"40"_s + n});
        values.append({keys::openShift(k), k % 2 ? u"9:00:00"_s : QString()});
        values.append({keys::workedDays(k), n});
    }
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        values.append({keys::switchState(n), u"1"_s});
    for (const auto unit :
         {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes, RoundingUnit::FifteenMinutes})
        values.append(
            {keys::rounding(unit), unit == RoundingUnit::ThirtyMinutes ? u"True"_s : u"False"_s});
    for (const auto choice : {BreakChoice::None, BreakChoice::ThirtyMinutes,
                              BreakChoice::SixtyMinutes})
        values.append({keys::breakChoice(choice),
                       choice == BreakChoice::None ? u"True"_s : u"False"_s});
    values.append({keys::resetDate(), u"2026/03/31 18:00:00"_s});
    values.append({keys::password(), u"pbkdf2-record"_s});
    values.append({keys::openingTime(), u"8:55:10"_s});
    values.append({keys::businessStart(), u"8:55:10"_s});
    return values;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void makeFile(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class BackupsTest : public QObject {
    Q_OBJECT
private slots:
    // The restore the README tells: the backup copied in as quillo.db of a
    // fresh folder opens as a sound store and holds every key, the last
    // commits (still in the live store's write-ahead log) included, and
    // nothing written after it was taken.
    void backupRestoresEveryKey() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        const auto values = everyKey();
        for (const auto& [key, value] : values)
            QVERIFY(store->writeValue(key, value));
        QVERIFY(QFile(dir.filePath(u"quillo.db-wal"_s)).size() > 0);

        QVERIFY(backups::makeDailyBackup(*store, kToday));
        const QString backup = dir.filePath(u"backups/quillo-20260415.db"_s);
        QVERIFY(QFile::exists(backup));
        QVERIFY(store->writeValue(keys::name(1), u"後から"_s));
        // Once a day: a second opening that day keeps the first backup.
        QVERIFY(backups::makeDailyBackup(*store, kToday));
        QCOMPARE(filesIn(dir.filePath(u"backups"_s)), QStringList{u"quillo-20260415.db"_s});

        QTemporaryDir fresh;
        QVERIFY(QFile::copy(backup, fresh.filePath(u"quillo.db"_s)));
        auto opened = SettingsStore::open(fresh.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        QCOMPARE(opened.keptAside, QString());
        for (const auto& [key, value] : values)
            QCOMPARE(test::readOrDie(*opened.store, key, u"<absent>"_s), value);

        // And in place, as the README says: the program closed, the backup
        // copied over quillo.db, the old write-ahead log and index removed.
        store.reset();
        const QString live = dir.filePath(u"quillo.db"_s);
        QVERIFY(QFile::remove(live));
        QVERIFY(QFile::copy(backup, live));
        QVERIFY(QFile::remove(live + u"-wal"_s));
        QFile::remove(live + u"-shm"_s);
        auto restored = SettingsStore::open(live);
        QVERIFY2(restored.store, qPrintable(restored.error));
        QCOMPARE(restored.keptAside, QString());
        for (const auto& [key, value] : values)
            QCOMPARE(test::readOrDie(*restored.store, key, u"<absent>"_s), value);
    }

    void keepsTheLastThirtyDaysAndTheFirstOfEachMonth_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expired");
        QTest::newRow("within 30 days, today included")
            << QStringList{u"quillo-20260317.db"_s, u"quillo-20260318.db"_s,
                           u"quillo-20260415.db"_s}
            << QStringList{};
        QTest::newRow("30 days back and older goes, unless first of its month")
            << QStringList{u"quillo-20260310.db"_s, u"quillo-20260316.db"_s,
                           u"quillo-20260317.db"_s}
            << QStringList{u"quillo-20260316.db"_s};
        QTest::newRow("first of each month stays for good")
            << QStringList{u"quillo-20250102.db"_s, u"quillo-20250103.db"_s,
                           u"quillo-20251231.db"_s, u"quillo-20260205.db"_s,
                           u"quillo-20260220.db"_s}
            << QStringList{u"quillo-20250103.db"_s, u"quillo-20260220.db"_s};
        QTest::newRow("only this program's own file names")
            << QStringList{u"quillo-20260101.db"_s,        u"quillo-20260102.db.part"_s,
                           u"Quillo-20260102.db"_s,        u"quillo-20260102.db~"_s,
                           u"quillo-20260102-2.db"_s,      u"quillo-20260231.db"_s,
                           u"quillo-2026010.db"_s,         u"my quillo-20260102.db"_s,
                           u"quillo-20260103.db.damaged"_s}
            << QStringList{};
        QTest::newRow("a clock set back removes nothing dated later")
            << QStringList{u"quillo-20260101.db"_s, u"quillo-20260501.db"_s,
                           u"quillo-20260502.db"_s}
            << QStringList{};
    }
    void keepsTheLastThirtyDaysAndTheFirstOfEachMonth() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expired);
        QCOMPARE(backups::expiredBackups(files, kToday), expired);
    }

    // The day's backup removes what is no longer kept, and nothing else.
    void dailyBackupRemovesOnlyExpiredBackups() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        const QString folder = dir.filePath(u"backups"_s);
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : {u"quillo-20260301.db"_s, u"quillo-20260302.db"_s,
                                    u"quillo-20260302.db.old"_s, u"notes.txt"_s})
            makeFile(folder + u'/' + name);
        // A copy cut short by a crash on this day leaves no trace.
        makeFile(folder + u"/quillo-20260415.db.part"_s, "torn");
        makeFile(folder + u"/quillo-20260415.db.part-journal"_s, "torn");

        QVERIFY(backups::makeDailyBackup(*store, kToday));
        QCOMPARE(filesIn(folder),
                 (QStringList{u"notes.txt"_s, u"quillo-20260301.db"_s, u"quillo-20260302.db.old"_s,
                              u"quillo-20260415.db"_s}));
    }

    void failedBackupSaysWhereAndWhy() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        makeFile(dir.filePath(u"backups"_s)); // a file where the folder belongs
        const Result made = backups::makeDailyBackup(*store, kToday);
        QVERIFY(!made.ok);
        QVERIFY2(made.error.contains(dir.filePath(u"backups"_s)), qPrintable(made.error));

        // An existing file is never replaced by a copy.
        const QString taken = dir.filePath(u"taken.db"_s);
        makeFile(taken, "mine");
        QVERIFY(!backups::copyStore(*store, taken));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }
};

QTEST_GUILESS_MAIN(BackupsTest)
#include "test_backups.moc"
