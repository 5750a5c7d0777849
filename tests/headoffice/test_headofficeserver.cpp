// Shops sending to a real PostgreSQL server the test starts itself: the
// tables made and upgraded by the program, three shops at once, a server
// stopped in the middle of a batch, an answer lost after the commit, the
// same outbox sent twice, a shop a month offline. Every row lands exactly
// once, in each shop's order, and the head office's figures are the shop's.

#include "app/headofficeplugin.h"
#include "common/textconv.h"
#include "headoffice/headofficelink.h"
#include "headoffice/sender.h"
#include "store/paysheets.h"
#include "support/csvread.h"
#include "support/fakes.h"
#include "support/postgresserver.h"
#include "support/shop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <thread>

using namespace Qt::StringLiterals;
using namespace quillo;
using quillo::test::Shop;

namespace {

// The senders here are handed this fixed moment instead of reading the clock, so a recorded time
// can be compared exactly.
const QDateTime kNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The real session, whose answer to a committed batch is lost on the way:
// the server has the rows, the shop hears a failure.
class AnswerLost final : public HeadOfficeSession {
public:
    explicit AnswerLost(std::unique_ptr<HeadOfficeSession> real) : m_real(std::move(real)) {}
    // The schema calls pass through untouched, so the sender finds the right version and goes on
    // to send; only the answer to send is altered.
    ServerSchema schema() override { return m_real->schema(); }
    ServerSchema upgradeSchema() override { return m_real->upgradeSchema(); }
    // The real send runs first, so the rows are committed before the failure is made up. A genuine
    // failure is handed on with its own error.
    Result send(const QString& shopId, const QList<OutboxRow>& rows) override {
        const Result sent = m_real->send(shopId, rows);
        return sent ? Result::failed(Failure::Other, u"server closed the connection"_s) : sent;
    }
    HeadOfficeTable records(HeadOfficeRecords kind, const QString& shopId) override {
        return m_real->records(kind, shopId);
    }

private:
    std::unique_ptr<HeadOfficeSession> m_real;
};

// Stands in for the plugin's driver in an OutboxSender, so the sender's own code runs unchanged
// against a session that loses its answers.
class AnswerLostDriver final : public HeadOfficeDriver {
public:
    // Keeps a reference only: the real driver must outlive this one.
    explicit AnswerLostDriver(HeadOfficeDriver& real) : m_real(real) {}
    Opened open(const HeadOfficeSettings& settings) override {
        Opened opened = m_real.open(settings);
        // A failed open has no session to wrap and is returned with its error as it is.
        if (opened)
            opened.session = std::make_unique<AnswerLost>(std::move(opened.session));
        return opened;
    }

private:
    HeadOfficeDriver& m_real;
};

} // namespace

