/*
 * Gathers shifts, premium minutes, leave and warnings into an attendance book and lays it out as
 * table rows or printed pages. A book covers either one pay period or a calendar month; for a
 * month, each period that overlaps it is read as a part and readBook keeps what falls inside. The
 * minutes come from the same laid-out shifts as the pay and are matched to the ledger's rows by
 * position. The layout functions work on the finished book alone, and a failed read is carried in
 * the book itself.
 */
#include "attendancebook.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "leave/leavesheet.h"
#include "payroll/labourpay.h"
#include "payroll/payrollimport.h"
#include "payroll/recordpages.h"
#include "payroll/shiftmarks.h"
#include "payroll/workweeks.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/settingsstore.h"

#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Days of one page: half a month, so that a page holds its notes too.
constexpr int kDaysPerPage = 16;

// The day a shift is booked under is the day it began, or that of the clock-out when there is no
// clock-in. It is invalid when the moment cannot be read.
QDate dayOf(const ShiftRow& row) {
    const auto at = isoMoment(row.clockIn.isEmpty() ? row.clockOut : row.clockIn);
    return at ? at->date() : QDate();
}

// A moment as a time of day, with the day when it is not the shift's.
QString timeOn(const QString& moment, const QDate& day) {
    const auto at = isoMoment(moment);
    if (!at)
        return {};
    const QString time = at->time().toString(u"H:mm"_s);
    // For a shift of 5 March from 22:00 to 5:00, the clock-out reads "3/6 5:00" while the clock-in
    // stays "22:00".
    return at->date() == day ? time : at->date().toString(u"M/d "_s) + time;
}

QString fullMoment(const QString& moment) {
    const auto at = isoMoment(moment);
    return at ? momentText(*at) : QString();
}

// An empty cell means that no minutes were computed for the shift, which is not the same as a
// computed 0.
QString minutesCell(const std::optional<ShiftPremiums>& m, int ShiftPremiums::*field) {
    return m ? QString::number((*m).*field) : QString();
}

} // namespace

