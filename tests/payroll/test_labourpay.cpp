// The labour-law pay from a real store: the options as kept in their keys,
// the pay column with the premiums from the ledger's shifts, the figures left
// as they were with every option off, and the breakdown on a second page.

#include "store/labouroptions.h"
#include "payroll/labourpay.h"
#include "payroll/payrollgrid.h"
#include "payroll/printout.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

class StoreFixture {
public:
    StoreFixture() {
        auto opened = SettingsStore::open(m_dir.filePath(u"store.db"_s));
        if (!opened.store)
            qFatal("cannot open the store: %s", qPrintable(opened.error));
        store = std::move(opened.store);
        Result read;
        periodId = store->ledger().openPeriod(read).id;
    }
    void put(const StoreKey& key, const QString& value) {
        QVERIFY(store->writeValue(key, value).ok);
    }
    // A closed shift of slot 1 with its real moments, booked as minutes.
    void shift(const QString& in, const QString& out, int minutes, bool withdrawn = false) {
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = periodId;
        row.slot = 1;
        row.name = u"山田"_s;
        row.clockIn = row.roundedIn = in;
        row.clockOut = row.roundedOut = out;
        row.unitIn = row.unitOut = 0;
        row.minutes = minutes;
        row.days = 1;
        row.withdrawn = withdrawn;
        row.recordedAt = in;
        SettingsStore::Batch batch(*store);
        store->ledger().insertShift(batch, row);
        QVERIFY(batch.commit().ok);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> store;
    QString periodId;
};

// 山田 at 1000 yen: 17:00-23:00 (one late-night hour) and 9:00-19:00 (two
// overtime hours, and with the legal break an hour off), 960 minutes booked.
void fillShop(StoreFixture& shop) {
    shop.put(keys::name(1), u"山田"_s);
    shop.put(keys::wage(1), u"1000"_s);
    shop.put(keys::workedMinutes(1), u"960"_s);
    shop.put(keys::workedDays(1), u"2"_s);
    shop.shift(u"2026-04-06T17:00:00+09:00"_s, u"2026-04-06T23:00:00+09:00"_s, 360);
    shop.shift(u"2026-04-07T09:00:00+09:00"_s, u"2026-04-07T19:00:00+09:00"_s, 600);
    // Withdrawn: counts nothing.
    shop.shift(u"2026-04-08T09:00:00+09:00"_s, u"2026-04-08T21:00:00+09:00"_s, 720, true);
}

} // namespace

class LabourPayTest : public QObject {
    Q_OBJECT

private slots:
    void optionsAbsentDamagedAndSaved() {
        StoreFixture shop;
        Result read;
        const PremiumOptions absent = readLabourOptions(*shop.store, read);
        QVERIFY(read.ok);
        QVERIFY(!anyLabourRule(absent));
        QCOMPARE(absent.lateNightRatePercent, 25);
        QCOMPARE(absent.weeklyLimit, WeeklyLimit::FortyHours);
        QCOMPARE(absent.weekStart, Qt::Sunday);

        for (const StoreKey& rule :
             {keys::legalBreak(), keys::lateNightPremium(), keys::overtimePremium()})
            shop.put(rule, u"yes"_s);
        shop.put(keys::lateNightRate(), u"10"_s); // below the Act's minimum
        shop.put(keys::overtimeRate(), u"30.5"_s);
        shop.put(keys::weeklyLimitHours(), u"48"_s);
        shop.put(keys::weekStartDay(), u"8"_s);
        const PremiumOptions damaged = readLabourOptions(*shop.store, read);
        QVERIFY(!anyLabourRule(damaged));
        QCOMPARE(damaged.lateNightRatePercent, 25);
        QCOMPARE(damaged.overtimeRatePercent, 25);
        QCOMPARE(damaged.weeklyLimit, WeeklyLimit::FortyHours);
        QCOMPARE(damaged.weekStart, Qt::Sunday);

        PremiumOptions chosen;
        chosen.legalBreak = chosen.lateNight = chosen.overtime = true;
        chosen.lateNightRatePercent = 35;
        chosen.overtimeRatePercent = 50;
        chosen.weeklyLimit = WeeklyLimit::FortyFourHours;
        chosen.weekStart = Qt::Monday;
        SettingsStore::Batch batch(*shop.store);
        writeLabourOptions(batch, chosen);
        QVERIFY(batch.commit().ok);
        const PremiumOptions saved = readLabourOptions(*shop.store, read);
        QVERIFY(read.ok);
        QVERIFY(saved.legalBreak && saved.lateNight && saved.overtime);
        QCOMPARE(saved.lateNightRatePercent, 35);
        QCOMPARE(saved.overtimeRatePercent, 50);
        QCOMPARE(saved.weeklyLimit, WeeklyLimit::FortyFourHours);
        QCOMPARE(saved.weekStart, Qt::Monday);
    }

