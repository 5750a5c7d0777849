/*
 * Runs copyRecords on real temporary folders and then inspects the disk: which folder the copy
 * got, what it holds, and whether its logs and store values match the source. Each test builds its
 * own Shop as the source and a separate temporary directory as the destination. The moment is
 * fixed and passed in, so the copy's folder name is known beforehand; the tests on name clashes
 * rely on that to occupy the name first.
 */
#include "clock/recordscopy.h"

#include "clock/attendancelog.h"
#include "store/keys.h"
#include "support/storeread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Gives the folder name quillo-20260415-183005. One day earlier, it also stamps the archived log.
const QDateTime kMoment(QDate(2026, 4, 15), QTime(18, 30, 5));

// An unreadable file yields the same empty array as an empty one, so the folder listings are
// compared before the bytes.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries count too, so a stray file fails an exact comparison. The order is by name, and
// expected lists must be written in that order.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A shop whose logs share the store's folder, as in the tests' workspaces,
// with one log cleared into the archive and one kept.
struct Shop {
    // Declared first because logs and the store's path are built from it. It is also destroyed
    // last, after the store has been released.
    QTemporaryDir dir;
    QDir logs{dir.path()};
    std::unique_ptr<SettingsStore> store;

    Shop() {
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        if (!opened.store)
            qFatal("cannot open the test store: %s", qPrintable(opened.error));
        store = std::move(opened.store);
        // The order matters: the first clock-out is what clear() moves to the archive, and the
        // clock-in after it starts the log that is kept. qFatal ends the process, where a QVERIFY
        // would only leave the constructor and let the test run on.
        if (!store->writeValue(keys::name(1), u"山田"_s) ||
            !AttendanceLog(logs, u"山田"_s).appendClockOut(u"17:00:00"_s) ||
            !AttendanceLog(logs, u"山田"_s).clear(kMoment.addDays(-1)) ||
            !AttendanceLog(logs, u"山田"_s).appendClockIn(QDate(2026, 4, 15), u"9:00:00"_s) ||
            !AttendanceLog(logs, u"佐藤"_s).touch())
            qFatal("cannot set the shop up");
    }
};

} // namespace

class RecordsCopyTest : public QObject {
    Q_OBJECT
private slots:
    void copiesTheStoreTheLogsAndTheArchive() {
        Shop shop;
        QTemporaryDir stick;
        const RecordsCopy copy = copyRecords(*shop.store, shop.logs, stick.path(), kMoment);
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QCOMPARE(copy.folder, stick.filePath(u"quillo-20260415-183005"_s));
        // The exact list also shows that no .part folder is left beside a finished copy.
        QCOMPARE(entries(stick.path()), QStringList{u"quillo-20260415-183005"_s});
        QCOMPARE(entries(copy.folder), (QStringList{u"attendance"_s, u"quillo.db"_s}));
        // The store's own files beside the logs are not copied as files.
        QCOMPARE(entries(copy.folder + u"/attendance"_s),
                 (QStringList{u"archive"_s, u"佐藤"_s, u"山田"_s}));
        for (const QString& name : {u"佐藤"_s, u"山田"_s})
            QCOMPARE(bytesOf(copy.folder + u"/attendance/"_s + name),
                     bytesOf(shop.logs.filePath(name)));
        // The log's name followed by the moment given to clear(): 15 April 18:30:05 less one day.
        const QString archived = u"山田_2026-04-14_18-30-05"_s;
        QCOMPARE(entries(copy.folder + u"/attendance/archive"_s), QStringList{archived});
        QCOMPARE(bytesOf(copy.folder + u"/attendance/archive/"_s + archived),
                 bytesOf(AttendanceLog::archiveFolder(shop.logs) + u'/' + archived));

        // The store is checked by opening the copy and reading a value back, not by comparing
        // bytes.
        auto restored = SettingsStore::open(copy.folder + u"/quillo.db"_s);
        QVERIFY2(restored.store, qPrintable(restored.error));
        QCOMPARE(test::readOrDie(*restored.store, keys::name(1)), u"山田"_s);
    }

    // A second copy in the same second goes beside the first, which stays.
    void neverOverwritesAnEarlierCopy() {
        Shop shop;
        QTemporaryDir stick;
        const RecordsCopy first = copyRecords(*shop.store, shop.logs, stick.path(), kMoment);
        QVERIFY(first.ok);
        // Changing the name between the copies tells them apart: had the second replaced the
        // first, the first folder's store would read the new name below.
        QVERIFY(shop.store->writeValue(keys::name(1), u"後から"_s));
        const RecordsCopy second = copyRecords(*shop.store, shop.logs, stick.path(), kMoment);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.folder, stick.filePath(u"quillo-20260415-183005-2"_s));
        auto earlier = SettingsStore::open(first.folder + u"/quillo.db"_s);
        QCOMPARE(test::readOrDie(*earlier.store, keys::name(1)), u"山田"_s);
    }

    void failureNamesThePlace() {
        Shop shop;
        QTemporaryDir stick;
        // This folder is never created, and the empty listing at the end shows that copyRecords
        // does not create it either.
        const QString missing = stick.filePath(u"gone"_s);
        const RecordsCopy copy = copyRecords(*shop.store, shop.logs, missing, kMoment);
        QVERIFY(!copy.ok);
        QVERIFY2(copy.error.contains(missing), qPrintable(copy.error));
        QVERIFY(copy.folder.isEmpty());
        QCOMPARE(entries(stick.path()), QStringList());
    }

    // What a copy cut short left behind is neither taken for a whole copy
    // nor touched: the next copy goes beside it.
    void passesByACopyCutShort() {
        Shop shop;
        QTemporaryDir stick;
        // mkpath makes a directory even of the last part, where a real copy would have a log file.
        // Finding it still a directory afterwards shows that nothing was written over it.
        const QString torn = stick.filePath(u"quillo-20260415-183005.part/attendance/山田"_s);
        QVERIFY(QDir().mkpath(torn));
        const RecordsCopy copy = copyRecords(*shop.store, shop.logs, stick.path(), kMoment);
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QCOMPARE(copy.folder, stick.filePath(u"quillo-20260415-183005-2"_s));
        QVERIFY(QFileInfo(torn).isDir());
        // The hyphen sorts before the full stop, so the finished copy comes first.
        QCOMPARE(entries(stick.path()),
                 (QStringList{u"quillo-20260415-183005-2"_s, u"quillo-20260415-183005.part"_s}));
    }
};

QTEST_GUILESS_MAIN(RecordsCopyTest)
#include "test_recordscopy.moc"
