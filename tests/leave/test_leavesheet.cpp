// One employee's leave from a real store: a 3-day week worked from the
// ledger earns its grant, the days the owner records use it oldest first,
// and the owner's writes refuse what would be wrong before writing anything.

#include "leave/leavesheet.h"
#include "store/ledger.h"
#include "store/sqlite.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QString kAt = u"2025-10-02T09:00:00+09:00"_s;

class Shop {
public:
    Shop() {
        const QString path = m_dir.filePath(u"quillo.db"_s);
        auto opened = SettingsStore::open(path);
        if (!opened.store)
            qFatal("cannot open the store: %s", qPrintable(opened.error));
        store = std::move(opened.store);
        Result read;
        periodId = store->ledger().openPeriod(read).id;
        // The ledger as if the shop had used the program since the new year.
        sqlite::Connection db;
        if (!db.open(path) ||
            !db.exec("UPDATE periods SET opened_at = '2025-01-01T00:00:00+09:00'"))
            qFatal("cannot date the period");
    }

    // A 6-hour shift of slot 1 on the day.
    void shift(const QDate& day, bool withdrawn = false) {
        ShiftRow row;
        row.id = Ledger::newId();
        row.periodId = periodId;
        row.slot = 1;
        row.name = u"山田"_s;
        row.clockIn = row.roundedIn = day.toString(Qt::ISODate) + u"T10:00:00+09:00"_s;
        row.clockOut = row.roundedOut = day.toString(Qt::ISODate) + u"T16:00:00+09:00"_s;
        row.unitIn = row.unitOut = 0;
        row.minutes = 360;
        row.days = 1;
        row.withdrawn = withdrawn;
        row.recordedAt = row.clockIn;
        SettingsStore::Batch batch(*store);
        store->ledger().insertShift(batch, row);
        QVERIFY(batch.commit());
    }

    // Mondays, Wednesdays and Fridays of [from, until), up to `limit` of them.
    void weeks(const QDate& from, const QDate& until, int limit = 1 << 20) {
        for (QDate d = from; d < until && limit > 0; d = d.addDays(1))
            if (d.dayOfWeek() == 1 || d.dayOfWeek() == 3 || d.dayOfWeek() == 5) {
                shift(d);
                --limit;
            }
    }

    // The pay period closed at the start of the day; later shifts go in the next.
    void closePeriod(const QDate& day) {
        SettingsStore::Batch batch(*store);
        store->ledger().closePeriod(batch, day.toString(Qt::ISODate) + u"T00:00:00+09:00"_s);
        QVERIFY(batch.commit());
        Result read;
        periodId = store->ledger().openPeriod(read).id;
    }

    LeaveSheet sheet(const QDate& asOf) {
        Result status;
        LeaveSheet s = leaveSheet(*store, 1, employee, asOf, status);
        if (!status)
            qFatal("cannot read the sheet: %s", qPrintable(status.error));
        return s;
    }

    Result take(const QDate& day, int halfDays, const QDate& asOf) {
        LeaveRecord r;
        r.id = Ledger::newId();
        r.slot = 1;
        r.name = u"山田"_s;
        r.day = day;
        r.halfDays = halfDays;
        r.recordedAt = kAt;
        SettingsStore::Batch batch(*store);
        if (Result checked = recordTaken(batch, *store, sheet(asOf), r); !checked)
            return checked;
        return batch.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> store;
    QString periodId;
    EmployeeSchedule employee{QDate(2025, 4, 1), workScheduleOf(3, 6)};
};

} // namespace

class LeaveSheetTest : public QObject {
    Q_OBJECT

private slots:
    void workSchedules_data() {
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("hours");
        QTest::addColumn<int>("expected");
        QTest::newRow("3 days") << 3.0 << 6.0 << int(LeaveSchedule::ThreeDays);
        QTest::newRow("2.5 days is 130 a year") << 2.5 << 4.0 << int(LeaveSchedule::ThreeDays);
        QTest::newRow("2.5 days of 12 h is 30 h") << 2.5 << 12.0 << int(LeaveSchedule::Full);
        QTest::newRow("not given") << 0.0 << 0.0 << int(LeaveSchedule::None);
    }
    void workSchedules() {
        QFETCH(double, days);
        QFETCH(double, hours);
        QFETCH(int, expected);
        QCOMPARE(int(leaveSchedule(workScheduleOf(days, hours))), expected);
    }

