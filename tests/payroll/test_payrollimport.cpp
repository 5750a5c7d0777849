// The file for a payroll program: read back by a strict reader in both
// encodings, its rows are the period's computed figures, each time format
// says the same minutes, and what the file cannot carry (a name CP932 lacks,
// an employee without a code) is refused by name, never written otherwise.

#include "payroll/payrollimport.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/settingsstore.h"
#include "support/csvread.h"
#include "support/shiftrows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

// Both enums are columns in the table of readsBackAsTheComputedFigures, and Qt Test stores cells
// by meta type.
Q_DECLARE_METATYPE(quillo::TimeFormat)
Q_DECLARE_METATYPE(quillo::FileEncoding)

namespace {

// Stands in for the current day, and with it the last day of the open period: it comes back as
// 2026/04/20 in the rows.
const QDate kToday(2026, 4, 20);

// A strict reader of the file in its encoding: CP932 with no byte-order
// mark and nothing it cannot decode, or UTF-8 with one.
std::optional<QList<QStringList>> readBack(const QByteArray& bytes, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8)
        return test::readCsv(bytes);
    // The mark belongs to the UTF-8 variant alone; a CP932 file that starts with it counts as
    // unreadable.
    if (bytes.startsWith(test::kByteOrderMark))
        return std::nullopt;
    // "windows-31j" is the registered name of the character set known as CP932.
    QStringDecoder cp932("windows-31j");
    // decode() converts when its result is turned into a QString. With auto here, nothing would
    // have been decoded yet when hasError() is asked.
    const QString text = cp932.decode(bytes);
    if (cp932.hasError())
        return std::nullopt;
    // Recoded to UTF-8 with the mark, so that one CSV parser serves both encodings and the rows
    // can be compared directly.
    return test::readCsv(test::kByteOrderMark + text.toUtf8());
}

} // namespace

