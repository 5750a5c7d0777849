// The ledger in the store's file: an older store opens without loss, writes
// land with the keys of their batch or not at all, corrections keep a trail,
// and nothing is ever deleted.

#include "common/datetimetext.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"
#include "support/fakes.h"
#include "support/storeread.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

std::unique_ptr<SettingsStore> openOrFail(const QString& path) {
    auto opened = SettingsStore::open(path);
    if (!opened.store)
        qFatal("cannot open the store: %s", qPrintable(opened.error));
    return std::move(opened.store);
}

// A store as the program wrote it before the ledger: only the settings table.
void writeOlderStore(const QString& path, const QList<std::pair<StoreKey, QString>>& values) {
    sqlite::Connection db;
    QVERIFY(db.open(path));
    QVERIFY(db.exec("CREATE TABLE settings (section TEXT NOT NULL, key TEXT NOT NULL,"
                    " value TEXT NOT NULL, PRIMARY KEY (section, key)) WITHOUT ROWID"));
    for (const auto& [key, value] : values) {
        sqlite::Statement insert(db.handle(), "INSERT INTO settings VALUES (?, ?, ?)");
        QVERIFY(insert.bind(1, key.section) && insert.bind(2, key.key) && insert.bind(3, value));
        QCOMPARE(insert.step(), SQLITE_DONE);
    }
}

QString currentPeriod(const SettingsStore& store) {
    Result read;
    const QString id = store.ledger().openPeriod(read).id;
    if (!read || id.isEmpty())
        qFatal("no open period: %s", qPrintable(read.error));
    return id;
}

ShiftRow closedShift(const QString& periodId, int slot, const QString& day, double minutes) {
    ShiftRow row;
    row.id = Ledger::newId();
    row.periodId = periodId;
    row.slot = slot;
    row.name = u"山田"_s;
    row.clockIn = day + u"T09:07:00+09:00"_s;
    row.roundedIn = day + u"T09:15:00+09:00"_s;
    row.clockOut = day + u"T17:52:00+09:00"_s;
    row.roundedOut = day + u"T17:45:00+09:00"_s;
    row.unitIn = row.unitOut = 15;
    row.minutes = minutes;
    row.days = 1;
    row.recordedAt = row.clockIn;
    return row;
}

void commitOrFail(SettingsStore::Batch& batch) {
    const Result status = batch.commit();
    QVERIFY2(status, qPrintable(status.error));
}

qint64 rowCount(const QString& path, const char* table) {
    sqlite::Connection db;
    if (!db.open(path))
        return -1;
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    return db.queryText(sql.constData()).value_or(u"-1"_s).toLongLong();
}

} // namespace

class LedgerTest : public QObject {
    Q_OBJECT
private slots:
    // Today's keys stay exactly as they were, and every slot's totals open
    // the ledger as one balance, read as the payroll reads them.
    void olderStoreOpensWithItsTotalsAsOpeningBalances() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        const QList<std::pair<StoreKey, QString>> older{
            {keys::name(1), u"山田"_s},           {keys::workedMinutes(1), u"510"_s},
            {keys::workedDays(1), u"1"_s},        {keys::name(2), u"佐藤"_s},
            {keys::workedMinutes(2), u"12abc"_s}, {keys::workedDays(2), u"三"_s},
            {keys::name(3), u"鈴木"_s},           {keys::openShift(3), u"9:30:00"_s},
            {keys::workedMinutes(10), u"-30"_s},  {keys::workedDays(10), u"2"_s}};
        writeOlderStore(path, older);
        if (QTest::currentTestFailed())
            return;