    // 63 of the 78 scheduled days (80.7%) and a day of leave count toward
    // the rate; a withdrawn shift does not. 62 and the leave day make 63.
    void theLedgerDecidesTheGrant() {
        Shop shop;
        shop.weeks(QDate(2025, 4, 2), QDate(2025, 10, 1), 62);
        shop.shift(QDate(2025, 9, 29), true);
        QCOMPARE(shop.sheet(QDate(2025, 10, 1)).computed.value(0).halfDays, 0);
        QCOMPARE(shop.sheet(QDate(2025, 10, 1)).computed.value(0).attendance.attendedDays, 62);

        // An owner's earlier grant lets a day of leave be taken in the span.
        LeaveRecord grant;
        grant.id = Ledger::newId();
        grant.slot = 1;
        grant.name = u"山田"_s;
        grant.kind = LeaveKind::Grant;
        grant.day = QDate(2025, 4, 1);
        grant.halfDays = 2;
        grant.reason = u"入社時の約束"_s;
        grant.recordedAt = kAt;
        {
            SettingsStore::Batch batch(*shop.store);
            QVERIFY(recordGrant(batch, *shop.store, grant));
            QVERIFY(batch.commit());
        }
        QVERIFY(shop.take(QDate(2025, 9, 30), kWholeDay, QDate(2025, 9, 30)));
        const LeaveSheet sheet = shop.sheet(QDate(2025, 10, 1));
        QCOMPARE(sheet.computed.value(0).attendance.attendedDays, 63);
        QCOMPARE(sheet.computed.value(0).halfDays, 10);
        QCOMPARE(sheet.balance.leftHalfDays, 10);
        QVERIFY(!sheet.duty); // 5 days: no five-day duty
    }

    void theOwnersWritesAreChecked() {
        Shop shop;
        shop.weeks(QDate(2025, 4, 1), QDate(2025, 10, 1));
        const QDate asOf(2025, 10, 6);
        QVERIFY(shop.take(QDate(2025, 10, 6), kHalfDay, asOf));
        QVERIFY(shop.take(QDate(2025, 10, 6), kHalfDay, asOf));
        struct Case {
            QDate day;
            int halfDays;
            QString words;
        };
        const QList<Case> refusals{
            {QDate(2025, 10, 6), kHalfDay, u"もう記録されています"_s},
            {QDate(2025, 9, 30), kWholeDay, u"使える有給休暇が残っていません"_s},
            {QDate(2025, 10, 7), 3, u"1日か半日"_s},
            {QDate(), kWholeDay, u"日付がありません"_s},
        };
        for (const Case& c : refusals) {
            const Result refused = shop.take(c.day, c.halfDays, asOf);
            QVERIFY(!refused);
            QCOMPARE(refused.failure(), Failure::Usage);
            QVERIFY2(refused.error.contains(c.words), qPrintable(refused.error));
        }
        // Four more days use the grant up; the fifth has nothing left.
        for (int d : {8, 10, 13, 15})
            QVERIFY(shop.take(QDate(2025, 10, d), kWholeDay, asOf));
        QVERIFY(!shop.take(QDate(2025, 10, 17), kHalfDay, asOf));

        // Days after the day asked are booked, and count from their date.
        QCOMPARE(shop.sheet(asOf).balance.leftHalfDays, 8);
        LeaveSheet sheet = shop.sheet(QDate(2025, 10, 31));
        QCOMPARE(sheet.balance.leftHalfDays, 0);
        const QString first = sheet.records.first().id;
        SettingsStore::Batch batch(*shop.store);
        QVERIFY(!withdrawRecord(batch, *shop.store, sheet, first, kAt, u" "_s));
        QVERIFY(!withdrawRecord(batch, *shop.store, sheet, u"none"_s, kAt, u"誤り"_s));
        QVERIFY(withdrawRecord(batch, *shop.store, sheet, first, kAt, u"誤り"_s));
        QVERIFY(batch.commit());
        sheet = shop.sheet(QDate(2025, 10, 31));
        QCOMPARE(sheet.balance.leftHalfDays, 1);
        QCOMPARE(sheet.records.size(), 6);
        SettingsStore::Batch again(*shop.store);
        QVERIFY(!withdrawRecord(again, *shop.store, sheet, first, kAt, u"誤り"_s));

        LeaveRecord grant;
        grant.kind = LeaveKind::Grant;
        grant.day = QDate(2025, 10, 1);
        for (const auto& [halfDays, reason] :
             QList<std::pair<int, QString>>{{0, u"r"_s}, {81, u"r"_s}, {4, u" "_s}}) {
            grant.halfDays = halfDays;
            grant.reason = reason;
            QCOMPARE(recordGrant(again, *shop.store, grant).failure(), Failure::Usage);
        }
    }