// Each test calls seed() if it needs a store, then goes the way the program does: grid() for the
// figures, details() for the codes, payrollImportRows() for the rows and encodedCsv() for the
// bytes.
class PayrollImportTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Comes after m_dir, so it is destroyed first and the database is closed before its folder is
    // removed.
    std::unique_ptr<SettingsStore> m_store;
    // Set by seed(). The shifts carry its id, and the rows take their first day from it.
    Period m_period;

    // Two employees of the open period: 高橋 with a ten-hour day and a late
    // night, グエン with a short day; one more named without details.
    void seed(bool labourRules, bool thirdHasCode) {
        QFile::remove(m_dir.filePath(u"quillo.db"_s));
        auto opened = SettingsStore::open(m_dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
        Result read;
        m_period = m_store->ledger().openPeriod(read);
        QVERIFY(read);
        // Names, wages, options, shifts, counters and details go into one batch and reach the
        // store together at the commit below.
        SettingsStore::Batch batch(*m_store);
        const QStringList names{u"髙橋 翔太"_s, u"グエン"_s, u"山本"_s};
        for (int k = 1; k <= names.size(); ++k) {
            batch.write(keys::name(k), names[k - 1]);
            batch.write(keys::wage(k), u"1100"_s);
        }
        PremiumOptions options;
        // Late-night and overtime premiums are switched together. The other options stay at their
        // defaults, so no legal break shortens the minutes.
        options.lateNight = options.overtime = labourRules;
        writeLabourOptions(batch, options);
        const struct {
            int slot;
            const char16_t *in, *out;
            int minutes;
        } shifts[] = {{1, u"2026-04-07T09:00:00+09:00", u"2026-04-07T19:00:00+09:00", 600},
                      {1, u"2026-04-08T18:00:00+09:00", u"2026-04-08T23:30:00+09:00", 330},
                      {2, u"2026-04-08T10:00:00+09:00", u"2026-04-08T13:20:00+09:00", 200}};
        // Tallied from the table above, index 0 for slot 1: 930 minutes in 2 days, 200 in 1 day,
        // and zeros for the third employee.
        QList<int> minutes(3, 0), days(3, 0);
        for (const auto& s : shifts) {
            m_store->ledger().insertShift(batch,
                                          test::closedShift(m_period.id, s.slot, names[s.slot - 1],
                                                            QString::fromUtf16(s.in),
                                                            QString::fromUtf16(s.out), s.minutes));
            minutes[s.slot - 1] += s.minutes;
            days[s.slot - 1] += 1;
        }
        // The counters are stored apart from the shifts. They must say what the shifts add up to,
        // or the grid and the ledger would describe different periods.
        for (int k = 1; k <= 3; ++k) {
            batch.write(keys::workedMinutes(k), QString::number(minutes[k - 1]));
            batch.write(keys::workedDays(k), QString::number(days[k - 1]));
        }
        const auto coded = [](const QString& code) {
            EmployeeDetails d;
            d.code = code;
            return d;
        };
        QMap<int, EmployeeDetails> details{{1, coded(u"E001"_s)}, {2, coded(u"E002"_s)}};
        // Without a code the third employee has no details entry at all, rather than an entry with
        // an empty code.
        if (thirdHasCode)
            details.insert(3, coded(u"E003"_s));
        m_store->employees().write(batch, details, names, u"2026-04-01T09:00:00+09:00"_s);
        QVERIFY(batch.commit());
    }

    // Reads the store anew on each call, so it shows whatever seed() wrote last.
    PayrollGrid grid() { return computeGrid(readPayrollInputs(*m_store, kToday)); }

    QMap<int, EmployeeDetails> details() {
        Result read;
        return m_store->employees().all(read);
    }

private slots:
    // Decimal hours have two places: 59 / 60 = 0.983 becomes 0.98, and 6005 / 60 = 100.083 becomes
    // 100.08. In h:mm the minutes are padded to two digits but the hours are not, and they do not
    // wrap at 24: 6005 = 100 × 60 + 5 reads 100:05.
    void timeFormatsSayTheSameMinutes_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("asMinutes");
        QTest::addColumn<QString>("asDecimal");
        QTest::addColumn<QString>("asHoursMinutes");
        QTest::newRow("none") << 0 << u"0"_s << u"0.00"_s << u"0:00"_s;
        QTest::newRow("under an hour") << 59 << u"59"_s << u"0.98"_s << u"0:59"_s;
        QTest::newRow("seven and a half hours") << 450 << u"450"_s << u"7.50"_s << u"7:30"_s;
        QTest::newRow("a third of an hour") << 20 << u"20"_s << u"0.33"_s << u"0:20"_s;
        QTest::newRow("over a hundred hours") << 6005 << u"6005"_s << u"100.08"_s << u"100:05"_s;
    }
    void timeFormatsSayTheSameMinutes() {
        QFETCH(int, minutes);
        QFETCH(QString, asMinutes);
        QFETCH(QString, asDecimal);
        QFETCH(QString, asHoursMinutes);
        QCOMPARE(importTimeText(minutes, TimeFormat::Minutes), asMinutes);
        QCOMPARE(importTimeText(minutes, TimeFormat::Decimal), asDecimal);
        QCOMPARE(importTimeText(minutes, TimeFormat::HoursMinutes), asHoursMinutes);
    }

    // Written, read back strictly, and matched to the computed figures: one
    // row per named employee, the period's days in every row.
    void readsBackAsTheComputedFigures_data() {
        QTest::addColumn<bool>("labourRules");
        QTest::addColumn<FileEncoding>("encoding");
        QTest::addColumn<TimeFormat>("time");
        // Together the rows use both encodings, all three time formats and both premium settings,
        // though not each combination of them.
        QTest::newRow("premiums on, CP932, minutes")
            << true << FileEncoding::Cp932 << TimeFormat::Minutes;
        QTest::newRow("premiums on, UTF-8, h:mm")
            << true << FileEncoding::Utf8 << TimeFormat::HoursMinutes;
        QTest::newRow("premiums off, CP932, decimal")
            << false << FileEncoding::Cp932 << TimeFormat::Decimal;
    }
    void readsBackAsTheComputedFigures() {
        QFETCH(bool, labourRules);
        QFETCH(FileEncoding, encoding);
        QFETCH(TimeFormat, time);
        seed(labourRules, true);
        // A failed QVERIFY inside seed() returns from seed() alone. Without this stop the test
        // would go on with a missing store.
        if (QTest::currentTestFailed())
            return;
        const PayrollGrid computed = grid();
        // A day and a half of paid leave for the first employee.
        const ImportRows made =
            payrollImportRows(computed, details(), m_period, kToday, time, {{1, 3}});
        QVERIFY2(made, qPrintable(made.error));
        const Document file = encodedCsv(made.rows, encoding);
        QVERIFY2(file, qPrintable(file.error));
        const auto rows = readBack(file.bytes, encoding);
        QVERIFY(rows);
        // The header and three employees. The third has no shift in the period and still gets a
        // row.
        QCOMPARE(rows->size(), 4);
        QCOMPARE(rows->at(0), payrollImportHeader());
        // seed() lets the store open the period by itself, so the first day is expected to follow
        // the machine's clock and not kToday.
        const QString from = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
        // 9:00-19:00 is two hours over the day's eight; 18:00-23:30 has an
        // hour and a half after 22:00. The same facts with premiums off.
        const int worked1 = labourRules ? computed.bySlot[0].numbers.workedMinutes : 930;
        // Worked time is 600 + 330 = 930 minutes. The 120 are the first shift's 600 less 480, the
        // 90 run from 22:00 to 23:30. The last cell is the leave passed above: 3 half days for
        // slot 1 are written as 1.5.
        QCOMPARE(rows->at(1), (QStringList{u"E001"_s, u"髙橋 翔太"_s, from, u"2026/04/20"_s, u"2"_s,
                                           importTimeText(worked1, time), importTimeText(120, time),
                                           importTimeText(0, time), importTimeText(90, time),
                                           importTimeText(0, time), u"1.5"_s}));
        QCOMPARE(rows->at(2).mid(4, 2), (QStringList{u"1"_s, importTimeText(200, time)}));
        // Slot 2 was not in the leave map, which reads as "0" and not as an empty cell.
        QCOMPARE(rows->at(2).last(), u"0"_s);
        QCOMPARE(rows->at(3).mid(0, 2), (QStringList{u"E003"_s, u"山本"_s}));
        // With the premiums on, the grid has worked out the same two figures itself, so the file
        // and the pay must agree.
        if (labourRules) {
            QCOMPARE(computed.bySlot[0].numbers.overtimeMinutes, 120);
            QCOMPARE(computed.bySlot[0].numbers.lateNightMinutes, 90);
        }
    }

    // A name CP932 cannot hold stops the file with the name and the
    // character; UTF-8 carries it.
    void whatCp932CannotHoldIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("character");
        // This character takes two UTF-16 units. The message has to quote the pair whole, not half
        // of it.
        QTest::newRow("a character beyond the BMP") << u"𠮷野 太郎"_s << u"𠮷"_s;
        QTest::newRow("the wave dash CP932 maps elsewhere") << u"山田〜"_s << u"〜"_s;
        QTest::newRow("a Vietnamese letter") << u"Nguyễn"_s << u"ễ"_s;
    }
    // The data row is shorter than the header, as just the encoding of its cells is being tested.
    // A refusal must come with no bytes at all, so that a partly converted file cannot be saved.
    void whatCp932CannotHoldIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, character);
        const QList<QStringList> rows{payrollImportHeader(), {u"E001"_s, name}};
        const Document refused = encodedCsv(rows, FileEncoding::Cp932);
        QVERIFY(!refused);
        QCOMPARE(refused.failure(), Failure::Usage);
        QVERIFY(refused.bytes.isEmpty());
        // The name and the character are looked for inside their brackets, so the character is not
        // found merely because it is part of the name.
        QVERIFY2(refused.error.contains(u"「"_s + name + u"」"_s), qPrintable(refused.error));
        QVERIFY2(refused.error.contains(u"「"_s + character + u"」"_s), qPrintable(refused.error));
        const Document utf8 = encodedCsv(rows, FileEncoding::Utf8);
        QVERIFY(utf8);
        QCOMPARE(test::readCsv(utf8.bytes)->at(1).at(1), name);
    }

    // One employee without a code stops the whole file: no rows come back, not even for the two
    // who have one. The message names the one to correct and leaves out a colleague whose code is
    // present.
    void anEmployeeWithoutACodeIsNamed() {
        seed(true, false);
        if (QTest::currentTestFailed())
            return;
        const ImportRows made =
            payrollImportRows(grid(), details(), m_period, kToday, TimeFormat::Minutes, {});
        QVERIFY(!made);
        QCOMPARE(made.failure(), Failure::Usage);
        QVERIFY2(made.error.contains(u"「山本」"_s), qPrintable(made.error));
        QVERIFY2(!made.error.contains(u"グエン"_s), qPrintable(made.error));
        QVERIFY(made.rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PayrollImportTest)
#include "test_payrollimport.moc"
