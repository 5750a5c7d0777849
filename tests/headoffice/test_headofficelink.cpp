// The sender's thread: a head office that hangs or is down never holds up a
// commit nor the program's end, and a failure is waited out rather than
// retried at every punch.

#include "headoffice/headofficelink.h"
#include "support/shop.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <semaphore>

using namespace Qt::StringLiterals;
using namespace quillo;
using quillo::test::Shop;

namespace {

// A head office whose connection attempts hang until the test lets them
// go, and then fail as a server that is down.
class HangingDriver final : public HeadOfficeDriver {
public:
    Opened open(const HeadOfficeSettings&) override {
        ++attempts;
        inside = true;
        release.acquire();
        inside = false;
        Opened opened;
        opened.ok = false;
        opened.error = u"本社のデータベースにつながりません（timeout expired）"_s;
        return opened;
    }

    std::atomic<int> attempts = 0;
    std::atomic<bool> inside = false;
    std::counting_semaphore<100> release{0};
};

} // namespace

class HeadOfficeLinkTest : public QObject {
    Q_OBJECT

private slots:
    void aHangingServerHoldsUpNoCommitNorTheEnd() {
        QTemporaryDir dir;
        Shop shop(dir.filePath(u"quillo.db"_s));
        shop.shift(1, QDate(2026, 5, 1));
        // Outlives the thread the link leaves to the process's end.
        static HangingDriver hanging;
        HangingDriver* driver = &hanging;
        auto link = std::make_unique<HeadOfficeLink>(shop.path(), *driver, HeadOfficeSettings{},
                                                     shop.shopId());
        link->start();
        QTRY_VERIFY_WITH_TIMEOUT(driver->inside.load(), 5000);

        QElapsedTimer timer;
        timer.start();
        for (int day = 2; day <= 6; ++day) {
            shop.shift(2, QDate(2026, 5, day));
            link->changed();
        }
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // The link goes while its round still hangs on the server.
        timer.restart();
        link.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(driver->inside.load());
        driver->release.release(); // the round left behind ends with a failure
        QTRY_VERIFY_WITH_TIMEOUT(!driver->inside.load(), 5000);
        QVERIFY(shop.outbox().state().waiting > 0);
    }

    void aFailureIsWaitedOutNotRetriedAtEveryPunch() {
        QTemporaryDir dir;
        Shop shop(dir.filePath(u"quillo.db"_s));
        shop.shift(1, QDate(2026, 5, 1));
        HangingDriver driver;
        driver.release.release(100); // every attempt fails at once
        HeadOfficeLink link(shop.path(), driver, {}, shop.shopId());
        QSignalSpy rounds(&link, &HeadOfficeLink::roundDone);
        link.start();
        QTRY_COMPARE_WITH_TIMEOUT(rounds.size(), 1, 5000);
        QCOMPARE(rounds[0].at(1).toBool(), false);
        QVERIFY(rounds[0].at(2).toString().contains(u"つながりません"_s));

        for (int day = 2; day <= 4; ++day) {
            shop.shift(1, QDate(2026, 5, day));
            link.changed();
        }
        QTest::qWait(1000);
        QCOMPARE(driver.attempts.load(), 1); // the next try waits its 5 seconds
        const Outbox::State state = shop.outbox().state();
        QVERIFY(state.enabled);
        QCOMPARE(state.waiting, 2 + 3 * 2); // the period and the first shift, then three more
        QVERIFY(state.lastError.contains(u"つながりません"_s));
    }
};

QTEST_GUILESS_MAIN(HeadOfficeLinkTest)
#include "test_headofficelink.moc"
