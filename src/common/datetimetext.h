#pragma once
// Date and time texts in the Japanese forms the program stores, shows, logs and
// prints, independent of the process locale: time "9:05:07", short date
// "2004/02/02", moment "2004/02/02 9:05:07".
//
// Stored times of day are date-time values on the zero day 1899/12/30; such a
// value prints as its time alone, and a value at midnight of another day prints
// as its date alone. So a clock-in rounded up to 24:00 (midnight at the end of
// the zero day) is stored as "1899/12/31".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QUtf8StringView>
#include <optional>

namespace quillo {

QString timeText(const QTime& time);
QString shortDateText(const QDate& date);
QString momentText(const QDateTime& moment);
// A length of time as people read it: hours and minutes, "8:05", "72:00".
QString hoursMinutesText(qint64 minutes);

// A time of day as people read it: "9:05", and 24:00 as "24:00".
QString hourMinuteText(int hour, int minute);

// The text of a time of day given as hour (0..24) and minute (0..59) with zero
// seconds: "9:15:00", and "1899/12/31" for 24:00.
QString clockTimeText(int hour, int minute);

// Reads back any date, time or date-and-time text in the forms above (one- or
// two-digit hours, months and days; seconds optional). The value is given as
// minutes since the zero day's midnight, so "9:15:00" is 555 and "1899/12/31"
// is 1440. Seconds are dropped. Anything else gives nothing.
std::optional<qint64> minutesSinceZeroDay(const QString& text);

// A moment as the ledger keeps it: local date and time to the second with the
// offset from UTC it was taken under, "2026-04-01T09:07:31+09:00" (never "Z",
// so every record reads the same way). Written from the moment's own offset.
QString isoMomentText(const QDateTime& moment);
// Reads that form back, as a moment at its recorded offset; anything else
// (another form, a date or time that does not exist) gives nothing.
std::optional<QDateTime> isoMoment(const QString& text);
// The same from the UTF-8 bytes a store keeps, with no text made of them.
std::optional<QDateTime> isoMoment(QUtf8StringView text);

} // namespace quillo
