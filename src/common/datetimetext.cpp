#include "datetimetext.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const QDate kZeroDay(1899, 12, 30);

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString timeText(const QTime& time) {
    return QString::number(time.hour()) + u':' + twoDigits(time.minute()) + u':' +
           twoDigits(time.second());
}

QString shortDateText(const QDate& date) {
    return QString::number(date.year()).rightJustified(4, u'0') + u'/' + twoDigits(date.month()) +
           u'/' + twoDigits(date.day());
}

QString momentText(const QDateTime& moment) {
    return shortDateText(moment.date()) + u' ' + timeText(moment.time());
}

QString hourMinuteText(int hour, int minute) {
    return QString::number(hour) + u':' + twoDigits(minute);
}

QString hoursMinutesText(qint64 minutes) {
    const QString sign = minutes < 0 ? u"-"_s : QString();
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    return sign + QString::number(whole / 60) + u':' + twoDigits(int(whole % 60));
}

QString clockTimeText(int hour, int minute) {
    const qint64 minutes = qint64(hour) * 60 + minute;
    const QDate day = kZeroDay.addDays(minutes / 1440);
    const int inDay = int(minutes % 1440);
    if (day != kZeroDay && inDay == 0)
        return shortDateText(day);
    const QString time = timeText(QTime(inDay / 60, inDay % 60));
    return day == kZeroDay ? time : shortDateText(day) + u' ' + time;
}

std::optional<qint64> minutesSinceZeroDay(const QString& text) {
    static const QRegularExpression form(
        uR"(^\s*(?:(\d{4})/(\d{1,2})/(\d{1,2}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"_s);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool hasDate = match.capturedLength(1) > 0;
    const bool hasTime = match.capturedLength(4) > 0;
    if (!hasDate && !hasTime)
        return std::nullopt;

    QDate date = kZeroDay;
    if (hasDate) {
        date =
            QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (!date.isValid())
            return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    if (hasTime) {
        hour = match.captured(4).toInt();
        minute = match.captured(5).toInt();
        const int second = match.capturedLength(6) > 0 ? match.captured(6).toInt() : 0;
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    return kZeroDay.daysTo(date) * 1440 + hour * 60 + minute;
}

QString isoMomentText(const QDateTime& moment) {
    const int offset = moment.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + (offset < 0 ? u'-' : u'+') +
           twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

namespace {

// The one reading of a ledger moment, from UTF-16 units or from the UTF-8
// bytes the store holds: the form is ASCII, so a text of either kind is read
// alike unit by unit, and any other character fails the form.
template <typename Text> std::optional<QDateTime> readIsoMoment(const Text& text) {
    // Read by hand rather than by a pattern: the payroll reads every shift of
    // the period at each open, and a pattern match with its captured texts
    // costs several times this. The texts taken are exactly the pattern's
    // "dddd-dd-ddTdd:dd:dd+dd:dd" (ASCII digits, "+" or "-"), and like a "$"
    // anchor it lets one final line feed through.
    static constexpr char16_t kForm[] = u"dddd-dd-ddTdd:dd:dd?dd:dd";
    constexpr qsizetype length = std::size(kForm) - 1;
    const auto at = [&text](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<Text, QString>)
            return text[i].unicode();
        else
            return char16_t(uchar(text.data()[i]));
    };
    if (text.size() != length && !(text.size() == length + 1 && at(length) == u'\n'))
        return std::nullopt;
    // The form's digits, then its other characters, each at its place.
    static constexpr int kDigits[] = {0,  1,  2,  3,  5,  6,  8,  9,  11,
                                      12, 14, 15, 17, 18, 20, 21, 23, 24};
    for (const int i : kDigits)
        if (char16_t(at(i) - u'0') > 9)
            return std::nullopt;
    for (const int i : {4, 7, 10, 13, 16, 22})
        if (at(i) != kForm[i])
            return std::nullopt;
    if (at(19) != u'+' && at(19) != u'-')
        return std::nullopt;
    const auto number = [&at](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i)
            value = value * 10 + (at(i) - u'0');
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    const int offsetMinutes = number(23, 2);
    const int offset = (number(20, 2) * 60 + offsetMinutes) * 60 * (at(19) == u'-' ? -1 : 1);
    // The days and times that exist (there is no year 0), as QDate and QTime
    // take them; the instant then counted by hand, without their calendar
    // conversions.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12 || day < 1 ||
        day > kMonthDays[month - 1] + (month == 2 && leap) || hour > 23 || minute > 59 ||
        second > 59 || offsetMinutes >= 60)
        return std::nullopt;
    // Days since 1970-01-01 of the proleptic Gregorian date, counting years
    // from March so that the leap day comes last.
    const int y = year - (month <= 2);
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const qint64 days = qint64(era) * 146097 + dayOfEra - 719468;
    const qint64 local = days * 86400 + hour * 3600 + minute * 60 + second;
    return QDateTime::fromSecsSinceEpoch(local - offset, Qt::OffsetFromUTC, offset);
}

} // namespace

std::optional<QDateTime> isoMoment(const QString& text) {
    return readIsoMoment(text);
}

std::optional<QDateTime> isoMoment(QUtf8StringView text) {
    return readIsoMoment(text);
}

} // namespace quillo
