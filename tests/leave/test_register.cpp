// The register of paid leave over a worked year and a half of one 3-day-a-week
// employee: from the ledger's shifts to the first grant, the days taken, the
// second grant with what carried over, as the CSV's rows and the printed lines.

#include "leave/register.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/sqlite.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// The same day as the hire date, so the details of 山田 are recorded from the start of the
// employment.
const QString kAt = u"2025-04-01T09:00:00+09:00"_s;

class Shop {
public:
    // Builds a store whose records reach back before the hire date. Failures end the program
    // through qFatal, because a QVERIFY here would leave the constructor and let the test go on
    // with a half-built shop.
    Shop() {
        const QString path = m_dir.filePath(u"quillo.db"_s);
        auto opened = SettingsStore::open(path);
        if (!opened.store)
            qFatal("cannot open the store: %s", qPrintable(opened.error));
        store = std::move(opened.store);
        Result read;
        periodId = store->ledger().openPeriod(read).id;
        // A second connection to the same file moves the start of the period to 2025/01/01. With a
        // start after the hire date of 2025/04/01, the first half year would not be covered by the
        // ledger and its attendance could not be decided.
        sqlite::Connection db;
        if (!db.open(path) ||
            !db.exec("UPDATE periods SET opened_at = '2025-01-01T00:00:00+09:00'"))
            qFatal("cannot date the period");
        EmployeeDetails details;
        details.hireDate = QDate(2025, 4, 1);
        details.daysPerWeek = 3;
        details.hoursPerDay = 6;
        // Names and details go into one batch, so the roster is stored whole or not at all.
        SettingsStore::Batch batch(*store);
        batch.write(keys::name(1), u"山田"_s);
        batch.write(keys::name(2), u"佐藤"_s); // no details: only what the owner records
        store->employees().write(batch, {{1, details}}, {u"山田"_s, u"佐藤"_s}, kAt);
        if (!batch.commit())
            qFatal("cannot write the roster");
    }

    // Mondays, Wednesdays and Fridays of [from, until) worked 10:00-16:00,
    // but for the days of leave.
    void work(const QDate& from, const QDate& until, const QSet<QDate>& off) {
        // The shifts of the whole span share one batch and are stored together at the end.
        SettingsStore::Batch batch(*store);
        for (QDate d = from; d < until; d = d.addDays(1)) {
            // A day of leave gets no shift, so it can count toward attendance only through its
            // leave record.
            if ((d.dayOfWeek() != 1 && d.dayOfWeek() != 3 && d.dayOfWeek() != 5) || off.contains(d))
                continue;
            ShiftRow row;
            row.id = Ledger::newId();
            row.periodId = periodId;
            row.slot = 1;
            row.name = u"山田"_s;
            row.clockIn = row.roundedIn = d.toString(Qt::ISODate) + u"T10:00:00+09:00"_s;
            row.clockOut = row.roundedOut = d.toString(Qt::ISODate) + u"T16:00:00+09:00"_s;
            row.unitIn = row.unitOut = 0;
            // 360 minutes are the 6 hours from 10:00 to 16:00, matching the hours per day in the
            // details.
            row.minutes = 360;
            row.days = 1;
            row.recordedAt = row.clockIn;
            store->ledger().insertShift(batch, row);
        }
        QVERIFY(batch.commit());
    }

    void take(const QDate& day, int halfDays) {
        Result status;
        // The sheet is made as of the day taken, with the schedule read back from the store, so
        // recordTaken checks the request against the balance of that day.
        const LeaveSheet sheet =
            leaveSheet(*store, 1, employeeSchedules(*store, status).value(1), day, status);
        QVERIFY2(status, qPrintable(status.error));
        LeaveRecord r;
        r.id = Ledger::newId();
        r.slot = 1;
        r.name = u"山田"_s;
        r.day = day;
        r.halfDays = halfDays;
        r.recordedAt = day.toString(Qt::ISODate) + u"T18:00:00+09:00"_s;
        SettingsStore::Batch batch(*store);
        const Result checked = recordTaken(batch, *store, sheet, r);
        QVERIFY2(checked, qPrintable(checked.error));
        QVERIFY(batch.commit());
    }

    // QVERIFY cannot be used in a function that returns a value, so a failed read ends the program
    // instead.
    QList<RegisterEntry> entries(const QDate& asOf) {
        Result status;
        const auto got = leaveRegister(*store, employeeSchedules(*store, status), asOf, status);
        if (!status)
            qFatal("cannot read the register: %s", qPrintable(status.error));
        return got;
    }

    // Members are destroyed in reverse order: the store closes its database before the directory
    // holding it is removed. Keep this one declared first.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> store;
    QString periodId;
};

} // namespace