// One server and one plugin serve the whole run, while each case gets a new folder and freshly
// made tables. The check functions near the end compare the server's tables with the shop's own
// database, so a case mostly arranges a failure, sends, and calls them. A failed check inside such
// a function leaves only that function, though the case is still marked as failed.
class HeadOfficeServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString why;
        // A skip here skips every case, so a machine without PostgreSQL reports the reason instead
        // of failures.
        if (!m_server.start(why))
            QSKIP(qPrintable(u"no PostgreSQL server for this test: "_s + why));
        m_plugin.setFileName(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN));
        // The cast gives null both when the library does not load and when its object lacks the
        // interface; errorString tells about the loading.
        m_driver = qobject_cast<HeadOfficeDriver*>(m_plugin.instance());
        QVERIFY2(m_driver, qPrintable(m_plugin.errorString()));
    }

    void init() {
        // A case that failed with the server stopped leaves it so.
        if (!m_server.running())
            QVERIFY(m_server.restart());
        // Replacing the pointer deletes the previous case's folder with its databases, settings
        // and exports.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Each case starts from an empty head office of the program's version.
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        // Dropping the schema also removed any trigger or function a case had added, such as
        // slow(). The tables have to be made again before a sender will send to them.
        upgrade();
    }

    void theTablesAreMadeOnceAndANewerVersionIsLeftAlone() {
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        auto opened = m_driver->open(m_server.settings());
        QVERIFY2(opened, qPrintable(opened.error));
        // The schema was dropped once more because init() had already made the tables; version 0
        // is how a database without them reports itself.
        QCOMPARE(opened.session->schema().version, 0);
        const ServerSchema made = opened.session->upgradeSchema();
        QVERIFY2(made, qPrintable(made.error));
        QCOMPARE(made.version, made.programVersion);
        QVERIFY(made.version >= 1);
        // A second upgrade succeeds without doing anything: the version table still holds a single
        // row.
        QVERIFY(opened.session->upgradeSchema());
        QCOMPARE(m_server.value(u"SELECT count(*) FROM quillo_schema"_s), u"1"_s);

        // Version 99 plays the tables of a newer program. The upgrade has to fail, name that
        // version, and leave the number as it was.
        QVERIFY(m_server.run(u"UPDATE quillo_schema SET version = 99"_s));
        const ServerSchema newer = opened.session->upgradeSchema();
        QVERIFY(!newer);
        QVERIFY2(newer.error.contains(u"99"_s), qPrintable(newer.error));
        QCOMPARE(m_server.value(u"SELECT version FROM quillo_schema"_s), u"99"_s);

        // A shop sends nothing to tables of another version.
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        // The version is checked before any row goes out. The error names the command that makes
        // the tables, and the outbox keeps the same text as its last error.
        const SendRound round = sender.sendWaiting(kNow);
        QVERIFY(!round);
        QVERIFY2(round.error.contains(u"quillo headoffice init"_s), qPrintable(round.error));
        // No shift was made here: enabling the outbox queues the open period by itself, so
        // something is waiting.
        QVERIFY(shop.outbox().state().waiting > 0);
        QCOMPARE(shop.outbox().state().lastError, round.error);
    }

    void threeShopsAtOnce() {
        std::vector<std::unique_ptr<Shop>> shops;
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
            shops.push_back(std::make_unique<Shop>(path(name)));
            QVERIFY(shops.back()->outbox().enable());
        }
        // Each shop punches and sends on a thread of its own, rounds between
        // punches, as the program's sender does.
        std::vector<std::thread> threads;
        // The threads only count their failures, since a check macro inside the lambda would
        // merely return from the lambda. The counter is atomic because all three threads may raise
        // it.
        std::atomic<int> failedRounds = 0;
        for (auto& shop : shops) {
            // The shop's pointer is copied into the lambda, as the loop variable names another
            // shop by the time the thread runs. The sender is built inside the thread, so each
            // shop and its sender are used by one thread until the join.
            threads.emplace_back([&, s = shop.get()] {
                OutboxSender sender(s->outbox(), *m_driver, m_server.settings(), s->shopId(), 7);
                for (int day = 1; day <= 20; ++day) {
                    for (int slot = 1; slot <= 3; ++slot)
                        s->shift(slot, QDate(2026, 5, day));
                    if (!sender.sendWaiting(kNow))
                        ++failedRounds;
                }
            });
        }
        // Every thread is joined before the first check: a failing check returns, and destroying a
        // thread still joinable would end the process.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failedRounds.load(), 0);
        for (auto& shop : shops) {
            QCOMPARE(shop->outbox().state().waiting, 0);
            // The shops share the server's tables, so both checks select by shop id; a row filed
            // under the wrong shop would show as one missing or one too many.
            checkExactlyOnceInOrder(*shop);
            checkFiguresEqualTheShop(*shop);
        }
    }

    // Stopped as an administrator does (fast: sessions ended, what is not
    // committed rolled back) and as a crash does (immediate: recovered at the
    // next start).
    void serverStoppedInTheMiddleOfABatch_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("fast") << u"fast"_s;
        QTest::newRow("immediate") << u"immediate"_s;
    }
    void serverStoppedInTheMiddleOfABatch() {
        QFETCH(QString, mode);
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        for (int day = 1; day <= 10; ++day)
            shop.shift(1, QDate(2026, 5, day));
        // The period and two punches for each of ten shifts make 21 rows, and 21 / 2 picks index
        // 10. Rows lie on both sides of it, so a batch stored only in part would be noticed.
        const QList<OutboxRow> queued = shop.everyQueued();
        // The server halts on the batch's middle row long enough to be stopped.
        const QString middle = queued[queued.size() / 2].rowId;
        // The trigger sleeps 30 seconds inside the batch's transaction, which keeps it open with
        // its earlier rows inserted but not committed.
        QVERIFY(m_server.run(u"CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS"
                             u" $$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$;"
                             u" CREATE TRIGGER slow BEFORE INSERT ON shop_rows FOR EACH ROW"
                             u" WHEN (NEW.row_id = '"_s +
                             middle + u"') EXECUTE FUNCTION slow()"_s));

        // Written by the sending thread and read only after the join, so it needs no lock.
        SendRound round;
        std::thread sending([&] {
            OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
            round = sender.sendWaiting(kNow);
        });
        // Stopping earlier might hit the connection attempt instead of the batch. A session
        // waiting in PgSleep proves that the insert has reached the trigger.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server.value(u"SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"_s),
            u"1"_s, 10000);
        QVERIFY(m_server.stop(mode));
        sending.join();
        QVERIFY(!round);
        // The outbox gives up no row until the server has confirmed it, so the count is what it
        // was before the attempt.
        QCOMPARE(shop.outbox().state().waiting, queued.size());
        QVERIFY(!shop.outbox().state().lastError.isEmpty());

        QVERIFY(m_server.restart());
        // The batch is a single transaction: even the rows inserted before the sleep are gone
        // after the restart.
        QCOMPARE(m_server.value(u"SELECT count(*) FROM shop_rows"_s), u"0"_s);
        // The trigger was committed before the stop and survives it; left in place, it would hold
        // up the next send for 30 seconds as well.
        QVERIFY(m_server.run(u"DROP TRIGGER slow ON shop_rows"_s));
        // A new sender carries nothing over from the broken attempt; where to resume comes from
        // the outbox alone.
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        QVERIFY(sender.sendWaiting(kNow));
        checkExactlyOnceInOrder(shop);
    }

    void anAnswerLostAfterTheCommitIsSentAgainAndLandsOnce() {
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        for (int day = 1; day <= 5; ++day)
            shop.shift(2, QDate(2026, 5, day));
        // Eleven rows: the period and two punches for each of the five shifts.
        const qsizetype queued = shop.everyQueued().size();

        AnswerLostDriver lossy(*m_driver);
        // Same outbox, settings and shop id as the sender further down; only the driver differs,
        // so the lost answer is the sole cause of the failure.
        OutboxSender unlucky(shop.outbox(), lossy, m_server.settings(), shop.shopId());
        QVERIFY(!unlucky.sendWaiting(kNow));
        QCOMPARE(serverRows(shop), queued);              // committed on the server
        QCOMPARE(shop.outbox().state().waiting, queued); // unheard by the shop

        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        const SendRound again = sender.sendWaiting(kNow);
        QVERIFY2(again, qPrintable(again.error));
        // The count is of rows sent and accepted, not of rows new to the server, which already
        // held all of them.
        QCOMPARE(again.sent, queued);
        QCOMPARE(shop.outbox().state().waiting, 0);
        checkExactlyOnceInOrder(shop);
    }

    void theSameOutboxSentTwice() {
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        for (int day = 1; day <= 5; ++day)
            shop.shift(4, QDate(2026, 5, day));
        Result read;
        const QList<OutboxRow> rows = shop.outbox().waiting(1000, read);
        QVERIFY(read);
        auto opened = m_driver->open(m_server.settings());
        QVERIFY(opened);
        // Sending through the session directly leaves the outbox's mark alone, so the server alone
        // has to recognise what it already holds.
        QVERIFY(opened.session->send(shop.shopId(), rows));
        QVERIFY(opened.session->send(shop.shopId(), rows));
        // The third to fifth rows only, older than the last one stored. They must neither be added
        // again nor pull the shop's last_seq back, which the closing check compares with the
        // newest row.
        QVERIFY(opened.session->send(shop.shopId(), rows.mid(2, 3)));
        // And once more by the sender, from the mark it never moved.
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        QVERIFY(sender.sendWaiting(kNow));
        checkExactlyOnceInOrder(shop);
    }

    void aShopOfflineForAMonth() {
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId(), 100);
        // Sent before the server goes away, so the shop is already known there and these rows are
        // not part of the backlog counted below.
        shop.shift(1, QDate(2026, 4, 30));
        QVERIFY(sender.sendWaiting(kNow));

        QVERIFY(m_server.stop());
        int failures = 0;
        for (int day = 1; day <= 31; ++day) {
            for (int slot = 1; slot <= 10; ++slot)
                shop.shift(slot, QDate(2026, 5, day));
            // The period is closed halfway through the outage, so the backlog holds a finished pay
            // sheet and the start of a new period besides the punches.
            if (day == 15)
                shop.reset(QDateTime(QDate(2026, 5, 15), QTime(23, 0)));
            // The time passed in moves on a day per attempt, as if the shop had tried once each
            // evening.
            const SendRound round = sender.sendWaiting(kNow.addDays(day));
            QVERIFY(!round);
            ++failures;
        }
        const Outbox::State away = shop.outbox().state();
        // Two punches a shift; the reset's two periods and its pay sheet's ten rows.
        QCOMPARE(away.waiting, 31 * 10 * 2 + 2 + 10);
        // The backlog comes to 620 punches, 2 periods and 10 pay sheet rows, 632 in all.
        QVERIFY(!away.lastError.isEmpty());
        // After 31 failures in a row the wait is still only five minutes, so a shop reconnects
        // soon after the server returns.
        QCOMPARE(retryDelaySeconds(failures), 300);

        QVERIFY(m_server.restart());
        const SendRound back = sender.sendWaiting(kNow.addDays(32));
        QVERIFY2(back, qPrintable(back.error));
        // A single round clears the whole backlog; the shop does not need further rounds to catch
        // up.
        QCOMPARE(back.sent, away.waiting);
        const Outbox::State state = shop.outbox().state();
        QCOMPARE(state.waiting, 0);
        // The success is stamped with the moment given to the round, in ISO text, not with the
        // time the test runs.
        QCOMPARE(state.lastSuccessAt, kNow.addDays(32).toString(Qt::ISODate));
        checkExactlyOnceInOrder(shop);
        // The figures cover the open period, the second half of May, and the pay sheets cover the
        // one closed on the 15th; between them both sides of the reset are compared.
        checkFiguresEqualTheShop(shop);
        checkPaySheetsEqualTheShop(shop);
    }

    void theLinkSendsAfterACommitOffTheCallersThread() {
        Shop shop(path(u"a"_s));
        // The link is given the database's path rather than the shop's objects, so the test can go
        // on using the shop while the link sends.
        HeadOfficeLink link(shop.path(), *m_driver, m_server.settings(), shop.shopId());
        QSignalSpy rounds(&link, &HeadOfficeLink::roundDone);
        link.start();
        // Starting runs a round without waiting for a commit. The outbox was never enabled by this
        // test, so the link has done that too.
        QTRY_VERIFY_WITH_TIMEOUT(rounds.size() >= 1, 10000);
        QVERIFY(rounds.last().at(1).toBool());
        QVERIFY(shop.outbox().state().enabled);

        shop.shift(5, QDate(2026, 5, 2));
        link.changed();
        // The rows leave some time after changed() returns, so the count is polled rather than
        // read once.
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        checkExactlyOnceInOrder(shop);
    }

    void theProgramSendsEachCommitWhenAHeadOfficeIsSet() {
        Shop shop(path(u"a"_s));
        const QString conf = m_dir->filePath(u"headoffice.conf"_s);
        test::FakeMessageService messages;
        {
            // Each start has a block of its own, so the previous head office is gone before the
            // next one is tried on the same shop.
            ShopHeadOffice none(pluginFolder());
            none.start(shop.store(), conf, messages); // no file: no head office
            QVERIFY(!none.running());
            QVERIFY(messages.messages.isEmpty());
        }
        writeSettings(conf, m_server.settings());
        // Group read gives mode 640. The file holds a password, so it is refused with one message
        // that tells the owner the chmod to use.
        QVERIFY(
            QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        {
            ShopHeadOffice refused(pluginFolder());
            refused.start(shop.store(), conf, messages);
            QVERIFY(!refused.running());
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.texts()[0].contains(u"chmod 600"_s), qPrintable(messages.texts()[0]));
        }
        QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner));
        ShopHeadOffice headOffice(pluginFolder());
        headOffice.start(shop.store(), conf, messages);
        QVERIFY(headOffice.running());
        // Enabled is awaited first: a count of 0 read before the sender has begun would not show
        // that anything was sent.
        QTRY_VERIFY_WITH_TIMEOUT(shop.outbox().state().enabled, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        // Only the commit tells the sender: no one calls it here.
        shop.shift(6, QDate(2026, 5, 3));
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        checkExactlyOnceInOrder(shop);
        // Still the one message from the refused start: neither the good start nor the sending
        // adds another.
        QCOMPARE(messages.messages.size(), 1);
    }

    void theCommandsMakeTheTablesAndTellWhatWaits() {
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        // The folders follow the XDG layout that quillo() below sets through the environment:
        // settings under config/quillo, the database under data/quillo.
        QVERIFY(QDir().mkpath(m_dir->filePath(u"config/quillo"_s)));
        QVERIFY(QDir().mkpath(m_dir->filePath(u"data/quillo"_s)));
        const QString conf = m_dir->filePath(u"config/quillo/headoffice.conf"_s);
        const HeadOfficeSettings settings = m_server.settings();
        writeSettings(conf, settings);
        QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner));
        QString shopId;
        {
            // The block closes the shop's database before the program opens the same file in a
            // process of its own.
            Shop shop(m_dir->filePath(u"data/quillo/quillo.db"_s));
            QVERIFY(shop.outbox().enable());
            shopId = shop.shopId();
            shop.shift(1, QDate(2026, 5, 1));
        }

        // Puts the headoffice command in front, so the calls below name only its subcommand. Each
        // call replaces the text in out.
        const auto headoffice = [&](const QStringList& args, QString& out) {
            return quillo(QStringList{u"headoffice"_s} + args, out);
        };
        QString out;
        QCOMPARE(headoffice({u"init"_s}, out), 0);
        QVERIFY2(out.contains(u"版 0 から版 1"_s), qPrintable(out));
        // Running init again is harmless: it exits with 0 and says that the version stays at 1.
        QCOMPARE(headoffice({u"init"_s}, out), 0);
        QVERIFY2(out.contains(u"版 1 のまま"_s), qPrintable(out));
        QCOMPARE(m_server.value(u"SELECT version FROM quillo_schema"_s), u"1"_s);

        QCOMPARE(headoffice({u"status"_s}, out), 0);
        QVERIFY2(out.contains(u"送信待ち：3件"_s), qPrintable(out)); // the period, 2 punches
        QVERIFY2(out.contains(u"quillo@"_s + settings.host), qPrintable(out));
        // Only init has reached the server so far, so there is no last sending to report, although
        // the tables exist.
        QVERIFY2(out.contains(u"最後の送信：なし"_s), qPrintable(out));
        QVERIFY2(out.contains(u"この店舗のID："_s + shopId), qPrintable(out));
        // This is the password writeSettings() puts in the file; status reads the file but must
        // not print it.
        QVERIFY2(!out.contains(u"n0t-shown"_s), qPrintable(out));

        // Read permission for others is refused as group read is, here with exit code 1.
        QVERIFY(
            QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QCOMPARE(headoffice({u"init"_s}, out), 1);
        QVERIFY2(out.contains(u"chmod 600"_s), qPrintable(out));
        // An unknown subcommand exits with 2 and a usage text. The settings file is still too open
        // at this point, so the wrong word is reported ahead of the file.
        QCOMPARE(headoffice({u"launch"_s}, out), 2);
        QVERIFY2(out.contains(u"quillo headoffice status"_s), qPrintable(out));
    }

    // Two shops sent, then exported by the program from the head office, one
    // shop's and every shop's: each row is the shop's own as last sent, with
    // its shop's id, and nothing is missing or there twice.
    void theShopsRecordsAreExportedFromTheHeadOffice() {
        QVERIFY(QDir().mkpath(m_dir->filePath(u"config/quillo"_s)));
        const QString conf = m_dir->filePath(u"config/quillo/headoffice.conf"_s);
        Shop a(path(u"a"_s));
        Shop b(path(u"b"_s));
        // The first shop works in slots 1 to 3 and the second in 4 to 6, so a mix-up of their rows
        // changes the values too. Odd days use slot + 1 and even days slot.
        int slot = 1;
        for (Shop* shop : {&a, &b}) {
            QVERIFY(shop->outbox().enable());
            for (int day = 1; day <= 4; ++day)
                shop->shift(slot + day % 2, QDate(2026, 4, day), 8 + day);
            // Two resets and a later shift leave each shop with two closed periods and an open
            // one. Both shops close at the same moments, which the check on the order of the
            // sheets relies on.
            shop->reset(QDateTime(QDate(2026, 4, 30), QTime(23, 0)));
            shop->shift(slot + 2, QDate(2026, 5, 1));
            shop->reset(QDateTime(QDate(2026, 5, 31), QTime(23, 0)));
            shop->shift(slot, QDate(2026, 6, 1)); // in the open period
            OutboxSender sender(shop->outbox(), *m_driver, m_server.settings(), shop->shopId());
            QVERIFY(sender.sendWaiting(kNow));
            slot += 3;
        }

        QString err;
        // Gives the parsed file with its header row, or an empty list on any failure, in which
        // case err holds what the program printed.
        const auto exported = [&](const QString& kind, const QString& shop) {
            const QString out = m_dir->filePath(kind + u'-' + shop + u".csv"_s);
            // The exports for all shops are repeated under one name; removing the old file keeps
            // an earlier result from being read as the new one.
            QFile::remove(out);
            const int code = quillo(
                {u"export"_s, kind, u"--from-headoffice"_s, u"--shop"_s, shop, u"--out"_s, out},
                err);
            QFile file(out);
            if (code != 0 || !file.open(QIODevice::ReadOnly))
                return QList<QStringList>();
            return test::readCsv(file.readAll()).value_or(QList<QStringList>());
        };

        // No settings file: told so, nothing written.
        QCOMPARE(quillo({u"export"_s, u"shifts"_s, u"--from-headoffice"_s}, err), 1);
        QVERIFY2(err.contains(u"本社が設定されていません"_s), qPrintable(err));
        writeSettings(conf, m_server.settings());
        QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner));

        QList<QStringList> everyShift;
        QList<QStringList> everySheet;
        for (Shop* shop : {&a, &b}) {
            const QList<QStringList> shifts = exported(u"shifts"_s, shop->shopId());
            QVERIFY2(!shifts.isEmpty(), qPrintable(err));
            checkShiftsAreTheShops(*shop, shifts);
            const QList<QStringList> sheets = exported(u"wages"_s, shop->shopId());
            QVERIFY2(!sheets.isEmpty(), qPrintable(err));
            checkSheetsAreTheShops(*shop, sheets);
            // Both kinds of export share one header. value(0) turns a failed export into a plain
            // mismatch instead of an index out of range.
            QCOMPARE(shifts[0], exported(u"shifts"_s, u"all"_s).value(0));
            // Headers are left off so that the two shops' rows can be joined and compared with the
            // single export.
            everyShift += shifts.mid(1);
            everySheet += sheets.mid(1);
        }
        // Every shop's, each row once: the two shops' files together.
        QList<QStringList> all = exported(u"shifts"_s, u"all"_s).mid(1);
        QCOMPARE(all.size(), everyShift.size());
        // Only the content counts here, so both lists are sorted; their sizes, compared first,
        // already reveal a missing or doubled row.
        std::sort(all.begin(), all.end());
        std::sort(everyShift.begin(), everyShift.end());
        QCOMPARE(all, everyShift);
        all = exported(u"wages"_s, u"all"_s);
        QVERIFY2(!all.isEmpty(), qPrintable(err));
        // The same period's sheets side by side: the two shops' rows of a
        // period (both closed at the same moment) follow one another.
        QCOMPARE(all.size(), everySheet.size() + 1);
        const qsizetype closedAt = all[0].indexOf(u"closed_at"_s);
        // A missing column would give -1, which must not be used as an index below.
        QVERIFY(closedAt > 0);
        all = all.mid(1);
        // Keeps one entry per run of equal closing times. Grouped by period the rows give two
        // runs, April and May; listed shop by shop they would give four: April, May, April, May.
        QStringList periodsInOrder;
        for (const QStringList& row : all)
            if (periodsInOrder.isEmpty() || periodsInOrder.constLast() != row[closedAt])
                periodsInOrder << row[closedAt];
        QCOMPARE(periodsInOrder.size(), 2);
        // Sorting destroys the order, so it comes after the runs have been counted.
        std::sort(all.begin(), all.end());
        std::sort(everySheet.begin(), everySheet.end());
        QCOMPARE(all, everySheet);

        // A shop the head office has not heard from, and a kind it cannot give.
        QCOMPARE(quillo({u"export"_s, u"shifts"_s, u"--from-headoffice"_s, u"--shop"_s,
                         QUuid::createUuid().toString(QUuid::WithoutBraces), u"--out"_s, u"-"_s},
                        err),
                 1);
        // The id is a fresh UUID, valid in form but unknown to the server. That exits with 1,
        // while a kind that cannot be exported from there exits with 2, like a wrong command.
        QVERIFY2(err.contains(u"届いた記録がありません"_s), qPrintable(err));
        QCOMPARE(quillo({u"export"_s, u"attendance"_s, u"--from-headoffice"_s}, err), 2);
        QVERIFY2(err.contains(u"attendance は本社からは書き出せません"_s), qPrintable(err));
    }

