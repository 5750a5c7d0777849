// The attendance book of a period with a night shift, a correction and a
// shift on the legal holiday: each shift as recorded and rounded with the
// pay computation's minutes, the corrected one marked with the trail's
// reason, every day of the period on the pages with the totals.

#include "leave/balance.h"
#include "payroll/attendancebook.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/leavebook.h"
#include "store/settingsstore.h"
#include "support/shiftrows.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

ShiftRow shift(const Period& period, const QString& in, const QString& out, double minutes,
               int slot = 1) {
    return test::closedShift(period.id, slot, slot == 1 ? u"山田"_s : u"グエン"_s, in, out,
                             minutes);
}

const QDate kToday(2026, 4, 20);

} // namespace

class AttendanceBookTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    Period m_period;

private slots:
    void initTestCase() {
        auto opened = SettingsStore::open(m_dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
        Result read;
        m_period = m_store->ledger().openPeriod(read);
        QVERIFY(read);
        // The period as the book covers it: from April 1.
        {
            SettingsStore::Batch batch(*m_store);
            m_store->ledger().closePeriod(batch, u"2026-04-01T00:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        m_period = m_store->ledger().openPeriod(read);
        SettingsStore::Batch batch(*m_store);
        batch.write(keys::name(1), u"山田"_s);
        batch.write(keys::wage(1), u"1000"_s);
        batch.write(keys::shopName(), u"カフェ・ミナト"_s);
        PremiumOptions options;
        options.lateNight = options.overtime = options.holiday = true;
        options.restDay = Qt::Sunday;
        writeLabourOptions(batch, options);
        EmployeeDetails yamada, nguyen;
        yamada.code = u"001"_s;
        nguyen.code = u"002"_s;
        nguyen.student = true;
        batch.write(keys::name(2), u"グエン"_s);
        batch.write(keys::wage(2), u"1000"_s);
        m_store->employees().write(batch, {{1, yamada}, {2, nguyen}}, {u"山田"_s, u"グエン"_s},
                                   u"2026-04-01T09:00:00+09:00"_s);
        // A student's seven days in a row, five hours each: thirty hours in
        // the week from Sunday the 12th, and no rest day in seven.
        for (int d = 13; d <= 19; ++d) {
            const QString day = u"2026-04-%1T"_s.arg(d);
            m_store->ledger().insertShift(batch, shift(m_period, day + u"10:00:00+09:00"_s,
                                                       day + u"15:00:00+09:00"_s, 300, 2));
        }
        batch.write(keys::workedMinutes(2), u"2100"_s);
        batch.write(keys::workedDays(2), u"7"_s);
        const ShiftRow night =
            shift(m_period, u"2026-04-06T20:00:00+09:00"_s, u"2026-04-07T03:00:00+09:00"_s, 420);
        const ShiftRow sunday =
            shift(m_period, u"2026-04-12T09:00:00+09:00"_s, u"2026-04-12T13:00:00+09:00"_s, 240);
        ShiftRow forgot =
            shift(m_period, u"2026-04-08T09:00:00+09:00"_s, u"2026-04-08T23:00:00+09:00"_s, 840);
        for (const ShiftRow& row : {night, sunday, forgot})
            m_store->ledger().insertShift(batch, row);
        forgot.clockOut = forgot.roundedOut = u"2026-04-08T17:00:00+09:00"_s;
        forgot.minutes = 480;
        m_store->ledger().changeShift(batch, forgot, u"2026-04-09T10:00:00+09:00"_s,
                                      u"退勤の打ち忘れ"_s);
        batch.write(keys::workedMinutes(1), u"1140"_s);
        batch.write(keys::workedDays(1), u"3"_s);
        QVERIFY(batch.commit());
    }

    void eachShiftWithItsMinutes() {
        const PayrollGrid grid = computeGrid(readPayrollInputs(*m_store, kToday));
        const AttendanceBook book = readAttendanceBook(*m_store, grid, m_period, kToday);
        QVERIFY2(book, qPrintable(book.error));
        const QList<QStringList> rows = attendanceBookRows(book);
        QCOMPARE(rows.size(), 4 + 7);
        // date, worked, overtime, late night, holiday, marks, reason
        const auto columns = [](const QStringList& row) {
            return QStringList{row[0],  row[4],  row[10], row[11],
                               row[12], row[13], row[14], row[15]};
        };
        QCOMPARE(columns(rows[1]), (QStringList{u"001"_s, u"2026/04/06"_s, u"420"_s, u"0"_s,
                                                u"300"_s, u"0"_s, QString(), QString()}));
        QCOMPARE(rows[1][6], u"2026/04/07 3:00:00"_s);
        QCOMPARE(columns(rows[2]), (QStringList{u"001"_s, u"2026/04/08"_s, u"480"_s, u"0"_s, u"0"_s,
                                                u"0"_s, u"修正済"_s, u"退勤の打ち忘れ"_s}));
        QCOMPARE(columns(rows[3]).mid(1, 5),
                 (QStringList{u"2026/04/12"_s, u"240"_s, u"0"_s, u"0"_s, u"240"_s}));
        // The same minutes as the pay.
        QCOMPARE(grid.bySlot[0].numbers.lateNightMinutes, 300);
        QCOMPARE(grid.bySlot[0].numbers.holidayMinutes, 240);

        const QStringList lines = attendanceBookLines(book);
        const QString all = lines.join(u'\n');
        QCOMPARE(lines.count(u"\f"_s), 3); // twenty days on two pages, for each of two
        QVERIFY2(lines[0].contains(u"出勤簿"_s) && lines[0].contains(u"カフェ・ミナト"_s) &&
                     lines[0].contains(u"1 / 4"_s),
                 qPrintable(lines[0]));
        QVERIFY(lines[1].contains(u"2026/04/01 〜 2026/04/20"_s));
        QVERIFY2(all.contains(u"4/6（月）\t20:00\t4/7 3:00"_s), qPrintable(all));
        QVERIFY2(all.contains(u"4/2（木）\t\t"_s), qPrintable(all)); // a day without work
        QVERIFY2(all.contains(u"※ 4/8（水）：修正済（退勤の打ち忘れ）"_s), qPrintable(all));
        QVERIFY2(all.contains(u"合計 3日\t\t\t\t\t0:00\t19:00\t0:00\t5:00\t4:00"_s),
                 qPrintable(all));
        // 山田 has neither mark; the student both.
        QCOMPARE(book.warnings.value(1), QStringList());
        QCOMPARE(book.warnings.value(2),
                 (QStringList{u"休日なしの7日連続勤務：2026/04/19まで"_s,
                              u"留学生の週28時間超：2026/04/12からの週 30:00"_s}));
        QVERIFY(all.contains(u"！ 留学生の週28時間超"_s));
    }

    // In a long holiday the student's 30 hours are within the week's 40.
    void aLongHolidayLiftsTheStudentsWeek() {
        SettingsStore::Batch batch(*m_store);
        batch.write(keys::longHolidays(), u"2026-04-12/2026-04-18"_s);
        QVERIFY(batch.commit());
        // The other cases share the store: none of them has a holiday.
        const auto unmark = qScopeGuard([this] {
            SettingsStore::Batch clear(*m_store);
            clear.write(keys::longHolidays(), QString());
            QVERIFY(clear.commit());
        });
        const PayrollGrid grid = computeGrid(readPayrollInputs(*m_store, kToday));
        const AttendanceBook book = readAttendanceBook(*m_store, grid, m_period, kToday);
        QVERIFY2(book, qPrintable(book.error));
        QCOMPARE(book.warnings.value(2), QStringList{u"休日なしの7日連続勤務：2026/04/19まで"_s});
    }

    // A day of paid leave is marked on its date (a half day beside a shift in
    // a note), and the employee's days of leave follow the totals; withdrawn
    // leave is not there. Added after the test above, which has none.
    void daysOfLeaveAreMarkedOnTheirDates() {
        SettingsStore::Batch batch(*m_store);
        const auto leave = [&](const QDate& day, int halfDays, bool withdraw) {
            const LeaveRecord record{.id = Ledger::newId(),
                                     .slot = 1,
                                     .name = u"山田"_s,
                                     .kind = LeaveKind::Taken,
                                     .day = day,
                                     .halfDays = halfDays,
                                     .reason = {},
                                     .recordedAt = u"2026-04-09T10:00:00+09:00"_s};
            m_store->leave().add(batch, record);
            if (withdraw)
                m_store->leave().withdraw(batch, record.id, u"2026-04-09T11:00:00+09:00"_s,
                                          u"誤り"_s);
        };
        leave(QDate(2026, 4, 2), kWholeDay, false);
        leave(QDate(2026, 4, 8), kHalfDay, false);
        leave(QDate(2026, 4, 3), kWholeDay, true);
        QVERIFY(batch.commit());
        const PayrollGrid grid = computeGrid(readPayrollInputs(*m_store, kToday));
        const AttendanceBook book = readAttendanceBook(*m_store, grid, m_period, kToday);
        QVERIFY2(book, qPrintable(book.error));
        const QString all = attendanceBookLines(book).join(u'\n');
        QVERIFY2(all.contains(u"4/2（木）\t有給\t"_s), qPrintable(all));
        QVERIFY(all.contains(u"4/3（金）\t\t"_s));
        QVERIFY(all.contains(u"有給 4/8（水）：半日"_s));
        QVERIFY(all.contains(u"有給休暇 1.5日"_s));
        // The CSV stays one row per shift.
        QCOMPARE(attendanceBookRows(book).size(), 4 + 7);
    }

    // A calendar month: the days of the month, the shifts of the periods
    // that hold them; a month without work says so.
    void aCalendarMonth() {
        Result status;
        const AttendanceBook april = readMonthBook(*m_store, QDate(2026, 4, 1), kToday, status);
        QVERIFY2(status && april, qPrintable(status.error + april.error));
        QCOMPARE(april.days.first, QDate(2026, 4, 1));
        QCOMPARE(april.days.last, QDate(2026, 4, 30));
        const QList<QStringList> rows = attendanceBookRows(april);
        QCOMPARE(rows.size(), 1 + 3 + 7);
        QCOMPARE(rows[1].mid(2, 2), (QStringList{u"2026/04/01"_s, u"2026/04/30"_s}));
        QCOMPARE(april.warnings.value(2).size(), 2);
        const AttendanceBook march = readMonthBook(*m_store, QDate(2026, 3, 1), kToday, status);
        QVERIFY(status && march);
        QCOMPARE(attendanceBookRows(march).size(), 1);
        QVERIFY(attendanceBookLines(march).join(u'\n').contains(u"勤務した従業員はいません"_s));
    }
};

QTEST_GUILESS_MAIN(AttendanceBookTest)
#include "test_attendancebook.moc"