        for (int run = 0; run < 2; ++run) { // a second opening adds nothing
            auto store = openOrFail(path);
            for (const auto& [key, value] : older)
                QCOMPARE(test::readOrDie(*store, key), value);
            Result read;
            const Ledger& ledger = store->ledger();
            QCOMPARE(ledger.periods(read).size(), 1);
            const QString period = currentPeriod(*store);
            const struct {
                int slot;
                LedgerSums sums;
            } expected[] = {{1, {510, 1}}, {2, {12, 0}}, {3, {0, 0}}, {10, {-30, 2}}};
            for (const auto& [slot, sums] : expected) {
                QCOMPARE(ledger.sums(period, slot, read), sums);
                const QList<ShiftRow> rows = ledger.shifts(period, slot, read);
                // Nothing to carry, no row; the open shift has none either.
                QCOMPARE(rows.size(), sums == LedgerSums{} ? 0 : 1);
                for (const ShiftRow& row : rows) {
                    QCOMPARE(row.kind, ShiftKind::OpeningBalance);
                    QCOMPARE(row.name, test::readOrDie(*store, keys::name(slot)));
                    QVERIFY(!row.open && row.clockIn.isEmpty());
                }
            }
            // The whole period in one read: the same rows, slot by slot.
            QList<ShiftRow> bySlot;
            for (int slot = 1; slot <= keys::kSlotCount; ++slot)
                bySlot += ledger.shifts(period, slot, read);
            QCOMPARE(bySlot.size(), 3);
            QCOMPARE(ledger.shifts(period, read), bySlot);
            QVERIFY(!ledger.openShift(3, read));
            QVERIFY2(read, qPrintable(read.error));
        }
        QCOMPARE(rowCount(path, "shifts"), 3);
    }

    // The first period began at the store's last reset, so that the owner can
    // still correct the shifts since then; without a usable reset date, at
    // the moment the ledger was made, by the clock the store is opened with.
    void firstPeriodBeginsAtTheLastReset_data() {
        QTest::addColumn<QString>("resetDate");
        QTest::addColumn<QString>("openedAt"); // empty: the moment of opening
        QTest::newRow("reset date") << u"2026/03/15 12:00:00"_s
                                    << isoMomentText(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
        QTest::newRow("never reset") << QString() << QString();
        QTest::newRow("damaged") << u"xyz"_s << QString();
        QTest::newRow("a time alone") << u"9:00:00"_s << QString();
        QTest::newRow("after the opening") << u"2026/04/02 0:00:00"_s << QString();
    }
    void firstPeriodBeginsAtTheLastReset() {
        QFETCH(QString, resetDate);
        QFETCH(QString, openedAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        writeOlderStore(path, {{keys::name(1), u"山田"_s}, {keys::resetDate(), resetDate}});
        if (QTest::currentTestFailed())
            return;
        const test::TestClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
        auto opened = SettingsStore::open(path, clock);
        QVERIFY2(opened.store, qPrintable(opened.error));
        Result read;
        const Period period = opened.store->ledger().openPeriod(read);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(period.openedAt, openedAt.isEmpty() ? isoMomentText(clock.now()) : openedAt);
    }

    // A ledger write is part of its batch: a batch that fails or is left
    // uncommitted takes its keys and its rows back together.
    void writesLandWithTheirBatch() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        auto store = openOrFail(path);
        const QString period = currentPeriod(*store);
        Ledger& ledger = store->ledger();
        {
            SettingsStore::Batch abandoned(*store);
            abandoned.write(keys::workedMinutes(1), u"510"_s);
            ledger.insertShift(abandoned, closedShift(period, 1, u"2026-04-01"_s, 510));
        }
        int writes = 0;
        store->setFaultHook([&writes](SettingsStore::Operation operation) {
            return operation == SettingsStore::Operation::Write && ++writes == 2 ? SQLITE_IOERR
                                                                                 : SQLITE_OK;
        });
        {
            SettingsStore::Batch failing(*store);
            failing.write(keys::workedMinutes(1), u"510"_s);
            ledger.insertShift(failing, closedShift(period, 1, u"2026-04-01"_s, 510));
            QVERIFY(!failing.commit());
        }
        store->setFaultHook({});
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(1), u"<absent>"_s), u"<absent>"_s);
        QCOMPARE(rowCount(path, "shifts"), 0);

        SettingsStore::Batch batch(*store);
        batch.write(keys::workedMinutes(1), u"510"_s);
        const ShiftRow row = closedShift(period, 1, u"2026-04-01"_s, 510);
        ledger.insertShift(batch, row);
        commitOrFail(batch);
        Result read;
        QCOMPARE(ledger.shift(row.id, read), std::optional(row));
        QVERIFY2(read, qPrintable(read.error));
    }

    // The punch's close fills in the clock-out of an open row, and only of
    // an open one; the open row is what a punch finds for its slot.
    void clockOutClosesOnlyAnOpenRow() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        ShiftRow open = closedShift(currentPeriod(*store), 4, u"2026-04-01"_s, 0);
        open.clockOut.clear();
        open.roundedOut.clear();
        open.unitOut = kUnknownUnit;
        open.days = 0;
        open.open = true;
        {
            SettingsStore::Batch batch(*store);
            ledger.insertShift(batch, open);
            commitOrFail(batch);
        }
        Result read;
        QCOMPARE(ledger.openShift(4, read), std::optional(open));
        QVERIFY(!ledger.openShift(5, read));

        ShiftRow closed = closedShift(open.periodId, 4, u"2026-04-01"_s, 510);
        closed.id = open.id;
        closed.name = u"別の名前"_s; // not the punch's to change
        for (int time = 0; time < 2; ++time) {
            SettingsStore::Batch batch(*store);
            ledger.closeShift(batch, closed);
            commitOrFail(batch);
            closed.minutes = 999; // a second close changes nothing
        }
        const auto stored = ledger.shift(open.id, read);
        QVERIFY(stored && !stored->open);
        QCOMPARE(stored->minutes, 510.0);
        QCOMPARE(stored->clockOut, u"2026-04-01T17:52:00+09:00"_s);
        QCOMPARE(stored->name, u"山田"_s);
        QVERIFY(!ledger.openShift(4, read));
        QVERIFY2(read, qPrintable(read.error));
    }

    // A change keeps each old value in the trail with its reason; a
    // withdrawn shift stays with all its values and counts nothing; an added
    // shift says so. Shifts come newest first.
    void correctionsKeepATrailAndDeleteNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quillo.db"_s);
        auto store = openOrFail(path);
        Ledger& ledger = store->ledger();
        const QString period = currentPeriod(*store);
        const ShiftRow first = closedShift(period, 1, u"2026-04-01"_s, 510);
        const ShiftRow second = closedShift(period, 1, u"2026-04-02"_s, 510);
        {
            SettingsStore::Batch batch(*store);
            ledger.insertShift(batch, first);
            ledger.insertShift(batch, second);
            commitOrFail(batch);
        }

        ShiftRow changed = first;
        changed.clockOut = u"2026-04-01T18:02:00+09:00"_s;
        changed.roundedOut = u"2026-04-01T18:00:00+09:00"_s;
        changed.minutes = 525;
        ShiftRow added = closedShift(period, 1, u"2026-04-03"_s, 60);
        {
            SettingsStore::Batch batch(*store);
            ledger.changeShift(batch, changed, u"2026-04-05T10:00:00+09:00"_s, u"打刻忘れ"_s);
            ledger.withdrawShift(batch, second.id, u"2026-04-05T10:01:00+09:00"_s, u"二重の打刻"_s);
            ledger.addShift(batch, added, u"2026-04-05T10:02:00+09:00"_s, u"記録漏れ"_s);
            commitOrFail(batch);
        }

        Result read;
        const QList<ShiftRow> rows = ledger.shifts(period, 1, read);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].id, added.id);
        QCOMPARE(rows[1].id, second.id);
        QCOMPARE(rows[2].id, first.id);
        QCOMPARE(ledger.shifts(period, read), rows); // in the same order when read whole
        QVERIFY(rows[0].corrected && rows[1].corrected && rows[2].corrected);
        QVERIFY(rows[1].withdrawn);
        QCOMPARE(rows[1].minutes, 510.0); // its values stay
        QCOMPARE(rows[2].minutes, 525.0);
        QCOMPARE(ledger.sums(period, 1, read), (LedgerSums{525 + 60, 2}));

        const auto entries = [&](const QString& id) {
            QStringList lines;
            for (const Correction& c : ledger.trail(id, read)) {
                if (QUuid::fromString(c.id).isNull())
                    lines.append(u"no id"_s);
                lines.append(c.at + u' ' + c.what + u' ' + c.oldValue + u'>' + c.newValue + u' ' +
                             c.reason);
            }
            return lines;
        };
        QCOMPARE(entries(first.id),
                 (QStringList{u"2026-04-05T10:00:00+09:00 clock_out "
                              u"2026-04-01T17:52:00+09:00>2026-04-01T18:02:00+09:00 打刻忘れ"_s,
                              u"2026-04-05T10:00:00+09:00 rounded_out "
                              u"2026-04-01T17:45:00+09:00>2026-04-01T18:00:00+09:00 打刻忘れ"_s,
                              u"2026-04-05T10:00:00+09:00 minutes 510>525 打刻忘れ"_s}));
        QCOMPARE(entries(second.id),
                 QStringList{u"2026-04-05T10:01:00+09:00 withdrawn 0>1 二重の打刻"_s});
        QCOMPARE(entries(added.id), QStringList{u"2026-04-05T10:02:00+09:00 added > 記録漏れ"_s});
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(rowCount(path, "shifts"), 3);
        QCOMPARE(rowCount(path, "corrections"), 5);
    }

    // A change of a shift that is not there fails the whole batch.
    // The whole period's read puts each slot's rows in the order the one
    // slot's read does, rows alike in their moments included, and gives every
    // row as it was written: texts repeated from the row before or within a
    // row (the period, the name, a booked moment that is the real one) too.
    void periodReadGivesEachSlotsRowsInTheSlotReadsOrder() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        const QString period = currentPeriod(*store);
        const auto row = [&](int slot, const QString& name, const QString& in, const QString& out,
                             const QString& recorded) {
            ShiftRow r = closedShift(period, slot, u"2026-04-01"_s, 480);
            r.name = name;
            r.clockIn = r.roundedIn = in; // booked as worked, sharing the text
            r.clockOut = out;
            r.roundedOut = out.isEmpty() ? QString() : out.left(14) + u"00:00+09:00"_s;
            r.open = out.isEmpty();
            r.recordedAt = recorded;
            return r;
        };
        const QString day2 = u"2026-04-02T09:00:00+09:00"_s;
        const QString day3 = u"2026-04-03T09:00:00+09:00"_s;
        const QString out3 = u"2026-04-03T17:07:00+09:00"_s;
        const QString late = u"2026-04-09T20:00:00+09:00"_s;
        QList<ShiftRow> written{
            row(2, u"佐藤"_s, day2, out3, day2),      row(1, u"山田"_s, day2, out3, day2),
            row(2, u"佐藤"_s, day2, out3, day2),      // alike in both instants
            row(2, u""_s, day3, out3, day3),          // a name cleared
            row(1, u"山田"_s, QString(), out3, day2), // no clock-in: by its clock-out
            row(1, u"山田"_s, day2, out3, late),      // same clock-in, written later
            row(2, u"佐藤"_s, day2, QString(), day2), // still open
            row(1, u"Yamada"_s, day3, out3, day3),
        };
        ShiftRow balance = row(3, u"鈴木"_s, QString(), QString(), day3);
        balance.kind = ShiftKind::OpeningBalance;
        written.append(balance);
        {
            SettingsStore::Batch batch(*store);
            for (const ShiftRow& r : std::as_const(written))
                ledger.insertShift(batch, r);
            commitOrFail(batch);
        }
        Result read;
        QList<ShiftRow> bySlot;
        for (int slot = 1; slot <= keys::kSlotCount; ++slot)
            bySlot += ledger.shifts(period, slot, read);
        const QList<ShiftRow> whole = ledger.shifts(period, read);
        QCOMPARE(whole, bySlot);
        // Newest first by clock-in (else clock-out), then by recording; rows
        // alike in both in the order they were written.
        const QList<int> expected{4, 7, 5, 1, 3, 0, 2, 6, 8};
        QCOMPARE(whole.size(), expected.size());
        for (qsizetype i = 0; i < whole.size(); ++i)
            QCOMPARE(whole[i], written[expected[i]]);
        QVERIFY(whole[4].name.isEmpty() && !whole[4].name.isNull());
        QVERIFY2(read, qPrintable(read.error));
    }

    // The reads of all slots at once give what the one-slot reads give: the
    // newest open row of a slot with two, none for a slot with only closed
    // rows; the sums of each slot in its period, a withdrawn row left out,
    // and nothing for a slot or a period without rows.
    void allSlotReadsAnswerAsTheOneSlotReads() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        const QString before = currentPeriod(*store);
        const auto open = [&](int slot, const QString& day) {
            ShiftRow r = closedShift(before, slot, day, 0);
            r.clockOut.clear();
            r.roundedOut.clear();
            r.unitOut = kUnknownUnit;
            r.days = 0;
            r.open = true;
            return r;
        };
        ShiftRow withdrawn = closedShift(before, 1, u"2026-04-03"_s, 300);
        withdrawn.withdrawn = true;
        const QList<ShiftRow> written{closedShift(before, 1, u"2026-04-01"_s, 480),
                                      closedShift(before, 1, u"2026-04-02"_s, 465),
                                      withdrawn,
                                      open(2, u"2026-04-02"_s),
                                      open(2, u"2026-04-04"_s), // the newer of two
                                      open(2, u"2026-04-03"_s),
                                      closedShift(before, 2, u"2026-04-01"_s, 510),
                                      open(7, u"2026-04-04"_s)};
        {
            SettingsStore::Batch batch(*store);
            for (const ShiftRow& r : written)
                ledger.insertShift(batch, r);
            ledger.closePeriod(batch, u"2026-04-30T18:00:00+09:00"_s);
            commitOrFail(batch);
        }
        const QString after = currentPeriod(*store);
        Result read;
        const QList<ShiftRow> openOfAll = ledger.openShifts(read);
        QCOMPARE(openOfAll.size(), 2);
        QCOMPARE(openOfAll[0], written[4]);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            const auto found = std::ranges::find(openOfAll, slot, &ShiftRow::slot);
            QCOMPARE(found == openOfAll.end() ? std::nullopt : std::optional(*found),
                     ledger.openShift(slot, read));
        }
        const QMap<int, LedgerSums> sums = ledger.sumsBySlot(before, read);
        QCOMPARE(sums, (QMap<int, LedgerSums>{{1, {945, 2}}, {2, {510, 1}}, {7, {}}}));
        for (int slot = 1; slot <= keys::kSlotCount; ++slot)
            QCOMPARE(sums.value(slot), ledger.sums(before, slot, read));
        QVERIFY(ledger.sumsBySlot(after, read).isEmpty());
        QVERIFY2(read, qPrintable(read.error));
    }

    void changeOfAnUnknownShiftFailsTheBatch() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        SettingsStore::Batch batch(*store);
        batch.write(keys::workedMinutes(1), u"1"_s);
        store->ledger().withdrawShift(batch, Ledger::newId(), u"2026-04-05T10:00:00+09:00"_s,
                                      u"理由"_s);
        QVERIFY(!batch.commit());
        QCOMPARE(test::readOrDie(*store, keys::workedMinutes(1)), QString());
    }

    // The reset closes the period; its rows keep it, and the next one opens
    // empty.
    void closingAPeriodKeepsItsShifts() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        const QString before = currentPeriod(*store);
        const ShiftRow row = closedShift(before, 2, u"2026-04-01"_s, 480);
        {
            SettingsStore::Batch batch(*store);
            ledger.insertShift(batch, row);
            ledger.closePeriod(batch, u"2026-04-30T18:00:00+09:00"_s);
            commitOrFail(batch);
        }
        Result read;
        const QList<Period> periods = ledger.periods(read);
        QCOMPARE(periods.size(), 2);
        QCOMPARE(periods[0].id, before);
        QCOMPARE(periods[0].closedAt, u"2026-04-30T18:00:00+09:00"_s);
        QVERIFY(periods[1].isOpen());
        QCOMPARE(periods[1].openedAt, u"2026-04-30T18:00:00+09:00"_s);
        QCOMPARE(currentPeriod(*store), periods[1].id);
        QCOMPARE(ledger.shift(row.id, read)->periodId, before);
        QCOMPARE(ledger.sums(before, 2, read), (LedgerSums{480, 1}));
        QCOMPARE(ledger.sums(periods[1].id, 2, read), LedgerSums{});
        QVERIFY2(read, qPrintable(read.error));
    }

    // Each reset closes the open period and no other: the earlier ones keep
    // the moment they were closed at, and the list keeps the order they were
    // opened in, even for resets at the same moment.
    void closingAPeriodChangesThatPeriodOnly() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        const QStringList resets{u"2026-04-30T18:00:00+09:00"_s, u"2026-05-31T18:00:00+09:00"_s,
                                 u"2026-05-31T18:00:00+09:00"_s};
        QStringList opened{currentPeriod(*store)};
        for (const QString& at : resets) {
            SettingsStore::Batch batch(*store);
            ledger.closePeriod(batch, at);
            commitOrFail(batch);
            opened.append(currentPeriod(*store));
        }
        Result read;
        const QList<Period> periods = ledger.periods(read);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(periods.size(), resets.size() + 1);
        for (qsizetype i = 0; i < resets.size(); ++i) {
            QCOMPARE(periods[i].id, opened[i]);
            QCOMPARE(periods[i].closedAt, resets[i]);
            QCOMPARE(periods[i + 1].openedAt, resets[i]);
        }
        QCOMPARE(periods.last().id, opened.last());
        QVERIFY(periods.last().isOpen());
    }

    // A shift still open at the reset is booked in the period of its
    // clock-out, and found by that period's readers only.
    void aShiftOpenAcrossAResetMovesToItsClockOutsPeriod() {
        QTemporaryDir dir;
        auto store = openOrFail(dir.filePath(u"quillo.db"_s));
        Ledger& ledger = store->ledger();
        const QString before = currentPeriod(*store);
        ShiftRow open = closedShift(before, 3, u"2026-04-30"_s, 0);
        open.clockOut.clear();
        open.open = true;
        open.days = 0;
        {
            SettingsStore::Batch batch(*store);
            ledger.insertShift(batch, open);
            ledger.closePeriod(batch, u"2026-04-30T18:00:00+09:00"_s);
            commitOrFail(batch);
        }
        const QString after = currentPeriod(*store);
        ShiftRow closed = closedShift(after, 3, u"2026-04-30"_s, 510);
        closed.id = open.id;
        {
            SettingsStore::Batch batch(*store);
            ledger.closeShift(batch, closed);
            commitOrFail(batch);
        }
        Result read;
        QCOMPARE(ledger.shift(open.id, read)->periodId, after);
        QCOMPARE(ledger.sums(after, 3, read), (LedgerSums{510, 1}));
        QCOMPARE(ledger.sums(before, 3, read), LedgerSums{});
        QVERIFY(!ledger.openShift(3, read));
        QVERIFY2(read, qPrintable(read.error));
    }
};

QTEST_GUILESS_MAIN(LedgerTest)
#include "test_ledger.moc"