namespace {

AttendanceBook readBook(const SettingsStore& store, const QList<BookPart>& parts,
                        const PeriodDays& days, bool onlyWithin, const PeriodEdges& edges) {
    AttendanceBook book;
    // The book is itself a Result, so a failure in a read below marks the book that is returned.
    Result& status = book;
    book.days = days;
    book.shopName = store.readValue(keys::shopName(), status);
    book.details = store.employees().all(status);
    book.leave = leaveDaysBySlot(store, days.first, days.last, status, edges);
    const PremiumOptions options = readLabourOptions(store, status);
    const QList<DayRange> holidays = readLongHolidays(store, status);
    // A period's book keeps shifts that began outside its days; a month's book drops them, along
    // with rows whose day cannot be read.
    const auto within = [&](const QDate& day) {
        return !onlyWithin || (day >= days.first && day <= days.last);
    };
    for (int i = 0; i < keys::kSlotCount; ++i) {
        QSet<QDate> tired;
        QMap<QDate, int> overWeeks;
        const bool student = book.details.value(i + 1).student;
        // The limit in minutes for the week starting on the given day: 40 hours give 2400. A
        // student's limit depends on the week, because long holidays change it.
        const auto limit = [&](const QDate& week) {
            return student ? studentWeekMinutes(week, holidays) : int(options.weeklyLimit) * 60;
        };
        for (const BookPart& part : parts) {
            const PayrollGrid& grid = part.grid;
            const SlotPayShifts& slot = grid.ledger[size_t(i)];
            const QString& name = grid.bySlot[size_t(i)].name;
            if (name.isEmpty() && slot.rows.isEmpty())
                continue;
            // A later part's name replaces an earlier one, but an empty name never erases a name
            // already found.
            if (!name.isEmpty() || !book.names.contains(i + 1))
                book.names.insert(i + 1, name);
            for (const QDate& day : daysWithoutRest(laidOutShifts(grid, i, true)))
                if (day >= days.first && within(day))
                    tired.insert(day);
            const QMap<QDate, int> weeks = weeklyMinutes(grid, i, options.weekStart);
            for (const QDate& week : weeksOver(grid, i, options.weekStart, limit))
                if (within(week.addDays(6)) || within(week))
                    overWeeks[week] = std::max(overWeeks.value(week), weeks.value(week));
            // The minutes of each counted shift, in the order the computation
            // laid them out.
            const QList<ShiftPremiums> laidOut = laidOutShifts(grid, i, false);
            qsizetype next = 0;
            // Creates the employee's entry even when no shift follows, so someone with a name but
            // no work still gets pages.
            QList<BookShift>& shifts = book.shifts[i + 1];
            for (const ShiftRow& row : slot.rows) {
                BookShift shift{row, std::nullopt, {}};
                // Each worked row takes the next laid-out shift, and this must happen before the
                // day test below. If a row of 31 March were skipped first in April's book, the row
                // after it would receive the minutes of 31 March.
                if (workedShift(row) && next < laidOut.size())
                    shift.minutes = laidOut[next++];
                if (!within(dayOf(row)))
                    continue;
                if (row.corrected)
                    for (const Correction& entry : store.ledger().trail(row.id, status))
                        if (!shift.reasons.contains(entry.reason))
                            shift.reasons.append(entry.reason);
                shifts.append(shift);
            }
        }
        if (!book.names.contains(i + 1))
            continue;
        QStringList& warnings = book.warnings[i + 1];
        // A set has no order, so the days are sorted to give the warnings by date.
        QList<QDate> tiredDays(tired.cbegin(), tired.cend());
        std::sort(tiredDays.begin(), tiredDays.end());
        for (const QDate& day : tiredDays)
            warnings << u"休日なしの7日連続勤務："_s + fileDate(day) + u"まで"_s;
        for (auto week = overWeeks.cbegin(); week != overWeeks.cend(); ++week)
            warnings << (!student
                             ? u"週"_s + QString::number(int(options.weeklyLimit)) + u"時間超："_s
                         : weekInLongHoliday(week.key(), holidays)
                             ? u"留学生の週40時間超（長期休暇）："_s
                             : u"留学生の週28時間超："_s) +
                            fileDate(week.key()) + u"からの週 "_s + hoursMinutesText(*week);
    }
    return book;
}

} // namespace

AttendanceBook readAttendanceBook(const SettingsStore& store, const QList<BookPart>& parts,
                                  const PeriodDays& days, bool onlyWithin) {
    // No edges are given, so leave on the first and last day counts whenever it was recorded.
    return readBook(store, parts, days, onlyWithin, {});
}

// A period's book holds the leave its pay holds: of a day it shares with the
// period before or after, what was recorded while it was open.
AttendanceBook readAttendanceBook(const SettingsStore& store, const PayrollGrid& grid,
                                  const Period& period, const QDate& today) {
    return readBook(store, {{period, grid}}, periodDays(period, today), false, leaveEdges(period));
}

AttendanceBook readMonthBook(const SettingsStore& store, const QDate& month, const QDate& today,
                             Result& status) {
    // The month must be given as its first day: 1 February 2025 gives 1 to 28 February, while a
    // later day would run into the next month.
    const PeriodDays days{month, month.addMonths(1).addDays(-1)};
    QList<BookPart> parts;
    for (const Period& period : store.ledger().periods(status)) {
        const PeriodDays span = periodDays(period, today);
        // The spans overlap when each begins no later than the other ends, so a period running
        // from 20 March to 19 April is read for both months.
        if (status && span.first <= days.last && span.last >= days.first)
            parts.append({period, periodGrid(store, period, today, status)});
    }
    AttendanceBook book = readAttendanceBook(store, parts, days, true);
    // A failure in reading the periods or grids is passed on to the book, unless the book already
    // carries one of its own. Callers that look at the book alone therefore see both kinds.
    if (!status && book)
        static_cast<Result&>(book) = status;
    return book;
}