    void rateEntry() {
        QCOMPARE(premiumRateEntered(u"25"_s), std::optional(25));
        QCOMPARE(premiumRateEntered(u"999"_s), std::optional(999));
        for (const QString& typed : {u"24"_s, u"1000"_s, u"25.5"_s, u""_s, u"２５"_s})
            QVERIFY2(!premiumRateEntered(typed), qPrintable(typed));
    }

    void payColumnPerOption_data() {
        QTest::addColumn<bool>("legalBreak");
        QTest::addColumn<bool>("lateNight");
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("pay");
        // Every option off: the stored 960 minutes, no premium, the ledger unread.
        QTest::newRow("off") << false << false << false << u"16"_s << u"16000"_s;
        // One late-night hour at 25%.
        QTest::newRow("late night") << false << true << false << u"16"_s << u"16250"_s;
        // Two hours beyond 8 on the 7th at 25%.
        QTest::newRow("overtime") << false << false << true << u"16"_s << u"16500"_s;
        // 6:00 keeps its time (more than 6 hours loses 45); 10 hours lose 60.
        QTest::newRow("legal break") << true << false << false << u"15"_s << u"15000"_s;
        // After the break the 7th has 9 hours worked: one of overtime.
        QTest::newRow("all") << true << true << true << u"15"_s << u"15500"_s;
    }
    void payColumnPerOption() {
        QFETCH(bool, legalBreak);
        QFETCH(bool, lateNight);
        QFETCH(bool, overtime);
        StoreFixture shop;
        fillShop(shop);
        PremiumOptions options;
        options.legalBreak = legalBreak;
        options.lateNight = lateNight;
        options.overtime = overtime;
        SettingsStore::Batch batch(*shop.store);
        writeLabourOptions(batch, options);
        QVERIFY(batch.commit().ok);

        const PayrollInputs inputs = readPayrollInputs(*shop.store, QDate(2026, 4, 10));
        QVERIFY(inputs.read.ok);
        const PayrollGrid grid = computeGrid(inputs);
        QCOMPARE(grid.labourPay, legalBreak || lateNight || overtime);
        QTEST(grid.bySlot[0].hours, "hours");
        QTEST(grid.bySlot[0].pay, "pay");
        QTEST(grid.totalPay, "pay");
        QTEST(grid.totalAll, "pay");
        QCOMPARE(grid.ledger[0].shifts.size(), 2);
        QCOMPARE(grid.detail[0].premiums.byShift.size(), grid.labourPay ? 2 : 0);
    }

    void breakdownOnASecondPage() {
        StoreFixture shop;
        fillShop(shop);
        PremiumOptions options;
        options.lateNight = options.overtime = true;
        SettingsStore::Batch batch(*shop.store);
        writeLabourOptions(batch, options);
        QVERIFY(batch.commit().ok);
        const PayrollGrid grid = computeGrid(readPayrollInputs(*shop.store, QDate(2026, 4, 10)));

        const QStringList plain = printoutLines(u"a"_s, u"b"_s, grid);
        QCOMPARE(plain.size(), kPrintoutLineCount);
        const QStringList lines = printoutLines(u"a"_s, u"b"_s, grid, printedBreakdown(grid));
        QCOMPARE(lines.mid(0, kPrintoutLineCount), plain);
        QCOMPARE(lines[kPrintoutLineCount], QString{QChar(kPageBreak)});
        // Heading, columns, and 山田 alone (the other slots have no name):
        // 14 normal hours, 2 overtime, 1 late night, none both; 750 yen.
        QCOMPARE(lines.mid(kPrintoutLineCount + 1), breakdownLines(grid));
        QVERIFY(lines.contains(u"山田\t16:00\t14:00\t2:00\t0:00\t1:00\t0:00\t0:00\t0:00"_s));
    }
};

QTEST_GUILESS_MAIN(LabourPayTest)
#include "test_labourpay.moc"
