#include "corrections.h"

#include "clock/booking.h"
#include "clock/punchtime.h"
#include "common/datetimetext.h"
#include "common/textconv.h"

#include <QRegularExpression>
#include <limits>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// A shift as a span of time; an open shift runs on without end, so nothing
// may be put after its clock-in.
struct Span {
    QDateTime in;
    QDateTime out; // invalid while open
    bool overlaps(const Span& other) const {
        const auto endsAfter = [](const Span& span, const QDateTime& moment) {
            return !span.out.isValid() || span.out > moment;
        };
        return endsAfter(*this, other.in) && endsAfter(other, in);
    }
};

// A recorded shift's times in the log record's form.
QString spanText(const ShiftRow& row) {
    const auto in = isoMoment(row.clockIn);
    const auto out = isoMoment(row.clockOut);
    const QString inText = in ? momentText(*in) : u"（不明）"_s;
    QString outText = u"（未退勤）"_s;
    if (out)
        outText = in && in->date() == out->date() ? timeText(out->time()) : momentText(*out);
    return inText + u"～"_s + outText;
}

// The first counted worked shift, other than the one given, that the span
// overlaps; a shift opened before the ledger (its start not known) is passed.
const ShiftRow* overlapping(const QList<ShiftRow>& rows, const QString& exceptId,
                            const Span& span) {
    for (const ShiftRow& other : rows) {
        if (other.id == exceptId || other.withdrawn || other.kind != ShiftKind::Worked)
            continue;
        const auto otherIn = isoMoment(other.clockIn);
        if (!otherIn)
            continue;
        const auto otherOut = isoMoment(other.clockOut);
        if (span.overlaps({*otherIn, otherOut ? *otherOut : QDateTime()}))
            return &other;
    }
    return nullptr;
}

QDateTime toTheMinute(const QDateTime& moment) {
    return moment.addSecs(-moment.time().second());
}

QString badMoment(const QString& which, const QString& typed) {
    return which + u"の日時「"_s + typed + u"」を読み取れません。「"_s + ownerMomentExample() +
           u"」の形（時刻だけなら勤務の日）で入力してください。"_s;
}

// The minutes, days and flags a worked row holds with the moments it has now.
void book(ShiftRow& row, const CorrectionRules& rules) {
    const auto roundedIn = isoMoment(row.roundedIn);
    const auto roundedOut = isoMoment(row.roundedOut);
    row.open = row.clockOut.isEmpty();
    row.days = row.open ? 0 : 1;
    row.minutes = !row.open && roundedIn && roundedOut ? bookedMinutes(*roundedIn, *roundedOut) : 0;
    const auto in = isoMoment(row.clockIn);
    const auto out = isoMoment(row.clockOut);
    row.overLong = in && out && runsOverLong(*in, *out, rules.overLongHours);
}

} // namespace

QString ownerMomentExample() {
    return u"2026/04/01 9:00"_s;
}

std::optional<QDateTime> ownerMoment(const QString& text, int offsetFromUtc, const QDate& day,
                                     const std::optional<QDateTime>& notBefore) {
    // NFKC turns full-width digits, slashes, colons and spaces into plain ones.
    static const QRegularExpression form(
        u"^\\s*(?:(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s+)?(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"_s);
    const QRegularExpressionMatch match =
        form.match(text.normalized(QString::NormalizationForm_KC));
    if (!match.hasMatch())
        return std::nullopt;
    const bool timeAlone = match.captured(1).isEmpty();
    const QDate date = timeAlone ? day
                                 : QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                         match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime moment(date, time, Qt::OffsetFromUTC, offsetFromUtc);
    if (timeAlone && notBefore && moment < *notBefore)
        moment = moment.addDays(1);
    return moment;
}

QString ownerMomentText(const QString& isoMomentText) {
    const auto moment = isoMoment(isoMomentText);
    return moment ? momentText(*moment) : QString();
}

