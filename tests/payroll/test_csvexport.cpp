// The CSV file: exact bytes for a small case, and any rows read back whole by
// a strict reader.

#include "payroll/csvexport.h"

#include <QStringDecoder>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using namespace quillo;

using Rows = QList<QStringList>;

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// RFC 4180 and nothing more: a byte-order mark, valid UTF-8, quotes only
// around a whole field and doubled inside it, every row ended by CR LF. An
// empty line is a row without fields. Anything else is refused.
std::optional<Rows> readCsv(const QByteArray& bytes) {
    if (!bytes.startsWith(kByteOrderMark))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.mid(kByteOrderMark.size()));
    if (utf8.hasError())
        return std::nullopt;

    const auto rowEndAt = [&text](qsizetype i) { return QStringView(text).mid(i, 2) == u"\r\n"; };
    Rows rows;
    qsizetype i = 0;
    while (i < text.size()) {
        QStringList row;
        if (!rowEndAt(i)) {
            for (;;) {
                QString field;
                if (text[i] == u'"') {
                    for (++i;; ++i) {
                        if (i == text.size())
                            return std::nullopt;
                        if (text[i] == u'"') {
                            if (i + 1 < text.size() && text[i + 1] == u'"')
                                ++i;
                            else
                                break;
                        }
                        field += text[i];
                    }
                    ++i;
                } else {
                    for (;
                         i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n';
                         ++i) {
                        if (text[i] == u'"')
                            return std::nullopt;
                        field += text[i];
                    }
                }
                row << field;
                if (i < text.size() && text[i] == u',')
                    ++i;
                else
                    break;
            }
        }
        if (!rowEndAt(i))
            return std::nullopt;
        i += 2;
        rows << row;
    }
    return rows;
}

} // namespace

class CsvExportTest : public QObject {
    Q_OBJECT

private slots:
    void exactBytes() {
        const Rows rows{{u"従業員"_s, u"分"_s}, {u"山田,\"花子\""_s, u"480"_s}};
        QCOMPARE(csvBytes(rows),
                 kByteOrderMark + u"従業員,分\r\n\"山田,\"\"花子\"\"\",480\r\n"_s.toUtf8());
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
        QTest::newRow("one empty field") << Rows{{u""_s}};
        QTest::newRow("a row without fields") << Rows{{}, {u"a"_s}};
        QTest::newRow("rows of different lengths")
            << Rows{{u"従業員"_s, u"日付"_s, u"出勤"_s}, {u"鈴木"_s}, {u"a,b"_s, u""_s}};
    }

    void readsBack() {
        QFETCH(Rows, rows);
        const std::optional<Rows> read = readCsv(csvBytes(rows));
        QVERIFY(read);
        QCOMPARE(*read, rows);
    }
};

QTEST_GUILESS_MAIN(CsvExportTest)
#include "test_csvexport.moc"