QList<QStringList> attendanceBookRows(const AttendanceBook& book) {
    // The header and the rows below hold the same sixteen columns in the same order, so a new
    // column has to go into both.
    QList<QStringList> rows{{u"従業員コード"_s, u"氏名"_s, u"期間開始日"_s, u"期間終了日"_s,
                             u"日付"_s, u"出勤"_s, u"退勤"_s, u"出勤（丸め）"_s, u"退勤（丸め）"_s,
                             u"休憩分"_s, u"勤務分"_s, u"時間外分"_s, u"深夜分"_s, u"休日分"_s,
                             u"状態"_s, u"修正の理由"_s}};
    for (auto it = book.shifts.cbegin(); it != book.shifts.cend(); ++it) {
        const QString code = book.details.value(it.key()).code;
        for (const BookShift& shift : *it) {
            const ShiftRow& row = shift.row;
            const auto& m = shift.minutes;
            rows.append({code, book.names.value(it.key()), fileDate(book.days.first),
                         fileDate(book.days.last), fileDate(dayOf(row)), fullMoment(row.clockIn),
                         fullMoment(row.clockOut), fullMoment(row.roundedIn),
                         fullMoment(row.roundedOut), minutesCell(m, &ShiftPremiums::breakMinutes),
                         minutesCell(m, &ShiftPremiums::workedMinutes),
                         m ? QString::number(m->overtimeMinutes()) : QString(),
                         minutesCell(m, &ShiftPremiums::lateNightMinutes),
                         minutesCell(m, &ShiftPremiums::holidayMinutes), shiftMarksText(row),
                         shift.reasons.join(u"／"_s)});
        }
    }
    return rows;
}