CorrectionPlan planCorrection(const CorrectionRequest& request, const SlotLedger& ledger,
                              const CorrectionRules& rules, const QDateTime& now) {
    CorrectionPlan plan;
    const auto refuse = [&plan](const QString& problem) {
        plan.problem = problem;
        return plan;
    };
    if (request.reason.trimmed().isEmpty())
        return refuse(u"修正の理由を入力してください。理由は勤務記録に残ります。"_s);

    std::optional<ShiftRow> old;
    if (request.kind != CorrectionKind::Add) {
        for (const ShiftRow& row : ledger.rows)
            if (row.id == request.shiftId)
                old = row;
        // A shift still open across a reset is the open period's to finish,
        // as its clock-out punch would be.
        const bool inOpenPeriod = old && (old->periodId == ledger.period.id || old->open);
        if (!inOpenPeriod || !ledger.period.isOpen())
            return refuse(u"締め済みの期間の勤務は修正できません。"_s);
        if (old->kind == ShiftKind::OpeningBalance)
            return refuse(
                u"この行は記録を始めたときの繰越の合計で、勤務ではないため修正できません。"_s);
        if (old->withdrawn && request.kind != CorrectionKind::Restore)
            return refuse(u"この勤務はすでに取り消されています。取り消した勤務を数え直すには、"
                          u"理由を入れて「取消を戻す」を押してください。"_s);
        if (!old->withdrawn && request.kind == CorrectionKind::Restore)
            return refuse(u"この勤務は取り消されていないため、戻すものがありません。"_s);
    }

    ShiftRow row;
    if (old) {
        row = *old;
    } else {
        row.id = Ledger::newId();
        row.periodId = ledger.period.id;
        row.slot = ledger.slot;
        row.name = ledger.name;
        row.recordedAt = isoMomentText(now);
    }

    if (request.kind == CorrectionKind::Withdraw) {
        row.withdrawn = true;
        row.open = false; // a withdrawn open shift no longer keeps its employee clocked in
    } else if (request.kind == CorrectionKind::Restore) {
        row.withdrawn = false;
        row.open = row.clockOut.isEmpty(); // withdrawn while open: clocked in again
        if (const auto in = isoMoment(row.clockIn)) {
            const auto out = isoMoment(row.clockOut);
            if (const ShiftRow* other =
                    overlapping(ledger.rows, row.id, {*in, out ? *out : QDateTime()}))
                return refuse(u"同じ従業員の別の勤務（"_s + spanText(*other) +
                              u"）と重なるため、戻せません。"_s);
        }
    } else {
        // A time alone is on the shift's own day.
        const auto shiftStart = old ? isoMoment(old->clockIn) : std::nullopt;
        const QDate shiftDay = shiftStart ? shiftStart->date() : now.date();
        const auto in = ownerMoment(request.clockIn, now.offsetFromUtc(), shiftDay);
        if (!in)
            return refuse(badMoment(u"出勤"_s, request.clockIn));
        std::optional<QDateTime> out;
        const bool staysOpen = request.clockOut.trimmed().isEmpty() && old && old->open;
        if (!staysOpen) {
            out = ownerMoment(request.clockOut, now.offsetFromUtc(), in->date(), in);
            if (!out)
                return refuse(badMoment(u"退勤"_s, request.clockOut));
            if (*out < *in)
                return refuse(u"退勤の日時が出勤の日時より前になっています。"_s);
        }
        for (const auto& [which, moment] : {std::pair{u"出勤"_s, in}, std::pair{u"退勤"_s, out}})
            if (moment && *moment > now)
                return refuse(which + u"の日時（"_s + momentText(*moment) +
                              u"）がまだ来ていません。未来の日時は入力できません。"_s);

        // A clock-in moved, or put, before the open period began belongs to a
        // period already paid. One that was already there (a shift open
        // across the reset) may stay.
        const QString inText = isoMomentText(*in);
        const auto start = isoMoment(ledger.period.openedAt);
        if (inText != row.clockIn && start && *in < *start)
            return refuse(u"締め済みの期間（"_s + momentText(*start) +
                          u"より前）の勤務は追加・変更できません。"_s);

        if (const ShiftRow* other =
                overlapping(ledger.rows, row.id, {*in, out ? *out : QDateTime()}))
            return refuse(u"同じ従業員の別の勤務（"_s + spanText(*other) +
                          u"）と重なっています。"_s);

        // What the owner types is what counts: to the minute, as typed.
        const int exact = unitMinutes(RoundingUnit::Exact);
        if (inText != row.clockIn) {
            row.clockIn = inText;
            row.roundedIn = isoMomentText(toTheMinute(*in));
            row.unitIn = exact;
        }
        const QString outText = out ? isoMomentText(*out) : QString();
        if (outText != row.clockOut) {
            row.clockOut = outText;
            row.roundedOut.clear();
            row.unitOut = kUnknownUnit;
            if (out) {
                row.roundedOut = isoMomentText(toTheMinute(*out));
                row.unitOut = exact;
            }
        }
        book(row, rules);
        if (!row.open)
            row.periodId = ledger.period.id; // it ends, and counts, in the open period
        if (out) {
            const QString length = hoursMinutesText(in->secsTo(*out) / 60);
            if (row.overLong)
                plan.doubt = u"この勤務の長さは"_s + length + u"で、"_s +
                             QString::number(rules.overLongHours) +
                             u"時間を超えています。入力の誤りではありませんか？"_s;
            else if (row.minutes == 0)
                plan.doubt = u"この勤務の長さは"_s + length +
                             u"で、勤務時間は0分ですが勤務日数には1日数えます。"
                             u"入力の誤りではありませんか？"_s;
        }
    }
    row.corrected = true;
    plan.row = row;

    for (const ShiftRow& each : ledger.rows) {
        const ShiftRow& counted = each.id == row.id ? row : each;
        if (counted.withdrawn)
            continue;
        plan.totals.minutes += counted.minutes;
        plan.totals.days += counted.days;
    }
    if (!old) {
        plan.totals.minutes += row.minutes;
        plan.totals.days += row.days;
    }

    if ((old && old->open) || row.open) {
        QString text;
        if (row.open) {
            const auto roundedIn = isoMoment(row.roundedIn);
            // The key holds the rounded clock-in's time of day, as a punch writes it.
            text = PunchTime{roundedIn->time().hour(), roundedIn->time().minute()}.text();
        }
        plan.openShiftText = text;
    }

    const QString before = !old ? u"（なし）"_s : old->withdrawn ? u"（取消）"_s : spanText(*old);
    plan.record = {now.date(), before, row.withdrawn ? u"（取消）"_s : spanText(row),
                   request.reason.trimmed(),
                   QString()}; // the id is the store's, given when the record is booked
    return plan;
}

QList<TrailRow> trailRows(const QList<Correction>& trail) {
    // Moments read as the screen shows them; other values as stored.
    const auto value = [](const QString& stored) {
        if (stored.isEmpty())
            return u"（なし）"_s;
        const auto moment = isoMoment(stored);
        return moment ? momentText(*moment) : stored;
    };
    QList<TrailRow> rows;
    for (const Correction& entry : trail) {
        const auto at = isoMoment(entry.at);
        const bool added = entry.what == u"added"_s;
        rows.append({at ? momentText(*at) : entry.at, Ledger::trailCaption(entry.what),
                     added ? QString() : value(entry.oldValue),
                     added ? QString() : value(entry.newValue), entry.reason});
    }
    return rows;
}

} // namespace quillo
