/*
 * Pins down how the payroll figures come out of the stored texts. The inputs are plain strings,
 * computeGrid turns them into rows and totals that are strings too, and the tests compare those
 * strings digit by digit, so a change in rounding or in the order of the calculation shows up as a
 * failure. The computing tests start from freshInputs(), fill one or more slots and look at the
 * same index in the result. The last test goes one step further back and checks which store key
 * feeds which field.
 */
#include "payroll/payrollgrid.h"

#include "common/textconv.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

// QTest::addColumn and QFETCH handle a cell by its meta type, and BreakChoice is a column in two
// of the tables below.
Q_DECLARE_METATYPE(quillo::BreakChoice)

namespace {

// Builds the flags as the store holds them, one text per choice with a single true one. For
// ThirtyMinutes, whose value is 1, index 1 gets the text for true and the others the text for
// false.
ChoiceTexts choiceTexts(BreakChoice choice) {
    ChoiceTexts texts;
    for (int c = 0; c < kChoiceCount; ++c)
        texts[c] = truthToText(c == int(choice));
    return texts;
}

// Nine slots left as a fresh store reads them, so that they show zeros.
PayrollInputs freshInputs() {
    PayrollInputs inputs;
    // The order inside the braces is name, wage, monthly transport, daily transport, worked
    // minutes, worked days. All six are strings, so two swapped values would still compile; the
    // tests below that fill a slot with braces depend on the same order.
    for (SlotInputs& slot : inputs.bySlot)
        slot = {QString(), u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    // A fresh store reads these flags as empty texts; here the choice of no break is spelled out,
    // so a test that wants a break has to set it itself.
    inputs.breakChoice = choiceTexts(BreakChoice::None);
    return inputs;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data", if there is one.
class PayrollGridTest : public QObject {
    Q_OBJECT

private slots:
    // The expected cells follow one chain: minutes less the break for each day, divided by 60 and
    // written as text, times the wage, plus transport. Transport is the monthly amount plus the
    // daily amount for each day, and nothing when no day was worked.
    void slotFigures_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("days");
        QTest::addColumn<BreakChoice>("breakChoice");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<QString>("monthly");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("total");

        const auto none = BreakChoice::None;
        // 100 / 60 is written with 15 significant digits as 1.66666666666667, and that times 850
        // gives 1416.66666666667.
        QTest::newRow("100 min at 850 yen")
            << u"100"_s << u"1"_s << none << u"850"_s << u"0"_s << u"0"_s << u"1.66666666666667"_s
            << u"1416.66666666667"_s << u"0"_s << u"1416.66666666667"_s;
        // The rounded hours times 900 are a hair above 1500; 15 digits hide the excess, so the
        // cell reads 1500 without decimals.
        QTest::newRow("100 min at 900 yen")
            << u"100"_s << u"1"_s << none << u"900"_s << u"0"_s << u"0"_s << u"1.66666666666667"_s
            << u"1500"_s << u"0"_s << u"1500"_s;
        // 0.0166666666666667 h shown, so 13.3333333333334 and not ...333.
        QTest::newRow("pay from the hours as shown")
            << u"1"_s << u"1"_s << none << u"800"_s << u"0"_s << u"0"_s << u"0.0166666666666667"_s
            << u"13.3333333333334"_s << u"0"_s << u"13.3333333333334"_s;
        QTest::newRow("450 min at 850 yen")
            << u"450"_s << u"1"_s << none << u"850"_s << u"0"_s << u"0"_s << u"7.5"_s << u"6375"_s
            << u"0"_s << u"6375"_s;
        // The break is taken once per day: 600 - 3 × 30 = 510 minutes, which is 8.5 hours.
        QTest::newRow("30-min break over 3 days")
            << u"600"_s << u"3"_s << BreakChoice::ThirtyMinutes << u"1000"_s << u"0"_s << u"0"_s
            << u"8.5"_s << u"8500"_s << u"0"_s << u"8500"_s;
        QTest::newRow("60-min break over 2 days")
            << u"600"_s << u"2"_s << BreakChoice::SixtyMinutes << u"1000"_s << u"0"_s << u"0"_s
            << u"8"_s << u"8000"_s << u"0"_s << u"8000"_s;
        // 90 - 2 × 60 = -30 minutes. The hours stop at zero, so the pay does not go negative
        // either.
        QTest::newRow("break longer than the time worked")
            << u"90"_s << u"2"_s << BreakChoice::SixtyMinutes << u"1000"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s << u"0"_s << u"0"_s;
        // The hours are cut to zero but the two days still count for transport: 5000 + 2 × 300 =
        // 5600.
        QTest::newRow("break longer than the time, transport still paid")
            << u"90"_s << u"2"_s << BreakChoice::SixtyMinutes << u"1000"_s << u"5000"_s << u"300"_s
            << u"0"_s << u"0"_s << u"5600"_s << u"5600"_s;
        QTest::newRow("negative worked total shows no hours")
            << u"-30"_s << u"0"_s << none << u"1000"_s << u"0"_s << u"0"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s;
        QTest::newRow("negative worked total with a break, transport still paid")
            << u"-30"_s << u"2"_s << BreakChoice::ThirtyMinutes << u"1000"_s << u"5000"_s
            << u"300"_s << u"0"_s << u"0"_s << u"5600"_s << u"5600"_s;
        // 5400 / 60 = 90 hours give 90000, and transport is 5000 + 12 × 300 = 8600.
        QTest::newRow("12 days with both allowances")
            << u"5400"_s << u"12"_s << none << u"1000"_s << u"5000"_s << u"300"_s << u"90"_s
            << u"90000"_s << u"8600"_s << u"98600"_s;
        // With zero days the monthly 5000 is dropped as well, not just the daily part, while the
        // two hours are still paid.
        QTest::newRow("no day worked, no transport")
            << u"120"_s << u"0"_s << none << u"1000"_s << u"5000"_s << u"300"_s << u"2"_s
            << u"2000"_s << u"0"_s << u"2000"_s;
        QTest::newRow("empty wage counts 0") << u"120"_s << u"1"_s << none << u""_s << u""_s
                                             << u""_s << u"2"_s << u"0"_s << u"0"_s << u"0"_s;
        QTest::newRow("wage with a unit reads its number")
            << u"120"_s << u"1"_s << none << u"900円"_s << u"0"_s << u"0"_s << u"2"_s << u"1800"_s
            << u"0"_s << u"1800"_s;
        // Text without a leading number gives zero days: no break is taken from the 120 minutes,
        // and no transport is paid.
        QTest::newRow("days not a number count as none")
            << u"120"_s << u"abc"_s << BreakChoice::ThirtyMinutes << u"1000"_s << u"5000"_s
            << u"300"_s << u"2"_s << u"2000"_s << u"0"_s << u"2000"_s;
        // The break reads the leading 3; the transport needs a real number.
        QTest::newRow("days with a unit")
            << u"300"_s << u"3日"_s << BreakChoice::ThirtyMinutes << u"1000"_s << u"5000"_s
            << u"300"_s << u"3.5"_s << u"3500"_s << u"0"_s << u"3500"_s;
    }

    // Puts the row's texts into one slot and checks that slot first, then the totals, which must
    // equal it as long as freshInputs() leaves the other slots at zero.
    void slotFigures() {
        QFETCH(QString, minutes);
        QFETCH(QString, days);
        QFETCH(BreakChoice, breakChoice);
        QFETCH(QString, wage);
        QFETCH(QString, monthly);
        QFETCH(QString, daily);

        PayrollInputs inputs = freshInputs();
        inputs.breakChoice = choiceTexts(breakChoice);
        // Slot 4, so that a mix-up between slots shows.
        inputs.bySlot[3] = {u"山田"_s, wage, monthly, daily, minutes, days};
        const PayrollGrid grid = computeGrid(inputs);
        const SlotFigures& row = grid.bySlot[3];

        QCOMPARE(row.name, u"山田"_s);
        // The stored texts are shown unchanged.
        QCOMPARE(row.days, days);
        QCOMPARE(row.minutes, minutes);
        QCOMPARE(row.wage, wage);
        QCOMPARE(row.monthlyTransport, monthly);
        QCOMPARE(row.dailyTransport, daily);

        // QTEST looks up the expected value by column name in the current data row, which is why
        // the result columns are not fetched above.
        QTEST(row.hours, "hours");
        QTEST(row.pay, "pay");
        QTEST(row.transport, "transport");
        QTEST(row.total, "total");
        // The other slots are all zeros, so the totals are this row's.
        QTEST(grid.totalPay, "pay");
        QTEST(grid.totalTransport, "transport");
        QTEST(grid.totalAll, "total");
    }

    // The grid deducts the break the payroll reading gives (store/choices).
    void breakChoice_data() {
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("thirty");
        QTest::addColumn<QString>("sixty");
        QTest::addColumn<BreakChoice>("expected");

        QTest::newRow("none") << u"True"_s << u"False"_s << u"False"_s << BreakChoice::None;
        QTest::newRow("30 minutes")
            << u"False"_s << u"True"_s << u"False"_s << BreakChoice::ThirtyMinutes;
        QTest::newRow("60 minutes")
            << u"False"_s << u"False"_s << u"True"_s << BreakChoice::SixtyMinutes;
        // "yes" is neither of the two truth texts. One unreadable flag makes the whole choice fall
        // back to None, even though the flag for 30 minutes reads as true.
        QTest::newRow("one key damaged")
            << u"False"_s << u"True"_s << u"yes"_s << BreakChoice::None;
    }

    void breakChoice() {
        QFETCH(QString, none);
        QFETCH(QString, thirty);
        QFETCH(QString, sixty);
        QFETCH(BreakChoice, expected);

        // The deduction follows the choice: 600 minutes over 2 days.
        PayrollInputs inputs = freshInputs();
        inputs.breakChoice = {none, thirty, sixty};
        inputs.bySlot[0].workedMinutes = u"600"_s;
        inputs.bySlot[0].workedDays = u"2"_s;
        const PayrollGrid grid = computeGrid(inputs);
        QCOMPARE(grid.breakChoice, expected);
        // Indexed by the value of the choice, so it relies on None, ThirtyMinutes and SixtyMinutes
        // being 0, 1 and 2. Over two days they take 0, 60 and 120 of the 600 minutes.
        const QString hours[] = {u"10"_s, u"9"_s, u"8"_s};
        QCOMPARE(grid.bySlot[0].hours, hours[int(expected)]);
    }

    // Uses the first, a middle and the last slot, so that a loop that stops short or skips one
    // fails here. The 30-minute break leaves 70, 405 and 30 minutes.
    void everySlotCountsAndTotalsAddUp() {
        PayrollInputs inputs = freshInputs();
        inputs.breakChoice = choiceTexts(BreakChoice::ThirtyMinutes);
        // Slot 10 has figures but no name; it is computed and counted all
        // the same.
        inputs.bySlot[0] = {u"山田"_s, u"850"_s, u"5000"_s, u"300"_s, u"100"_s, u"1"_s};
        inputs.bySlot[4] = {u"佐藤"_s, u"1000"_s, u"0"_s, u"450"_s, u"465"_s, u"2"_s};
        inputs.bySlot[9] = {QString(), u"900"_s, u"2000"_s, u"0"_s, u"60"_s, u"1"_s};
        const PayrollGrid grid = computeGrid(inputs);

        QCOMPARE(grid.bySlot[0].hours, u"1.16666666666667"_s);
        // 1.16666666666667 × 850 rounds at the 15th digit to 991.666666666670, and the closing
        // zero is not written, hence one digit fewer than elsewhere.
        QCOMPARE(grid.bySlot[0].pay, u"991.66666666667"_s);
        QCOMPARE(grid.bySlot[0].transport, u"5300"_s);
        QCOMPARE(grid.bySlot[4].hours, u"6.75"_s);
        QCOMPARE(grid.bySlot[4].pay, u"6750"_s);
        QCOMPARE(grid.bySlot[4].transport, u"900"_s);
        QCOMPARE(grid.bySlot[9].hours, u"0.5"_s);
        QCOMPARE(grid.bySlot[9].pay, u"450"_s);
        QCOMPARE(grid.bySlot[9].transport, u"2000"_s);
        QCOMPARE(grid.bySlot[9].total, u"2450"_s);
        // The indexes that were not filled above. Their cells read "0" and not an empty text; just
        // the name is empty.
        for (int i : {1, 2, 3, 5, 6, 7, 8}) {
            const SlotFigures& empty = grid.bySlot[i];
            QCOMPARE(empty.name, QString());
            for (const QString& cell :
                 {empty.days, empty.hours, empty.pay, empty.transport, empty.total})
                QCOMPARE(cell, u"0"_s);
        }

        // 991.66666666667 + 6750 + 450. Adding the transport of 8200 moves the sum to five digits
        // before the point, so totalAll shows one decimal fewer.
        QCOMPARE(grid.totalPay, u"8191.66666666667"_s);
        QCOMPARE(grid.totalTransport, u"8200"_s);
        QCOMPARE(grid.totalAll, u"16391.6666666667"_s);

        // The invariants, over the cells as shown.
        double pay = 0;
        double transport = 0;
        // Adds up the texts in slot order, the way a reader would add the printed column. The
        // totals must come from the rounded cells, not from unrounded values kept behind them.
        for (const SlotFigures& row : grid.bySlot) {
            pay += lenientNumber(row.pay);
            transport += lenientNumber(row.transport);
        }
        QCOMPARE(grid.totalPay, numberToText(pay));
        QCOMPARE(grid.totalTransport, numberToText(transport));
        QCOMPARE(grid.totalAll,
                 numberToText(lenientNumber(grid.totalTransport) + lenientNumber(grid.totalPay)));
    }

    // 7.5 hours at 1e308 exceed the range of a double. The overflow must spread to each figure
    // built on that pay and to no other: the row's hours and transport, and the second slot, keep
    // their values.
    void figuresTooLargeToComputeSaySo() {
        PayrollInputs inputs = freshInputs();
        inputs.bySlot[0] = {u"山田"_s, u"1e308"_s, u"0"_s, u"300"_s, u"450"_s, u"2"_s};
        inputs.bySlot[1] = {u"佐藤"_s, u"900"_s, u"0"_s, u"0"_s, u"60"_s, u"1"_s};
        const PayrollGrid grid = computeGrid(inputs);
        QVERIFY(grid.overflowed());
        QCOMPARE(grid.bySlot[0].hours, u"7.5"_s);
        QCOMPARE(grid.bySlot[0].pay, overflowText());
        QCOMPARE(grid.bySlot[0].transport, u"600"_s);
        QCOMPARE(grid.bySlot[0].total, overflowText());
        QCOMPARE(grid.bySlot[1].pay, u"900"_s);
        QCOMPARE(grid.totalPay, overflowText());
        QCOMPARE(grid.totalTransport, u"600"_s);
        QCOMPARE(grid.totalAll, overflowText());
        // The counterpart: an all-zero grid must not report an overflow.
        QVERIFY(!computeGrid(freshInputs()).overflowed());
    }

    void readsEveryInputFromItsKey() {
        // Declared before the store, so it is destroyed after it and the folder goes once the
        // database is closed.
        QTemporaryDir dir;
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;
        // A QVERIFY that fails in here leaves just the lambda; the failure is recorded and the
        // test runs on.
        const auto put = [&store](const StoreKey& key, const QString& value) {
            QVERIFY(store.writeValue(key, value));
        };
        // A fresh store: the defaults the screen passes.
        const PayrollInputs fresh = readPayrollInputs(store, QDate(2026, 4, 1));
        for (const SlotInputs& slot : fresh.bySlot) {
            QCOMPARE(slot.name, QString());
            for (const QString& text : {slot.wage, slot.monthlyTransport, slot.dailyTransport,
                                        slot.workedMinutes, slot.workedDays})
                QCOMPARE(text, u"0"_s);
        }
        QCOMPARE(fresh.resetDate, QString());
        for (const QString& text : fresh.breakChoice)
            QCOMPARE(text, QString());

        put(keys::name(3), u"鈴木"_s);
        put(keys::wage(3), u"1100"_s);
        put(keys::monthlyTransport(3), u"4000"_s);
        put(keys::dailyTransport(3), u""_s); // stored empty: shown empty
        put(keys::workedMinutes(3), u"465"_s);
        put(keys::workedDays(3), u"2"_s);
        // A running shift is stored next to the finished minutes. The 465 expected below shows
        // that it adds nothing to them.
        put(keys::openShift(3), u"9:00:00"_s);
        put(keys::breakChoice(BreakChoice::SixtyMinutes), u"True"_s);
        put(keys::resetDate(), u"2026/03/01 18:00:00"_s);
        const PayrollInputs read = readPayrollInputs(store, QDate(2026, 4, 1));
        // Keys count slots from 1 and bySlot from 0, so slot 3 is found at index 2.
        const SlotInputs& slot = read.bySlot[2];
        QCOMPARE(slot.name, u"鈴木"_s);
        QCOMPARE(slot.wage, u"1100"_s);
        QCOMPARE(slot.monthlyTransport, u"4000"_s);
        // Equality treats a null and an empty string alike. What matters here is that a stored
        // empty text does not turn into the default "0".
        QCOMPARE(slot.dailyTransport, QString());
        QCOMPARE(slot.workedMinutes, u"465"_s);
        QCOMPARE(slot.workedDays, u"2"_s);
        // The neighbouring slot still has its default, so the values of slot 3 went to slot 3
        // alone.
        QCOMPARE(read.bySlot[1].wage, u"0"_s);
        QCOMPARE(read.breakChoice[2], u"True"_s);
        QCOMPARE(read.resetDate, u"2026/03/01 18:00:00"_s);
    }
};

// Computing and reading the store need no window system, so the test runs under a plain core
// application. The .moc file has to be included because the class with Q_OBJECT is declared in
// this .cpp.
QTEST_GUILESS_MAIN(PayrollGridTest)
#include "test_payrollgrid.moc"
