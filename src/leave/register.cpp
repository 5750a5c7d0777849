/*
 * Builds the paid-leave register from each named employee's leave sheet and lays it out as CSV
 * rows or printed lines. leaveRegister makes one entry per grant, slot by slot; the two layout
 * functions read nothing from the store, so both outputs show the same figures. Days are carried
 * as half days and turned into text only at the end.
 */
#include "register.h"

#include "common/datetimetext.h"
#include "store/keys.h"

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

QString takenText(const LeaveTaken& day) {
    return shortDateText(day.date) + (day.halfDays == kHalfDay ? u"(半日)"_s : QString());
}

QString takenList(const QList<LeaveTaken>& days) {
    QStringList texts;
    for (const LeaveTaken& day : days)
        texts.append(takenText(day));
    return texts.join(u' ');
}

int sumOf(const QList<LeaveTaken>& days) {
    int sum = 0;
    for (const LeaveTaken& day : days)
        sum += day.halfDays;
    return sum;
}

QString rateText(const Attendance& attendance) {
    // Whole-number arithmetic on the rate per thousand, so 805 gives 80.5% with no rounding.
    return QString::number(attendance.perMille() / 10) + u'.' +
           QString::number(attendance.perMille() % 10) + u'%';
}

} // namespace

QList<RegisterEntry> leaveRegister(const SettingsStore& store,
                                   const QMap<int, EmployeeSchedule>& schedules, const QDate& asOf,
                                   Result& status) {
    QList<RegisterEntry> entries;
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        const QString name = store.readValue(keys::name(slot), status);
        // One failed read drops the whole register, since a list with employees left out would
        // look complete.
        if (!status)
            return {};
        if (name.isEmpty())
            continue;
        const LeaveSheet sheet = leaveSheet(store, slot, schedules.value(slot), asOf, status);
        if (!status)
            return {};
        for (qsizetype i = 0; i < sheet.balance.grants.size(); ++i) {
            const LeaveGrant& grant = sheet.balance.grants[i].grant;
            // The first day no longer in the grant's year: the next grant's date or one year on,
            // but at most the day after asOf. For grants of 2024-10-01 and 2025-10-01 seen on
            // 2026-03-10, the years end before 2025-10-01 and 2026-03-11. This needs the grants in
            // date order.
            const QDate yearEnd = std::min(i + 1 < sheet.balance.grants.size()
                                               ? sheet.balance.grants[i + 1].grant.date
                                               : grant.date.addYears(1),
                                           asOf.addDays(1));
            RegisterEntry entry;
            entry.slot = slot;
            entry.name = name;
            entry.granted = grant.date;
            // The register shows the last day the grant can be used, which is the day before it
            // lapses.
            entry.lapses = lapseDate(grant.date).addDays(-1);
            entry.grantedHalfDays = grant.halfDays;
            for (const ComputedGrant& computed : sheet.computed)
                if (computed.date == grant.date && computed.halfDays == grant.halfDays)
                    entry.attendance = computed.attendance;
            for (const LeaveTaken& day : sheet.taken)
                if (day.date >= grant.date && day.date < yearEnd)
                    entry.taken.append(day);
            // Stable, so two half days of one date keep the order they have in the sheet.
            std::stable_sort(
                entry.taken.begin(), entry.taken.end(),
                [](const LeaveTaken& a, const LeaveTaken& b) { return a.date < b.date; });
            // Balances the whole sheet again as of the last day of the year, so the figure takes
            // in the employee's other grants and not this one alone.
            entry.leftHalfDays =
                leaveBalance(sheet.grants, sheet.taken, yearEnd.addDays(-1)).leftHalfDays;
            entries.append(entry);
        }
    }
    return entries;
}

QList<QStringList> registerCsvRows(const QList<RegisterEntry>& entries) {
    // The header and the rows below list the same nine columns and must change together.
    QList<QStringList> rows{{u"番号"_s, u"氏名"_s, u"基準日"_s, u"付与日数"_s, u"出勤率"_s,
                             u"有効期限"_s, u"取得日数"_s, u"取得日"_s, u"残日数"_s}};
    for (const RegisterEntry& e : entries)
        rows.append({QString::number(e.slot), e.name, shortDateText(e.granted),
                     leaveDaysText(e.grantedHalfDays),
                     e.attendance ? rateText(*e.attendance) : QString(), shortDateText(e.lapses),
                     leaveDaysText(sumOf(e.taken)), takenList(e.taken),
                     leaveDaysText(e.leftHalfDays)});
    return rows;
}

QStringList registerLines(const QList<RegisterEntry>& entries, const QDate& asOf) {
    QStringList lines{u"年次有給休暇管理簿　"_s + shortDateText(asOf) + u" 現在"_s, QString()};
    int slot = 0;
    for (const RegisterEntry& e : entries) {
        // A name is printed when the slot changes, so one employee's entries must stand together,
        // as leaveRegister leaves them. Slot 0 means that no name has been printed yet.
        if (e.slot != slot) {
            if (slot != 0)
                lines.append(QString());
            lines.append(e.name);
            slot = e.slot;
        }
        QString head = u"　基準日 "_s + shortDateText(e.granted) + u"　付与 "_s +
                       leaveDaysText(e.grantedHalfDays) + u"日"_s;
        if (e.attendance)
            head += u"（出勤率 "_s + rateText(*e.attendance) + u"）"_s;
        lines.append(head + u"　有効期限 "_s + shortDateText(e.lapses));
        lines.append(u"　　取得 "_s + leaveDaysText(sumOf(e.taken)) + u"日　残 "_s +
                     leaveDaysText(e.leftHalfDays) + u"日"_s);
        // A few dates a line, so a long year stays inside the page.
        constexpr int kPerLine = 5;
        // Twelve dates make lines of 5, 5 and 2; a grant with no day taken adds no line.
        for (qsizetype i = 0; i < e.taken.size(); i += kPerLine)
            lines.append(u"　　　"_s + takenList(e.taken.mid(i, kPerLine)));
    }
    if (entries.isEmpty())
        lines.append(u"記録はありません"_s);
    return lines;
}

} // namespace quillo
