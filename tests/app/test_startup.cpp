// Start-up after a crash or damage: the program either works with what was
// stored or says clearly what is wrong; it never silently starts an empty shop.

#include "app/startup.h"
#include "clock/attendancelog.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/schema.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"
#include "support/fakes.h"
#include "support/workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

class StartupTest : public QObject {
    Q_OBJECT

    int run(const QString& storePath, test::FakeMessageService& messages) {
        StartupOptions options;
        options.storePath = storePath;
        options.logDir = QFileInfo(storePath).absolutePath();
        options.quitWhenShown = true;
        return runQuillo(*qApp, options, messages);
    }

    // A file that opens as a database and fails its check: the header, then
    // a page of noise.
    static bool writeDamagedStore(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xee')) == 4096;
    }

private slots:
    void leftoverWriteAheadLogKeepsItsCommits() {
        QTemporaryDir live, crashed;
        const QString livePath = live.filePath(u"quillo.db"_s);
        auto opened = SettingsStore::open(livePath);
        QVERIFY(opened.store->writeValue(keys::name(1), u"山田"_s));
        // Copying the files while the store is open is what a crash leaves:
        // the commit sits in the write-ahead log, not yet in the database.
        QVERIFY(QFile::exists(livePath + u"-wal"_s));
        for (const char* suffix : {"", "-wal"})
            QVERIFY(QFile::copy(livePath + QLatin1StringView(suffix),
                                crashed.filePath(u"quillo.db"_s) + QLatin1StringView(suffix)));

        test::FakeMessageService messages;
        QCOMPARE(run(crashed.filePath(u"quillo.db"_s), messages), 0);
        // A roster was found: no first-run message, no damage notice.
        QCOMPARE(messages.messages.size(), 0);
        auto reopened = SettingsStore::open(crashed.filePath(u"quillo.db"_s));
        QCOMPARE(test::readOrDie(*reopened.store, keys::name(1)), u"山田"_s);
    }

    // The start writes the log records the store still owes, once, and tells
    // the owner of a shift whose moments do not read.
    void startWritesWhatIsOwedAndTellsWhatDoesNotRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        const QString id = u"4b1d7a3e-0000-4000-8000-000000000001"_s;
        const OwedLogRecord owed{id,
                                 u"山田"_s,
                                 {QString(), QString(), u"==========修正================"_s,
                                  u"2026/04/10"_s, u"（なし） → 2026/04/01 9:00:00～17:00:00"_s,
                                  u"理由：紙の記録から"_s, recordIdLine(id)},
                                 u"2026-04-10T10:00:00+09:00"_s};
        {
            auto opened = SettingsStore::open(path);
            QVERIFY(opened.store->writeValue(keys::name(1), u"山田"_s));
            Ledger& ledger = opened.store->ledger();
            Result read;
            ShiftRow garbage;
            garbage.id = Ledger::newId();
            garbage.periodId = ledger.openPeriod(read).id;
            garbage.slot = 1;
            garbage.name = u"山田"_s;
            garbage.clockIn = u"garbage"_s;
            garbage.recordedAt = u"2026-04-10T10:00:00+09:00"_s;
            SettingsStore::Batch batch(*opened.store);
            ledger.insertShift(batch, garbage);
            ledger.oweLogRecord(batch, owed);
            QVERIFY(batch.commit());
        }

