// The CSV file: exact bytes for a small case, and any rows read back whole by
// a strict reader.

#include "payroll/csvexport.h"
#include "support/csvread.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

using Rows = QList<QStringList>;

using test::kByteOrderMark;
using test::readCsv;

// Checks csvBytes from two sides: a literal comparison fixes its byte order mark, quoting and line
// ends, while a table of awkward rows goes through csvBytes and readCsv and must come back equal.
class CsvExportTest : public QObject {
    Q_OBJECT

private slots:
    void exactBytes() {
        const Rows rows{{u"従業員"_s, u"分"_s}, {u"山田,\"花子\""_s, u"480"_s}};
        // The comma and quotes put the name in quotes, with each inner quote doubled; the plain
        // fields stay bare.
        QCOMPARE(csvBytes(rows),
                 kByteOrderMark + u"従業員,分\r\n\"山田,\"\"花子\"\"\",480\r\n"_s.toUtf8());
        // No rows still give the mark, with no line end after it.
        QCOMPARE(csvBytes({}), kByteOrderMark);
    }

    void readsBack_data() {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("comma and quotes in a name") << Rows{{u"山田,\"花子\""_s, u"480"_s}};
        QTest::newRow("only a quote") << Rows{{u"\""_s}};
        QTest::newRow("line feed in a field") << Rows{{u"一行目\n二行目"_s, u"x"_s}};
        QTest::newRow("CR LF and a lone CR in a field") << Rows{{u"a\r\nb"_s, u"c\rd"_s}};
        QTest::newRow("blanks kept") << Rows{{u" 佐藤 "_s, u"\t"_s}};
        QTest::newRow("empty fields") << Rows{{u""_s, u""_s, u""_s}};
        // Must come back as one empty string, distinct from the row without fields below.
        QTest::newRow("one empty field") << Rows{{u""_s}};
        QTest::newRow("a row without fields") << Rows{{}, {u"a"_s}};
        QTest::newRow("rows of different lengths")
            << Rows{{u"従業員"_s, u"日付"_s, u"出勤"_s}, {u"鈴木"_s}, {u"a,b"_s, u""_s}};
    }

    void readsBack() {
        QFETCH(Rows, rows);
        const std::optional<Rows> read = readCsv(csvBytes(rows));
        // QVERIFY returns on an empty optional, so the dereference below always has a value.
        QVERIFY(read);
        QCOMPARE(*read, rows);
    }
};

QTEST_GUILESS_MAIN(CsvExportTest)
#include "test_csvexport.moc"
