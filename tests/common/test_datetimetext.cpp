#include "common/datetimetext.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

class DateTimeTextTest : public QObject {
    Q_OBJECT
private slots:
    void forms() {
        QCOMPARE(timeText(QTime(9, 5, 7)), u"9:05:07"_s);
        QCOMPARE(timeText(QTime(0, 0)), u"0:00:00"_s);
        QCOMPARE(timeText(QTime(23, 59, 59)), u"23:59:59"_s);
        QCOMPARE(shortDateText(QDate(2004, 2, 2)), u"2004/02/02"_s);
        QCOMPARE(momentText(QDateTime(QDate(2004, 2, 2), QTime(1, 26, 40))),
                 u"2004/02/02 1:26:40"_s);
    }

    void clockTimes_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("morning") << 9 << 15 << u"9:15:00"_s << 555;
        QTest::newRow("afternoon") << 13 << 30 << u"13:30:00"_s << 810;
        QTest::newRow("midnight start") << 0 << 0 << u"0:00:00"_s << 0;
        QTest::newRow("24:00 is the next day's date") << 24 << 0 << u"1899/12/31"_s << 1440;
    }
    void clockTimes() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(clockTimeText(hour, minute), text);
        QCOMPARE(minutesSinceZeroDay(text), std::optional<qint64>(minutes));
    }

    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes"); // -1: not a date or time
        QTest::newRow("time with seconds dropped") << u"9:05:59"_s << qint64(545);
        QTest::newRow("two-digit hour") << u"09:05:00"_s << qint64(545);
        QTest::newRow("no seconds") << u"17:45"_s << qint64(1065);
        QTest::newRow("zero day date") << u"1899/12/30"_s << qint64(0);
        QTest::newRow("date and time") << u"1899/12/31 1:00:00"_s << qint64(1500);
        QTest::newRow("single-digit month and day") << u"1899/12/31"_s << qint64(1440);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("words") << u"午前9時"_s << qint64(-1);
        QTest::newRow("hour out of range") << u"24:00:00"_s << qint64(-1);
        QTest::newRow("minute out of range") << u"9:60:00"_s << qint64(-1);
        QTest::newRow("invalid date") << u"2026/02/30"_s << qint64(-1);
        QTest::newRow("am/pm form") << u"9:00:00 AM"_s << qint64(-1);
    }
    void parsing() {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        const auto parsed = minutesSinceZeroDay(text);
        if (minutes < 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<qint64>(minutes));
    }

    void independentOfProcessLocale() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(timeText(QTime(9, 5, 7)), u"9:05:07"_s);
        QCOMPARE(shortDateText(QDate(2026, 12, 22)), u"2026/12/22"_s);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_APPLESS_MAIN(DateTimeTextTest)
#include "test_datetimetext.moc"
