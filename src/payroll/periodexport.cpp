#include "periodexport.h"

#include "common/datetimetext.h"
#include "common/textconv.h"
#include "payroll/csvexport.h"
#include "payroll/premiums.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

QDate dayOf(const QString& isoMoment) {
    const std::optional<QDateTime> moment = quillo::isoMoment(isoMoment);
    return moment ? moment->date() : QDate();
}

// A ledger moment as the shop reads it, "2026/04/01 9:07:31"; empty when
// not known.
QString shownMoment(const QString& iso) {
    const std::optional<QDateTime> moment = isoMoment(iso);
    return moment ? momentText(*moment) : QString();
}

// A shift whose real moments can be split: worked, closed, not withdrawn.
std::optional<WorkedShift> workedShift(const ShiftRow& row) {
    if (row.kind != ShiftKind::Worked || row.open || row.withdrawn)
        return std::nullopt;
    const std::optional<QDateTime> in = isoMoment(row.clockIn);
    const std::optional<QDateTime> out = isoMoment(row.clockOut);
    if (!in || !out || *out < *in)
        return std::nullopt;
    return WorkedShift{*in, *out};
}

QString flagsText(const ShiftRow& row) {
    QStringList flags;
    if (row.kind == ShiftKind::OpeningBalance)
        flags << u"繰越"_s;
    if (row.open)
        flags << u"勤務中"_s;
    if (row.overLong)
        flags << u"長時間"_s;
    if (row.corrected)
        flags << u"修正"_s;
    if (row.withdrawn)
        flags << u"取消"_s;
    return flags.join(u'・');
}

// The late-night and overtime minutes are facts of the shift, not of the
// owner's pay options: always the legal limits, 40 hours a week from Sunday.
PremiumOptions splitAtLegalLimits() {
    PremiumOptions options;
    options.lateNight = true;
    options.overtime = true;
    return options;
}

} // namespace

std::optional<Period> choosePeriod(const Ledger& ledger, const QString& which, Result& status) {
    if (which == u"current"_s) {
        const Period open = ledger.openPeriod(status);
        return status ? std::optional(open) : std::nullopt;
    }
    const QDate day = QDate::fromString(which, u"yyyy-MM-dd"_s);
    if (!day.isValid() || which.size() != 10) {
        status = Result::failed(Failure::Usage, u"期間の指定が正しくありません（"_s + which +
                                                    u"）。current か YYYY-MM-DD で指定してください"_s);
        return std::nullopt;
    }
    const QList<Period> periods = ledger.periods(status);
    if (!status)
        return std::nullopt;
    for (const Period& period : periods) {
        if (period.isOpen())
            continue;
        if (dayOf(period.openedAt) <= day && day <= dayOf(period.closedAt))
            return period;
    }
    status = Result::failed(Failure::Usage,
                            u"指定の日（"_s + which + u"）を含む締めた期間がありません"_s);
    return std::nullopt;
}

QString periodStartText(const Period& period) {
    return dayOf(period.openedAt).toString(Qt::ISODate);
}

QString exportFileName(const Period& period, const QString& suffix) {
    return u"quillo-"_s + periodStartText(period) + u'.' + suffix;
}

PayrollGrid periodGrid(const SettingsStore& store, const Period& period, Result& status) {
    PayrollInputs inputs = readPayrollInputs(store);
    if (!inputs.read && status)
        status = inputs.read;
    if (!period.isOpen()) {
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            const LedgerSums sums = store.ledger().sums(period.id, k, status);
            inputs.bySlot[k - 1].workedMinutes = numberToText(sums.minutes);
            inputs.bySlot[k - 1].workedDays = numberToText(sums.days);
        }
    }
    return computeGrid(inputs);
}

QList<QStringList> periodCsvRows(const SettingsStore& store, const Period& period,
                                 const PayrollGrid& grid, Result& status) {
    const Ledger& ledger = store.ledger();
    // The shifts of the period before fill the first day's 8 hours and the
    // first week's 40, as they did when they were paid.
    QString previousId;
    for (const Period& p : ledger.periods(status)) {
        if (p.id == period.id)
            break;
        previousId = p.id;
    }

    QList<QStringList> rows{{u"欄"_s, u"氏名"_s, u"日付"_s, u"出勤"_s, u"退勤"_s, u"出勤（丸め）"_s,
                             u"退勤（丸め）"_s, u"分"_s, u"深夜分"_s, u"時間外分"_s, u"状態"_s}};
    const PremiumOptions split = splitAtLegalLimits();
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        QList<ShiftRow> shifts = ledger.shifts(period.id, k, status);
        std::reverse(shifts.begin(), shifts.end()); // in the order they were worked
        QList<WorkedShift> earlier;
        if (!previousId.isEmpty()) {
            for (const ShiftRow& row : ledger.shifts(previousId, k, status)) {
                if (const std::optional<WorkedShift> worked = workedShift(row))
                    earlier.append(*worked);
            }
        }
        QList<WorkedShift> worked;
        for (const ShiftRow& row : std::as_const(shifts)) {
            if (const std::optional<WorkedShift> shift = workedShift(row))
                worked.append(*shift);
        }
        const PeriodPremiums premiums = computePremiums(worked, split, 0, earlier);
        qsizetype next = 0; // the next shift of premiums.byShift
        for (const ShiftRow& row : std::as_const(shifts)) {
            QString lateNight;
            QString overtime;
            if (workedShift(row)) {
                const ShiftPremiums& figures = premiums.byShift[next++];
                lateNight = QString::number(figures.lateNightMinutes);
                overtime = QString::number(figures.overtimeMinutes());
            }
            const QDate day = dayOf(row.clockIn.isEmpty() ? row.clockOut : row.clockIn);
            rows.append({QString::number(row.slot), row.name,
                         day.isValid() ? shortDateText(day) : QString(), shownMoment(row.clockIn),
                         shownMoment(row.clockOut), shownMoment(row.roundedIn),
                         shownMoment(row.roundedOut), numberToText(row.minutes), lateNight,
                         overtime, flagsText(row)});
        }
    }

    rows.append(QStringList{});
    rows.append({u"欄"_s, u"氏名"_s, u"日数"_s, u"時間"_s, u"時給"_s, u"給与"_s,
                 u"交通費（月額）"_s, u"交通費（日額）"_s, u"交通費"_s, u"合計"_s});
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        const SlotFigures& f = grid.bySlot[k - 1];
        // An empty slot is no employee, unless it still holds time.
        if (f.name.isEmpty() && lenientNumber(f.minutes) == 0 && lenientNumber(f.days) == 0)
            continue;
        rows.append({QString::number(k), f.name, f.days, f.hours, f.wage, f.pay, f.monthlyTransport,
                     f.dailyTransport, f.transport, f.total});
    }
    rows.append({u"合計"_s, QString(), QString(), QString(), QString(), grid.totalPay, QString(),
                 QString(), grid.totalTransport, grid.totalAll});
    return rows;
}

} // namespace quillo
