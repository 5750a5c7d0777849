// Each event that changes the period's figures, written through the one writer
// of the books on a real store with no screen: after every event the keys and
// the ledger agree, and a write or commit that fails anywhere in an event's
// batch leaves both, and the log, as they were. A correction's log record is
// owed by the store and written after its commit, once, also across a crash.

#include "clock/books.h"
#include "clock/ledgercheck.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "store/sqlite.h"
#include "support/storeread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// fill() turns each of these into a batch: the two punches are booked from the slot's texts, Reset
// closes the period, and the rest reach correct() through the default branch. There, a value that
// is none of Add, OwnerClosesOpen and Change is treated as a withdrawal, so a new correction event
// needs its own case in correct().
enum class Event { ClockIn, ClockOut, Change, Withdraw, Add, OwnerClosesOpen, Reset };

const QString kName = u"山田"_s;
// A clock-in is rounded up to this unit and a clock-out down, so 9:07 to 14:07 is booked as 9:30
// to 14:00, which is 270 minutes.
constexpr RoundingUnit kUnit = RoundingUnit::ThirtyMinutes;
// The longest sequence leaves ten hours between a clock-in and its clock-out, well under this
// limit, so none of the shifts here counts as over-long.
constexpr int kOverLongHours = 16;

// Step i of a sequence happens five hours after step i - 1, from 4/1 9:07.
QDateTime stepMoment(int step) {
    // Steps 0, 1 and 2 fall at 9:07, 14:07 and 19:07, so a sequence of up to three events stays
    // within 4/1.
    return QDateTime(QDate(2026, 4, 1), QTime(9, 7)).addSecs(qint64(step) * 5 * 3600);
}

// Everything an event may change, to compare before and after.
struct Snapshot {
    // Three texts for each slot in slot order, then the reset date. The lists are compared by
    // position, so the order of filling must not vary between two snapshots.
    QStringList keys;
    QList<Period> periods;
    QList<ShiftRow> rows;
    QList<Correction> trail;
    QList<OwedLogRecord> owed;
    // Stays empty when the log file cannot be opened, so a log that does not exist and one without
    // content compare equal.
    QByteArray log;
    bool operator==(const Snapshot& other) const {
        // Periods are compared field by field. The closing moment is among the fields because a
        // reset that was only half undone would show there.
        const auto samePeriods = [](const QList<Period>& a, const QList<Period>& b) {
            // Must come before the loop, which runs to a's size and indexes b with the same
            // number.
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i].id != b[i].id || a[i].openedAt != b[i].openedAt ||
                    a[i].closedAt != b[i].closedAt)
                    return false;
            return true;
        };
        // A trail record counts as unchanged when its id and new value are the same; its other
        // fields are not looked at.
        const auto sameTrail = [](const QList<Correction>& a, const QList<Correction>& b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i].id != b[i].id || a[i].newValue != b[i].newValue)
                    return false;
            return true;
        };
        return keys == other.keys && samePeriods(periods, other.periods) && rows == other.rows &&
               sameTrail(trail, other.trail) && owed == other.owed && log == other.log;
    }
};

// A real store and log in a folder of their own, driven as employee and owner would drive them.
// Tests call commit() for an event that must succeed, or fill() with a batch of their own when
// they want to fail the commit or stop before the log is written.
class Books {
public:
    Books() {
        store = SettingsStore::open(dir.filePath(u"quillo.db"_s)).store;
        QVERIFY(store);
        QVERIFY(store->writeValue(keys::name(1), kName));
        // The first period begins before the shifts of the test.
        Result read;
        // Opening the store already gives an open period. It is closed at once by the reset below,
        // so the tests run in the period that follows it.
        const Period first = store->ledger().openPeriod(read);
        QVERIFY(read);
        SettingsStore::Batch batch(*store);
        // The reset at 18:00 on 3/31 leaves room for the shift that correct() adds from 20:00 to
        // 22:00 that evening. A shift before the start of the open period would be refused.
        fillReset(batch, store->ledger(), QDateTime(QDate(2026, 3, 31), QTime(18, 0)), first, {});
        QVERIFY(batch.commit());
    }

