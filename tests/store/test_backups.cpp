/*
 * Checks that a daily backup can be restored to a working store, that only expired copies are
 * removed, and that a failed copy is reported. Helpers fill a real store in a temporary folder
 * with keys and ledger shifts, makeDailyBackup copies it, and the copy is opened again through
 * SettingsStore and compared with what was written. The rule for what expires is tested apart from
 * the disk, on plain lists of file names. The day is passed in throughout, so results do not
 * depend on the machine's clock.
 */
#include "store/backups.h"
#include "store/choices.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/storeread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// The thirty days kept run from 17 March to 15 April, both included, so 16 March is the first day
// outside. The dates in the tests below are chosen around that edge and have to move with this
// one.
const QDate kToday(2026, 4, 15);

// The caller owns the store and closes it by letting the pointer go. The explicit move is needed
// because a member of a local object is not moved by a plain return.
std::unique_ptr<SettingsStore> openStore(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        qFatal("cannot open the test store: %s", qPrintable(opened.error));
    return std::move(opened.store);
}

// Every key of the key table, each with a value of its own.
QList<QPair<StoreKey, QString>> everyKey() {
    // The prefix tells the keys of one slot apart and the number tells the slots apart: slot 3 has
    // wage 103, transport 203 and 303, minutes 403. A value restored under the wrong key would
    // therefore show. A new key has to be added here by hand to be covered.
    QList<QPair<StoreKey, QString>> values;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const QString n = QString::number(k);
        values.append({keys::name(k), u"従業員 "_s + n});
        values.append({keys::wage(k), u"10"_s + n});
        values.append({keys::monthlyTransport(k), u"20"_s + n});
        values.append({keys::dailyTransport(k), u"30"_s + n});
        values.append({keys::workedMinutes(k), u"40"_s + n});
        // Odd slots have an open clock-in and even ones an empty value, so the backup is also
        // tested with keys that exist but hold nothing.
        values.append({keys::openShift(k), k % 2 ? u"9:00:00"_s : QString()});
        values.append({keys::workedDays(k), n});
    }
    for (int n = 1; n <= keys::kSwitchCount; ++n)
        values.append({keys::switchState(n), u"1"_s});
    // One choice of the group is True and the others False, as in the break choices below.
    for (const auto unit :
         {RoundingUnit::OneHour, RoundingUnit::ThirtyMinutes, RoundingUnit::FifteenMinutes})
        values.append(
            {keys::rounding(unit), unit == RoundingUnit::ThirtyMinutes ? u"True"_s : u"False"_s});
    for (const auto choice :
         {BreakChoice::None, BreakChoice::ThirtyMinutes, BreakChoice::SixtyMinutes})
        values.append(
            {keys::breakChoice(choice), choice == BreakChoice::None ? u"True"_s : u"False"_s});
    values.append({keys::resetDate(), u"2026/03/31 18:00:00"_s});
    values.append({keys::password(), u"pbkdf2-record"_s});
    values.append({keys::openingTime(), u"8:55:10"_s});
    values.append({keys::businessStart(), u"8:55:10"_s});
    return values;
}

// Every slot's rows of the open period, as the ledger gives them.
QList<ShiftRow> shiftsIn(const SettingsStore& store) {
    // The same Result goes to each read and is looked at once at the end. Rows come slot by slot
    // in ascending order, which makes two of these lists comparable with a plain QCOMPARE.
    Result read;
    const QString period = store.ledger().openPeriod(read).id;
    QList<ShiftRow> rows;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        rows += store.ledger().shifts(period, slot, read);
    if (!read)
        qFatal("cannot read the ledger: %s", qPrintable(read.error));
    return rows;
}

// Three closed shifts for each of the first three slots, written as punches
// write them, and the whole open period's rows read back.
QList<ShiftRow> someShifts(SettingsStore& store) {
    Result read;
    const QString period = store.ledger().openPeriod(read).id;
    // The nine rows, three days for each of three slots, go in through one batch and are stored by
    // the single commit below.
    SettingsStore::Batch batch(store);
    for (int slot = 1; slot <= 3; ++slot) {
        for (int day = 1; day <= 3; ++day) {
            // The zero is part of the text, so this form holds only for days 1 to 9.
            const QString date = u"2026-04-0"_s + QString::number(day);
            ShiftRow row;
            row.id = Ledger::newId();
            row.periodId = period;
            row.slot = slot;
            row.name = u"従業員 "_s + QString::number(slot);
            // The times agree with the 30-minute unit: 9:07 goes up to 9:30 and 17:52 down to
            // 17:30, which leaves eight hours, the 480 minutes stored below.
            row.clockIn = date + u"T09:07:00+09:00"_s;
            row.roundedIn = date + u"T09:30:00+09:00"_s;
            row.clockOut = date + u"T17:52:00+09:00"_s;
            row.roundedOut = date + u"T17:30:00+09:00"_s;
            row.unitIn = row.unitOut = 30;
            row.minutes = 480;
            row.days = 1;
            // Taken from the shift and not from the real time, so the row's times are the same on
            // each run.
            row.recordedAt = row.clockIn;
            store.ledger().insertShift(batch, row);
        }
    }
    // The read of the period id is checked here too, together with the commit, and both error
    // texts are joined because either may be the cause.
    if (const Result committed = batch.commit(); !committed || !read)
        qFatal("cannot write the shifts: %s", qPrintable(committed.error + read.error));
    // Returns the rows as the store gives them, so the later comparison with the backup sets one
    // read against another.
    return shiftsIn(store);
}

