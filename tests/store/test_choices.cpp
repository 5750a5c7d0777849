// The owner's rounding unit and break choice: what is written, what is read
// back, and how each reader settles keys that are absent, damaged, several
// "True" or none.

#include "store/choices.h"
#include "store/keys.h"
#include "support/storeread.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

// Checks how the rounding unit and break choice travel to the store and back, and how three
// readers interpret the saved texts. The write test sends a unit and a choice through a store
// batch, then compares the raw keys and the two read functions with the same expected row. The
// interpretation tests hand three texts straight to a reader and leave the store untouched.
// Position carries the meaning throughout: rounding runs 1 hour, 30, 15 minutes, while breaks run
// none, 30, 60 minutes. Qt Test calls init and cleanup around every data row, so no row sees the
// keys of another.
Q_DECLARE_METATYPE(quillo::RoundingUnit)
Q_DECLARE_METATYPE(quillo::BreakChoice)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<quillo::BreakChoice>)

namespace {

const QString kAbsent; // a key never written reads as the empty text

// Position is kept, so the list must have at least three entries in the order of the keys; a
// shorter list would be indexed past its end.
ChoiceTexts texts(const QStringList& list) {
    return {list[0], list[1], list[2]};
}

} // namespace

class ChoicesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the database is closed before its
    // directory is removed.
    std::unique_ptr<SettingsStore> m_store;

    // Values come back in the order of the keys given, which lets a caller compare them directly
    // with an expected row.
    QStringList stored(const QList<StoreKey>& keys) const {
        QStringList values;
        for (const StoreKey& key : keys)
            values << test::readOrDie(*m_store, key, u"absent"_s);
        return values;
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // The directory outlives the single test, so the file of the previous row has to go. The
        // result is ignored because on the first run there is nothing to remove.
        QFile::remove(m_dir.filePath(u"q.db"_s));
        auto opened = SettingsStore::open(m_dir.filePath(u"q.db"_s));
        // On failure this returns from init before the move, and Qt Test then skips the test
        // function, so no test runs on an empty m_store.
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
    }
    // Runs after a failed test too, so the store is closed before the next init removes its file.
    void cleanup() { m_store.reset(); }

    // The texts the settings screen saves, at the keys every reader reads,
    // and read back as they were written, over what an earlier save left.
    void writtenAndReadBack_data() {
        QTest::addColumn<RoundingUnit>("unit");
        QTest::addColumn<std::optional<BreakChoice>>("choice");
        QTest::addColumn<QStringList>("rounding"); // myd41, myd42, myd43
        QTest::addColumn<QStringList>("breaks");   // myd54, myd55, myd56
        // The name tells which position holds the "True". Since the two settings order their
        // options differently, 15 minutes pairs with the 60 minute break on "last", and 1 hour
        // pairs with no break on "first".
        const QStringList first{u"True"_s, u"False"_s, u"False"_s};
        const QStringList second{u"False"_s, u"True"_s, u"False"_s};
        const QStringList last{u"False"_s, u"False"_s, u"True"_s};
        const QStringList none{u"False"_s, u"False"_s, u"False"_s};
        QTest::newRow("15 minutes, 60 minutes")
            << RoundingUnit::FifteenMinutes << std::optional(BreakChoice::SixtyMinutes) << last
            << last;
        QTest::newRow("30 minutes, 30 minutes")
            << RoundingUnit::ThirtyMinutes << std::optional(BreakChoice::ThirtyMinutes) << second
            << second;
        QTest::newRow("1 hour, no break")
            << RoundingUnit::OneHour << std::optional(BreakChoice::None) << first << first;
        // An empty choice is not the same as BreakChoice::None: it writes three "False", while
        // None writes "True" at myd54.
        QTest::newRow("exact minutes, no option shown")
            << RoundingUnit::Exact << std::optional<BreakChoice>() << none << none;
    }
    void writtenAndReadBack() {
        QFETCH(RoundingUnit, unit);
        QFETCH(std::optional<BreakChoice>, choice);
        QFETCH(QStringList, rounding);
        QFETCH(QStringList, breaks);
        // The keys are spelled out here instead of being taken from store/keys.h, so a writer and
        // reader that moved together to other keys would still fail.
        const QList<StoreKey> roundingKeys{
            {u"mysave1"_s, u"myd41"_s}, {u"mysave1"_s, u"myd42"_s}, {u"mysave1"_s, u"myd43"_s}};
        const QList<StoreKey> breakKeys{
            {u"mysave1"_s, u"myd54"_s}, {u"mysave1"_s, u"myd55"_s}, {u"mysave1"_s, u"myd56"_s}};
        const QStringList fresh{kAbsent, kAbsent, kAbsent};
        Result status;
        // Before any save, both readers must give three empty texts and not a default choice.
        QCOMPARE(readRounding(*m_store, status), texts(fresh));
        QCOMPARE(readBreak(*m_store, status), texts(fresh));

        // Both settings go into one batch. A failing QVERIFY in here returns from the lambda
        // alone; the test is marked as failed but its later lines still run.
        const auto save = [this](RoundingUnit u, std::optional<BreakChoice> c) {
            SettingsStore::Batch batch(*m_store);
            writeRounding(batch, u);
            writeBreak(batch, c);
            QVERIFY(batch.commit());
        };
        // An earlier save of other choices, which this one replaces whole.
        save(unit == RoundingUnit::OneHour ? RoundingUnit::FifteenMinutes : RoundingUnit::OneHour,
             choice == BreakChoice::None ? BreakChoice::SixtyMinutes : BreakChoice::None);
        // For 15 minutes with a 60 minute break, the earlier save put "True" at myd41 and myd54.
        // This one must turn both to "False" as well as set myd43 and myd56; writing just the
        // selected key would leave two "True" in a group.
        save(unit, choice);
        // Raw texts first, readers after: a writer and reader wrong in matching ways would agree
        // with each other but not with the raw keys.
        QCOMPARE(stored(roundingKeys), rounding);
        QCOMPARE(stored(breakKeys), breaks);
        QCOMPARE(readRounding(*m_store, status), texts(rounding));
        QCOMPARE(readBreak(*m_store, status), texts(breaks));
        QVERIFY(status.ok);
    }

    // A read that fails is told to the caller, not taken for an absent key.
    void aFailedReadIsTold() {
        QVERIFY(m_store->writeValue(keys::rounding(RoundingUnit::OneHour), u"True"_s));
        // Set after the write above, so a real "True" is in the store and an empty answer could
        // not be correct.
        m_store->setFaultHook([](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Read ? SQLITE_IOERR : SQLITE_OK;
        });
        for (const auto read : {&readRounding, &readBreak}) {
            // A new Result for each reader, so the failure of the first cannot stand in for the
            // second.
            Result status;
            read(*m_store, status);
            QVERIFY(!status.ok);
            QVERIFY2(status.error.contains(m_store->path()), qPrintable(status.error));
        }
        m_store->setFaultHook({});
    }

    // The first true text in the order 1 hour, 30, 15 minutes decides, and a text that is not true
    // is passed over. With none true the unit is Exact.
    void recorderUnit_data() {
        QTest::addColumn<QStringList>("stored"); // 1 hour, 30, 15 minutes
        QTest::addColumn<RoundingUnit>("unit");
        QTest::newRow("1 hour alone")
            << QStringList{u"True"_s, u"False"_s, u"False"_s} << RoundingUnit::OneHour;
        QTest::newRow("30 minutes alone")
            << QStringList{u"False"_s, u"True"_s, u"False"_s} << RoundingUnit::ThirtyMinutes;
        QTest::newRow("15 minutes alone")
            << QStringList{u"False"_s, u"False"_s, u"True"_s} << RoundingUnit::FifteenMinutes;
        QTest::newRow("none true: exact")
            << QStringList{u"False"_s, u"False"_s, u"False"_s} << RoundingUnit::Exact;
        QTest::newRow("all true: 1 hour first")
            << QStringList{u"True"_s, u"True"_s, u"True"_s} << RoundingUnit::OneHour;
        QTest::newRow("1 hour over 15")
            << QStringList{u"True"_s, u"False"_s, u"True"_s} << RoundingUnit::OneHour;
        QTest::newRow("30 over 15")
            << QStringList{u"False"_s, u"True"_s, u"True"_s} << RoundingUnit::ThirtyMinutes;
        // "0" does not select 1 hour, "tRUE" selects 30 minutes, and the "1" after it changes
        // nothing.
        QTest::newRow("any letter case and numbers")
            << QStringList{u"0"_s, u"tRUE"_s, u"1"_s} << RoundingUnit::ThirtyMinutes;
        QTest::newRow("all absent: exact")
            << QStringList{kAbsent, kAbsent, kAbsent} << RoundingUnit::Exact;
        QTest::newRow("damaged and absent count as not selected")
            << QStringList{u"yes"_s, kAbsent, u"True"_s} << RoundingUnit::FifteenMinutes;
        // The whole text has to match: "Tru" and "1x" begin like true values but do not count.
        QTest::newRow("all damaged: exact")
            << QStringList{u"たぶん"_s, u"Tru"_s, u"1x"_s} << RoundingUnit::Exact;
    }
    void recorderUnit() {
        QFETCH(QStringList, stored);
        QFETCH(RoundingUnit, unit);
        // The qualifier is needed because this test method has the same name as the function and
        // would hide it.
        QCOMPARE(quillo::recorderUnit(texts(stored)), unit);
    }

    // Stricter than recorderUnit, and with the opposite precedence: the last true text wins, but
    // one absent or damaged key makes the result None whatever the others say.
    void payrollBreak_data() {
        QTest::addColumn<QStringList>("stored"); // none, 30, 60 minutes
        QTest::addColumn<BreakChoice>("expected");
        QTest::newRow("none") << QStringList{u"True"_s, u"False"_s, u"False"_s}
                              << BreakChoice::None;
        QTest::newRow("30 minutes")
            << QStringList{u"False"_s, u"True"_s, u"False"_s} << BreakChoice::ThirtyMinutes;
        QTest::newRow("60 minutes")
            << QStringList{u"False"_s, u"False"_s, u"True"_s} << BreakChoice::SixtyMinutes;
        QTest::newRow("any letter case")
            << QStringList{u"false"_s, u"TRUE"_s, u"fAlSe"_s} << BreakChoice::ThirtyMinutes;
        QTest::newRow("numbers") << QStringList{u"0"_s, u"0"_s, u"-1"_s}
                                 << BreakChoice::SixtyMinutes;
        // The same three texts give recorderUnit the first option, 1 hour; here they give the
        // last, 60 minutes.
        QTest::newRow("two set, the last wins")
            << QStringList{u"True"_s, u"False"_s, u"True"_s} << BreakChoice::SixtyMinutes;
        QTest::newRow("none set") << QStringList{u"False"_s, u"False"_s, u"False"_s}
                                  << BreakChoice::None;
        QTest::newRow("never saved") << QStringList{kAbsent, kAbsent, kAbsent} << BreakChoice::None;
        // The valid "True" for 60 minutes does not count, because the 30 minute key is absent.
        QTest::newRow("one key missing")
            << QStringList{u"False"_s, kAbsent, u"True"_s} << BreakChoice::None;
        QTest::newRow("one key damaged")
            << QStringList{u"False"_s, u"True"_s, u"yes"_s} << BreakChoice::None;
    }
    void payrollBreak() {
        QFETCH(QStringList, stored);
        QFETCH(BreakChoice, expected);
        QCOMPARE(quillo::payrollBreak(texts(stored)), expected);
    }

    // The result depends on what is already shown. The rows fit a pass from the first key to the
    // last: true selects that position, false clears it if it is the one shown, and an absent or
    // damaged text changes nothing.
    void settingsOption_data() {
        QTest::addColumn<std::optional<int>>("shown"); // before the keys are applied
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<std::optional<int>>("expected");
        const std::optional<int> none;
        const std::optional<int> design = 1;
        QTest::newRow("all absent: the design selection")
            << design << QStringList{kAbsent, kAbsent, kAbsent} << design;
        QTest::newRow("all damaged: the design selection")
            << design << QStringList{u"yes"_s, u" "_s, u"真"_s} << design;
        QTest::newRow("stored choice")
            << design << QStringList{u"False"_s, u"False"_s, u"True"_s} << std::optional(2);
        QTest::newRow("any letter case and numbers")
            << design << QStringList{u"0"_s, u"FALSE"_s, u"-1"_s} << std::optional(2);
        // From 1, the first "True" moves the selection to 0, the "False" at 1 finds another option
        // shown and leaves it, and the last "True" moves it to 2.
        QTest::newRow("several true: the last wins")
            << design << QStringList{u"True"_s, u"False"_s, u"True"_s} << std::optional(2);
        QTest::newRow("all false: none shown")
            << design << QStringList{u"False"_s, u"False"_s, u"False"_s} << none;
        QTest::newRow("false clears the shown option")
            << design << QStringList{kAbsent, u"False"_s, kAbsent} << none;
        // The "False" belongs to position 1 while 0 is shown, so 0 stays.
        QTest::newRow("false leaves another option shown")
            << std::optional(0) << QStringList{kAbsent, u"False"_s, kAbsent} << std::optional(0);
        // The "True" moves the selection from 1 to 0; the damaged and absent keys after it neither
        // clear that nor restore the design selection.
        QTest::newRow("damaged key keeps what an earlier key set")
            << design << QStringList{u"True"_s, u"junk"_s, kAbsent} << std::optional(0);
        QTest::newRow("nothing shown, true selects")
            << none << QStringList{kAbsent, kAbsent, u"True"_s} << std::optional(2);
    }
    void settingsOption() {
        QFETCH(std::optional<int>, shown);
        QFETCH(QStringList, stored);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(quillo::settingsOption(shown, texts(stored)), expected);
    }
};

// The tests need no window system, so a main without GUI is enough. The include below supplies the
// meta-object code that a Q_OBJECT class defined in a .cpp needs to link.
QTEST_GUILESS_MAIN(ChoicesTest)
#include "test_choices.moc"