    QDir logDir() const { return QDir(dir.path()); }
    // The log is a file named after the employee, with no extension, directly in the store's
    // folder.
    QString logPath() const { return dir.filePath(kName); }
    Ledger& ledger() { return store->ledger(); }

    SlotTexts texts(int slot) const {
        return {test::readOrDie(*store, keys::openShift(slot)),
                test::readOrDie(*store, keys::workedMinutes(slot), u"0"_s),
                test::readOrDie(*store, keys::workedDays(slot), u"0"_s)};
    }

    // Asks the ledger each time instead of keeping the period, because a Reset in the middle of a
    // sequence replaces it.
    Period period() {
        Result read;
        const Period open = ledger().openPeriod(read);
        if (!read)
            qFatal("%s", qPrintable(read.error));
        return open;
    }

    SlotLedger slotLedger() {
        Result read;
        // shifts() gives the rows of one period only, here those of the open period.
        SlotLedger slot{1, kName, period(), ledger().shifts(period().id, 1, read)};
        // A shift still open from before a reset belongs to the earlier period and is missing from
        // the rows above. Without adding it, the owner's correction in the sequence ClockIn,
        // Reset, OwnerClosesOpen would find no shift to close.
        if (const auto open = ledger().openShift(1, read); open && open->periodId != slot.period.id)
            slot.rows.prepend(*open);
        return slot;
    }

    // The newest closed worked row of slot 1 in the open period.
    ShiftRow newestClosed() {
        // Takes the first match, so it relies on the ledger listing newer rows first. The test of
        // the kind keeps an opening balance from being taken for a shift.
        for (const ShiftRow& row : slotLedger().rows)
            if (!row.open && row.kind == ShiftKind::Worked && !row.withdrawn)
                return row;
        qFatal("no closed shift");
    }

    // Fills the batch with the event at the moment; a correction gives the
    // log record it owes.
    std::optional<OwedLogRecord> fill(SettingsStore::Batch& batch, Event event,
                                      const QDateTime& now) {
        RecorderBooks books;
        // The writer is given the texts of all the slots, slot k at index k - 1, although the
        // events here change only slot 1.
        for (int k = 1; k <= keys::kSlotCount; ++k)
            books.slotTexts[size_t(k - 1)] = texts(k);
        // The period is read at the moment of the punch, so a clock-out after a reset carries the
        // id of the new period and not that of its clock-in.
        const PunchContext punch{1, kName, period().id};
        Result read;
        Booking booking;
        switch (event) {
        case Event::ClockIn:
            booking = bookClockIn(texts(1), punch, now, kUnit);
            break;
        case Event::ClockOut:
            // The open row is looked up by slot, not by period. That is how a clock-out finds a
            // shift begun before a reset.
            booking = bookClockOut(texts(1), ledger().openShift(1, read), punch, now, kUnit,
                                   kOverLongHours);
            break;
        case Event::Reset:
            // A reset owes the log nothing, so commit() has no record to deliver after it.
            fillReset(batch, ledger(), now, period(), {});
            return std::nullopt;
        default:
            return correct(batch, event, now);
        }
        // Replaces the text read above for slot 1 with the booked one; the other slots go back as
        // they were read.
        books.slotTexts[0] = booking.stored;
        books.shift = booking.shift;
        books.closesOpenRow = booking.closesOpenRow;
        books.record = booking.record;
        books.logName = kName;
        // The punch's own moment, not the rounded one: 9:07 where the booking says 9:30.
        books.punchedAt = now;
        return fillPunch(batch, ledger(), books);
    }

