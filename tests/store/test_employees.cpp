// The employees' details beside the roster: what is written reads back, the
// details stay with the slot when its name changes, a wrong field or a code
// held twice refuses the whole save with words that name who, and a save
// that fails leaves what was there.

#include "store/employees.h"
#include "store/keys.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Exercises the employee details from typed text to stored row. Details are queued on a batch
// together with the slot names, and the Result of the commit tells whether they landed; the tests
// then read them back through the store, or through a second read-only connection for columns such
// as id and revision. The field tests need no stored rows: they pass typed text to a parser and
// turn the parsed value back into text. The last test covers the long holidays, which are kept
// under a settings key and not in the employee rows. Each test and data row begins with a new
// database file.
const QString kAt = u"2026-04-01T10:00:00+09:00"_s;
// Slots count from 1 and this list from 0, so slot 1 is the first entry. Slot 3 is deliberately
// nameless: a refusal about it has to name the position instead.
const QStringList kNames{u"山田"_s, u"佐藤"_s, QString(), u"グエン"_s};

// Every field holds an acceptable value, so a test can spoil one and know what caused the refusal.
// The code is a parameter because two slots may not hold the same one.
EmployeeDetails sample(const QString& code) {
    EmployeeDetails d;
    d.code = code;
    d.kana = u"ヤマダ タロウ"_s;
    d.sex = Sex::Male;
    d.hireDate = QDate(2024, 4, 1);
    d.daysPerWeek = 3;
    d.hoursPerDay = 4.5;
    d.student = true;
    d.language = u"vi"_s;
    return d;
}

// The write call reports nothing here; a refusal or a disk failure arrives through the commit.
// Slots missing from the entries keep what they had.
Result save(SettingsStore& store, const QMap<int, EmployeeDetails>& entries) {
    SettingsStore::Batch batch(store);
    store.employees().write(batch, entries, kNames, kAt);
    return batch.commit();
}

// Reads the database file beside the open store, so it sees what was really committed. An empty
// result means the file did not open; callers dereference the result directly and so rely on the
// row being there.
std::optional<QString> query(const QString& path, const char* sql) {
    sqlite::Connection db;
    if (!db.openReadOnly(path))
        return std::nullopt;
    return db.queryText(sql);
}

} // namespace

class EmployeesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Declared after m_dir, so the store closes before the directory is removed.
    std::unique_ptr<SettingsStore> m_store;
    QString path() const { return m_dir.filePath(u"quillo.db"_s); }