        test::FakeMessageService messages;
        QCOMPARE(run(path, messages), 0);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].text.contains(u"1番目の欄（山田）：出勤「garbage」"_s),
                 qPrintable(messages.messages[0].text));
        QFile log(dir.filePath(u"山田"_s));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        log.close();
        QCOMPARE(written, (owed.lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());

        messages.clear();
        QCOMPARE(run(path, messages), 0);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), written);
    }

    void damagedDatabaseIsKeptAsideAndSaidSo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        QVERIFY(writeDamagedStore(path));

        test::FakeMessageService messages;
        QCOMPARE(run(path, messages), 0);
        QVERIFY(!messages.messages.isEmpty());
        const test::RecordedMessage& damage = messages.messages.first();
        QCOMPARE(damage.icon, NoticeIcon::Warning);
        QVERIFY2(damage.text.contains(path), qPrintable(damage.text));
        const QStringList aside =
            QDir(dir.path()).entryList({u"quillo.db.damaged-*"_s}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(damage.text.contains(dir.filePath(aside.first())));
    }

    // The program's own start does the store's part on a thread of its own
    // while it connects to the display: what that part found is still told
    // first, then the start goes on to its screen, which tells its own.
    void theProgramsOwnStartTellsWhatTheStoreFoundBeforeItsScreen() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        QVERIFY(writeDamagedStore(path));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(INSTANCE_PROBE), {path, dir.path()});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        const auto told = [&] {
            output += program.readAllStandardOutput();
            return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
        };
        QTRY_VERIFY_WITH_TIMEOUT(told().size() >= 2, 10000);
        program.kill();
        program.waitForFinished();
        const QStringList lines = told();

        const QStringList aside =
            QDir(dir.path()).entryList({u"quillo.db.damaged-*"_s}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(lines[0].startsWith(u"warning: 設定データ "_s + path + u" が壊れていたため、"_s +
                                     dir.filePath(aside.first())),
                 qPrintable(lines.join(u'\n')));
        // The empty roster's own message, from the start screen.
        QVERIFY2(lines[1].startsWith(u"データがありません。"_s), qPrintable(lines.join(u'\n')));
    }

    void unusableStoreEndsWithAMessage_data() {
        QTest::addColumn<QString>("folderInTheWay");
        QTest::addColumn<QString>("fileInTheWay");
        QTest::addColumn<QString>("storeFile");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::newRow("a folder where the file should be")
            << u"quillo.db"_s << QString() << u"quillo.db"_s << u"quillo.db"_s;
        QTest::newRow("a file where the folder should be")
            << QString() << u"data"_s << u"data/quillo/quillo.db"_s << u"data/quillo"_s;
    }
    void unusableStoreEndsWithAMessage() {
        QFETCH(QString, folderInTheWay);
        QFETCH(QString, fileInTheWay);
        QFETCH(QString, storeFile);
        QFETCH(QString, named);
        QTemporaryDir dir;
        if (!folderInTheWay.isEmpty())
            QVERIFY(QDir().mkpath(dir.filePath(folderInTheWay)));
        if (!fileInTheWay.isEmpty()) {
            QFile file(dir.filePath(fileInTheWay));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        test::FakeMessageService messages;
        QCOMPARE(run(dir.filePath(storeFile), messages), 1);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, NoticeIcon::Warning);
        QVERIFY2(messages.messages[0].text.contains(dir.filePath(named)),
                 qPrintable(messages.messages[0].text));
    }

    // A store written by a newer program is not touched: the notice says so
    // and the program stops before any screen.
    void newerStoreStopsWithItsNotice() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        QVERIFY(SettingsStore::open(path).store);
        const QByteArray newer =
            "PRAGMA user_version = " + QByteArray::number(schema::kVersion + 1);
        {
            sqlite::Connection db;
            QVERIFY(db.open(path) && db.exec(newer.constData()));
        }
        test::FakeMessageService messages;
        QCOMPARE(run(path, messages), 1);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].text.contains(u"新しい版"_s) &&
                     messages.messages[0].text.contains(path),
                 qPrintable(messages.messages[0].text));
        sqlite::Connection db;
        QVERIFY(db.openReadOnly(path));
        QCOMPARE(db.queryText("PRAGMA user_version"), QString::number(schema::kVersion + 1));
    }

    // Totals changed behind the ledger's back (by hand, by a tool) are told
    // with the slot and both figures; neither is rewritten, and the shop opens.
    void totalsThatDisagreeWithTheLedgerAreToldNotMended() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        {
            auto opened = SettingsStore::open(path);
            QVERIFY(opened.store);
            QVERIFY(opened.store->writeValue(keys::name(1), u"山田"_s));
            QVERIFY(opened.store->writeValue(keys::name(2), u"佐藤"_s));
            QVERIFY(opened.store->writeValue(keys::workedMinutes(2), u"510"_s));
            QVERIFY(opened.store->writeValue(keys::workedDays(2), u"1"_s));
        }
        test::FakeMessageService messages;
        QCOMPARE(run(path, messages), 0);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon, NoticeIcon::Warning);
        const QString text = messages.messages[0].text;
        QVERIFY2(text.endsWith(u"\n2番目の欄（佐藤）：合計 510分・1日、勤務記録 0分・0日"_s),
                 qPrintable(text));
        QVERIFY2(!text.contains(u"山田"_s), qPrintable(text));

        auto reopened = SettingsStore::open(path);
        QCOMPARE(test::readOrDie(*reopened.store, keys::workedMinutes(2)), u"510"_s);
        QCOMPARE(test::readOrDie(*reopened.store, keys::workedDays(2)), u"1"_s);
        Result read;
        const Ledger& ledger = reopened.store->ledger();
        QCOMPARE(ledger.sums(ledger.openPeriod(read).id, 2, read), LedgerSums{});
        QVERIFY2(read, qPrintable(read.error));
    }

    void missingStoreFolderIsMadeAtStart() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"share/quillo/quillo.db"_s);
        test::FakeMessageService messages;
        QCOMPARE(run(path, messages), 0);
        QVERIFY(QFileInfo(path).isFile());
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