    // Goes the way of the owner's screen: times as typed text, a plan made against the present
    // rows, then the plan put into the batch. Nothing is stored until the caller commits.
    OwedLogRecord correct(SettingsStore::Batch& batch, Event event, const QDateTime& now) {
        CorrectionRequest request;
        // Must not be blank, as a correction without a reason is refused.
        request.reason = u"確認済み"_s;
        Result read;
        if (event == Event::Add) {
            request.kind = CorrectionKind::Add;
            // Between the reset at 18:00 on 3/31 and the first step at 9:07 on 4/1, so the added
            // shift lies in the open period, overlaps no punch and is already over.
            request.clockIn = u"2026/03/31 20:00"_s;
            request.clockOut = u"2026/03/31 22:00"_s;
        } else if (event == Event::OwnerClosesOpen) {
            const ShiftRow open = *ledger().openShift(1, read);
            request.shiftId = open.id;
            request.clockIn = ownerMomentText(open.clockIn);
            // Half an hour before the event, since a clock-out still to come is refused. At step
            // 2, 19:07, this gives 18:37.
            request.clockOut = momentText(now.addSecs(-30 * 60));
        } else {
            const ShiftRow row = newestClosed();
            request.kind =
                event == Event::Change ? CorrectionKind::Change : CorrectionKind::Withdraw;
            request.shiftId = row.id;
            request.clockIn = ownerMomentText(row.clockIn);
            // Moves the clock-out an hour back, which keeps it after the clock-in and out of the
            // future. A withdrawal gets the texts too, though it can be planned without them.
            request.clockOut = momentText(isoMoment(row.clockOut)->addSecs(-3600));
        }
        // A plan is false when the request was refused. The events here must all be accepted, so a
        // refusal ends the run and shows the notice.
        const CorrectionPlan plan = planCorrection(request, slotLedger(), {kOverLongHours}, now);
        if (!plan)
            qFatal("%s", qPrintable(plan.problem));
        return fillCorrection(batch, ledger(), request, plan, kName, now);
    }

    // The event committed, and its owed log record written.
    void commit(Event event, const QDateTime& now) {
        // The record is delivered only after the commit has succeeded, because a line in the log
        // cannot be rolled back with the store.
        SettingsStore::Batch batch(*store);
        const std::optional<OwedLogRecord> owed = fill(batch, event, now);
        const Result committed = batch.commit();
        QVERIFY2(committed, qPrintable(committed.error));
        if (owed) {
            const Result written = deliverLogRecord(*store, logDir(), *owed, false);
            QVERIFY2(written, qPrintable(written.error));
        }
    }

    Snapshot snapshot() {
        Snapshot shot;
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            const SlotTexts slot = texts(k);
            shot.keys << slot.openShift << slot.minutes << slot.days;
        }
        shot.keys << test::readOrDie(*store, keys::resetDate());
        Result read;
        shot.periods = ledger().periods(read);
        // Walks the list as const so that the loop does not detach Qt's shared data.
        for (const Period& p : std::as_const(shot.periods))
            shot.rows += ledger().shifts(p.id, read);
        // Rows of closed periods are included, so a failed correction or reset that touched an
        // earlier period would be noticed as well.
        for (const ShiftRow& row : std::as_const(shot.rows))
            shot.trail += ledger().trail(row.id, read);
        shot.owed = ledger().owedLogRecords(read);
        if (!read)
            qFatal("%s", qPrintable(read.error));
        QFile file(logPath());
        if (file.open(QIODevice::ReadOnly))
            shot.log = file.readAll();
        return shot;
    }

    // Uses the same check as the program's start, which compares keys with ledger and looks at how
    // the log ends. The text says which step broke the agreement.
    void checkAgree(const char* when) {
        Result read;
        const BooksReport report = checkBooks(*store, logDir(), read);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY2(report.isClean(), when);
    }

    // Declared before the store: members are destroyed in reverse order, so the store is closed
    // before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
};

using Events = QList<Event>;

// What the start-up check is shown, after a clock-in at 9:07 (9:30) and a
// clock-out at 14:07 (14:00) of slot 1, or only the clock-in.
enum class Damage {
    None,
    // The minutes stay right, so a check that compared only them would miss it.
    DaysAlone,
    SlotTen,
    KeyWithoutRow,
    RowWithoutKey,
    KeyAtAnotherTime,
    GarbageMoment,
    LogEndsWithBookedClockIn,
    LogEndsWithBookedClockOut,
    LogEndsWithUnbookedClockIn,
    LogEndsWithUnbookedClockOut,
};

