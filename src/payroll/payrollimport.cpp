/*
 * Builds the table a payroll program imports, one row per named employee, and encodes it as CSV.
 * payrollImportRows takes a computed grid, gets each employee's minutes from periodHours and
 * writes them in the chosen time format; encodedCsv then turns the rows into bytes. Either one
 * refuses the whole output when a single employee or character does not fit, and reports it
 * through the Result part of what it returns.
 */
#include "payrollimport.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/balance.h"
#include "payroll/csvexport.h"
#include "payroll/periodexport.h"
#include "payroll/premiums.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo {

PeriodHours periodHours(const PayrollGrid& grid, int index) {
    const SlotFigures& row = grid.bySlot[size_t(index)];
    PeriodHours hours;
    hours.days = lenientNumber(row.days);
    // A priced grid already holds each kind of hours in minutes, so nothing is worked out again.
    // The index counts from 0.
    if (grid.labourPay) {
        const PayNumbers& n = row.numbers;
        hours.worked = n.workedMinutes;
        hours.overtime = n.overtimeMinutes;
        hours.overSixty = n.overSixtyMinutes;
        hours.lateNight = n.lateNightMinutes;
        hours.holiday = n.holidayMinutes;
        return hours;
    }
    // The hours paid are the grid's cell (after the flat break); the kinds
    // of hours within them are the shifts' facts.
    hours.worked = int(std::lround(lenientNumber(row.hours) * 60));
    const SlotPayShifts& slot = grid.ledger[size_t(index)];
    // This grid was computed without labour rules, so the kinds of hours are derived here under
    // the legal limits. The wage is 0 because only minutes are taken from the answer. The earlier
    // shifts are passed along as context for the period's own.
    const PeriodPremiums facts = computePremiums(slot.moments, legalLimits(), 0, slot.earlier);
    hours.overtime = facts.overtimeMinutes;
    hours.overSixty = facts.overSixtyMinutes;
    hours.lateNight = facts.lateNightMinutes;
    hours.holiday = facts.holidayMinutes;
    return hours;
}

namespace {

// The text in CP932 only if every character is one it holds: the encoder
// alone would put "?" for the others.
std::optional<QByteArray> strictCp932(const QString& text) {
    QStringEncoder encoder("windows-31j");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // Decoding back catches a character that was swapped for another without an error: the bytes
    // count only if they give the same text again.
    QStringDecoder decoder("windows-31j");
    const QString back = decoder.decode(bytes);
    if (decoder.hasError() || back != text)
        return std::nullopt;
    return bytes;
}

// The first character of the text CP932 cannot hold.
QString firstUnheld(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, since half of it could never be encoded.
        // The index then skips the second half.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, length);
        if (!strictCp932(c))
            return c;
        i += length - 1;
    }
    return {};
}

} // namespace

// Names match exactly, case included; an unknown one gives nothing, so the caller can tell it from
// a choice.
std::optional<TimeFormat> timeFormatNamed(const QString& name) {
    if (name == u"minutes"_s)
        return TimeFormat::Minutes;
    if (name == u"decimal"_s)
        return TimeFormat::Decimal;
    if (name == u"hmm"_s)
        return TimeFormat::HoursMinutes;
    return std::nullopt;
}

std::optional<FileEncoding> fileEncodingNamed(const QString& name) {
    if (name == u"utf-8"_s)
        return FileEncoding::Utf8;
    if (name == u"cp932"_s)
        return FileEncoding::Cp932;
    return std::nullopt;
}

QString fileDate(const QDate& day) {
    return day.toString(u"yyyy/MM/dd"_s);
}

QString importTimeText(int minutes, TimeFormat format) {
    switch (format) {
    case TimeFormat::Decimal:
        // Two decimals lose a little: 95 minutes become 1.58, while the other formats keep the
        // exact minute as 1:35 or 95.
        return QString::number(minutes / 60.0, 'f', 2);
    case TimeFormat::HoursMinutes:
        return hoursMinutesText(minutes);
    case TimeFormat::Minutes:
        break;
    }
    // Also the answer for a value outside the enumerators.
    return QString::number(minutes);
}

QStringList payrollImportHeader() {
    // The order must stay that of the row built in payrollImportRows, eleven fields in both,
    // because nothing else ties a value to its heading.
    return {u"従業員コード"_s, u"氏名"_s,         u"期間開始日"_s,     u"期間終了日"_s,
            u"出勤日数"_s,     u"労働時間"_s,     u"時間外労働時間"_s, u"うち月60時間超"_s,
            u"深夜労働時間"_s, u"休日労働時間"_s, u"有給日数"_s};
}

ImportRows payrollImportRows(const PayrollGrid& grid, const QMap<int, EmployeeDetails>& details,
                             const Period& period, const QDate& today, TimeFormat time,
                             const QMap<int, int>& leaveHalfDays) {
    ImportRows made;
    const PeriodDays days = periodDays(period, today);
    const QString from = fileDate(days.first);
    const QString until = fileDate(days.last);
    made.rows.append(payrollImportHeader());
    // Collected over all slots before failing, so that one message names every employee to be
    // given a code.
    QStringList withoutCode;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const QString& name = grid.bySlot[size_t(k - 1)].name;
        // A slot without a name is left out whatever hours it holds, and does not count as lacking
        // a code.
        if (name.isEmpty())
            continue;
        const QString code = details.value(k).code;
        if (code.isEmpty()) {
            withoutCode << u"「"_s + name + u"」"_s;
            continue;
        }
        const PeriodHours hours = periodHours(grid, k - 1);
        made.rows.append(
            {code, name, from, until, numberToText(hours.days), importTimeText(hours.worked, time),
             importTimeText(hours.overtime, time), importTimeText(hours.overSixty, time),
             importTimeText(hours.lateNight, time), importTimeText(hours.holiday, time),
             leaveDaysText(leaveHalfDays.value(k))});
    }
    if (!withoutCode.isEmpty()) {
        // Assigns only the Result part of the object; the rows, heading included, are cleared
        // separately so that a failure carries no partial table.
        static_cast<Result&>(made) = Result::failed(
            Failure::Usage,
            u"給与ソフトは従業員コードで従業員を見分けるため、コードのない従業員"_s +
                withoutCode.join(u'、') +
                u"がいる間は書き出せません。従業員情報で従業員コードを付けてください"_s);
        made.rows.clear();
    }
    return made;
}

Document encodedCsv(const QList<QStringList>& rows, FileEncoding encoding) {
    Document made;
    if (encoding == FileEncoding::Utf8) {
        made.bytes = csvBytes(rows);
        return made;
    }
    // Checked field by field before the whole is encoded, so the message can quote the field and
    // its first character that does not fit. On failure the bytes are never set.
    for (const QStringList& row : rows)
        for (const QString& field : row)
            if (!strictCp932(field)) {
                static_cast<Result&>(made) = Result::failed(
                    Failure::Usage, u"「"_s + field + u"」の「"_s + firstUnheld(field) +
                                        u"」は CP932（Shift_JIS）で書けない文字です。"
                                        u"--encoding utf-8 で書き出すか、文字を直してください"_s);
                return made;
            }
    // Each field is held, and so is every comma, quote and line end.
    made.bytes = *strictCp932(csvText(rows));
    return made;
}

} // namespace quillo