    // The duty a clock-in asks, which reads only the year before the current
    // 基準日, is the sheet's, before, on and after a 基準日. Three days of
    // 10 hours are 30 hours a week: a full grant of 10 days.
    void theCurrentDutyIsTheSheets() {
        Shop shop;
        shop.employee.schedule = workScheduleOf(3, 10);
        shop.weeks(QDate(2025, 4, 1), QDate(2025, 7, 1));
        shop.closePeriod(QDate(2025, 7, 1)); // before the year that decides the second grant
        shop.weeks(QDate(2025, 7, 1), QDate(2026, 10, 5));
        QVERIFY(shop.take(QDate(2025, 11, 3), kWholeDay, QDate(2025, 11, 3)));
        QVERIFY(shop.take(QDate(2026, 9, 30), kHalfDay, QDate(2026, 9, 30)));
        QVERIFY(shop.take(QDate(2026, 10, 2), kWholeDay, QDate(2026, 10, 2)));
        for (const QDate& day : {QDate(2025, 9, 30), QDate(2025, 10, 1), QDate(2026, 7, 1),
                                 QDate(2026, 9, 30), QDate(2026, 10, 3)}) {
            const auto expected = shop.sheet(day).duty;
            Result status;
            const auto got = currentDuty(*shop.store, 1, shop.employee, day, status);
            QVERIFY2(status, qPrintable(status.error));
            QCOMPARE(got.has_value(), expected.has_value());
            if (!got)
                continue;
            QCOMPARE(got->granted, expected->granted);
            QCOMPARE(got->takenHalfDays, expected->takenHalfDays);
        }
        Result status;
        const auto late = currentDuty(*shop.store, 1, shop.employee, QDate(2026, 9, 30), status);
        QVERIFY(late && late->pressing(QDate(2026, 9, 30)));
        QCOMPARE(late->takenHalfDays, 3);
        QCOMPARE(
            currentDuty(*shop.store, 1, shop.employee, QDate(2026, 10, 3), status)->takenHalfDays,
            2);
    }

    // A period's days of leave for the payroll program's file: the days in
    // the period, withdrawn ones and a former holder's left out.
    void aPeriodsDaysOfLeave() {
        Shop shop;
        shop.weeks(QDate(2025, 4, 1), QDate(2025, 10, 1));
        for (const auto& [day, halfDays] :
             {std::pair{QDate(2025, 10, 1), kWholeDay}, std::pair{QDate(2025, 10, 15), kHalfDay},
              std::pair{QDate(2025, 10, 31), kWholeDay}, std::pair{QDate(2025, 11, 3), kWholeDay}})
            QVERIFY(shop.take(day, halfDays, day));
        LeaveSheet sheet = shop.sheet(QDate(2025, 11, 3));
        SettingsStore::Batch batch(*shop.store);
        QVERIFY(withdrawRecord(batch, *shop.store, sheet, sheet.records[2].id, kAt, u"誤り"_s));
        QVERIFY(batch.commit());
        Result status;
        // No details in the store: the hire date is not known, every day counts.
        QCOMPARE(periodLeaveHalfDays(*shop.store, QDate(2025, 10, 1), QDate(2025, 10, 31), status),
                 (QMap<int, int>{{1, 3}}));
        QVERIFY2(status, qPrintable(status.error));
    }

    // A record dated before the hire date was someone else's in the slot.
    void recordsBeforeTheHireDateAreNotThisEmployees() {
        Shop shop;
        shop.weeks(QDate(2025, 4, 1), QDate(2025, 10, 1));
        QVERIFY(shop.take(QDate(2025, 10, 3), kWholeDay, QDate(2025, 10, 3)));
        shop.employee.hired = QDate(2025, 10, 4);
        const LeaveSheet sheet = shop.sheet(QDate(2025, 10, 6));
        QVERIFY(sheet.taken.isEmpty());
        QVERIFY(sheet.computed.isEmpty());
        QCOMPARE(sheet.records.size(), 1);
    }
};

QTEST_GUILESS_MAIN(LeaveSheetTest)
#include "test_leavesheet.moc"