// The report in short: "totals:1 open:3 unreadable:clock_in unbooked:1".
QString summary(const BooksReport& report) {
    QStringList parts;
    // The kinds follow one another in a fixed order, so the tests can compare the whole text. A
    // report with nothing in it gives an empty one.
    for (const LedgerMismatch& m : report.totals)
        parts << u"totals:"_s + QString::number(m.slot);
    for (const OpenShiftMismatch& m : report.openShifts)
        parts << u"open:"_s + QString::number(m.slot);
    for (const UnreadableMoment& m : report.unreadable)
        parts << u"unreadable:"_s + m.column;
    for (const UnbookedPunch& m : report.unbooked)
        parts << u"unbooked:"_s + QString::number(m.slot);
    return parts.join(u' ');
}

} // namespace

// Lets a test's data columns carry these types. The macro specialises a template and therefore
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(Damage)

class BooksTest : public QObject {
    Q_OBJECT

private slots:
    // The last event of each row is the one under test and those before it prepare for it. The
    // rows also feed aFailedWriteChangesNothing, so a sequence added here is tried with failing
    // writes too.
    void events_data() {
        QTest::addColumn<Events>("events");
        using enum Event;
        QTest::newRow("clock-in") << Events{ClockIn};
        QTest::newRow("clock-out") << Events{ClockIn, ClockOut};
        QTest::newRow("a changed clock-out") << Events{ClockIn, ClockOut, Change};
        QTest::newRow("a withdrawn shift") << Events{ClockIn, ClockOut, Withdraw};
        QTest::newRow("an added shift") << Events{Add};
        QTest::newRow("a forgotten clock-out given by the owner")
            << Events{ClockIn, OwnerClosesOpen};
        QTest::newRow("a reset") << Events{ClockIn, ClockOut, Reset};
        // The clock-in is at 9:07, the reset at 14:07 and the clock-out at 19:07, so the shift
        // begins in one period and ends in the next.
        QTest::newRow("a clock-out across a reset") << Events{ClockIn, Reset, ClockOut};
        QTest::newRow("a clock-out across a reset given by the owner")
            << Events{ClockIn, Reset, OwnerClosesOpen};
    }

    // After every event the keys equal the ledger's open period.
    void events() {
        QFETCH(Events, events);
        Books books;
        for (int step = 0; step < events.size(); ++step) {
            books.commit(events[step], stepMoment(step));
            // A failed QVERIFY inside commit() returns only from commit(), so the loop has to stop
            // by itself.
            if (QTest::currentTestFailed())
                return;
            books.checkAgree(qPrintable(u"after step "_s + QString::number(step)));
        }
    }

    // The last event of each sequence, failed at each of its writes in turn
    // and at its commit: keys, ledger, trail, owed records and log stay as
    // they were; the retry then lands whole.
    void aFailedWriteChangesNothing_data() { events_data(); }
    void aFailedWriteChangesNothing() {
        QFETCH(Events, events);
        Books books;
        const int last = int(events.size()) - 1;
        for (int step = 0; step < last; ++step)
            books.commit(events[step], stepMoment(step));
        const Snapshot before = books.snapshot();
        int failures = 0;
        // For an event of three writes, rounds 1 to 3 fail at writes 1 to 3, and round 4 finds no
        // fourth write and fails at the commit. The number of writes need not be known here, so
        // the test keeps up when an event gains one.
        for (int failAt = 1;; ++failAt) {
            int writes = 0;
            bool injected = false;
            books.store->setFaultHook([&](SettingsStore::Operation operation) {
                // Past the last write, the commit fails instead.
                const bool fail = operation == SettingsStore::Operation::Write
                                      ? ++writes == failAt
                                      : operation == SettingsStore::Operation::Commit;
                // Remembers that a fault really was given, so that a commit refused for some other
                // reason does not pass for this test.
                injected = injected || fail;
                return fail ? SQLITE_IOERR : SQLITE_OK;
            });
            {
                // The block ends the batch before the hook is taken away and the store is read
                // again.
                SettingsStore::Batch batch(*books.store);
                books.fill(batch, events[last], stepMoment(last));
                QVERIFY(!batch.commit());
            }
            // The hook holds references to this round's counters and must be gone before they are.
            // It would also fail the later commits.
            books.store->setFaultHook({});
            QVERIFY(injected);
            // Every round compares with the same first snapshot, since a failed round must leave
            // the next one the same start.
            QVERIFY2(books.snapshot() == before,
                     qPrintable(u"failed at "_s + QString::number(failAt)));
            ++failures;
            // Fewer writes than failAt means that no write was failed in this round, only the
            // commit.
            if (writes < failAt)
                break; // this round failed at the commit: every write was tried
        }
        // At least one write was failed besides the commit; an event that wrote nothing would end
        // after a single round.
        QVERIFY(failures > 1);
        books.commit(events[last], stepMoment(last));
        books.checkAgree("after the retry");
    }

