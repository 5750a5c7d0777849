// The leave the law owes: which schedule earns which row of the table, the
// days at each length of service, the 基準日 and the 80% rule at its edge.

#include "leave/grants.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

Q_DECLARE_METATYPE(quillo::WorkSchedule)
Q_DECLARE_METATYPE(quillo::LeaveSchedule)

namespace {

// Every day in [from, until) on the given weekdays (1 Monday ... 7 Sunday),
// up to `limit` days.
QSet<QDate> daysOn(const QDate& from, const QDate& until, const QList<int>& weekdays,
                   int limit = 1 << 20) {
    QSet<QDate> days;
    for (QDate d = from; d < until && days.size() < limit; d = d.addDays(1))
        if (weekdays.contains(d.dayOfWeek()))
            days.insert(d);
    return days;
}

} // namespace

class GrantsTest : public QObject {
    Q_OBJECT

private slots:
    void schedule_data() {
        QTest::addColumn<WorkSchedule>("schedule");
        QTest::addColumn<LeaveSchedule>("expected");
        QTest::newRow("5 days of 4 h") << WorkSchedule{5, 0, 240} << LeaveSchedule::Full;
        QTest::newRow("6 days of 2 h") << WorkSchedule{6, 0, 120} << LeaveSchedule::Full;
        QTest::newRow("4 days of 7:30 is 30 h") << WorkSchedule{4, 0, 450} << LeaveSchedule::Full;
        QTest::newRow("4 days of 7:29") << WorkSchedule{4, 0, 449} << LeaveSchedule::FourDays;
        QTest::newRow("3 days of 8 h") << WorkSchedule{3, 0, 480} << LeaveSchedule::ThreeDays;
        QTest::newRow("2 days") << WorkSchedule{2, 0, 300} << LeaveSchedule::TwoDays;
        QTest::newRow("1 day") << WorkSchedule{1, 0, 300} << LeaveSchedule::OneDay;
        QTest::newRow("no days") << WorkSchedule{0, 0, 480} << LeaveSchedule::None;
        QTest::newRow("217 a year") << WorkSchedule{0, 217, 240} << LeaveSchedule::Full;
        QTest::newRow("216 a year") << WorkSchedule{0, 216, 240} << LeaveSchedule::FourDays;
        QTest::newRow("169 a year") << WorkSchedule{0, 169, 240} << LeaveSchedule::FourDays;
        QTest::newRow("168 a year") << WorkSchedule{0, 168, 240} << LeaveSchedule::ThreeDays;
        QTest::newRow("121 a year") << WorkSchedule{0, 121, 240} << LeaveSchedule::ThreeDays;
        QTest::newRow("120 a year") << WorkSchedule{0, 120, 240} << LeaveSchedule::TwoDays;
        QTest::newRow("73 a year") << WorkSchedule{0, 73, 240} << LeaveSchedule::TwoDays;
        QTest::newRow("72 a year") << WorkSchedule{0, 72, 240} << LeaveSchedule::OneDay;
        QTest::newRow("48 a year") << WorkSchedule{0, 48, 240} << LeaveSchedule::OneDay;
        QTest::newRow("47 a year") << WorkSchedule{0, 47, 240} << LeaveSchedule::None;
    }
    void schedule() {
        QFETCH(WorkSchedule, schedule);
        QFETCH(LeaveSchedule, expected);
        QCOMPARE(leaveSchedule(schedule), expected);
    }

    // The law's table, whole days, at 0.5 ... 6.5 years and at 10.5 years.
    void grantTable_data() {
        QTest::addColumn<LeaveSchedule>("schedule");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("full") << LeaveSchedule::Full << QList<int>{10, 11, 12, 14, 16, 18, 20, 20};
        QTest::newRow("4 days") << LeaveSchedule::FourDays
                                << QList<int>{7, 8, 9, 10, 12, 13, 15, 15};
        QTest::newRow("3 days") << LeaveSchedule::ThreeDays
                                << QList<int>{5, 6, 6, 8, 9, 10, 11, 11};
        QTest::newRow("2 days") << LeaveSchedule::TwoDays << QList<int>{3, 4, 4, 5, 6, 6, 7, 7};
        QTest::newRow("1 day") << LeaveSchedule::OneDay << QList<int>{1, 2, 2, 2, 3, 3, 3, 3};
        QTest::newRow("none") << LeaveSchedule::None << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    }
    void grantTable() {
        QFETCH(LeaveSchedule, schedule);
        QFETCH(QList<int>, days);
        const QList<int> earlier{0, 1, 2, 3, 4, 5, 6, 10};
        for (qsizetype i = 0; i < earlier.size(); ++i)
            QCOMPARE(grantHalfDays(schedule, earlier[i]), 2 * days[i]);
    }

