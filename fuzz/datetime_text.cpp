// minutesSinceZeroDay and isoMoment on any text. Whatever it accepts names a real moment:
// the program's own date, time and moment texts of that moment read back to
// the same minutes, and within the zero day (24:00 included) so does the
// clock-time text a punch stores.

#include "fuzzcheck.h"

#include "common/datetimetext.h"

using quillo::fuzz::require;

namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;
const QDate kZeroDay(1899, 12, 30);

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

void readsBackAs(const QString& written, qint64 minutes, const char* property) {
    require(quillo::minutesSinceZeroDay(written) == minutes, property, written);
}

// The ledger's moment form: whatever isoMoment accepts is a real moment whose
// text reads back as the same moment at the same offset.
void ledgerMomentReadsBack(const QString& text) {
    const auto moment = quillo::isoMoment(text);
    if (!moment)
        return;
    require(moment->isValid(), "an accepted ledger moment is a valid moment", text);
    const QString written = quillo::isoMomentText(*moment);
    const auto again = quillo::isoMoment(written);
    require(again && *again == *moment && again->offsetFromUtc() == moment->offsetFromUtc(),
            "the ledger moment text reads back", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = quillo::fuzz::textOf(data, size);
    ledgerMomentReadsBack(text);
    const auto minutes = quillo::minutesSinceZeroDay(text);
    if (!minutes)
        return 0;

    const qint64 days = floorDiv(*minutes, kMinutesPerDay);
    const qint64 inDay = *minutes - days * kMinutesPerDay;
    const QDate date = kZeroDay.addDays(days);
    const QTime time(int(inDay / 60), int(inDay % 60));
    require(date.isValid() && date.year() >= 1 && date.year() <= 9999,
            "an accepted text is a date of four-digit years", text);

    // UTC, so that no daylight-saving gap moves the time of day.
    readsBackAs(quillo::momentText(QDateTime(date, time, Qt::UTC)), *minutes,
                "the moment text reads back");
    readsBackAs(quillo::shortDateText(date), days * kMinutesPerDay, "the date text reads back");
    readsBackAs(quillo::timeText(time), inDay, "the time text reads back");
    if (*minutes >= 0 && *minutes <= kMinutesPerDay)
        readsBackAs(quillo::clockTimeText(int(*minutes / 60), int(*minutes % 60)), *minutes,
                    "the clock-time text reads back");
    return 0;
}
