// The labour-law pay from a real store: the options as kept in their keys,
// the pay column with the premiums from the ledger's shifts, the figures left
// as they were with every option off, and the breakdown on a second page.

#include "common/datetimetext.h"
#include "payroll/labourpay.h"
#include "payroll/payrollgrid.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/shiftrows.h"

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
        ShiftRow row = test::closedShift(periodId, 1, u"山田"_s, in, out, minutes);
        row.withdrawn = withdrawn;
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
        // Every option off: the stored 960 minutes as the Parts compute them.
        QTest::newRow("off") << false << false << false << u"16"_s << u"16000"_s;
        // One late-night hour at 25%; whole yen and h:mm.
        QTest::newRow("late night") << false << true << false << u"16:00"_s << u"16,250"_s;
        // Two hours beyond 8 on the 7th at 25%.
        QTest::newRow("overtime") << false << false << true << u"16:00"_s << u"16,500"_s;
        // 6:00 keeps its time (more than 6 hours loses 45); 10 hours lose 60.
        QTest::newRow("legal break") << true << false << false << u"15:00"_s << u"15,000"_s;
        // After the break the 7th has 9 hours worked: one of overtime.
        QTest::newRow("all") << true << true << true << u"15:00"_s << u"15,500"_s;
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
        QCOMPARE(grid.ledger[0].moments.size(), 2);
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

    // One period with every kind of minute, priced by hand, and every page
    // that shows it: the grid, 内訳, the printout and the CSV all carry the
    // same figures. 山田 at 1000 yen, every option on, Sunday the rest day:
    // Mon 17:00-23:00 (360, an hour of night), Tue 9:00-19:00 (less 60 of
    // break: 540, an hour over), Sunday the 12th 20:00-23:00 on the holiday
    // (180, an hour of it at night).
    void everyPageShowsTheSameFigures() {
        StoreFixture shop;
        fillShop(shop);
        shop.shift(u"2026-04-12T20:00:00+09:00"_s, u"2026-04-12T23:00:00+09:00"_s, 180);
        PremiumOptions law;
        law.legalBreak = law.lateNight = law.overtime = law.holiday = true;
        law.restDay = Qt::Sunday;
        SettingsStore::Batch batch(*shop.store);
        writeLabourOptions(batch, law);
        QVERIFY(batch.commit().ok);

        const PayrollGrid grid = computeGrid(readPayrollInputs(*shop.store, QDate(2026, 4, 13)));
        QVERIFY(grid.labourPay);
        const SlotFigures& f = grid.bySlot[0];
        const PayNumbers& n = f.numbers;
        QCOMPARE(n.workedMinutes, 1080);
        QCOMPARE(n.normalMinutes, 840);
        QCOMPARE(n.overtimeMinutes, 60);
        QCOMPARE(n.lateNightMinutes, 120);
        QCOMPARE(n.holidayMinutes, 180);
        QCOMPARE(n.lateNightHolidayMinutes, 60);
        // 18 hours: 18000; night 120 × 25%: 500; overtime 60 × 25%: 250;
        // holiday 180 × 35%: 1050.
        QCOMPARE(n.baseYen, qint64(18000));
        QCOMPARE(n.lateNightYen, qint64(500));
        QCOMPARE(n.overtimeYen, qint64(250));
        QCOMPARE(n.holidayYen, qint64(1050));
        QCOMPARE(n.payYen, qint64(19800));
        QCOMPARE(f.hours, u"18:00"_s);
        QCOMPARE(f.pay, u"19,800"_s);
        QCOMPARE(f.days, u"3"_s);
        QCOMPARE(grid.totalPay, u"19,800"_s);

        // 内訳: hours and yen of each kind.
        const QStringList breakdown = breakdownLines(grid);
        QVERIFY(breakdown.contains(u"山田\t18:00\t14:00\t1:00\t0:00\t2:00\t0:00\t3:00\t1:00"_s));
        QVERIFY(breakdown.contains(u"山田\t1,000\t18,000\t250\t0\t500\t1,050\t1,800\t19,800"_s));

        // The printout: the same cells, the breakdown on its second page.
        const QStringList printed = printoutLines(u"a"_s, u"b"_s, grid, printedBreakdown(grid));
        QVERIFY(printed[3].contains(u"時給額  1,000"_s));
        QVERIFY(printed[4].contains(u"18:00"_s));
        QVERIFY(printed[6].contains(u"19,800"_s));
        QCOMPARE(printed.mid(kPrintoutLineCount + 1), breakdown);

        // The CSV: the employee's row in plain numbers, and the shifts' rows
        // add up to it.
        const QList<QStringList> rows = periodCsvRows(grid);
        const qsizetype blank = rows.indexOf(QStringList{});
        QVERIFY(blank > 0);
        const QStringList& header = rows[blank + 1];
        const QStringList& employee = rows[blank + 2];
        const auto column = [&header](const QString& name) { return header.indexOf(name); };
        QCOMPARE(employee[column(u"勤務分"_s)], u"1080"_s);
        QCOMPARE(employee[column(u"勤務時間"_s)], u"18:00"_s);
        QCOMPARE(employee[column(u"休日割増"_s)], u"1050"_s);
        QCOMPARE(employee[column(u"給与"_s)], u"19800"_s);
        const QStringList& shiftHeader = rows[0];
        for (const QString& kind : {u"勤務分"_s, u"深夜分"_s, u"時間外分"_s, u"休日分"_s}) {
            int sum = 0;
            for (qsizetype r = 1; r < blank; ++r)
                sum += rows[r][shiftHeader.indexOf(kind)].toInt();
            QCOMPARE(QString::number(sum), employee[column(kind)]);
        }
        QCOMPARE(rows.last()[column(u"給与"_s)], u"19800"_s);
    }

    // The agreement on overtime against the month and year of overtime and
    // holiday work, said at 80% and over the limit, or at any when none is
    // filed. 山田 has two overtime hours on the 7th (no break taken).
    void agreementAndMinimumWage_data() {
        QTest::addColumn<bool>("filed");
        QTest::addColumn<int>("monthHours");
        QTest::addColumn<int>("minimumWage");
        QTest::addColumn<QString>("marks");
        QTest::newRow("filed, well within") << true << 45 << 0 << QString();
        QTest::newRow("filed, two hours of a two-hour month: 80%")
            << true << 2 << 0 << u"36協定8割"_s;
        QTest::newRow("filed, over a one-hour month") << true << 1 << 0 << u"36協定超過"_s;
        QTest::newRow("none filed") << false << 45 << 0 << u"36協定なし"_s;
        QTest::newRow("wage under the minimum") << true << 45 << 1163 << u"最低賃金未満"_s;
        QTest::newRow("the minimum met exactly") << true << 45 << 1000 << QString();
    }

    void agreementAndMinimumWage() {
        QFETCH(bool, filed);
        QFETCH(int, monthHours);
        QFETCH(int, minimumWage);
        StoreFixture shop;
        fillShop(shop);
        PremiumOptions law;
        law.overtime = true;
        SettingsStore::Batch batch(*shop.store);
        writeLabourOptions(batch, law);
        writeOvertimeAgreement(batch, {filed, monthHours, 360});
        writeMinimumWage(batch, {minimumWage, QDate(2025, 10, 3)});
        QVERIFY(batch.commit().ok);

        const PayrollGrid grid = computeGrid(readPayrollInputs(*shop.store, QDate(2026, 4, 10)));
        QCOMPARE(grid.bySlot[0].numbers.agreementMonthMinutes, 120);
        QCOMPARE(grid.bySlot[0].numbers.agreementYearMinutes, 120);
        QTEST(slotMarksText(grid, 0), "marks");
    }

    // The minimum wage binds a shop that pays by the Parts' arithmetic too: a
    // stored wage under the one in force is marked, one not yet in force not.
    void minimumWageMarkedWithEveryOptionOff() {
        StoreFixture shop;
        fillShop(shop);
        SettingsStore::Batch batch(*shop.store);
        writeMinimumWage(batch, {1163, QDate(2026, 4, 10)});
        QVERIFY(batch.commit().ok);

        const PayrollGrid inForce = computeGrid(readPayrollInputs(*shop.store, QDate(2026, 4, 10)));
        QVERIFY(!inForce.labourPay);
        QCOMPARE(slotMarksText(inForce, 0), u"最低賃金未満"_s);
        const PayrollGrid before = computeGrid(readPayrollInputs(*shop.store, QDate(2026, 4, 9)));
        QCOMPARE(slotMarksText(before, 0), QString());
    }

    // The payroll screen's open reads only what the pay takes of each row; it
    // must find every pricing input the whole rows give, for rows of every
    // kind, and the closed period's shifts before it.
    void thePaysReadFindsWhatTheWholeRowsGive() {
        StoreFixture shop;
        const auto add = [&shop](int slot, const QString& in, const QString& out,
                                 const auto& adjust) {
            ShiftRow row;
            row.id = Ledger::newId();
            row.periodId = shop.periodId;
            row.slot = slot;
            row.name = u"山田"_s;
            row.clockIn = row.roundedIn = in;
            row.clockOut = row.roundedOut = out;
            row.unitIn = row.unitOut = 0;
            row.minutes = 480;
            row.days = 1;
            row.recordedAt = in.isEmpty() ? u"2026-04-01T08:00:00+09:00"_s : in;
            adjust(row);
            SettingsStore::Batch batch(*shop.store);
            if (row.corrected)
                shop.store->ledger().addShift(batch, row, row.recordedAt, u"忘れ"_s);
            else
                shop.store->ledger().insertShift(batch, row);
            QVERIFY(batch.commit().ok);
        };
        const auto asIs = [](ShiftRow&) {};
        // Shifts of the period before, closed on 4/1, fill its week.
        add(1, u"2026-03-30T17:00:00+09:00"_s, u"2026-03-31T02:00:00+09:00"_s, asIs);
        add(2, u"2026-03-31T09:00:00+09:00"_s, u"2026-03-31T20:00:00+09:00"_s, asIs);
        add(1, u"2026-03-31T09:00:00+09:00"_s, u"2026-03-31T08:00:00+09:00"_s, asIs);
        {
            SettingsStore::Batch batch(*shop.store);
            shop.store->ledger().closePeriod(batch, u"2026-04-01T00:00:00+09:00"_s);
            QVERIFY(batch.commit().ok);
            Result read;
            shop.periodId = shop.store->ledger().openPeriod(read).id;
            QVERIFY(read.ok);
        }
        add(1, u"2026-04-01T09:00:00+09:00"_s, u"2026-04-01T18:00:00+09:00"_s, asIs);
        // Rounded to 15 minutes: laid out on the booked moments.
        add(1, u"2026-04-02T08:53:10+09:00"_s, u"2026-04-02T18:07:40+09:00"_s, [](ShiftRow& r) {
            r.roundedIn = u"2026-04-02T09:00:00+09:00"_s;
            r.roundedOut = u"2026-04-02T18:00:00+09:00"_s;
            r.unitIn = r.unitOut = 15;
        });
        // No rounding recorded, and a booked moment that is not one: the real moments.
        add(1, u"2026-04-03T21:00:00+09:00"_s, u"2026-04-04T06:30:00+09:00"_s,
            [](ShiftRow& r) { r.roundedIn = r.roundedOut = QString(); });
        add(1, u"2026-04-04T10:00:00+08:00"_s, u"2026-04-04T19:00:00+08:00"_s,
            [](ShiftRow& r) { r.roundedOut = u"2026-04-31T19:00:00+08:00"_s; });
        // Over-long, added by the owner, withdrawn, still open.
        add(1, u"2026-04-05T09:00:00+09:00"_s, u"2026-04-06T01:00:00+09:00"_s,
            [](ShiftRow& r) { r.overLong = true; });
        add(1, u"2026-04-06T09:00:00+09:00"_s, u"2026-04-06T17:00:00+09:00"_s,
            [](ShiftRow& r) { r.corrected = true; });
        add(1, u"2026-04-07T09:00:00+09:00"_s, u"2026-04-07T17:00:00+09:00"_s,
            [](ShiftRow& r) { r.withdrawn = true; });
        add(1, u"2026-04-08T09:00:00+09:00"_s, QString(), [](ShiftRow& r) {
            r.open = true;
            r.minutes = r.days = 0;
        });
        // The totals from before the ledger, and a shift opened before it.
        add(2, QString(), QString(), [](ShiftRow& r) {
            r.kind = ShiftKind::OpeningBalance;
            r.minutes = 1234;
            r.days = 3;
        });
        add(2, QString(), u"2026-04-02T17:00:00+09:00"_s, [](ShiftRow& r) {
            r.roundedOut = QString();
            r.minutes = 300;
        });
        add(2, u"2026-04-02T22:00:00+09:00"_s, u"2026-04-03T05:00:00+09:00"_s, asIs);

        Result read;
        const Period open = shop.store->ledger().openPeriod(read);
        const std::optional<QDate> from = QDate(2026, 3, 26);
        const LedgerShifts whole =
            readPeriodShifts(shop.store->ledger(), open, from, read, ShiftRead::Whole);
        const LedgerShifts pay =
            readPeriodShifts(shop.store->ledger(), open, from, read, ShiftRead::Pay);
        QVERIFY2(read.ok, qPrintable(read.error));
        const auto moments = [](const QList<WorkedShift>& shifts) {
            QStringList texts;
            for (const WorkedShift& s : shifts)
                texts << isoMomentText(s.start) + u'/' + isoMomentText(s.end);
            return texts;
        };
        for (int i = 0; i < keys::kSlotCount; ++i) {
            const SlotPayShifts& w = whole[i];
            const SlotPayShifts& p = pay[i];
            QCOMPARE(moments(p.moments), moments(w.moments));
            QCOMPARE(moments(p.earlier), moments(w.earlier));
            QCOMPARE(p.untimedMinutes, w.untimedMinutes);
            QCOMPARE(p.untimedDays, w.untimedDays);
            QCOMPARE(p.days, w.days);
            QCOMPARE(p.toCheck, w.toCheck);
            QCOMPARE(p.corrected, w.corrected);
            QCOMPARE(p.versions, w.versions);
            QCOMPARE(p.versions.size(), w.rows.size());
            QVERIFY(p.rows.isEmpty());
        }
        // The fixture holds what it says: every row of the period, the shifts
        // laid out on their booked or real moments, the rows without any.
        QCOMPARE(whole[0].rows.size(), 8);
        QCOMPARE(moments(whole[0].moments),
                 (QStringList{u"2026-04-01T09:00:00+09:00/2026-04-01T18:00:00+09:00"_s,
                              u"2026-04-02T09:00:00+09:00/2026-04-02T18:00:00+09:00"_s,
                              u"2026-04-03T21:00:00+09:00/2026-04-04T06:30:00+09:00"_s,
                              u"2026-04-04T10:00:00+08:00/2026-04-04T19:00:00+08:00"_s,
                              u"2026-04-05T09:00:00+09:00/2026-04-06T01:00:00+09:00"_s,
                              u"2026-04-06T09:00:00+09:00/2026-04-06T17:00:00+09:00"_s}));
        QCOMPARE(moments(whole[0].earlier),
                 QStringList{u"2026-03-30T17:00:00+09:00/2026-03-31T02:00:00+09:00"_s});
        QCOMPARE(whole[0].toCheck, 2);
        QCOMPARE(whole[0].corrected, 1);
        QCOMPARE(whole[0].days, 6.0);
        QCOMPARE(whole[1].untimedMinutes, 1534.0);
        QCOMPARE(whole[1].untimedDays, 4.0);
        QCOMPARE(whole[1].moments.size(), 1);
        QCOMPARE(whole[1].earlier.size(), 1);
    }

    void aBareStoreStartsWithTheLaw() {
        StoreFixture bare;
        QVERIFY(lawForNewShop(*bare.store).ok);
        Result read;
        const PremiumOptions law = readLabourOptions(*bare.store, read);
        QVERIFY(law.legalBreak && law.lateNight && law.overtime && law.holiday);
        QCOMPARE(law.lateNightRatePercent, 25);
        QCOMPARE(law.overSixtyRatePercent, 50);
        QCOMPARE(law.holidayRatePercent, 35);
        QCOMPARE(recorderUnit(readRounding(*bare.store, read)), RoundingUnit::Exact);
        QVERIFY(lessThanTheAct(RoundingUnit::Exact, law).isEmpty());

        // A shop with its roster keeps its choices.
        StoreFixture kept;
        kept.put(keys::name(1), u"山田"_s);
        QVERIFY(lawForNewShop(*kept.store).ok);
        QVERIFY(!anyLabourRule(readLabourOptions(*kept.store, read)));
        QCOMPARE(readRounding(*kept.store, read)[0], QString());
        QVERIFY(read.ok);
    }
};

QTEST_GUILESS_MAIN(LabourPayTest)
#include "test_labourpay.moc"
