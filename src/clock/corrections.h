#pragma once
// The owner's corrections of the ledger: a shift's clock-in or clock-out
// changed, a missing shift added, a wrong one withdrawn, a withdrawn one
// restored. Each is checked and
// planned here, with no screen and no store: the row to write, the slot's
// totals once it is written, the text of the slot's open shift where the
// change touches it, and the record for the employee's log. The screen asks
// for the input and writes what the plan says in one batch.

#include "clock/attendancelog.h"
#include "store/choices.h"
#include "store/ledger.h"

#include <QDateTime>
#include <optional>

namespace quillo {

// How the owner types a moment, shown on the screen beside the boxes.
QString ownerMomentExample();
// A moment as the owner types it: "2026/04/01 9:00", seconds optional, the
// digits and signs full-width or not. It is taken at the given offset from
// UTC (the shop's clock's). A time alone ("19:00") reads on the given day,
// and on the day after when that puts it before notBefore (a clock-out
// typed after midnight); with no day it reads as nothing. Anything else
// gives nothing.
std::optional<QDateTime> ownerMoment(const QString& text, int offsetFromUtc, const QDate& day = {},
                                     const std::optional<QDateTime>& notBefore = std::nullopt);
// A recorded moment in the form the owner types, to start an edit from.
QString ownerMomentText(const QString& isoMoment);

// Restore: a withdrawn shift counts again as it was; one withdrawn while open
// is open again.
enum class CorrectionKind { Change, Add, Withdraw, Restore };

struct CorrectionRequest {
    CorrectionKind kind = CorrectionKind::Change;
    QString shiftId;  // the shift changed, withdrawn or restored
    QString clockIn;  // as typed; a withdrawal or a restore reads neither
    QString clockOut; // as typed; empty leaves an open shift open (a change only)
    QString reason;
};

// The employee's part of the open period, as the ledger holds it now.
struct SlotLedger {
    int slot = 0;
    QString name; // the employee's name on the roster now
    Period period;
    // The slot's rows of the period, withdrawn ones included, and its open
    // row where that was opened before the period (open across a reset).
    QList<ShiftRow> rows;
};

// The owner's rules in force at the correction.
struct CorrectionRules {
    int overLongHours = kDefaultOverLongHours;
};

struct CorrectionPlan {
    QString problem; // why nothing may be written; empty when the plan holds
    explicit operator bool() const { return problem.isEmpty(); }
    // A length that is more likely a typo than a shift (longer than the
    // owner's over-long limit, or booking 0 minutes while counting a day): the
    // question to ask once more, naming the length; empty when none is needed.
    QString doubt;

    ShiftRow row; // the row as it is to be: added, changed or withdrawn
    // What the slot's keys take: its totals from the ledger with the row
    // written, and its open shift's text where the change opens, keeps open
    // or closes the slot's open shift (empty when no longer clocked in).
    LedgerSums totals;
    std::optional<QString> openShiftText;
    CorrectionRecord record;
};

// Checks the request against the slot's rows and plans it. A moment the
// owner types counts to the minute as typed (the rounding unit is for the
// clock's punches, not for the owner's own figures); a moment left as it was
// keeps its rounding. A time alone reads on the shift's own day (the day of
// its clock-in; today for a shift added). A moment after now is refused:
// nobody has worked it yet.
CorrectionPlan planCorrection(const CorrectionRequest& request, const SlotLedger& ledger,
                              const CorrectionRules& rules, const QDateTime& now);

// A shift's trail for the owner to read, one row per entry, oldest first:
// when, what was changed, its value before and after, and why.
struct TrailRow {
    QString when;
    QString what;
    QString before;
    QString after;
    QString reason;

    friend bool operator==(const TrailRow&, const TrailRow&) = default;
};
QList<TrailRow> trailRows(const QList<Correction>& trail);

} // namespace quillo
