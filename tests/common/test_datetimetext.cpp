/*
 * Pins the written forms of times, dates and moments together with the parsers that read such
 * text. Times carry an unpadded hour, while months, days, minutes and seconds have two digits.
 * minutesSinceZeroDay puts bare times and full dates on one scale, counted from 1899/12/30, and
 * clockTimes feeds it the writer's own output. isoMoment takes a much stricter form with a UTC
 * offset, and what it reads must be written back as the same text.
 */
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
        QCOMPARE(hourMinuteText(17, 2), u"17:02"_s);
        // 24:00 stays as it is here, whereas clockTimeText turns it into a date.
        QCOMPARE(hourMinuteText(24, 0), u"24:00"_s);
    }

    void clockTimes_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        // 9 * 60 + 15 = 555.
        QTest::newRow("morning") << 9 << 15 << u"9:15:00"_s << 555;
        QTest::newRow("afternoon") << 13 << 30 << u"13:30:00"_s << 810;
        QTest::newRow("midnight start") << 0 << 0 << u"0:00:00"_s << 0;
        // A full day after the zero day is 1899/12/31 at midnight, written as a date without a
        // time; 24 * 60 = 1440.
        QTest::newRow("24:00 is the next day's date") << 24 << 0 << u"1899/12/31"_s << 1440;
    }
    void clockTimes() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(clockTimeText(hour, minute), text);
        // Reading the text back must give hour * 60 + minute, including for the row that comes out
        // as a date.
        QCOMPARE(minutesSinceZeroDay(text), std::optional<qint64>(minutes));
    }

    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes"); // -1: not a date or time
        // 9 * 60 + 5 = 545; the 59 seconds do not round the minute up.
        QTest::newRow("time with seconds dropped") << u"9:05:59"_s << qint64(545);
        QTest::newRow("two-digit hour") << u"09:05:00"_s << qint64(545);
        QTest::newRow("no seconds") << u"17:45"_s << qint64(1065);
        QTest::newRow("zero day date") << u"1899/12/30"_s << qint64(0);
        // One day after the zero day plus one hour: 1440 + 60 = 1500.
        QTest::newRow("date and time") << u"1899/12/31 1:00:00"_s << qint64(1500);
        QTest::newRow("single-digit month and day") << u"1899/12/31"_s << qint64(1440);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("words") << u"午前9時"_s << qint64(-1);
        // The end of a day is readable only as the next day's date, not as hour 24.
        QTest::newRow("hour out of range") << u"24:00:00"_s << qint64(-1);
        QTest::newRow("minute out of range") << u"9:60:00"_s << qint64(-1);
        QTest::newRow("invalid date") << u"2026/02/30"_s << qint64(-1);
        QTest::newRow("am/pm form") << u"9:00:00 AM"_s << qint64(-1);
    }
    void parsing() {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        const auto parsed = minutesSinceZeroDay(text);
        // Zero is a valid result, for the zero day itself, so only a negative number can mark text
        // that must be refused.
        if (minutes < 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<qint64>(minutes));
    }

    void isoMoments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment"); // invalid: not a ledger moment
        // A default-constructed QDateTime is invalid, which marks the rows isoMoment must refuse.
        const QDateTime none;
        // The offset is in seconds, positive east of UTC.
        const auto at = [](int y, int mo, int d, int h, int mi, int s, int offset) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::OffsetFromUTC, offset);
        };
        QTest::newRow("east of UTC")
            << u"2026-04-01T09:07:31+09:00"_s << at(2026, 4, 1, 9, 7, 31, 9 * 3600);
        // The sign covers hours and minutes alike: -(10800 + 1800) = -12600 seconds.
        QTest::newRow("west, with minutes")
            << u"2026-12-31T23:59:59-03:30"_s << at(2026, 12, 31, 23, 59, 59, -(3 * 3600 + 1800));
        QTest::newRow("UTC") << u"2026-01-01T00:00:00+00:00"_s << at(2026, 1, 1, 0, 0, 0, 0);
        // Exactly one line feed at the end is tolerated; a row below shows that two are refused.
        QTest::newRow("one final line feed")
            << u"2026-04-01T09:07:31+09:00\n"_s << at(2026, 4, 1, 9, 7, 31, 9 * 3600);
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("Z") << u"2026-04-01T09:07:31Z"_s << none;
        QTest::newRow("no offset") << u"2026-04-01T09:07:31"_s << none;
        QTest::newRow("space for T") << u"2026-04-01 09:07:31+09:00"_s << none;
        QTest::newRow("one-digit hour") << u"2026-04-01T9:07:31+09:00"_s << none;
        // The first digit is full-width. Unicode counts it as a digit, so a check that accepts
        // digits of any script would let it through.
        QTest::newRow("wide digits") << u"２026-04-01T09:07:31+09:00"_s << none;
        QTest::newRow("trailing text") << u"2026-04-01T09:07:31+09:00x"_s << none;
        QTest::newRow("two line feeds") << u"2026-04-01T09:07:31+09:00\n\n"_s << none;
        QTest::newRow("leading space") << u" 2026-04-01T09:07:31+09:00"_s << none;
        QTest::newRow("no such day") << u"2026-02-30T09:07:31+09:00"_s << none;
        QTest::newRow("hour 24") << u"2026-04-01T24:00:00+09:00"_s << none;
        QTest::newRow("offset minutes 60") << u"2026-04-01T09:07:31+09:60"_s << none;
    }
    void isoMoments() {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        const auto read = isoMoment(text);
        QCOMPARE(bool(read), moment.isValid());
        if (read) {
            // QDateTime equality compares instants, so 09:07:31+09:00 would equal 00:07:31 in UTC.
            // The offset therefore needs its own check.
            QCOMPARE(*read, moment);
            QCOMPARE(read->offsetFromUtc(), moment.offsetFromUtc());
            // Trimming removes the final line feed that one row carries, as isoMomentText does not
            // write it.
            QCOMPARE(isoMomentText(*read), text.trimmed());
        }
    }

    // The default locale is shared by the whole process, and US English orders dates by month
    // first. The forms must not follow it; afterwards it is set to the C locale.
    void independentOfProcessLocale() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(timeText(QTime(9, 5, 7)), u"9:05:07"_s);
        QCOMPARE(shortDateText(QDate(2026, 12, 22)), u"2026/12/22"_s);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_APPLESS_MAIN(DateTimeTextTest)
#include "test_datetimetext.moc"
