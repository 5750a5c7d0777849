// What is left of the leave: oldest days used first, carry-over and lapse
// across two grants, half days, the owner's grants beside the program's, the
// five-day duty across a 基準日, and the pay of a day of leave.

#include "leave/balance.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quillo;

using Grants = QList<LeaveGrant>;
using Taken = QList<LeaveTaken>;
Q_DECLARE_METATYPE(Taken)

namespace {

LeaveTaken day(int y, int m, int d) {
    return {QDate(y, m, d), kWholeDay};
}
LeaveTaken half(int y, int m, int d) {
    return {QDate(y, m, d), kHalfDay};
}

// 10 days on 2024-10-01, 11 on 2025-10-01.
const Grants kTwoGrants{{QDate(2024, 10, 1), 20}, {QDate(2025, 10, 1), 22}};

} // namespace

class BalanceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the days taken, the day asked, then granted, carried, taken,
    // lapsing (and when), lapsed and left, in half days.
    void carryOverAndLapse_data() {
        QTest::addColumn<Taken>("taken");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<QList<int>>("figures"); // granted carried taken lapsing lapsed left
        QTest::addColumn<QDate>("lapsingOn");
        const Taken three{day(2025, 1, 6), day(2025, 2, 3), day(2025, 3, 3)};
        QTest::newRow("first year, three taken")
            << three << QDate(2025, 9, 30) << QList<int>{20, 0, 6, 0, 0, 14} << QDate();
        QTest::newRow("on the second 基準日 the rest carries over")
            << three << QDate(2025, 10, 1) << QList<int>{22, 14, 0, 14, 0, 36}
            << QDate(2026, 10, 1);
        Taken nine = three;
        for (int d : {6, 7, 8, 9, 10, 13})
            nine.append(day(2025, 10, d));
        QTest::newRow("the carried days go first")
            << nine << QDate(2025, 10, 31) << QList<int>{22, 14, 12, 2, 0, 24}
            << QDate(2026, 10, 1);
        QTest::newRow("the carried days left lapse two years from their grant")
            << nine << QDate(2026, 10, 1) << QList<int>{22, 14, 12, 0, 2, 22} << QDate();
        Taken spent = nine;
        spent.append({day(2025, 11, 3), day(2025, 11, 4)});
        spent.append(day(2026, 10, 1)); // after the first grant lapsed: from the second
        QTest::newRow("nothing lapses when the carried days were used")
            << spent << QDate(2026, 10, 2) << QList<int>{22, 14, 18, 0, 0, 18} << QDate();
        QTest::newRow("days after the day asked do not count yet")
            << spent << QDate(2025, 10, 5) << QList<int>{22, 14, 0, 14, 0, 36}
            << QDate(2026, 10, 1);
    }
    void carryOverAndLapse() {
        QFETCH(Taken, taken);
        QFETCH(QDate, asOf);
        QFETCH(QList<int>, figures);
        QFETCH(QDate, lapsingOn);
        const LeaveBalance b = leaveBalance(kTwoGrants, taken, asOf);
        const QList<int> got{b.grantedHalfDays, b.carriedHalfDays, b.takenHalfDays,
                             b.lapsingHalfDays, b.lapsedHalfDays,  b.leftHalfDays};
        QCOMPARE(got, figures);
        QCOMPARE(b.lapsingOn, lapsingOn);
        QVERIFY(b.uncovered.isEmpty());
    }

    // A half day left of the old grant and a whole day taken: half from each.
    void halfDaysSplitAcrossGrants() {
        Taken taken;
        for (int d = 1; d <= 9; ++d)
            taken.append(day(2025, 9, d));
        taken.append(half(2025, 9, 10));
        taken.append(day(2025, 10, 2));
        const LeaveBalance b = leaveBalance(kTwoGrants, taken, QDate(2025, 10, 2));
        QCOMPARE(b.grants.size(), 2);
        QCOMPARE(b.grants[0].usedHalfDays, 20);
        QCOMPARE(b.grants[1].usedHalfDays, 1);
        QCOMPARE(b.carriedHalfDays, 1);
        QCOMPARE(b.leftHalfDays, 21);
        QCOMPARE(leaveDaysText(b.leftHalfDays), u"10.5"_s);
        QCOMPARE(leaveDaysText(b.grantedHalfDays), u"11"_s);
        QCOMPARE(leaveDaysText(0), u"0"_s);
    }

    // A day before any grant, or beyond what is left, is reported and takes
    // nothing from a grant to come.
    void uncoveredDays() {
        const Taken taken{day(2024, 9, 30), day(2024, 10, 1)};
        const Grants one{{QDate(2024, 10, 1), 2}};
        const LeaveBalance b =
            leaveBalance(one, taken + Taken{half(2024, 10, 2)}, QDate(2024, 10, 2));
        QCOMPARE(b.leftHalfDays, 0);
        QCOMPARE(b.uncovered.size(), 2);
        QCOMPARE(b.uncovered[0].date, QDate(2024, 9, 30));
        QCOMPARE(b.uncovered[1].date, QDate(2024, 10, 2));
        QCOMPARE(b.uncovered[1].halfDays, kHalfDay);
        QVERIFY(!leaveBalance(one, taken, QDate(2024, 9, 30)).current);
    }

    // The owner's grant on a 基準日 replaces the program's; on another day it
    // stands beside it.
    void ownersGrants() {
        const Grants computed{{QDate(2024, 10, 1), 10}, {QDate(2025, 10, 1), 12}};
        const Grants recorded{{QDate(2025, 10, 1), 28}, {QDate(2024, 4, 1), 20}};
        const Grants merged = mergedGrants(computed, recorded);
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[0].date, QDate(2024, 4, 1));
        QCOMPARE(merged[1].halfDays, 10);
        QCOMPARE(merged[2].halfDays, 28);
    }

    // Days taken in the grant's year against 5, across the next 基準日.
    void fiveDayDuty_data() {
        QTest::addColumn<Taken>("taken");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<QDate>("granted");
        QTest::addColumn<int>("takenHalfDays");
        QTest::addColumn<bool>("pressing");
        Taken four{day(2025, 1, 6), day(2025, 2, 3), day(2025, 3, 3), day(2025, 9, 30)};
        QTest::newRow("four days on the due date")
            << four << QDate(2025, 9, 30) << QDate(2024, 10, 1) << 8 << true;
        QTest::newRow("3 months and a day before due is not pressing")
            << four << QDate(2025, 6, 30) << QDate(2024, 10, 1) << 6 << false;
        QTest::newRow("less than 3 months before due is pressing")
            << four << QDate(2025, 7, 1) << QDate(2024, 10, 1) << 6 << true;
        Taken across = four;
        across.append(day(2025, 10, 1));
        QTest::newRow("the new year counts from its 基準日")
            << across << QDate(2025, 10, 1) << QDate(2025, 10, 1) << 2 << false;
        Taken halves = four;
        halves.append({half(2025, 4, 1), half(2025, 4, 2)});
        QTest::newRow("two half days make the fifth")
            << halves << QDate(2025, 9, 30) << QDate(2024, 10, 1) << 10 << false;
    }
    void fiveDayDuty() {
        QFETCH(Taken, taken);
        QFETCH(QDate, asOf);
        QFETCH(QDate, granted);
        QFETCH(int, takenHalfDays);
        QFETCH(bool, pressing);
        const auto duty = quillo::fiveDayDuty(kTwoGrants, taken, asOf);
        QVERIFY(duty);
        QCOMPARE(duty->granted, granted);
        QCOMPARE(duty->due, granted.addYears(1).addDays(-1));
        QCOMPARE(duty->takenHalfDays, takenHalfDays);
        QCOMPARE(duty->isShort(), takenHalfDays < 10);
        QCOMPARE(duty->shortHalfDays(), std::max(0, 10 - takenHalfDays));
        QCOMPARE(duty->pressing(asOf), pressing);
    }

    // Grants under 10 days carry no duty; 10 days do.
    void fiveDayDutyOnlyFromTenDays() {
        const QDate asOf(2025, 3, 1);
        QVERIFY(!quillo::fiveDayDuty({{QDate(2024, 10, 1), 19}}, {}, asOf));
        QVERIFY(quillo::fiveDayDuty({{QDate(2024, 10, 1), 20}}, {}, asOf));
        QVERIFY(!quillo::fiveDayDuty({}, {}, asOf));
        // A year of 10 days before a year of 9: the duty ends with its year.
        const Grants down{{QDate(2024, 10, 1), 20}, {QDate(2025, 10, 1), 18}};
        QVERIFY(!quillo::fiveDayDuty(down, {}, QDate(2025, 10, 1)));
    }

    void leavePay_data() {
        QTest::addColumn<qint64>("wage");
        QTest::addColumn<int>("minutesPerDay");
        QTest::addColumn<int>("halfDays");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("yen");
        QTest::newRow("two days of 6 h")
            << qint64(1000) << 360 << 4 << qint64(720) << qint64(12000);
        QTest::newRow("half a day of 7:15")
            << qint64(1013) << 435 << 1 << qint64(217) << qint64(3672); // 3672.14
        QTest::newRow("25 sen down") << qint64(1001) << 30 << 1 << qint64(15) << qint64(250);
        QTest::newRow("50 sen up") << qint64(1002) << 30 << 1 << qint64(15) << qint64(251);
        QTest::newRow("no leave") << qint64(1200) << 480 << 0 << qint64(0) << qint64(0);
    }
    void leavePay() {
        QFETCH(qint64, wage);
        QFETCH(int, minutesPerDay);
        QFETCH(int, halfDays);
        QFETCH(qint64, minutes);
        QFETCH(qint64, yen);
        QCOMPARE(leaveMinutes(minutesPerDay, halfDays), minutes);
        QCOMPARE(leavePayYen(wage, minutesPerDay, halfDays), std::optional<qint64>(yen));
    }

    void leavePayRefused() {
        QVERIFY(!leavePayYen(-1, 480, 2));
        QVERIFY(!leavePayYen(std::numeric_limits<qint64>::max() / 2, 480, 2));
    }
};

QTEST_APPLESS_MAIN(BalanceTest)
#include "test_balance.moc"