QStringList attendanceBookLines(const AttendanceBook& book) {
    // Every day of the period, and of any shift booked in it that began
    // before its first day (a night shift across the reset) or after.
    QDate first = book.days.first;
    QDate last = book.days.last;
    for (const QList<BookShift>& shifts : book.shifts)
        for (const BookShift& shift : shifts)
            if (const QDate day = dayOf(shift.row); day.isValid()) {
                first = std::min(first, day);
                last = std::max(last, day);
            }
    // Both ends count. The widened span applies to every employee, so one night shift begun on the
    // day before adds that day to all the pages.
    const qint64 dayCount = first.daysTo(last) + 1;
    // Rounded up: 31 days make two pages, 33 days make three, and there is at least one.
    const int pagesEach = int((std::max<qint64>(dayCount, 1) + kDaysPerPage - 1) / kDaysPerPage);
    const QString covered = fileDate(book.days.first) + u" 〜 "_s + fileDate(book.days.last);
    const QString title = u"出勤簿　"_s + book.shopName;
    QList<RecordPage> pages;
    for (auto it = book.shifts.cbegin(); it != book.shifts.cend(); ++it) {
        const EmployeeDetails details = book.details.value(it.key());
        // Holds pointers into the book's own lists, which do not change while the pages are made.
        QMap<QDate, QList<const BookShift*>> byDay;
        for (const BookShift& shift : *it)
            byDay[dayOf(shift.row)].append(&shift);
        int worked = 0, breaks = 0, overtime = 0, lateNight = 0, holiday = 0, days = 0;
        for (const BookShift& shift : *it)
            if (shift.minutes) {
                worked += shift.minutes->workedMinutes;
                breaks += shift.minutes->breakMinutes;
                overtime += shift.minutes->overtimeMinutes();
                lateNight += shift.minutes->lateNightMinutes;
                holiday += shift.minutes->holidayMinutes;
            }
        // Counts dates, not shifts: two shifts on one day are one day worked, and a date whose
        // shifts have no minutes is not counted.
        for (auto day = byDay.cbegin(); day != byDay.cend(); ++day)
            for (const BookShift* shift : *day)
                if (shift->minutes) {
                    ++days;
                    break;
                }
        QString who = u"氏名：　"_s + book.names.value(it.key());
        if (!details.code.isEmpty())
            who += u"　従業員コード："_s + details.code;
        for (int part = 0; part < pagesEach; ++part) {
            pages.append(
                {title,
                 {u"期間：　"_s + covered, who, QString(),
                  u"日付\t出勤\t退勤\t出勤（丸め）\t退勤（丸め）\t休憩\t勤務\t時間外\t深夜\t休日\t印"_s},
                 {}});
            // Refers to the page just added and is valid only until the next append to pages.
            QStringList& lines = pages.last().body;
            QStringList notes;
            // Days count from 0 over the widened span: for 31 days the first page holds 0 to 15
            // and the second 16 to 30.
            for (int d = part * kDaysPerPage;
                 d < std::min<qint64>(dayCount, (part + 1) * kDaysPerPage); ++d) {
                const QDate day = first.addDays(d);
                const QString dayText =
                    QLocale(QLocale::Japanese, QLocale::Japan).toString(day, u"M/d（ddd）"_s);
                const QList<const BookShift*> shifts = byDay.value(day);
                const int leave = book.leave.value(it.key()).value(day);
                // When the day also has a shift, this note is the only place on the page that
                // shows its leave, because the table row then belongs to the shift.
                if (leave > 0)
                    notes << u"有給 "_s + dayText + u"："_s +
                                 (leave == kHalfDay ? u"半日"_s : leaveDaysText(leave) + u"日"_s);
                if (shifts.isEmpty()) {
                    // A row of the table, with nothing in it but a day of leave.
                    lines << dayText + u"\t"_s + (leave > 0 ? u"有給"_s : QString()) + u"\t"_s;
                    continue;
                }
                for (const BookShift* shift : shifts) {
                    const ShiftRow& row = shift->row;
                    const auto& m = shift->minutes;
                    // The arguments are evaluated before the call, so the callers below must test
                    // m themselves before reading a field.
                    const auto hm = [&](int minutes) {
                        return m ? hoursMinutesText(minutes) : QString();
                    };
                    const QString mark = shiftMarksText(row);
                    lines << QStringList{dayText,
                                         timeOn(row.clockIn, day),
                                         timeOn(row.clockOut, day),
                                         timeOn(row.roundedIn, day),
                                         timeOn(row.roundedOut, day),
                                         hm(m ? m->breakMinutes : 0),
                                         hm(m ? m->workedMinutes : 0),
                                         hm(m ? m->overtimeMinutes() : 0),
                                         hm(m ? m->lateNightMinutes : 0),
                                         hm(m ? m->holidayMinutes : 0),
                                         mark.isEmpty() ? QString() : u"※"_s}
                                 .join(u'\t');
                    if (!mark.isEmpty())
                        notes << u"※ "_s + dayText + u"："_s + mark +
                                     (shift->reasons.isEmpty()
                                          ? QString()
                                          : u"（"_s + shift->reasons.join(u"／"_s) + u"）"_s);
                }
            }
            lines << QString();
            // The totals cover the employee's whole book, so they stand on the last page only. The
            // empty cells keep the sums under their columns.
            if (part == pagesEach - 1)
                lines << QStringList{u"合計 "_s + QString::number(days) + u"日"_s,
                                     QString(),
                                     QString(),
                                     QString(),
                                     QString(),
                                     hoursMinutesText(breaks),
                                     hoursMinutesText(worked),
                                     hoursMinutesText(overtime),
                                     hoursMinutesText(lateNight),
                                     hoursMinutesText(holiday),
                                     QString()}
                             .join(u'\t');
            if (part == pagesEach - 1) {
                int leaveHalfDays = 0;
                // Adds up all the days of leave in the book, not just this page's: three half days
                // are shown as 1.5 days.
                for (const int taken : book.leave.value(it.key()))
                    leaveHalfDays += taken;
                if (leaveHalfDays > 0)
                    lines << u"有給休暇 "_s + leaveDaysText(leaveHalfDays) + u"日"_s;
            }
            // Notes go under the page that holds their rows, while warnings concern the whole span
            // and follow on the last page.
            lines << notes;
            if (part == pagesEach - 1)
                for (const QString& warning : book.warnings.value(it.key()))
                    lines << u"！ "_s + warning;
        }
    }
    // Reached only when no slot had a name or a shift, so that the document still has a page
    // stating its period.
    if (book.shifts.isEmpty())
        pages.append({title,
                      {u"期間：　"_s + covered, QString()},
                      {u"この期間に勤務した従業員はいません。"_s}});
    return numberedPages(pages);
}

} // namespace quillo
