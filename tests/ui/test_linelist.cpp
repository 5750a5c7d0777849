// The record viewer's list: every row takes the widest line's size, so a
// long line among many short ones can still be scrolled to its end, wherever
// it stands, and what is shown is exactly the lines given.

#include "ui/linelist.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    void theLongestLineCanBeScrolledToItsEnd_data() {
        QTest::addColumn<int>("longAt");
        QTest::addColumn<int>("count");
        QTest::newRow("first of many") << 0 << 5000;
        QTest::newRow("in the middle") << 2500 << 5000;
        QTest::newRow("last") << 4999 << 5000;
        QTest::newRow("alone") << 0 << 1;
    }
    void theLongestLineCanBeScrolledToItsEnd() {
        QFETCH(int, longAt);
        QFETCH(int, count);
        const QString longLine = u"勤務記録ファイルの長い一行、"_s.repeated(8);
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << (i == longAt ? longLine : i % 3 ? u"9:30:00"_s : QString());

        ui::LineList list;
        list.resize(200, 150);
        list.setLines(lines);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.count(), count);
        QCOMPARE(list.lines(), lines);

        const int needed = list.fontMetrics().horizontalAdvance(longLine);
        const QRect row = list.visualRect(list.model()->index(longAt, 0));
        QVERIFY2(row.width() >= needed,
                 qPrintable(u"row %1 px, line %2 px"_s.arg(row.width()).arg(needed)));
        // Scrolled fully right, the viewport shows the line's end.
        QScrollBar* bar = list.horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(bar->maximum() + list.viewport()->width() >= needed);
        // Every row has the one height, so row n stands n rows down.
        const QRect first = list.visualRect(list.model()->index(0, 0));
        QCOMPARE(row.top() - first.top(), longAt * first.height());
    }

    void newLinesReplaceTheOld() {
        ui::LineList list;
        list.resize(200, 150);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setLines({u"==========出勤================"_s.repeated(4), u"2026/04/01"_s});
        QTRY_VERIFY(list.horizontalScrollBar()->maximum() > 0);
        // A short list after a long one sizes its rows anew: nothing to scroll.
        list.setLines({u"17:30:00"_s});
        QCOMPARE(list.lines(), QStringList{u"17:30:00"_s});
        QTRY_COMPARE(list.horizontalScrollBar()->maximum(), 0);
        list.clear();
        QCOMPARE(list.count(), 0);
        QVERIFY(list.lines().isEmpty());
    }
};

QTEST_MAIN(TestLineList)
#include "test_linelist.moc"
