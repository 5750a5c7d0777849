// The labour-cost summary as pages: the shop and the period on every page,
// each page numbered of all, the employees of the period only, whole yen with
// grouping, hours as h:mm, and totals that are the lines' sums.

#include "payroll/payrollgrid.h"
#include "payroll/printservice.h"
#include "payroll/summarypages.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

PayrollGrid sampleGrid() {
    PayrollInputs inputs;
    // 100 minutes at 850 yen are 1416.67 yen on the screen; a slot between
    // two employees stays empty.
    inputs.bySlot[0] = {u"山田"_s, u"850"_s, u"0"_s, u"300"_s, u"100"_s, u"1"_s};
    inputs.bySlot[2] = {u"佐藤"_s, u"1200"_s, u"12000"_s, u"0"_s, u"6000"_s, u"12"_s};
    inputs.asOf = QDate(2026, 4, 20);
    return computeGrid(inputs);
}

QList<QStringList> pagesOf(const QStringList& lines) {
    QList<QStringList> pages{{}};
    for (const QString& line : lines) {
        if (line == QString(QChar(kPageBreak)))
            pages.append(QStringList());
        else
            pages.last().append(line);
    }
    return pages;
}

} // namespace

class SummaryPagesTest : public QObject {
    Q_OBJECT
private slots:
    void theSummaryAsPeopleReadIt() {
        const PayrollGrid grid = sampleGrid();
        QVERIFY(!grid.labourPay);
        const QStringList lines = summaryPageLines(
            {u"カフェ・ミナト"_s, u"2026/04/01 8:00:00"_s, u"2026/04/20 18:00:00"_s, grid, {}});
        const QList<QStringList> pages = pagesOf(lines);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0][0], u"人件費集計　カフェ・ミナト　　（1 / 1 ページ）"_s);
        QCOMPARE(pages[0][1], u"期間：　2026/04/01 8:00:00 〜 2026/04/20 18:00:00"_s);
        const QStringList rows = pages[0].filter(u"円"_s);
        QCOMPARE(
            rows,
            (QStringList{
                u"山田\t850円\t1日\t1:40\t0円\t300円\t1,417円\t300円\t1,717円"_s,
                u"佐藤\t1,200円\t12日\t100:00\t12,000円\t0円\t120,000円\t12,000円\t132,000円"_s,
                u"合計\t\t\t\t\t\t121,417円\t12,300円\t133,717円"_s}));
    }

    // The breakdown goes on a page of its own, under the same heading, and
    // a page too long for the paper goes on under it too, every page numbered.
    void pagesAreNumberedOfAll() {
        const PayrollGrid grid = sampleGrid();
        QStringList breakdown{u"割増賃金の内訳（時間）"_s};
        for (int i = 0; i < 60; ++i)
            breakdown << u"行"_s + QString::number(i);
        const QList<QStringList> pages =
            pagesOf(summaryPageLines({QString(), u"a"_s, u"b"_s, grid, breakdown}));
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            QVERIFY2(
                pages[p][0].startsWith(u"人件費集計"_s) &&
                    pages[p][0].endsWith(u"（"_s + QString::number(p + 1) + u" / 3 ページ）"_s),
                qPrintable(pages[p][0]));
            QCOMPARE(pages[p][1], u"期間：　a 〜 b"_s);
        }
        QVERIFY(pages[1].contains(u"割増賃金の内訳（時間）"_s));
        QVERIFY(pages[2].contains(u"行59"_s));
    }

    void aPeriodWithoutEmployeesSaysSo() {
        PayrollInputs inputs;
        inputs.asOf = QDate(2026, 4, 20);
        const QStringList lines =
            summaryPageLines({QString(), u"a"_s, u"b"_s, computeGrid(inputs), {}});
        QVERIFY(lines.contains(u"この期間に勤務した従業員はいません。"_s));
        QVERIFY(lines.contains(u"合計\t\t\t\t\t\t0円\t0円\t0円"_s));
    }
};

QTEST_GUILESS_MAIN(SummaryPagesTest)
#include "test_summarypages.moc"