private slots:
    void init() {
        // The directory is shared by the whole run; without this, employees of an earlier test
        // would still be in the file.
        QFile::remove(path());
        auto opened = SettingsStore::open(path());
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
    }
    void cleanup() { m_store.reset(); }

    // Written, read back whole; rewritten in place (same id, next revision);
    // the name's change touches nothing of it; a slot never written has none.
    void detailsReadBackAndStayWithTheSlot() {
        // The opposite of the full sample: unstated sex, an invalid date, no student flag and an
        // empty language must come back as exactly that, not as defaults.
        EmployeeDetails other = sample(u"E-002"_s);
        other.sex = Sex::Unstated;
        other.hireDate = QDate();
        other.student = false;
        other.language.clear();
        QVERIFY(save(*m_store, {{1, sample(u"E-001"_s)}, {4, other}}));
        // Taken before the rename and the second save, so the comparison further down shows that
        // the row was updated and not replaced.
        const QString id = *query(path(), "SELECT id FROM employees WHERE slot = 1");

        QVERIFY(m_store->writeValue(keys::name(1), u"山田（旧姓 鈴木）"_s));
        EmployeeDetails changed = sample(u"E-001"_s);
        changed.hoursPerDay = 6;
        // Slot 1 keeps its own code, which must not count as a clash. Slot 4 is not in this save
        // and is expected unchanged below.
        QVERIFY(save(*m_store, {{1, changed}}));

        Result read;
        const QMap<int, EmployeeDetails> all = m_store->employees().all(read);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(all.keys(), (QList<int>{1, 4}));
        QCOMPARE(all[1], changed);
        QCOMPARE(all[4], other);
        QCOMPARE(m_store->employees().details(4, read), std::optional(other));
        // A slot without details gives an empty optional and leaves the status good, so absence
        // can be told from a failed read.
        QCOMPARE(m_store->employees().details(2, read), std::nullopt);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(*query(path(), "SELECT id FROM employees WHERE slot = 1"), id);
        // Two saves of slot 1 make revision 2; the rename between them does not count.
        QCOMPARE(*query(path(), "SELECT revision FROM employees WHERE slot = 1"), u"2"_s);
        QCOMPARE(*query(path(), "SELECT sex FROM employees WHERE slot = 1"), u"male"_s);
    }

    // Two employees trading codes in one save is no clash.
    void codesMaySwapInOneSave() {
        QVERIFY(save(*m_store, {{1, sample(u"A"_s)}, {2, sample(u"B"_s)}}));
        // When slot 1 takes "B", slot 2 still holds it in the stored rows. Codes therefore have to
        // be judged by the state after the whole save, not one row at a time.
        const Result swapped = save(*m_store, {{1, sample(u"B"_s)}, {2, sample(u"A"_s)}});
        QVERIFY2(swapped, qPrintable(swapped.error));
        Result read;
        QCOMPARE(m_store->employees().details(1, read)->code, u"B"_s);
    }

    // Each refusal says what and whose, and nothing of the save lands, the
    // keys of the same batch included.
    void wrongDetailsAreRefusedWhole_data() {
        // The last column lists words that must all appear in the error, so a refusal for some
        // other reason does not pass.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("a code another slot holds")
            << 4 << u"code"_s << u"E-001"_s
            << QStringList{u"「山田」"_s, u"「グエン」"_s, u"E-001"_s};
        QTest::newRow("a code with a comma")
            << 2 << u"code"_s << u"E,2"_s << QStringList{u"「佐藤」"_s, u"E,2"_s};
        QTest::newRow("a code with blanks around")
            << 2 << u"code"_s << u" E2"_s << QStringList{u"「佐藤」"_s, u"空白"_s};
        QTest::newRow("a reading in kanji")
            << 2 << u"kana"_s << u"佐藤"_s << QStringList{u"「佐藤」"_s, u"かな"_s};
        // Slot 3 has no name in kNames, so the message is expected to say the third field.
        QTest::newRow("eight days a week")
            << 3 << u"days"_s << u"8"_s << QStringList{u"3番目の欄"_s, u"週の所定労働日数"_s};
        QTest::newRow("a language the recorder lacks")
            << 2 << u"language"_s << u"fr"_s << QStringList{u"「佐藤」"_s, u"fr"_s};
    }
    void wrongDetailsAreRefusedWhole() {
        QFETCH(int, slot);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, named);
        QVERIFY(save(*m_store, {{1, sample(u"E-001"_s)}}));
        // A code nobody holds, so in the rows that spoil another field the code cannot be the
        // cause.
        EmployeeDetails wrong = sample(u"E-009"_s);
        if (field == u"code"_s)
            wrong.code = value;
        else if (field == u"kana"_s)
            wrong.kana = value;
        else if (field == u"days"_s)
            wrong.daysPerWeek = value.toDouble();
        else
            wrong.language = value;

        SettingsStore::Batch batch(*m_store);
        // A correct name and, below, correct details for slot 5 share the batch with the wrong
        // entry; both must be dropped with it.
        batch.write(keys::name(5), u"新人"_s);
        m_store->employees().write(batch, {{5, sample(u"E-005"_s)}, {slot, wrong}}, kNames, kAt);
        const Result refused = batch.commit();
        QVERIFY(!refused);
        // Wrong input is reported as Usage, apart from the StoreNotWritable that a failing disk
        // gives.
        QCOMPARE(refused.failure(), Failure::Usage);
        for (const QString& word : named)
            QVERIFY2(refused.error.contains(word), qPrintable(refused.error));
        QVERIFY2(refused.error.contains(u"保存していません"_s), qPrintable(refused.error));

        Result read;
        // Slot 1 from the first save is the sole survivor, and the name key of slot 5 reads as
        // never written.
        QCOMPARE(m_store->employees().all(read).keys(), QList<int>{1});
        QCOMPARE(m_store->readValue(keys::name(5), read), QString());
        QVERIFY2(read, qPrintable(read.error));
    }

    // A disk that fails mid-save keeps the details as they were.
    void aFailedWriteKeepsWhatWasThere() {
        QVERIFY(save(*m_store, {{1, sample(u"E-001"_s)}}));
        // Set after the first save, so that one lands; from here writes report a full disk while
        // other operations go on.
        m_store->setFaultHook([](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Write ? SQLITE_FULL : SQLITE_OK;
        });
        const Result failed = save(*m_store, {{1, sample(u"E-777"_s)}});
        // Removed before the checks, so the read below meets the store in its normal state.
        m_store->setFaultHook({});
        QVERIFY(!failed);
        QCOMPARE(failed.failure(), Failure::StoreNotWritable);
        Result read;
        QCOMPARE(m_store->employees().details(1, read)->code, u"E-001"_s);
    }

    // What the owner types: numbers in half-width digits within range, a
    // date as yyyy/mm/dd; empty means not given.
    void typedFieldsAreChecked_data() {
        // The kind picks the parser. For refused text the shown value is empty, while an empty
        // number field is accepted and gives 0.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown"); // the value, as text
        QTest::newRow("days empty") << u"days"_s << u""_s << true << u"0"_s;
        QTest::newRow("days 5") << u"days"_s << u"5"_s << true << u"5"_s;
        QTest::newRow("days full-width") << u"days"_s << u"５"_s << false << u""_s;
        QTest::newRow("days negative") << u"days"_s << u"-1"_s << false << u""_s;
        QTest::newRow("hours 7.5") << u"hours"_s << u"7.5"_s << true << u"7.5"_s;
        QTest::newRow("hours 25") << u"hours"_s << u"25"_s << false << u""_s;
        // Qt's number conversion accepts "nan", and a NaN is neither below nor above any limit, so
        // a range check by comparison alone can miss it.
        QTest::newRow("hours nan") << u"hours"_s << u"nan"_s << false << u""_s;
        QTest::newRow("date short") << u"date"_s << u"2024/4/1"_s << true << u"2024/04/01"_s;
        QTest::newRow("date empty") << u"date"_s << u" "_s << true << u""_s;
        QTest::newRow("date with hyphens") << u"date"_s << u"2024-04-01"_s << false << u""_s;
        QTest::newRow("date not a day") << u"date"_s << u"2024/02/30"_s << false << u""_s;
        // The long holidays: ranges in any order, shown oldest first.
        QTest::newRow("holidays none") << u"holidays"_s << u" "_s << true << u""_s;
        // Mixes both range signs, a Japanese comma, blanks and unpadded dates, with the later
        // range first. The output is padded, sorted and uses one style.
        QTest::newRow("holidays two")
            << u"holidays"_s << u"2027/2/1〜2027/3/31、2026/07/20 - 2026/09/30"_s << true
            << u"2026/07/20-2026/09/30, 2027/02/01-2027/03/31"_s;
        // The first and last day may be equal; the next row shows that the last may not come
        // before the first.
        QTest::newRow("holidays one day")
            << u"holidays"_s << u"2026/08/13-2026/08/13"_s << true << u"2026/08/13-2026/08/13"_s;
        QTest::newRow("holidays backwards")
            << u"holidays"_s << u"2026/09/30-2026/07/20"_s << false << u""_s;
        QTest::newRow("holidays one end") << u"holidays"_s << u"2026/07/20-"_s << false << u""_s;
        QTest::newRow("holidays not a day")
            << u"holidays"_s << u"2026/07/20-2026/02/30"_s << false << u""_s;
        // One bad range refuses the whole text: the good range before it is not kept, so nothing
        // is shown.
        QTest::newRow("holidays second wrong")
            << u"holidays"_s << u"2026/07/20-2026/09/30, 夏休み"_s << false << u""_s;
    }
    void typedFieldsAreChecked() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QString problem;
        QString value;
        if (kind == u"holidays"_s) {
            const EnteredHolidays entered = longHolidaysEntered(text);
            problem = entered.problem;
            value = longHolidaysText(entered.ranges);
        } else if (kind == u"date"_s) {
            const EnteredDate entered = hireDateEntered(text);
            problem = entered.problem;
            value = hireDateText(entered.date);
        } else {
            const EnteredNumber entered =
                kind == u"days"_s ? daysPerWeekEntered(text) : hoursPerDayEntered(text);
            problem = entered.problem;
            value = entered.value ? QString::number(*entered.value) : QString();
        }
        QCOMPARE(problem.isEmpty(), accepted);
        QCOMPARE(value, shown);
        // The problem must quote what was typed. The text is cut at the first comma, so for the
        // row with a wrong second range the piece looked for is "2026/07/20-2026/09/30".
        if (!accepted)
            QVERIFY2(problem.contains(text.split(u',').value(0).trimmed()), qPrintable(problem));
    }

    // The key holds the ranges as the screen gave them; a value the program
    // did not write reads as a failure, never as no holidays at all.
    void longHolidaysReadBack() {
        const QList<DayRange> ranges{{QDate(2026, 7, 20), QDate(2026, 9, 30)},
                                     {QDate(2027, 2, 1), QDate(2027, 3, 31)}};
        SettingsStore::Batch batch(*m_store);
        batch.write(keys::longHolidays(), longHolidaysValue(ranges));
        QVERIFY(batch.commit());
        Result read;
        // The stored form differs from the typed one: ISO dates, a slash between the two ends and
        // a comma between ranges.
        QCOMPARE(m_store->readValue(keys::longHolidays(), read),
                 u"2026-07-20/2026-09-30,2027-02-01/2027-03-31"_s);
        QCOMPARE(readLongHolidays(*m_store, read), ranges);
        QVERIFY(read);
        SettingsStore::Batch wrong(*m_store);
        // A single date without a slash is not a range.
        wrong.write(keys::longHolidays(), u"2026-07-20"_s);
        QVERIFY(wrong.commit());
        // An empty list alone would look like no holidays, so the failed status checked next is
        // what tells the two apart.
        QVERIFY(readLongHolidays(*m_store, read).isEmpty());
        QVERIFY(!read);
        QVERIFY2(read.error.contains(u"長期休暇"_s), qPrintable(read.error));
    }
};

// Runs without a GUI; the include below supplies the meta-object code for the class defined here.
QTEST_GUILESS_MAIN(EmployeesTest)
#include "test_employees.moc"