private:
    // The program in the test's folders, its output (both channels) into out.
    int quillo(const QStringList& args, QString& out) {
        // Returns the exit code, or -1 when the program has not finished within 30 seconds; out is
        // then left as it was.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both folders point into the case's directory, so the program never touches the settings
        // or data of whoever runs the test.
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"data"_s));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(QUILLO_PROGRAM), args);
        if (!process.waitForFinished(30000))
            return -1;
        out = QString::fromUtf8(process.readAll());
        return process.exitCode();
    }

    // The file's rows as a map of column name to value.
    static QList<QMap<QString, QString>> named(const QList<QStringList>& rows) {
        // The first row supplies the names. An empty list skips the loop, so rows[0] is not
        // touched, and a row shorter than the header gets empty values.
        QList<QMap<QString, QString>> records;
        for (qsizetype r = 1; r < rows.size(); ++r) {
            QMap<QString, QString> record;
            for (qsizetype c = 0; c < rows[0].size(); ++c)
                record.insert(rows[0][c], rows[r].value(c));
            records << record;
        }
        return records;
    }

    // One row for each of the shop's shifts, at the revision it queued last.
    void checkShiftsAreTheShops(Shop& shop, const QList<QStringList>& rows) {
        // A shift is queued again at each punch under the same id with a new revision. The highest
        // is kept, as the head office should show the shift as it was sent last.
        QMap<QString, qint64> revisions;
        for (const OutboxRow& queued : shop.everyQueued())
            if (queued.table == u"shifts"_s)
                revisions[queued.rowId] = std::max(revisions.value(queued.rowId), queued.revision);
        // Collected over all periods, closed and open, since the export is not limited to one of
        // them.
        QMap<QString, ShiftRow> held;
        Result read;
        for (const Period& period : shop.store().ledger().periods(read))
            for (const ShiftRow& row : shop.store().ledger().shifts(period.id, read))
                held.insert(row.id, row);
        QVERIFY(read);
        const QList<QMap<QString, QString>> records = named(rows);
        // Equal sizes, each id known to the shop and none seen twice: together these make the
        // match one to one.
        QCOMPARE(records.size(), held.size());
        QSet<QString> seen;
        for (const auto& record : records) {
            QCOMPARE(record[u"shop_id"_s], shop.shopId());
            const QString id = record[u"shift_id"_s];
            QVERIFY2(held.contains(id) && !seen.contains(id), qPrintable(id));
            seen.insert(id);
            const ShiftRow& row = held[id];
            // Compared as text, so a moment rewritten in another format would fail even if it
            // meant the same time.
            const QStringList got = {
                record[u"revision"_s],   record[u"period_id"_s],   record[u"slot"_s],
                record[u"name"_s],       record[u"clock_in"_s],    record[u"clock_out"_s],
                record[u"rounded_in"_s], record[u"rounded_out"_s], record[u"open"_s]};
            const QStringList expected = {QString::number(revisions.value(id)),
                                          row.periodId,
                                          QString::number(row.slot),
                                          row.name,
                                          row.clockIn,
                                          row.clockOut,
                                          row.roundedIn,
                                          row.roundedOut,
                                          row.open ? u"1"_s : u"0"_s};
            QCOMPARE(got, expected);
            // Plain numbers, as the shop writes them: 465, not 465.0.
            QCOMPARE(record[u"minutes"_s], numberToText(row.minutes));
            QCOMPARE(record[u"days"_s], numberToText(row.days));
        }
    }

    // The shop's pay sheets of its closed periods, to the yen.
    void checkSheetsAreTheShops(Shop& shop, const QList<QStringList>& rows) {
        const QList<QMap<QString, QString>> records = named(rows);
        Result read;
        qsizetype sheetRows = 0;
        for (const Period& period : shop.store().ledger().periods(read)) {
            const std::optional<PaySheet> sheet = shop.store().ledger().paySheet(period.id, read);
            QVERIFY(read);
            // The open period has no pay sheet yet and is passed over.
            if (!sheet)
                continue;
            for (const auto& record : records) {
                if (record[u"period_id"_s] != period.id)
                    continue;
                ++sheetRows;
                QCOMPARE(record[u"shop_id"_s], shop.shopId());
                QCOMPARE(record[u"closed_at"_s], period.closedAt);
                // Slots count from 1 and the array from 0, so slot 1 is read from bySlot[0].
                const SlotFigures& f = sheet->bySlot[size_t(record[u"slot"_s].toInt() - 1)];
                const QStringList got = {
                    record[u"name"_s],       record[u"days"_s],        record[u"hours"_s],
                    record[u"wage"_s],       record[u"pay"_s],         record[u"total"_s],
                    record[u"pay_yen"_s],    record[u"premium_yen"_s], record[u"total_yen"_s],
                    record[u"leave_days"_s], record[u"leave_yen"_s]};
                // Days, hours and pay are compared in the text form the sheet keeps, the yen
                // amounts as whole numbers. Leave is held in half days, so 3 of them are expected
                // as 1.5.
                const QStringList expected = {f.name,
                                              f.days,
                                              f.hours,
                                              f.wage,
                                              f.pay,
                                              f.total,
                                              QString::number(f.numbers.payYen),
                                              QString::number(f.numbers.premiumYen()),
                                              QString::number(f.numbers.totalYen),
                                              numberToText(f.numbers.leaveHalfDays / 2.0),
                                              QString::number(f.numbers.leaveYen)};
                QCOMPARE(got, expected);
            }
        }
        // Two closed periods with a row for each slot, including slots nobody worked in.
        QCOMPARE(sheetRows, 2 * qsizetype(keys::kSlotCount));
        // Rows of a period the shop does not have are passed over by the loop above; they would
        // show here as a surplus.
        QCOMPARE(records.size(), sheetRows);
    }

    static QStringList pluginFolder() {
        // ShopHeadOffice is given folders to search rather than a library's path, so the file name
        // is cut off.
        return {QFileInfo(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN)).absolutePath()};
    }

    QString path(const QString& name) const { return m_dir->filePath(name + u".db"_s); }

    // The owner's settings file for the server, with a password the server
    // does not ask for (and no output may show).
    static void writeSettings(const QString& path, const HeadOfficeSettings& settings) {
        // Leaves the file with default permissions; callers set them afterwards, as the program
        // refuses a file that others can read. The file is closed on return, so its content is
        // complete by then.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "host = " + settings.host.toUtf8() + "\ndatabase = " + settings.database.toUtf8() +
            "\nuser = " + settings.user.toUtf8() + "\nsslmode = disable\npassword = n0t-shown\n");
    }

    // Also called by init(), where a failure keeps the case itself from running.
    void upgrade() {
        auto opened = m_driver->open(m_server.settings());
        QVERIFY2(opened, qPrintable(opened.error));
        const ServerSchema made = opened.session->upgradeSchema();
        QVERIFY2(made, qPrintable(made.error));
    }

    qsizetype serverRows(Shop& shop) {
        // Counts every row of this shop whatever its table, for comparison with the length of the
        // queue.
        return m_server
            .value(u"SELECT count(*) FROM shop_rows WHERE shop_id = '"_s + shop.shopId() + u"'"_s)
            .toLongLong();
    }

    // What the server holds of the shop is every queued row once, and in
    // the shop's order.
    void checkExactlyOnceInOrder(Shop& shop) {
        // Ordered by seq and compared index by index with the queue, so a gap, a doubled row or a
        // swapped pair fails at the first place it occurs.
        const QList<QStringList> held = m_server.query(
            u"SELECT seq, table_name, row_id, revision FROM shop_rows WHERE shop_id = '"_s +
            shop.shopId() + u"' ORDER BY seq"_s);
        const QList<OutboxRow> queued = shop.everyQueued();
        QCOMPARE(held.size(), queued.size());
        for (qsizetype i = 0; i < held.size(); ++i) {
            const QStringList expected = {QString::number(queued[i].seq), queued[i].table,
                                          queued[i].rowId, QString::number(queued[i].revision)};
            QCOMPARE(held[i], expected);
        }
        // The server's mark must be on the shop's newest row. The queue must not be empty here, as
        // constLast() needs an element.
        QCOMPARE(m_server.value(u"SELECT last_seq FROM shops WHERE shop_id = '"_s + shop.shopId() +
                                u"'"_s),
                 QString::number(queued.constLast().seq));
    }

    // The head office's open period per employee is the shop's own sums.
    void checkFiguresEqualTheShop(Shop& shop) {
        // Only the period now open is compared, so after a reset the shifts before it are not
        // covered here.
        const QString period = shop.openPeriod();
        for (int slot = 1; slot <= 10; ++slot) {
            Result read;
            const LedgerSums sums = shop.store().ledger().sums(period, slot, read);
            QVERIFY(read);
            const QList<QStringList> rows = m_server.query(
                u"SELECT minutes, days FROM open_periods WHERE shop_id = '"_s + shop.shopId() +
                u"' AND period_id = '"_s + period + u"' AND slot = "_s + QString::number(slot));
            // An employee without work in the period has no row at all at the head office, not a
            // row of zeros.
            if (sums.days == 0) {
                QVERIFY(rows.isEmpty());
                continue;
            }
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][0].toDouble(), sums.minutes);
            QCOMPARE(rows[0][1].toDouble(), sums.days);
            // And each shift as the shop has it, its moments as instants.
            for (const ShiftRow& row : shop.store().ledger().shifts(period, slot, read)) {
                // The clock-in is compared in seconds since the epoch, as the server keeps it in
                // UTC while the shop keeps ISO text. The clock-out is compared as the shop's own
                // text, and PostgreSQL writes a boolean as t or f.
                const QList<QStringList> held = m_server.query(
                    u"SELECT extract(epoch FROM clock_in_utc)::bigint, clock_out, minutes, open"
                    u" FROM shifts WHERE shop_id = '"_s +
                    shop.shopId() + u"' AND shift_id = '"_s + row.id + u"'"_s);
                QCOMPARE(held.size(), 1);
                QCOMPARE(held[0][0].toLongLong(),
                         QDateTime::fromString(row.clockIn, Qt::ISODate).toSecsSinceEpoch());
                QCOMPARE(held[0][1], row.clockOut);
                QCOMPARE(held[0][2].toDouble(), row.minutes);
                QCOMPARE(held[0][3], row.open ? u"t"_s : u"f"_s);
            }
        }
    }

    // Every closed period's pay sheet at the head office is the shop's own,
    // to the yen, premiums included.
    void checkPaySheetsEqualTheShop(Shop& shop) {
        // Goes from the shop's sheets to the server's rows, so a closed period that never arrived
        // fails on the number of rows.
        Result read;
        int sheets = 0;
        for (const Period& period : shop.store().ledger().periods(read)) {
            const std::optional<PaySheet> sheet = shop.store().ledger().paySheet(period.id, read);
            QVERIFY(read);
            if (!sheet)
                continue;
            ++sheets;
            const QList<QStringList> held = m_server.query(
                u"SELECT slot, name, pay, total, pay_yen, late_night_yen, overtime_yen,"
                u" total_yen, premium_yen FROM pay_sheets WHERE shop_id = '"_s +
                shop.shopId() + u"' AND period_id = '"_s + period.id + u"' ORDER BY slot"_s);
            QCOMPARE(held.size(), qsizetype(keys::kSlotCount));
            for (const QStringList& row : held) {
                // The slot is taken from the row itself, since the array starts at 0 and the slots
                // at 1.
                const SlotFigures& figures = sheet->bySlot[size_t(row[0].toInt() - 1)];
                const QStringList expected = {row[0],
                                              figures.name,
                                              figures.pay,
                                              figures.total,
                                              QString::number(figures.numbers.payYen),
                                              QString::number(figures.numbers.lateNightYen),
                                              QString::number(figures.numbers.overtimeYen),
                                              QString::number(figures.numbers.totalYen),
                                              QString::number(figures.numbers.premiumYen())};
                QCOMPARE(row, expected);
            }
        }
        // With no closed period the loop would compare nothing and still pass; this demands at
        // least one sheet.
        QVERIFY(sheets > 0);
    }

    // Lives as long as the test object, so the cases share one server; init() starts it again if a
    // case left it stopped.
    PostgresServer m_server;
    QPluginLoader m_plugin;
    // Points at the plugin's own instance and is not deleted here. It is set once in
    // initTestCase() and shared by all cases, including the three threads sending at once.
    HeadOfficeDriver* m_driver = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The timed waits and the child processes need a core application with its event loop, but no
// display.
QTEST_GUILESS_MAIN(HeadOfficeServerTest)
#include "test_headofficeserver.moc"
