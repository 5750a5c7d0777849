// Paid leave in the period's one computation: a day of leave in the same
// period as late-night and overtime shifts is paid at the wage as an item of
// its own, with no premium and no minute of it counted as worked time, and
// every output shows the same figure: the grid, 内訳, the printout, the
// summary pages, the CSV, the sheet kept at the close and the wage ledger.

#include "leave/balance.h"
#include "payroll/labourpay.h"
#include "payroll/payrollgrid.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "payroll/summarypages.h"
#include "payroll/wageledger.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/leavebook.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"
#include "support/shiftrows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QDate kAsOf(2026, 4, 9);

class Shop {
public:
    Shop() {
        auto opened = SettingsStore::open(m_dir.filePath(u"quillo.db"_s));
        if (!opened.store)
            qFatal("cannot open the store: %s", qPrintable(opened.error));
        store = std::move(opened.store);
    }
    Period open() const {
        Result read;
        const Period period = store->ledger().openPeriod(read);
        if (!read)
            qFatal("no open period");
        return period;
    }
    void shift(const QString& in, const QString& out, int minutes) {
        const ShiftRow row = test::closedShift(open().id, 1, u"山田"_s, in, out, minutes);
        SettingsStore::Batch batch(*store);
        store->ledger().insertShift(batch, row);
        QVERIFY(batch.commit());
    }
    void leave(const QDate& day, int halfDays,
               const QString& recordedAt = u"2026-04-08T10:00:00+09:00"_s) {
        SettingsStore::Batch batch(*store);
        store->leave().add(batch, {.id = Ledger::newId(),
                                   .slot = 1,
                                   .name = u"山田"_s,
                                   .kind = LeaveKind::Taken,
                                   .day = day,
                                   .halfDays = halfDays,
                                   .reason = {},
                                   .recordedAt = recordedAt});
        QVERIFY(batch.commit());
    }
    PayrollGrid grid(const QDate& asOf = kAsOf) const {
        const PayrollInputs inputs = readPayrollInputs(*store, asOf);
        if (!inputs.read)
            qFatal("cannot read the inputs: %s", qPrintable(inputs.read.error));
        return computeGrid(inputs);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> store;
};

// 山田 at 1000 yen, scheduled 6 hours a day: Mon 6 April 17:00-23:00 (an
// hour of night) and Tue 7 April 9:00-19:00 (two hours beyond 8, one after
// the legal break), in a period from 1 April.
void fillShop(Shop& shop, const PremiumOptions& options) {
    {
        SettingsStore::Batch batch(*shop.store);
        shop.store->ledger().closePeriod(batch, u"2026-04-01T00:00:00+09:00"_s);
        batch.write(keys::name(1), u"山田"_s);
        batch.write(keys::wage(1), u"1000"_s);
        batch.write(keys::workedMinutes(1), u"960"_s);
        batch.write(keys::workedDays(1), u"2"_s);
        writeLabourOptions(batch, options);
        EmployeeDetails yamada;
        yamada.code = u"001"_s;
        yamada.hireDate = QDate(2025, 1, 6);
        yamada.daysPerWeek = 5;
        yamada.hoursPerDay = 6;
        shop.store->employees().write(batch, {{1, yamada}}, {u"山田"_s},
                                      u"2026-04-01T08:00:00+09:00"_s);
        QVERIFY(batch.commit());
    }
    shop.shift(u"2026-04-06T17:00:00+09:00"_s, u"2026-04-06T23:00:00+09:00"_s, 360);
    shop.shift(u"2026-04-07T09:00:00+09:00"_s, u"2026-04-07T19:00:00+09:00"_s, 600);
}

QString yamadaRow(const QList<QStringList>& rows, const QString& column) {
    for (const QStringList& row : rows)
        if (row.size() > 1 && row[1] == u"山田"_s)
            return row[rows.first().indexOf(column)];
    return u"(no row)"_s;
}

} // namespace

