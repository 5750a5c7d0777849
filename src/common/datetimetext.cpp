#include "datetimetext.h"

#include <QRegularExpression>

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

std::optional<QDateTime> isoMoment(const QString& text) {
    static const QRegularExpression form(
        uR"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})([+-])(\d{2}):(\d{2})$)"_s);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    const int offset = (number(8) * 60 + number(9)) * 60 * (match.captured(7) == u"-"_s ? -1 : 1);
    if (!date.isValid() || !time.isValid() || number(9) >= 60)
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

} // namespace quillo
