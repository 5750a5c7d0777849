// The paid-leave records in the store: written with their trail, read back
// by slot and day, withdrawn with a reason and never deleted, and a failed
// write leaving nothing behind.

#include "store/leavebook.h"
#include "store/ledger.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Tests the paid-leave book by adding, withdrawing and reading records, each change going through
// a batch whose commit gives the outcome. This helper builds a record with a new id, which later
// links it to its trail entries and identifies it for withdrawal. Adding a record also writes a
// trail entry, so the tests check both sides: the rows by slot and the trail by id. Every test
// starts with a new database file.
LeaveRecord record(int slot, LeaveKind kind, const QDate& day, int halfDays,
                   const QString& reason = {}) {
    LeaveRecord r;
    r.id = Ledger::newId();
    r.slot = slot;
    r.name = u"山田"_s;
    r.kind = kind;
    r.day = day;
    r.halfDays = halfDays;
    r.reason = reason;
    r.recordedAt = u"2025-10-02T09:00:00+09:00"_s;
    return r;
}

} // namespace

class LeaveBookTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;

    // Puts the rows in one batch, so they land together or not at all.
    Result add(const QList<LeaveRecord>& rows) {
        SettingsStore::Batch batch(*m_store);
        for (const LeaveRecord& row : rows)
            m_store->leave().add(batch, row);
        return batch.commit();
    }

private slots:
    void init() {
        // The directory lasts for the whole run, so records of the previous test would otherwise
        // be counted here.
        QFile::remove(m_dir.filePath(u"quillo.db"_s));
        auto opened = SettingsStore::open(m_dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
    }
    void cleanup() { m_store.reset(); }

    void recordsReadBackBySlotAndDay() {
        const LeaveRecord grant =
            record(1, LeaveKind::Grant, QDate(2024, 4, 1), 22, u"前の店での勤続"_s);
        const LeaveRecord late = record(1, LeaveKind::Taken, QDate(2025, 3, 3), 2);
        const LeaveRecord early = record(1, LeaveKind::Taken, QDate(2025, 1, 6), 1);
        const LeaveRecord other = record(2, LeaveKind::Taken, QDate(2025, 2, 1), 2);
        // The March day is added before the January one, so the order expected below must come
        // from the day and not from the order of adding.
        const Result added = add({grant, late, early, other});
        QVERIFY2(added, qPrintable(added.error));

        Result status;
        const QList<LeaveRecord> one = m_store->leave().records(1, status);
        QVERIFY2(status, qPrintable(status.error));
        QCOMPARE(one, (QList<LeaveRecord>{grant, early, late}));
        // Slot 0 asks for the records of all slots: three of slot 1 and one of slot 2.
        QCOMPARE(m_store->leave().records(0, status).size(), 4);
        const QList<LeaveTrailEntry> trail = m_store->leave().trail(grant.id, status);
        QCOMPARE(trail.size(), 1);
        QCOMPARE(trail[0].what, u"added"_s);
        // The trail entry of an added record takes its reason from the record itself.
        QCOMPARE(trail[0].reason, u"前の店での勤続"_s);
    }

    // A withdrawn record stays with its values; withdrawing it again, or a
    // record that is not there, fails and changes nothing.
    void withdrawnKeepsItsRow() {
        const LeaveRecord day = record(3, LeaveKind::Taken, QDate(2025, 5, 1), 2);
        QVERIFY(add({day}));
        {
            // The block ends this batch before the loop below opens its own.
            SettingsStore::Batch batch(*m_store);
            m_store->leave().withdraw(batch, day.id, u"2025-05-02T10:00:00+09:00"_s,
                                      u"日付の誤り"_s);
            QVERIFY(batch.commit());
        }
        // The first id is already withdrawn and the second was never added; both have to fail at
        // the commit.
        for (const QString& id : {day.id, u"no such record"_s}) {
            SettingsStore::Batch batch(*m_store);
            m_store->leave().withdraw(batch, id, u"2025-05-03T10:00:00+09:00"_s, u"again"_s);
            QVERIFY(!batch.commit());
        }
        Result status;
        const QList<LeaveRecord> rows = m_store->leave().records(3, status);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].withdrawn);
        QCOMPARE(rows[0].day, day.day);
        const QList<LeaveTrailEntry> trail = m_store->leave().trail(day.id, status);
        // One entry for adding and one for withdrawing. The refused second withdrawal left no
        // third, and the reason checked below is still the first one.
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail[1].what, u"withdrawn"_s);
        QCOMPARE(trail[1].reason, u"日付の誤り"_s);
        QVERIFY2(status, qPrintable(status.error));
    }

    // The second write of a batch fails: neither record nor trail is kept.
    void aFailedWriteKeepsNothing() {
        int writes = 0;
        m_store->setFaultHook([&writes](StoreOperation op) {
            // The count rises for writes alone, since other operations stop at the first
            // condition. Write 1 passes and write 2 fails, so the batch breaks off with one write
            // already done, which must be undone.
            return op == StoreOperation::Write && ++writes == 2 ? SQLITE_IOERR : SQLITE_OK;
        });
        const Result added = add({record(1, LeaveKind::Taken, QDate(2025, 6, 2), 2)});
        QVERIFY(!added);
        QCOMPARE(added.failure(), Failure::StoreNotWritable);
        // Removed before reading, and before the counter it refers to goes out of scope.
        m_store->setFaultHook({});
        Result status;
        QVERIFY(m_store->leave().records(1, status).isEmpty());
        QVERIFY2(status, qPrintable(status.error));
    }
};

QTEST_GUILESS_MAIN(LeaveBookTest)
#include "test_leavebook.moc"