// Hidden files are included so that a leftover cannot escape the exact lists the tests compare
// with.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Creates the file or empties an existing one. A short write aborts the run as well, so a test
// never goes on with a half-made file.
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
    // fresh folder opens as a sound store and holds every key and every
    // shift of the ledger, the last
    // commits (still in the live store's write-ahead log) included, and
    // nothing written after it was taken.
    void backupRestoresEveryKey() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        const auto values = everyKey();
        for (const auto& [key, value] : values)
            QVERIFY(store->writeValue(key, value));
        const QList<ShiftRow> shifts = someShifts(*store);
        // Confirms the premise of the test: there is data in the write-ahead log, so the backup
        // has to take in more than the main file to be complete.
        QVERIFY(QFile(dir.filePath(u"quillo.db-wal"_s)).size() > 0);

        QVERIFY(backups::makeDailyBackup(*store, kToday));
        const QString backup = dir.filePath(u"backups/quillo-20260415.db"_s);
        QVERIFY(QFile::exists(backup));
        // If the second call below replaced the backup, the restored name of slot 1 would be this
        // text instead of the one from everyKey.
        QVERIFY(store->writeValue(keys::name(1), u"後から"_s));
        // Once a day: a second opening that day keeps the first backup.
        QVERIFY(backups::makeDailyBackup(*store, kToday));
        QCOMPARE(filesIn(dir.filePath(u"backups"_s)), QStringList{u"quillo-20260415.db"_s});

        // Only the single file is copied here, with no log beside it, so all the data has to be
        // inside it.
        QTemporaryDir fresh;
        QVERIFY(QFile::copy(backup, fresh.filePath(u"quillo.db"_s)));
        auto opened = SettingsStore::open(fresh.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        QCOMPARE(opened.keptAside, QString());
        // The "<absent>" fallback separates a lost key from an empty one, which matters for the
        // even slots' clock-ins.
        for (const auto& [key, value] : values)
            QCOMPARE(test::readOrDie(*opened.store, key, u"<absent>"_s), value);
        QCOMPARE(shiftsIn(*opened.store), shifts);

        // And in place, as the README says: the program closed, the backup
        // copied over quillo.db, the old write-ahead log and index removed.
        store.reset();
        const QString live = dir.filePath(u"quillo.db"_s);
        // The old file has to go first because QFile::copy does not overwrite. It held the later
        // name of slot 1, so the checks below also show that the restore brings the earlier value
        // back.
        QVERIFY(QFile::remove(live));
        QVERIFY(QFile::copy(backup, live));
        // The log belongs to the database just removed and must not be there when the restored
        // file is opened, or its contents could be applied to the wrong database. Since remove
        // fails on a missing file, this also requires the log to be present.
        QVERIFY(QFile::remove(live + u"-wal"_s));
        // The result is not checked, so the restore works the same whether or not closing left the
        // index file behind.
        QFile::remove(live + u"-shm"_s);
        auto restored = SettingsStore::open(live);
        QVERIFY2(restored.store, qPrintable(restored.error));
        QCOMPARE(restored.keptAside, QString());
        for (const auto& [key, value] : values)
            QCOMPARE(test::readOrDie(*restored.store, key, u"<absent>"_s), value);
        QCOMPARE(shiftsIn(*restored.store), shifts);
    }

    // These are names only, with no files behind them. The expected lists keep the order of the
    // input, since QCOMPARE on lists is sensitive to order.
    void keepsTheLastThirtyDaysAndTheFirstOfEachMonth_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expired");
        // 17 March is 29 days back and so the oldest day inside the window.
        QTest::newRow("within 30 days, today included")
            << kToday
            << QStringList{u"quillo-20260317.db"_s, u"quillo-20260318.db"_s,
                           u"quillo-20260415.db"_s}
            << QStringList{};
        // The first of a month means its earliest backup in the list, not the 1st: 10 March stays
        // for that reason, 16 March is 30 days back and goes, and 17 March is still inside the
        // window.
        QTest::newRow("30 days back and older goes, unless first of its month")
            << kToday
            << QStringList{u"quillo-20260310.db"_s, u"quillo-20260316.db"_s,
                           u"quillo-20260317.db"_s}
            << QStringList{u"quillo-20260316.db"_s};
        // Age does not matter for a month's earliest file: 2 January 2025 stays and 3 January
        // goes. 31 December stays as the only one of its month, and of the two in February the 5th
        // stays and the 20th goes.
        QTest::newRow("first of each month stays for good")
            << kToday
            << QStringList{u"quillo-20250102.db"_s, u"quillo-20250103.db"_s,
                           u"quillo-20251231.db"_s, u"quillo-20260205.db"_s,
                           u"quillo-20260220.db"_s}
            << QStringList{u"quillo-20250103.db"_s, u"quillo-20260220.db"_s};
        // The valid name of 1 January takes the place of that month's first, so a look-alike for 2
        // or 3 January that was accepted as a backup would turn up as expired. 31 February has the
        // right form but is no date.
        QTest::newRow("only this program's own file names")
            << kToday << QStringList{u"quillo-20260101.db"_s,        u"quillo-20260102.db.part"_s,
                                     u"Quillo-20260102.db"_s,        u"quillo-20260102.db~"_s,
                                     u"quillo-20260102-2.db"_s,      u"quillo-20260231.db"_s,
                                     u"quillo-2026010.db"_s,         u"my quillo-20260102.db"_s,
                                     u"quillo-20260103.db.damaged"_s}
            << QStringList{};
        // 2 May is not the first of its month in the list and still stays, because a date after
        // today does not count as old.
        QTest::newRow("a clock set back removes nothing dated later")
            << kToday
            << QStringList{u"quillo-20260101.db"_s, u"quillo-20260501.db"_s,
                           u"quillo-20260502.db"_s}
            << QStringList{};
        // The same month of another year is a month of its own.
        QTest::newRow("across years")
            << QDate(2027, 3, 15)
            << QStringList{u"quillo-20260105.db"_s, u"quillo-20270110.db"_s,
                           u"quillo-20270111.db"_s}
            << QStringList{u"quillo-20270111.db"_s};
    }
    void keepsTheLastThirtyDaysAndTheFirstOfEachMonth() {
        QFETCH(QDate, today);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expired);
        // The function only picks names from the list; removing the files is left to the daily
        // backup tested below.
        QCOMPARE(backups::expiredBackups(files, today), expired);
    }

    // The day's backup removes what is no longer kept, and nothing else.
    void dailyBackupRemovesOnlyExpiredBackups() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        const QString folder = dir.filePath(u"backups"_s);
        QVERIFY(QDir().mkpath(folder));
        // 1 March is the first of its month and stays, while 2 March is 44 days back and has to
        // go. The other two names are not backups and must survive.
        for (const QString& name : {u"quillo-20260301.db"_s, u"quillo-20260302.db"_s,
                                    u"quillo-20260302.db.old"_s, u"notes.txt"_s})
            makeFile(folder + u'/' + name);
        // A copy cut short by a crash, on this day or an earlier one, leaves
        // no trace; a name that only looks like one stays.
        for (const QString& name :
             {u"quillo-20260415.db.part"_s, u"quillo-20260415.db.part-journal"_s,
              u"quillo-20260320.db.part"_s, u"quillo-20260320.db.part-journal"_s})
            makeFile(folder + u'/' + name, "torn");
        makeFile(folder + u"/quillo-20260320.db.partial"_s);

        QVERIFY(backups::makeDailyBackup(*store, kToday));
        // The full list proves both sides at once: the expired backup and the four torn files are
        // gone, and today's backup is the only addition.
        QCOMPARE(filesIn(folder),
                 (QStringList{u"notes.txt"_s, u"quillo-20260301.db"_s, u"quillo-20260302.db.old"_s,
                              u"quillo-20260320.db.partial"_s, u"quillo-20260415.db"_s}));
    }

    void failedBackupSaysWhereAndWhy() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath(u"quillo.db"_s));
        makeFile(dir.filePath(u"backups"_s)); // a file where the folder belongs
        const Result made = backups::makeDailyBackup(*store, kToday);
        QVERIFY(!made.ok);
        // The message has to contain the folder's path, so that whoever reads it can find the
        // obstacle.
        QVERIFY2(made.error.contains(dir.filePath(u"backups"_s)), qPrintable(made.error));

        // An existing file is never replaced by a copy.
        const QString taken = dir.filePath(u"taken.db"_s);
        makeFile(taken, "mine");
        // The target lies outside the blocked folder, so this refusal comes from the existing file
        // and not from the obstacle above.
        QVERIFY(!backups::copyStore(*store, taken));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The failed call must not have emptied or shortened the file, which the return value
        // alone would not reveal.
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }
};

// The store and its backups need no widgets, so the tests run with a core application and no
// display.
QTEST_GUILESS_MAIN(BackupsTest)
#include "test_backups.moc"