class RegisterTest : public QObject {
    Q_OBJECT

private slots:
    void aWorkedYear() {
        Shop shop;
        // A Wednesday, a Friday, a Monday and a Friday: each is a scheduled day, so leaving it out
        // of the work below really removes a shift.
        const QList<QDate> leave{{2025, 11, 5}, {2026, 1, 9}, {2026, 3, 2}, {2026, 9, 4}};
        shop.work(QDate(2025, 4, 1), QDate(2025, 10, 1), {});
        // The day before six months are complete there is no grant, and so no entry; the next day
        // there is one.
        QCOMPARE(shop.entries(QDate(2025, 9, 30)).size(), 0);

        // The first grant: 5 days for 0.5 years of a 3-day week.
        QList<RegisterEntry> first = shop.entries(QDate(2025, 10, 1));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].grantedHalfDays, 10);
        QVERIFY(first[0].attendance && first[0].attendance->meetsRule());

        // The shifts leave out the four days, including 2026/01/09, of which only half is taken as
        // leave.
        shop.work(QDate(2025, 10, 1), QDate(2026, 10, 1), QSet<QDate>(leave.begin(), leave.end()));
        shop.take(leave[0], kWholeDay);
        shop.take(leave[1], kHalfDay);
        shop.take(leave[2], kWholeDay);
        shop.take(leave[3], kWholeDay);

        const QList<RegisterEntry> year = shop.entries(QDate(2026, 10, 1));
        QCOMPARE(year.size(), 2);
        QCOMPARE(year[1].granted, QDate(2026, 10, 1));
        QCOMPARE(year[1].grantedHalfDays, 12);  // 1.5 years: 6 days
        // The days taken are 2 + 1 + 2 + 2 = 7 halves, so 10 - 7 = 3 remain of the first grant and
        // join the 12 of the second.
        QCOMPARE(year[1].leftHalfDays, 3 + 12); // 1.5 carried over
        // The days on leave counted as attended: the rate is over 80%.
        QVERIFY(year[1].attendance->meetsRule());

        const QList<QStringList> rows = registerCsvRows(year);
        // One header row and one row for each of the two grants.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0],
                 (QStringList{u"番号"_s, u"氏名"_s, u"基準日"_s, u"付与日数"_s, u"出勤率"_s,
                              u"有効期限"_s, u"取得日数"_s, u"取得日"_s, u"残日数"_s}));
        QCOMPARE(rows[1][2], u"2025/10/01"_s);
        QCOMPARE(rows[1][3], u"5"_s);
        // The first grant of 2025/10/01 lasts two years, and the date shown is the last day it can
        // be used.
        QCOMPARE(rows[1][5], u"2027/09/30"_s);
        QCOMPARE(rows[1][6], u"3.5"_s);
        // Dates are in order and separated by spaces, and the half day is marked; together they
        // make the 3.5 of the column before.
        QCOMPARE(rows[1][7], u"2025/11/05 2026/01/09(半日) 2026/03/02 2026/09/04"_s);
        QCOMPARE(rows[1][8], u"1.5"_s);
        QCOMPARE(rows[2].mid(2, 2), (QStringList{u"2026/10/01"_s, u"6"_s}));
        // The days taken were all before 2026/10/01 and used the first grant, so none falls on the
        // second. Its remaining days still include what was carried over: 1.5 + 6 = 7.5.
        QCOMPARE(rows[2][6], u"0"_s);
        QCOMPARE(rows[2][8], u"7.5"_s);

        const QStringList lines = registerLines(year, QDate(2026, 10, 1));
        QCOMPARE(lines.first(), u"年次有給休暇管理簿　2026/10/01 現在"_s);
        // On the list, contains() asks for a whole line equal to the name. The checks on the
        // joined text below look for a part of a line.
        QVERIFY(lines.contains(u"山田"_s));
        QVERIFY2(lines.join(u'\n').contains(u"基準日 2026/10/01　付与 6日"_s),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.join(u'\n').contains(u"取得 3.5日　残 1.5日"_s));
    }

    // An employee without details has only what the owner recorded.
    void withoutDetails() {
        Shop shop;
        LeaveRecord grant;
        grant.id = Ledger::newId();
        grant.slot = 2;
        grant.name = u"佐藤"_s;
        grant.kind = LeaveKind::Grant;
        grant.day = QDate(2025, 6, 1);
        // Twenty halves, a grant of 10 days. Slot 2 has no shifts in the ledger either, so the
        // entry can come from this record alone.
        grant.halfDays = 20;
        grant.reason = u"前の勤続"_s;
        grant.recordedAt = kAt;
        SettingsStore::Batch batch(*shop.store);
        QVERIFY(recordGrant(batch, *shop.store, grant));
        QVERIFY(batch.commit());
        const QList<RegisterEntry> entries = shop.entries(QDate(2025, 7, 1));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].name, u"佐藤"_s);
        QVERIFY(!entries[0].attendance);
        // Row 0 is the header, so row 1 is the grant. Its attendance rate is left blank rather
        // than shown as zero, since none was worked out.
        QCOMPARE(registerCsvRows(entries)[1][4], QString());
    }
};

// The register is made of rows and lines of text without widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(RegisterTest)
#include "test_register.moc"