    void aShiftOpenAcrossAResetGetsItsClockOutFromTheOwner() {
        Books books;
        books.commit(Event::ClockIn, stepMoment(0)); // 9:07, books 9:30
        books.commit(Event::Reset, stepMoment(1));
        books.commit(Event::OwnerClosesOpen, stepMoment(2)); // 18:37 as typed
        Result read;
        // Read from the period the reset opened: the shift began before it but is counted where it
        // was closed.
        const QList<ShiftRow> rows = books.ledger().shifts(books.period().id, 1, read);
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows[0].open);
        // From 9:30 to 18:37 is 9 hours and 7 minutes, 9 * 60 + 7 = 547. The clock-in keeps its
        // rounded time, while the owner's clock-out counts as typed.
        QCOMPARE(rows[0].minutes, 547.0);
        QCOMPARE(books.texts(1), (SlotTexts{QString(), u"547"_s, u"1"_s}));
    }

    // The correction's record reaches the log after its commit and only then;
    // a failed batch leaves the log byte for byte, and its retry adds one record.
    void aCorrectionsLogRecordFollowsItsCommitOnce() {
        Books books;
        books.commit(Event::ClockIn, stepMoment(0));
        books.commit(Event::ClockOut, stepMoment(1));
        // Opening for writing empties the file, so the records of the two punches do not enter the
        // counts below.
        QVERIFY(QFile(books.logPath()).open(QIODevice::WriteOnly)); // an empty log
        const QByteArray empty = books.snapshot().log;

        // Lets every write through and fails only the commit, the last moment at which the
        // correction can still be lost.
        books.store->setFaultHook([](SettingsStore::Operation operation) {
            return operation == SettingsStore::Operation::Commit ? SQLITE_FULL : SQLITE_OK;
        });
        {
            SettingsStore::Batch batch(*books.store);
            books.fill(batch, Event::Change, stepMoment(2));
            QVERIFY(!batch.commit());
        }
        books.store->setFaultHook({});
        QCOMPARE(books.snapshot().log, empty);

        books.commit(Event::Change, stepMoment(2));
        const QByteArray once = books.snapshot().log;
        // The heading line of a correction's record, so its count is the number of corrections in
        // the log.
        QCOMPARE(once.count("==========修正================"), 1);
        Result read;
        QVERIFY(books.ledger().owedLogRecords(read).isEmpty());
        // Nothing is owed any more: a start writes nothing.
        QVERIFY(deliverOwedLogRecords(*books.store, books.logDir()));
        QCOMPARE(books.snapshot().log, once);
    }

    // A crash after the commit leaves the record owed: the next start writes it.
    // A crash after the record reached the log but before it was marked: the
    // start finds it (a correction's by its id, a punch's as the log's last
    // record) and only marks it. Either way the log gains the record once.
    void anOwedRecordIsWrittenAtStartOnce_data() {
        QTest::addColumn<Events>("events"); // the last one's record is cut off
        QTest::addColumn<bool>("reachedTheLog");
        using enum Event;
        // The first event gives the log some earlier content, and the shift that Withdraw or
        // ClockOut needs. Each case makes two rows, one for either side of the moment the record
        // reaches the log.
        const std::pair<const char*, Events> cases[] = {{"a correction", {Add, Withdraw}},
                                                        {"a clock-in", {Add, ClockIn}},
                                                        {"a clock-out", {ClockIn, ClockOut}}};
        for (const auto& [name, events] : cases) {
            QTest::addRow("%s, killed before the log", name) << events << false;
            QTest::addRow("%s, killed before the mark", name) << events << true;
        }
    }
    void anOwedRecordIsWrittenAtStartOnce() {
        QFETCH(Events, events);
        QFETCH(bool, reachedTheLog);
        Books books;
        const int last = int(events.size()) - 1;
        for (int step = 0; step < last; ++step)
            books.commit(events[step], stepMoment(step));
        const QByteArray before = books.snapshot().log;
        SettingsStore::Batch batch(*books.store);
        // Filled and committed by hand, because commit() would also deliver the record. The result
        // can be dereferenced since none of the sequences ends with a Reset, the one event that
        // owes nothing.
        const OwedLogRecord owed = *books.fill(batch, events[last], stepMoment(last));
        QVERIFY(batch.commit());
        // Puts the lines into the log without telling the store, which is the state after a crash
        // between writing and marking.
        if (reachedTheLog)
            QVERIFY(AttendanceLog(books.logDir(), kName).appendLines(owed.lines));
        Result read;
        // The store owes exactly the record that fill() returned, whether or not the log already
        // has it.
        QCOMPARE(books.ledger().owedLogRecords(read), QList<OwedLogRecord>{owed});

        QVERIFY(deliverOwedLogRecords(*books.store, books.logDir()));
        // Each line ends with CR LF, the last one too. The expected log is the same for both
        // crashes: the record once, after what was there.
        const QByteArray record = (owed.lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
        QCOMPARE(books.snapshot().log, before + record);
        QVERIFY(books.ledger().owedLogRecords(read).isEmpty());
        QVERIFY(read);
        books.checkAgree("after the start");
    }

    // A log that cannot take the record keeps it owed, for the next start.
    void aRecordTheLogRefusesStaysOwed() {
        Books books;
        // Leaves a log file to be removed below and a closed shift to withdraw.
        books.commit(Event::Add, stepMoment(0));
        SettingsStore::Batch batch(*books.store);
        const OwedLogRecord owed = *books.fill(batch, Event::Withdraw, stepMoment(1));
        QVERIFY(batch.commit());
        QVERIFY(QFile::remove(books.logPath()));
        // A folder of the same name cannot be opened as a file, so each attempt to append fails.
        QVERIFY(QDir(books.dir.path()).mkdir(kName)); // a folder where the log was
        QVERIFY(!deliverLogRecord(*books.store, books.logDir(), owed, false));
        Result read;
        QCOMPARE(books.ledger().owedLogRecords(read).size(), 1);
        // The delivery at start reports the failure as well and must not mark the record as
        // written.
        QVERIFY(!deliverOwedLogRecords(*books.store, books.logDir()));
        QCOMPARE(books.ledger().owedLogRecords(read).size(), 1);
    }

    void theStartupCheckSeesWhatItCan_data() {
        QTest::addColumn<bool>("clockedOut");
        QTest::addColumn<Damage>("damage");
        // The text summary() makes of the report, empty when nothing is to be found.
        QTest::addColumn<QString>("reported");
        using enum Damage;
        QTest::newRow("sound") << true << None << QString();
        QTest::newRow("sound, clocked in") << false << None << QString();
        QTest::newRow("the days alone disagree") << true << DaysAlone << u"totals:1"_s;
        QTest::newRow("slot 10 disagrees") << true << SlotTen << u"totals:10"_s;
        QTest::newRow("an open-shift key without an open row")
            << true << KeyWithoutRow << u"open:3"_s;
        QTest::newRow("an open row without its key") << false << RowWithoutKey << u"open:1"_s;
        QTest::newRow("an open row at another time") << false << KeyAtAnotherTime << u"open:1"_s;
        QTest::newRow("a clock-in that does not read")
            << true << GarbageMoment << u"unreadable:clock_in"_s;
        QTest::newRow("the log ends with the booked clock-in")
            << false << LogEndsWithBookedClockIn << QString();
        QTest::newRow("the log ends with the booked clock-out")
            << true << LogEndsWithBookedClockOut << QString();
        QTest::newRow("the log ends with a clock-in the store lacks")
            << true << LogEndsWithUnbookedClockIn << u"unbooked:1"_s;
        QTest::newRow("the log ends with a clock-out the store lacks")
            << false << LogEndsWithUnbookedClockOut << u"unbooked:1"_s;
    }
    void theStartupCheckSeesWhatItCan() {
        QFETCH(bool, clockedOut);
        QFETCH(Damage, damage);
        QFETCH(QString, reported);
        Books books;
        books.commit(Event::ClockIn, stepMoment(0));
        if (clockedOut)
            books.commit(Event::ClockOut, stepMoment(1));
        // Writes to the same log as commit(), whose records are already in it. The lines added
        // below come after them and decide how the log ends.
        AttendanceLog log(books.logDir(), kName);
        const QDate day = stepMoment(0).date();
        switch (damage) {
        case Damage::None:
            break;
        case Damage::DaysAlone:
            QVERIFY(books.store->writeValue(keys::workedDays(1), u"2"_s));
            break;
        case Damage::SlotTen:
            QVERIFY(books.store->writeValue(keys::workedMinutes(10), u"60"_s));
            break;
        case Damage::KeyWithoutRow:
            // Slot 3 has no shifts at all, so this key has no open row behind it.
            QVERIFY(books.store->writeValue(keys::openShift(3), u"9:30:00"_s));
            break;
        case Damage::RowWithoutKey:
            QVERIFY(books.store->writeValue(keys::openShift(1), QString()));
            break;
        case Damage::KeyAtAnotherTime:
            // The open row is booked at 9:30, half an hour before this text.
            QVERIFY(books.store->writeValue(keys::openShift(1), u"10:00:00"_s));
            break;
        // The braces are needed because a variable is declared inside a switch case. They also
        // close the second connection before the check runs.
        case Damage::GarbageMoment: {
            sqlite::Connection db;
            QVERIFY(db.open(books.store->path()));
            QVERIFY(db.exec("UPDATE shifts SET clock_in = 'garbage' WHERE kind = 'worked'"));
            break;
        }
        case Damage::LogEndsWithBookedClockIn:
            QVERIFY(log.appendClockIn(day, u"9:30:00"_s));
            break;
        case Damage::LogEndsWithBookedClockOut:
            QVERIFY(log.appendClockIn(day, u"9:30:00"_s));
            QVERIFY(log.appendClockOut(u"14:00:00"_s));
            break;
        case Damage::LogEndsWithUnbookedClockIn:
            QVERIFY(log.appendClockIn(day, u"9:30:00"_s));
            QVERIFY(log.appendClockOut(u"14:00:00"_s));
            // Both earlier records match the booked shift. Only this last one, at 19:30, has no
            // row in the store.
            QVERIFY(log.appendClockIn(day, u"19:30:00"_s));
            break;
        case Damage::LogEndsWithUnbookedClockOut:
            QVERIFY(log.appendClockIn(day, u"9:30:00"_s));
            // The store still has the shift of 9:30 open, so a clock-out at 14:00 is known to the
            // log alone.
            QVERIFY(log.appendClockOut(u"14:00:00"_s));
            break;
        }
        Result read;
        const BooksReport report = checkBooks(*books.store, books.logDir(), read);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(summary(report), reported);
    }
};

// Runs without a GUI application. The .moc file is included below because the class with Q_OBJECT
// is defined in this source file.
QTEST_GUILESS_MAIN(BooksTest)
#include "test_books.moc"
