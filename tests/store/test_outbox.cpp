// The shop's outbox: every change of a sent table queued in the change's own
// commit, nothing before the head office is first set, the shop's past
// queued once when it is, and the mark of what the server holds.

#include "store/keys.h"
#include "store/outbox.h"
#include "support/shop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using quillo::test::Shop;

// Drives a store in a temporary file through the Shop helper and compares the outbox's rows with
// what the ledger was told to do. Where a test looks for new rows, it enables the outbox first and
// counts the queue before making the change, since enabling queues rows of its own. A queued row
// carries a growing seq, the id and revision of the row that changed, and that row's columns as
// JSON. The tests share only the directory, which is renewed before each of them, so no queue or
// mark passes from one to the next.
class OutboxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. Assigning the new directory destroys the
    // previous one together with its store file; the Shop that used it was local to its test and
    // is gone by then.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void nothingQueuedUntilEnabledThenThePastOnce() {
        Shop shop(m_dir->filePath(u"quillo.db"_s));
        // Clocked in and out before the outbox is enabled, this shift later appears as one row in
        // the past, as it stands, where the same shift made after enabling gives two, one for each
        // change.
        const QString before = shop.shift(1, QDate(2026, 4, 1));
        shop.reset(QDateTime(QDate(2026, 4, 15), QTime(20, 0)));
        QVERIFY(shop.everyQueued().isEmpty());
        QCOMPARE(shop.outbox().state().enabled, false);

        QVERIFY(shop.outbox().enable());
        QVERIFY(shop.outbox().enable()); // a second time changes nothing
        const QList<OutboxRow> past = shop.everyQueued();
        // Two periods (the closed and the open one), the shift, then the
        // closed period's pay sheet, a row for each slot: a row after the rows
        // it refers to.
        QCOMPARE(past.size(), 3 + keys::kSlotCount);
        QCOMPARE(past[0].table, u"periods"_s);
        QCOMPARE(past[1].table, u"periods"_s);
        QCOMPARE(past[2].table, u"shifts"_s);
        QCOMPARE(past[2].rowId, before);
        for (qsizetype i = 3; i < past.size(); ++i)
            QCOMPARE(past[i].table, u"pay_sheets"_s);
        const Outbox::State state = shop.outbox().state();
        QVERIFY(state.enabled);
        QCOMPARE(state.waiting, past.size());
        QVERIFY(QDateTime::fromString(state.oldestWaitingAt, Qt::ISODate).isValid());
    }

    void everyChangeIsQueuedWithItsRevisionAndColumns() {
        Shop shop(m_dir->filePath(u"quillo.db"_s));
        QVERIFY(shop.outbox().enable());
        const qsizetype past = shop.everyQueued().size();
        const QString id = shop.shift(3, QDate(2026, 4, 2));

        Result read;
        // Rows come oldest first, so the limit has to be larger than the queue: the two rows
        // looked at below are its last ones.
        const QList<OutboxRow> rows = shop.outbox().waiting(100, read);
        QVERIFY(read);
        QCOMPARE(rows.size(), past + 2);
        const OutboxRow& in = rows[rows.size() - 2];
        const OutboxRow& out = rows.last();
        QCOMPARE(in.rowId, id);
        QCOMPARE(out.rowId, id);
        QCOMPARE(in.revision, 1);
        QCOMPARE(out.revision, 2);
        QVERIFY(in.seq < out.seq);
        const QJsonObject opened = QJsonDocument::fromJson(in.payload.toUtf8()).object();
        const QJsonObject closed = QJsonDocument::fromJson(out.payload.toUtf8()).object();
        QCOMPARE(opened.value(u"open"_s).toInt(), 1);
        // The column has to be present and hold JSON null. A key left out of the payload would
        // read as undefined, for which isNull() is false.
        QVERIFY(opened.value(u"clock_out"_s).isNull());
        QCOMPARE(closed.value(u"open"_s).toInt(), 0);
        const std::optional<ShiftRow> booked = shop.store().ledger().shift(id, read);
        QVERIFY(read && booked);
        QVERIFY(booked->minutes > 0);
        QCOMPARE(closed.value(u"minutes"_s).toDouble(), booked->minutes);
        QCOMPARE(closed.value(u"revision"_s).toInt(), 2);
        QCOMPARE(closed.value(u"slot"_s).toInt(), 3);
        QCOMPARE(closed.value(u"name"_s).toString(), u"スタッフ3"_s);
    }

    // The owner's corrections go by the same triggers: the shift's new
    // revisions and every trail entry, in the order they were written.
    void theOwnersCorrectionsAreQueuedToo() {
        Shop shop(m_dir->filePath(u"quillo.db"_s));
        QVERIFY(shop.outbox().enable());
        const QString id = shop.shift(2, QDate(2026, 4, 6));
        Result read;
        ShiftRow changed = *shop.store().ledger().shift(id, read);
        // Both clock-out fields and the minutes change together, so the one changeShift call
        // writes several trail entries but only one new revision of the shift.
        changed.clockOut = changed.roundedOut = u"2026-04-06T18:00:00+09:00"_s;
        changed.minutes += 60;
        const qsizetype before = shop.everyQueued().size();
        {
            SettingsStore::Batch batch(shop.store());
            shop.store().ledger().changeShift(batch, changed, u"2026-04-07T10:00:00+09:00"_s,
                                              u"退勤の打ち忘れ"_s);
            QVERIFY(batch.commit());
        }
        {
            SettingsStore::Batch batch(shop.store());
            shop.store().ledger().withdrawShift(batch, id, u"2026-04-07T10:05:00+09:00"_s,
                                                u"別の日の勤務"_s);
            QVERIFY(batch.commit());
        }
        // New rows go to the end of the queue, so skipping the count taken before leaves just the
        // rows of the two batches.
        const QList<OutboxRow> after = shop.everyQueued().mid(before);
        QStringList tables;
        QList<qint64> shiftRevisions;
        for (const OutboxRow& row : after) {
            tables << row.table;
            if (row.table == u"shifts"_s) {
                QCOMPARE(row.rowId, id);
                shiftRevisions << row.revision;
            }
        }
        // A lower bound, because the number of entries depends on which columns the change really
        // altered; the withdrawal adds one more.
        QVERIFY2(tables.count(u"corrections"_s) >= 2, qPrintable(tables.join(u", "_s)));
        QCOMPARE(shiftRevisions.size(), 2);
        // The clock-in and the clock-out took revisions 1 and 2, so the change is 3 and the
        // withdrawal 4.
        QCOMPARE(shiftRevisions, (QList<qint64>{3, 4}));
        // Each revision as it was: the change's clock-out, then the withdrawal.
        QList<QJsonObject> revisions;
        // Nothing has been marked as sent, so the waiting rows still include the shift's earlier
        // revisions, which the condition below leaves out.
        for (const OutboxRow& row : shop.outbox().waiting(1000, read)) {
            if (row.table == u"shifts"_s && row.revision >= 3)
                revisions << QJsonDocument::fromJson(row.payload.toUtf8()).object();
        }
        QVERIFY(read);
        QCOMPARE(revisions.size(), 2);
        QCOMPARE(revisions[0].value(u"clock_out"_s).toString(), changed.clockOut);
        QCOMPARE(revisions[0].value(u"withdrawn"_s).toInt(), 0);
        QCOMPARE(revisions[1].value(u"withdrawn"_s).toInt(), 1);
    }

    void aRefusedCommitQueuesNothing() {
        Shop shop(m_dir->filePath(u"quillo.db"_s));
        QVERIFY(shop.outbox().enable());
        const qsizetype before = shop.everyQueued().size();
        // Only the commit is refused, with the error of a full disk; the writes before it go
        // through. A queue row written along with the shift therefore has to disappear with it
        // when the batch fails.
        shop.store().setFaultHook([](SettingsStore::Operation operation) {
            return operation == SettingsStore::Operation::Commit ? SQLITE_FULL : SQLITE_OK;
        });
        SettingsStore::Batch batch(shop.store());
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = shop.openPeriod();
        row.slot = 1;
        row.clockIn = row.recordedAt = u"2026-04-03T09:00:00+09:00"_s;
        row.open = true;
        shop.store().ledger().insertShift(batch, row);
        QVERIFY(!batch.commit());
        shop.store().setFaultHook({});
        QCOMPARE(shop.everyQueued().size(), before);
    }

    // A mark covers its own row and the rows before it. Three shifts queue two rows each, enough
    // for the indexes up to 5 used here.
    void theMarkMovesForwardOnly() {
        Shop shop(m_dir->filePath(u"quillo.db"_s));
        QVERIFY(shop.outbox().enable());
        for (int day = 1; day <= 3; ++day)
            shop.shift(1, QDate(2026, 5, day));
        const QList<OutboxRow> all = shop.everyQueued();
        QVERIFY(shop.outbox().markSent(all[3].seq, u"2026-05-04T00:00:00Z"_s));
        // The second row lies behind the mark already set at the fourth. The call still succeeds,
        // but neither the mark nor the time of the last success moves: waiting starts at all[4],
        // and the time stays 4 May although this answer carries 5 May.
        QVERIFY(shop.outbox().markSent(all[1].seq, u"2026-05-05T00:00:00Z"_s)); // a late answer

        Result read;
        const QList<OutboxRow> waiting = shop.outbox().waiting(2, read);
        QVERIFY(read);
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting[0].seq, all[4].seq);
        QCOMPARE(waiting[1].seq, all[5].seq);
        const Outbox::State state = shop.outbox().state();
        // The state counts the whole remainder, not the two rows the limited read returned: the
        // four up to all[3] are gone from it.
        QCOMPARE(state.waiting, all.size() - 4);
        QCOMPARE(state.lastSuccessAt, u"2026-05-04T00:00:00Z"_s);

        QVERIFY(shop.outbox().recordFailure(u"2026-05-06T00:00:00Z"_s, u"つながりません"_s));
        QCOMPARE(shop.outbox().state().lastError, u"つながりません"_s);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(OutboxTest)
#include "test_outbox.moc"
