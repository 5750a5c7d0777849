// Shops sending to a real PostgreSQL server the test starts itself: the
// tables made and upgraded by the program, three shops at once, a server
// stopped in the middle of a batch, an answer lost after the commit, the
// same outbox sent twice, a shop a month offline. Every row lands exactly
// once, in each shop's order, and the head office's figures are the shop's.

#include "app/headofficeplugin.h"
#include "headoffice/headofficelink.h"
#include "headoffice/sender.h"
#include "store/paysheets.h"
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
#include <thread>

using namespace Qt::StringLiterals;
using namespace quillo;
using quillo::test::Shop;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The real session, whose answer to a committed batch is lost on the way:
// the server has the rows, the shop hears a failure.
class AnswerLost final : public HeadOfficeSession {
public:
    explicit AnswerLost(std::unique_ptr<HeadOfficeSession> real) : m_real(std::move(real)) {}
    ServerSchema schema() override { return m_real->schema(); }
    ServerSchema upgradeSchema() override { return m_real->upgradeSchema(); }
    Result send(const QString& shopId, const QList<OutboxRow>& rows) override {
        const Result sent = m_real->send(shopId, rows);
        return sent ? Result::failed(Failure::Other, u"server closed the connection"_s) : sent;
    }

private:
    std::unique_ptr<HeadOfficeSession> m_real;
};

class AnswerLostDriver final : public HeadOfficeDriver {
public:
    explicit AnswerLostDriver(HeadOfficeDriver& real) : m_real(real) {}
    Opened open(const HeadOfficeSettings& settings) override {
        Opened opened = m_real.open(settings);
        if (opened)
            opened.session = std::make_unique<AnswerLost>(std::move(opened.session));
        return opened;
    }

private:
    HeadOfficeDriver& m_real;
};

} // namespace

class HeadOfficeServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString why;
        if (!m_server.start(why))
            QSKIP(qPrintable(u"no PostgreSQL server for this test: "_s + why));
        m_plugin.setFileName(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN));
        m_driver = qobject_cast<HeadOfficeDriver*>(m_plugin.instance());
        QVERIFY2(m_driver, qPrintable(m_plugin.errorString()));
    }

    void init() {
        // A case that failed with the server stopped leaves it so.
        if (!m_server.running())
            QVERIFY(m_server.restart());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Each case starts from an empty head office of the program's version.
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        upgrade();
    }

    void theTablesAreMadeOnceAndANewerVersionIsLeftAlone() {
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        auto opened = m_driver->open(m_server.settings());
        QVERIFY2(opened, qPrintable(opened.error));
        QCOMPARE(opened.session->schema().version, 0);
        const ServerSchema made = opened.session->upgradeSchema();
        QVERIFY2(made, qPrintable(made.error));
        QCOMPARE(made.version, made.programVersion);
        QVERIFY(made.version >= 1);
        QVERIFY(opened.session->upgradeSchema());
        QCOMPARE(m_server.value(u"SELECT count(*) FROM quillo_schema"_s), u"1"_s);

        QVERIFY(m_server.run(u"UPDATE quillo_schema SET version = 99"_s));
        const ServerSchema newer = opened.session->upgradeSchema();
        QVERIFY(!newer);
        QVERIFY2(newer.error.contains(u"99"_s), qPrintable(newer.error));
        QCOMPARE(m_server.value(u"SELECT version FROM quillo_schema"_s), u"99"_s);

        // A shop sends nothing to tables of another version.
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        const SendRound round = sender.sendWaiting(kNow);
        QVERIFY(!round);
        QVERIFY2(round.error.contains(u"quillo headoffice init"_s), qPrintable(round.error));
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
        std::atomic<int> failedRounds = 0;
        for (auto& shop : shops) {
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
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failedRounds.load(), 0);
        for (auto& shop : shops) {
            QCOMPARE(shop->outbox().state().waiting, 0);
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
        const QList<OutboxRow> queued = shop.everyQueued();
        // The server halts on the batch's middle row long enough to be stopped.
        const QString middle = queued[queued.size() / 2].rowId;
        QVERIFY(m_server.run(u"CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS"
                             u" $$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$;"
                             u" CREATE TRIGGER slow BEFORE INSERT ON shop_rows FOR EACH ROW"
                             u" WHEN (NEW.row_id = '"_s +
                             middle + u"') EXECUTE FUNCTION slow()"_s));

        SendRound round;
        std::thread sending([&] {
            OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
            round = sender.sendWaiting(kNow);
        });
        QTRY_COMPARE_WITH_TIMEOUT(
            m_server.value(u"SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"_s),
            u"1"_s, 10000);
        QVERIFY(m_server.stop(mode));
        sending.join();
        QVERIFY(!round);
        QCOMPARE(shop.outbox().state().waiting, queued.size());
        QVERIFY(!shop.outbox().state().lastError.isEmpty());

        QVERIFY(m_server.restart());
        QCOMPARE(m_server.value(u"SELECT count(*) FROM shop_rows"_s), u"0"_s);
        QVERIFY(m_server.run(u"DROP TRIGGER slow ON shop_rows"_s));
        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        QVERIFY(sender.sendWaiting(kNow));
        checkExactlyOnceInOrder(shop);
    }

    void anAnswerLostAfterTheCommitIsSentAgainAndLandsOnce() {
        Shop shop(path(u"a"_s));
        QVERIFY(shop.outbox().enable());
        for (int day = 1; day <= 5; ++day)
            shop.shift(2, QDate(2026, 5, day));
        const qsizetype queued = shop.everyQueued().size();

        AnswerLostDriver lossy(*m_driver);
        OutboxSender unlucky(shop.outbox(), lossy, m_server.settings(), shop.shopId());
        QVERIFY(!unlucky.sendWaiting(kNow));
        QCOMPARE(serverRows(shop), queued);              // committed on the server
        QCOMPARE(shop.outbox().state().waiting, queued); // unheard by the shop

        OutboxSender sender(shop.outbox(), *m_driver, m_server.settings(), shop.shopId());
        const SendRound again = sender.sendWaiting(kNow);
        QVERIFY2(again, qPrintable(again.error));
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
        QVERIFY(opened.session->send(shop.shopId(), rows));
        QVERIFY(opened.session->send(shop.shopId(), rows));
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
        shop.shift(1, QDate(2026, 4, 30));
        QVERIFY(sender.sendWaiting(kNow));

        QVERIFY(m_server.stop());
        int failures = 0;
        for (int day = 1; day <= 31; ++day) {
            for (int slot = 1; slot <= 10; ++slot)
                shop.shift(slot, QDate(2026, 5, day));
            if (day == 15)
                shop.reset(QDateTime(QDate(2026, 5, 15), QTime(23, 0)));
            const SendRound round = sender.sendWaiting(kNow.addDays(day));
            QVERIFY(!round);
            ++failures;
        }
        const Outbox::State away = shop.outbox().state();
        // Two punches a shift; the reset's two periods and its pay sheet's ten rows.
        QCOMPARE(away.waiting, 31 * 10 * 2 + 2 + 10);
        QVERIFY(!away.lastError.isEmpty());
        QCOMPARE(retryDelaySeconds(failures), 300);

        QVERIFY(m_server.restart());
        const SendRound back = sender.sendWaiting(kNow.addDays(32));
        QVERIFY2(back, qPrintable(back.error));
        QCOMPARE(back.sent, away.waiting);
        const Outbox::State state = shop.outbox().state();
        QCOMPARE(state.waiting, 0);
        QCOMPARE(state.lastSuccessAt, kNow.addDays(32).toString(Qt::ISODate));
        checkExactlyOnceInOrder(shop);
        checkFiguresEqualTheShop(shop);
        checkPaySheetsEqualTheShop(shop);
    }

    void theLinkSendsAfterACommitOffTheCallersThread() {
        Shop shop(path(u"a"_s));
        HeadOfficeLink link(shop.path(), *m_driver, m_server.settings(), shop.shopId());
        QSignalSpy rounds(&link, &HeadOfficeLink::roundDone);
        link.start();
        QTRY_VERIFY_WITH_TIMEOUT(rounds.size() >= 1, 10000);
        QVERIFY(rounds.last().at(1).toBool());
        QVERIFY(shop.outbox().state().enabled);

        shop.shift(5, QDate(2026, 5, 2));
        link.changed();
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        checkExactlyOnceInOrder(shop);
    }

    void theProgramSendsEachCommitWhenAHeadOfficeIsSet() {
        Shop shop(path(u"a"_s));
        const QString conf = m_dir->filePath(u"headoffice.conf"_s);
        test::FakeMessageService messages;
        {
            ShopHeadOffice none(pluginFolder());
            none.start(shop.store(), conf, messages); // no file: no head office
            QVERIFY(!none.running());
            QVERIFY(messages.messages.isEmpty());
        }
        writeSettings(conf, m_server.settings());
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
        QTRY_VERIFY_WITH_TIMEOUT(shop.outbox().state().enabled, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        // Only the commit tells the sender: no one calls it here.
        shop.shift(6, QDate(2026, 5, 3));
        QTRY_COMPARE_WITH_TIMEOUT(shop.outbox().state().waiting, 0, 10000);
        checkExactlyOnceInOrder(shop);
        QCOMPARE(messages.messages.size(), 1);
    }

    void theCommandsMakeTheTablesAndTellWhatWaits() {
        QVERIFY(m_server.run(u"DROP SCHEMA public CASCADE; CREATE SCHEMA public"_s));
        QVERIFY(QDir().mkpath(m_dir->filePath(u"config/quillo"_s)));
        QVERIFY(QDir().mkpath(m_dir->filePath(u"data/quillo"_s)));
        const QString conf = m_dir->filePath(u"config/quillo/headoffice.conf"_s);
        const HeadOfficeSettings settings = m_server.settings();
        writeSettings(conf, settings);
        QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner));
        {
            Shop shop(m_dir->filePath(u"data/quillo/quillo.db"_s));
            QVERIFY(shop.outbox().enable());
            shop.shift(1, QDate(2026, 5, 1));
        }

        const auto quillo = [&](const QStringList& args, QString& out) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"config"_s));
            env.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"data"_s));
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QStringLiteral(QUILLO_PROGRAM), QStringList{u"headoffice"_s} + args);
            if (!process.waitForFinished(30000))
                return -1;
            out = QString::fromUtf8(process.readAll());
            return process.exitCode();
        };
        QString out;
        QCOMPARE(quillo({u"init"_s}, out), 0);
        QVERIFY2(out.contains(u"版 0 から版 1"_s), qPrintable(out));
        QCOMPARE(quillo({u"init"_s}, out), 0);
        QVERIFY2(out.contains(u"版 1 のまま"_s), qPrintable(out));
        QCOMPARE(m_server.value(u"SELECT version FROM quillo_schema"_s), u"1"_s);

        QCOMPARE(quillo({u"status"_s}, out), 0);
        QVERIFY2(out.contains(u"送信待ち：3件"_s), qPrintable(out)); // the period, 2 punches
        QVERIFY2(out.contains(u"quillo@"_s + settings.host), qPrintable(out));
        QVERIFY2(out.contains(u"最後の送信：なし"_s), qPrintable(out));
        QVERIFY2(!out.contains(u"n0t-shown"_s), qPrintable(out));

        QVERIFY(
            QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QCOMPARE(quillo({u"init"_s}, out), 1);
        QVERIFY2(out.contains(u"chmod 600"_s), qPrintable(out));
        QCOMPARE(quillo({u"launch"_s}, out), 2);
        QVERIFY2(out.contains(u"quillo headoffice status"_s), qPrintable(out));
    }