    void grantDates_data() {
        QTest::addColumn<QDate>("hired");
        QTest::addColumn<QList<QDate>>("dates");
        QTest::newRow("first of April")
            << QDate(2024, 4, 1) << QList<QDate>{{2024, 10, 1}, {2025, 10, 1}, {2026, 10, 1}};
        QTest::newRow("end of August keeps to February's end")
            << QDate(2023, 8, 31)
            << QList<QDate>{{2024, 2, 29}, {2025, 2, 28}, {2026, 2, 28}, {2028, 2, 29}};
    }
    void grantDates() {
        QFETCH(QDate, hired);
        QFETCH(QList<QDate>, dates);
        for (qsizetype n = 0; n < 3; ++n)
            QCOMPARE(grantDate(hired, int(n)), dates[n]);
        if (dates.size() > 3)
            QCOMPARE(grantDate(hired, 4), dates[3]);
    }

    // A 3-day week hired 2025-04-01: the 6 months to 10-01 are 183 days, 78
    // scheduled (183 × 3 / 7 = 78.4, down); 80% of 78 is 62.4, so 63 days earn
    // the grant and 62 do not.
    void eightyPercentAtItsEdge_data() {
        QTest::addColumn<int>("attended");
        QTest::addColumn<int>("halfDays");
        QTest::addColumn<int>("perMille");
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<int>("counted");
        QTest::newRow("63 of 78") << 63 << 10 << 807 << QList<int>{1, 3, 5} << 63;
        QTest::newRow("62 of 78") << 62 << 0 << 794 << QList<int>{1, 3, 5} << 62;
        QTest::newRow("none") << 0 << 0 << 0 << QList<int>{1, 3, 5} << 0;
        // Saturdays too are work on a day off: at most three days a week
        // count, and never more than the 78 scheduled.
        QTest::newRow("a fourth day each week")
            << 104 << 10 << 1000 << QList<int>{1, 3, 5, 6} << 78;
        // Five days a week for the first 17 weeks, then nothing: 82 days
        // worked, 51 of them counted; the busy weeks do not make up for the
        // weeks missed.
        QTest::newRow("days off do not make up")
            << 82 << 0 << 653 << QList<int>{1, 3, 5, 6, 7} << 51;
    }
    void eightyPercentAtItsEdge() {
        QFETCH(int, attended);
        QFETCH(int, halfDays);
        QFETCH(int, perMille);
        QFETCH(QList<int>, weekdays);
        QFETCH(int, counted);
        const QDate hired(2025, 4, 1);
        const WorkSchedule schedule{3, 0, 360};
        const QSet<QDate> days = daysOn(hired, QDate(2025, 10, 1), weekdays, attended);
        QCOMPARE(days.size(), attended);
        const QList<ComputedGrant> grants =
            computedGrants(hired, schedule, QDate(2025, 10, 1), days, hired);
        QCOMPARE(grants.size(), 1);
        QCOMPARE(grants[0].date, QDate(2025, 10, 1));
        QVERIFY(grants[0].attendance.known);
        QCOMPARE(grants[0].attendance.scheduledDays, 78);
        QCOMPARE(grants[0].attendance.attendedDays, counted);
        QCOMPARE(grants[0].attendance.perMille(), perMille);
        QCOMPARE(grants[0].halfDays, halfDays);
    }

    // Years of service keep counting across a year that earned nothing, days
    // outside the span do not count, and a span before the records began is
    // not known and grants nothing.
    void grantsOverTheYears() {
        const QDate hired(2022, 4, 1);
        const WorkSchedule schedule{3, 0, 360};
        QSet<QDate> days = daysOn(hired, QDate(2023, 10, 1), {1, 3, 5});
        // Only Mondays in the year to 2024-10-01: about a third of the days.
        days.unite(daysOn(QDate(2023, 10, 1), QDate(2024, 10, 1), {1}));
        days.unite(daysOn(QDate(2024, 10, 1), QDate(2026, 1, 1), {1, 3, 5}));

        const QList<ComputedGrant> all =
            computedGrants(hired, schedule, QDate(2025, 10, 1), days, hired);
        QCOMPARE(all.size(), 4);
        QCOMPARE(all[0].halfDays, 10); // 0.5 years
        QCOMPARE(all[1].halfDays, 12); // 1.5 years
        QCOMPARE(all[2].attendance.from, QDate(2023, 10, 1));
        QCOMPARE(all[2].attendance.until, QDate(2024, 10, 1));
        QVERIFY(!all[2].attendance.meetsRule());
        QCOMPARE(all[2].halfDays, 0);
        QCOMPARE(all[3].earlierGrants, 3);
        QCOMPARE(all[3].halfDays, 16); // 3.5 years: 8 days

        const QList<ComputedGrant> late =
            computedGrants(hired, schedule, QDate(2025, 10, 1), days, QDate(2023, 1, 1));
        QCOMPARE(late.size(), 4);
        for (int i : {0, 1}) {
            QVERIFY(!late[i].attendance.known);
            QCOMPARE(late[i].halfDays, 0);
        }
        QVERIFY(late[3].attendance.known);
        QCOMPARE(late[3].halfDays, 16);

        QVERIFY(computedGrants(hired, schedule, QDate(2022, 9, 30), days, hired).isEmpty());
        QVERIFY(computedGrants(QDate(), schedule, QDate(2025, 10, 1), days, hired).isEmpty());
    }
};

QTEST_APPLESS_MAIN(GrantsTest)
#include "test_grants.moc"