class LeavePayTest : public QObject {
    Q_OBJECT
private slots:
    void leaveIsPaidApartFromThePremiums_data() {
        QTest::addColumn<bool>("labour");
        QTest::addColumn<int>("halfDays");
        QTest::addColumn<QString>("pay");      // the grid's cell
        QTest::addColumn<QString>("leaveRow"); // the leave table's
        // Every option off: the old arithmetic's 16 hours, plus the day.
        QTest::newRow("every option off, a day")
            << false << kWholeDay << u"22000"_s << u"山田\t1日\t6:00\t6,000"_s;
        // Late night 250 and overtime 250 on 15 hours after the break.
        QTest::newRow("premiums on, a day")
            << true << kWholeDay << u"21,500"_s << u"山田\t1日\t6:00\t6,000"_s;
        QTest::newRow("premiums on, a half day")
            << true << kHalfDay << u"18,500"_s << u"山田\t0.5日\t3:00\t3,000"_s;
    }
    void leaveIsPaidApartFromThePremiums() {
        QFETCH(bool, labour);
        QFETCH(int, halfDays);
        QFETCH(QString, pay);
        QFETCH(QString, leaveRow);
        const qint64 leaveYen = 3000 * halfDays;
        const QString plainPay = QString(pay).remove(u',');
        Shop shop;
        PremiumOptions options;
        options.legalBreak = options.lateNight = options.overtime = labour;
        fillShop(shop, options);
        const PayrollGrid without = shop.grid();
        QVERIFY(!without.overflowed());
        shop.leave(QDate(2026, 4, 8), halfDays);

        const PayrollGrid grid = shop.grid();
        QCOMPARE(grid.labourPay, labour);
        const SlotFigures& f = grid.bySlot[0];
        const PayNumbers& n = f.numbers;
        const PayNumbers& before = without.bySlot[0].numbers;
        QCOMPARE(n.leaveHalfDays, halfDays);
        QCOMPARE(n.leaveMinutes, 180 * halfDays);
        QCOMPARE(n.leaveYen, leaveYen);
        // No minute of leave is worked time, and none earns a premium.
        QCOMPARE(f.hours, without.bySlot[0].hours);
        QCOMPARE(n.workedMinutes, before.workedMinutes);
        QCOMPARE(n.overtimeMinutes, before.overtimeMinutes);
        QCOMPARE(n.lateNightMinutes, before.lateNightMinutes);
        QCOMPARE(n.premiumYen(), before.premiumYen());
        QCOMPARE(n.premiumYen(), qint64(labour ? 500 : 0));
        if (labour)
            QCOMPARE(n.payYen, before.payYen + leaveYen);
        QCOMPARE(f.pay, pay);
        QCOMPARE(f.total, pay);
        QCOMPARE(grid.totalPay, pay);
        QCOMPARE(grid.totalAll, pay);

        // 内訳, and the printout's second page: the leave as a table; with the
        // premiums, a column of the yen so that the row adds up to the pay.
        const QStringList breakdown = printedBreakdown(grid);
        QVERIFY2(breakdown.contains(leaveRow), qPrintable(breakdown.join(u'\n')));
        if (labour)
            QVERIFY2(breakdown.contains(u"山田\t1,000\t15,000\t250\t0\t250\t0\t500\t"_s +
                                        yenText(leaveYen) + u'\t' + pay),
                     qPrintable(breakdown.join(u'\n')));
        const QStringList printed = printoutLines(u"a"_s, u"b"_s, grid, breakdown);
        QVERIFY2(printed[6].contains(pay), qPrintable(printed[6]));
        QCOMPARE(printed.mid(kPrintoutLineCount + 1), breakdown);

        const QStringList summary =
            summaryPageLines({u"カフェ"_s, u"a"_s, u"b"_s, grid, breakdown});
        const QString summaryText = summary.join(u'\n');
        QVERIFY2(summaryText.contains(yenText(plainPay.toLongLong()) + u"円"_s) &&
                     summaryText.contains(leaveRow),
                 qPrintable(summaryText));

        const QList<QStringList> csv = periodCsvRows(grid);
        const QList<QStringList> slotRows = csv.mid(csv.indexOf(QStringList{}) + 1);
        QCOMPARE(yamadaRow(slotRows, u"給与"_s), plainPay);
        if (labour) {
            QCOMPARE(yamadaRow(slotRows, u"有給日数"_s), leaveDaysText(halfDays));
            QCOMPARE(yamadaRow(slotRows, u"有給分"_s), QString::number(180 * halfDays));
            QCOMPARE(yamadaRow(slotRows, u"有給賃金"_s), QString::number(leaveYen));
            QCOMPARE(slotRows.last()[slotRows.first().indexOf(u"給与"_s)], plainPay);
        }

        // The close keeps the sheet with its leave, shown as it was paid.
        const Period period = shop.open();
        {
            SettingsStore::Batch batch(*shop.store);
            shop.store->ledger().writePaySheet(batch, period.id, grid);
            batch.write(keys::workedMinutes(1), u"0"_s);
            batch.write(keys::workedDays(1), u"0"_s);
            shop.store->ledger().closePeriod(batch, u"2026-04-08T20:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        Result read;
        const auto sheet = shop.store->ledger().paySheet(period.id, read);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY(sheet && sheet->leaveKept);
        QCOMPARE(sheet->bySlot[0], f);
        QList<Period> periods = shop.store->ledger().periods(read);
        QCOMPARE(periods.size(), 3);
        const PayrollGrid closed = periodGrid(*shop.store, periods[1], kAsOf, read);
        QCOMPARE(closed.bySlot[0], f);
        QCOMPARE(closed.totalAll, pay);
        // The 8th's leave recorded before the close was the closed period's,
        // and the next one does not pay it again; leave of the 8th recorded
        // after the close is the next one's.
        QCOMPARE(shop.grid(QDate(2026, 4, 10)).bySlot[0].numbers.leaveHalfDays, 0);
        shop.leave(QDate(2026, 4, 8), kHalfDay, u"2026-04-08T21:00:00+09:00"_s);
        QCOMPARE(shop.grid(QDate(2026, 4, 10)).bySlot[0].numbers.leaveHalfDays, kHalfDay);
        QCOMPARE(periodGrid(*shop.store, periods[1], kAsOf, read).bySlot[0], f);

        // The wage ledger: the closed period from its sheet, base apart from
        // the leave.
        const WageLedger ledger = readWageLedger(*shop.store, shop.open(), QDate(2026, 4, 10));
        QVERIFY2(ledger, qPrintable(ledger.error));
        const QList<QStringList> allRows = wageLedgerRows(ledger);
        const QStringList& header = allRows.first();
        // The header and the three periods: 1 April's, the leave's, the open one.
        QCOMPARE(allRows.size(), 4);
        const QList<QStringList> ledgerRows{header, allRows[2]};
        QCOMPARE(yamadaRow(ledgerRows, u"締め"_s), u"済"_s);
        QCOMPARE(yamadaRow(ledgerRows, u"有給休暇日数"_s), leaveDaysText(halfDays));
        QCOMPARE(yamadaRow(ledgerRows, u"有給休暇賃金"_s), QString::number(leaveYen));
        QCOMPARE(yamadaRow(ledgerRows, u"基本給"_s), labour ? u"15000"_s : u"16000"_s);
        QCOMPARE(yamadaRow(ledgerRows, u"総支給額"_s), plainPay);
        QCOMPARE(allRows[3][header.indexOf(u"有給休暇日数"_s)], u"0.5"_s);
        const QString pages = wageLedgerLines(ledger).join(u'\n');
        QVERIFY2(pages.contains(u'\t' + leaveDaysText(halfDays) + u"日"_s) &&
                     pages.contains(u'\t' + yenText(leaveYen) + u"円\t"_s),
                 qPrintable(pages));
    }

    // A sheet kept before the sheets held leave does not know it: the wage
    // ledger leaves its leave blank rather than say no leave was taken.
    void aSheetKeptBeforeTheLeaveSaysNothingOfIt() {
        Shop shop;
        PremiumOptions options;
        options.overtime = true;
        fillShop(shop, options);
        shop.leave(QDate(2026, 4, 8), kWholeDay);
        {
            SettingsStore::Batch batch(*shop.store);
            shop.store->ledger().writePaySheet(batch, shop.open().id, shop.grid());
            shop.store->ledger().closePeriod(batch, u"2026-04-08T20:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        {
            sqlite::Connection db;
            QVERIFY(db.open(shop.store->path()));
            QVERIFY(db.exec("UPDATE pay_sheets SET leave_half_days = NULL, leave_minutes = NULL,"
                            " leave_yen = NULL"));
        }
        const WageLedger ledger = readWageLedger(*shop.store, shop.open(), QDate(2026, 4, 10));
        QVERIFY2(ledger, qPrintable(ledger.error));
        const QList<QStringList> rows = wageLedgerRows(ledger);
        QCOMPARE(rows.size(), 4);
        for (const QString& column : {u"有給休暇日数"_s, u"有給休暇賃金"_s})
            QCOMPARE(rows[2][rows[0].indexOf(column)], QString());
        // The pay stays the sheet's own.
        QCOMPARE(rows[2][rows[0].indexOf(u"総支給額"_s)], u"22500"_s);
        const QString pages = wageLedgerLines(ledger).join(u'\n');
        QVERIFY2(pages.contains(u"有給休暇の「—」"_s), qPrintable(pages));
    }
};

QTEST_GUILESS_MAIN(LeavePayTest)
#include "test_leavepay.moc"