private:
    static QStringList pluginFolder() {
        return {QFileInfo(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN)).absolutePath()};
    }

    QString path(const QString& name) const { return m_dir->filePath(name + u".db"_s); }

    // The owner's settings file for the server, with a password the server
    // does not ask for (and no output may show).
    static void writeSettings(const QString& path, const HeadOfficeSettings& settings) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "host = " + settings.host.toUtf8() + "\ndatabase = " + settings.database.toUtf8() +
            "\nuser = " + settings.user.toUtf8() + "\nsslmode = disable\npassword = n0t-shown\n");
    }

    void upgrade() {
        auto opened = m_driver->open(m_server.settings());
        QVERIFY2(opened, qPrintable(opened.error));
        const ServerSchema made = opened.session->upgradeSchema();
        QVERIFY2(made, qPrintable(made.error));
    }

    qsizetype serverRows(Shop& shop) {
        return m_server
            .value(u"SELECT count(*) FROM shop_rows WHERE shop_id = '"_s + shop.shopId() + u"'"_s)
            .toLongLong();
    }

    // What the server holds of the shop is every queued row once, and in
    // the shop's order.
    void checkExactlyOnceInOrder(Shop& shop) {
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
        QCOMPARE(m_server.value(u"SELECT last_seq FROM shops WHERE shop_id = '"_s + shop.shopId() +
                                u"'"_s),
                 QString::number(queued.constLast().seq));
    }

    // The head office's open period per employee is the shop's own sums.
    void checkFiguresEqualTheShop(Shop& shop) {
        const QString period = shop.openPeriod();
        for (int slot = 1; slot <= 10; ++slot) {
            Result read;
            const LedgerSums sums = shop.store().ledger().sums(period, slot, read);
            QVERIFY(read);
            const QList<QStringList> rows = m_server.query(
                u"SELECT minutes, days FROM open_periods WHERE shop_id = '"_s + shop.shopId() +
                u"' AND period_id = '"_s + period + u"' AND slot = "_s + QString::number(slot));
            if (sums.days == 0) {
                QVERIFY(rows.isEmpty());
                continue;
            }
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][0].toDouble(), sums.minutes);
            QCOMPARE(rows[0][1].toDouble(), sums.days);
            // And each shift as the shop has it, its moments as instants.
            for (const ShiftRow& row : shop.store().ledger().shifts(period, slot, read)) {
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
        QVERIFY(sheets > 0);
    }

    PostgresServer m_server;
    QPluginLoader m_plugin;
    HeadOfficeDriver* m_driver = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(HeadOfficeServerTest)
#include "test_headofficeserver.moc"
