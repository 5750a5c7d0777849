// The employees' correction requests in the store: asked, listed while open,
// answered once, kept with their answer; a request about a shift the ledger
// does not hold is refused.

#include "store/keys.h"
#include "store/ledger.h"
#include "store/requests.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Rows differ only in id and askedAt, so a test can compare a whole stored row with a freshly
// built one. shiftId is left unset, and such a request is accepted.
RequestRow asked(const QString& id, const QString& askedAt) {
    RequestRow row;
    row.id = id;
    row.slot = 2;
    row.name = u"グエン"_s;
    row.punch = RequestRow::Punch::ClockOut;
    row.moment = u"2026-04-01T18:00:00+09:00"_s;
    row.reason = u"退勤を押し忘れました"_s;
    row.askedAt = askedAt;
    return row;
}

} // namespace

// Each test opens a new store in its own temporary folder, so neither depends on the other's rows
// or on the order they run in.
class RequestsTest : public QObject {
    Q_OBJECT
private slots:
    void askedListedAndAnsweredOnce() {
        QTemporaryDir dir;
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;
        RequestBook& requests = store.requests();

        {
            SettingsStore::Batch batch(store);
            // The later request is written first, so a list in order of insertion would put r2 at
            // the front and fail the check on open[0].
            requests.ask(batch, asked(u"r2"_s, u"2026-04-02T09:01:00+09:00"_s));
            requests.ask(batch, asked(u"r1"_s, u"2026-04-02T09:00:00+09:00"_s));
            QVERIFY(batch.commit());
        }
        Result read;
        QList<RequestRow> open = requests.open(read);
        QVERIFY(read);
        QCOMPARE(open.size(), 2);
        QCOMPARE(open[0], asked(u"r1"_s, u"2026-04-02T09:00:00+09:00"_s)); // oldest first

        {
            SettingsStore::Batch batch(store);
            requests.answer(batch, u"r1"_s, RequestRow::State::Declined,
                            u"2026-04-03T10:00:00+09:00"_s, u"18時には帰っていました"_s);
            QVERIFY(batch.commit());
        }
        // Answering takes r1 off the open list without deleting it: the lookup by id below still
        // finds it, with its state, answer and moment.
        open = requests.open(read);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].id, u"r2"_s);
        const auto declined = requests.request(u"r1"_s, read);
        QVERIFY(declined);
        QCOMPARE(declined->state, RequestRow::State::Declined);
        QCOMPARE(declined->answer, u"18時には帰っていました"_s);
        QCOMPARE(declined->answeredAt, u"2026-04-03T10:00:00+09:00"_s);

        // Answered once only: a second answer fails its whole batch.
        {
            SettingsStore::Batch batch(store);
            // This write is valid by itself; it is here to show that the refused answer takes its
            // whole batch down with it.
            batch.write(keys::name(1), u"山田"_s);
            requests.answer(batch, u"r1"_s, RequestRow::State::Accepted,
                            u"2026-04-03T10:05:00+09:00"_s, {});
            QVERIFY(!batch.commit());
        }
        QCOMPARE(requests.request(u"r1"_s, read)->state, RequestRow::State::Declined);
        QCOMPARE(store.readValue(keys::name(1), read), QString());
        // A failed read also returns the default, so without this check the empty name above would
        // not prove that the key is absent.
        QVERIFY(read);
    }

    void aRequestAboutNoSuchShiftIsRefused() {
        QTemporaryDir dir;
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        QVERIFY(opened.store);
        RequestRow row = asked(u"r"_s, u"2026-04-02T09:00:00+09:00"_s);
        // The ledger of this new store holds no shifts, so a fresh id matches none.
        row.shiftId = Ledger::newId();
        SettingsStore::Batch batch(*opened.store);
        opened.store->requests().ask(batch, row);
        QVERIFY(!batch.commit());
        Result read;
        QVERIFY(opened.store->requests().open(read).isEmpty());
    }
};

QTEST_GUILESS_MAIN(RequestsTest)
#include "test_requests.moc"
