// The owner's corrections planned on a slot's rows, with no screen: the row
// to write, the totals from the ledger, the open shift's text, the log record,
// and every input that must change nothing.

#include "clock/corrections.h"
#include "common/datetimetext.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

// Lets the data columns carry these types; the macro has to stand at global scope.
Q_DECLARE_METATYPE(quillo::CorrectionKind)
Q_DECLARE_METATYPE(quillo::RoundingUnit)

namespace {

// The offset in seconds. Every moment here is built with it, so the results do not depend on the
// time zone of the machine.
constexpr int kNineHours = 9 * 3600;

// A moment of 2026 as the rows store it, an ISO text with its offset.
QString jst(int month, int day, int hour, int minute) {
    return isoMomentText(
        QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::OffsetFromUTC, kNineHours));
}

// The present for every plan. A typed time later than this is refused as still to come, so 10:01
// on this day is already too late.
const QDateTime kNow(QDate(2026, 4, 10), QTime(10, 0), Qt::OffsetFromUTC, kNineHours);
// Open since the start of 4/1 with no closing moment. Shifts before that belong to a closed period
// and cannot be added.
const Period kPeriod{u"p1"_s, jst(4, 1, 0, 0), QString()};

// A closed shift punched with exact minutes: rounded as it happened.
ShiftRow worked(const QString& id, const QString& in, const QString& out) {
    ShiftRow row;
    row.id = id;
    row.periodId = kPeriod.id;
    row.slot = 2;
    row.name = u"山田"_s;
    row.clockIn = row.roundedIn = in;
    row.clockOut = row.roundedOut = out;
    // Unit 0 stands for a time that was not rounded.
    row.unitIn = row.unitOut = 0;
    // Whole minutes, so 9:00 to 17:00 gives 28800 / 60 = 480. A clock-out that is not after the
    // clock-in gives 0 and never a negative length.
    row.minutes =
        *isoMoment(in) < *isoMoment(out) ? isoMoment(in)->secsTo(*isoMoment(out)) / 60 : 0;
    row.days = 1;
    row.recordedAt = in;
    return row;
}

// Slot 2: an opening balance of 120 minutes over 2 days, a shift of 8 hours
// on 4/1, a withdrawn one on 4/2, and a shift open since 4/9 22:00.
SlotLedger slotLedger() {
    // The rows that count sum up to 120 + 480 = 600 minutes and 2 + 1 = 3 days, the base of the
    // totals expected below.
    ShiftRow balance;
    balance.id = u"balance"_s;
    balance.periodId = kPeriod.id;
    balance.slot = 2;
    balance.kind = ShiftKind::OpeningBalance;
    balance.minutes = 120;
    balance.days = 2;
    ShiftRow withdrawn = worked(u"withdrawn"_s, jst(4, 2, 9, 0), jst(4, 2, 17, 0));
    // Keeps its 480 minutes and its day, so a total that forgot to leave it out would show.
    withdrawn.withdrawn = true;
    ShiftRow open;
    open.id = u"open"_s;
    open.periodId = kPeriod.id;
    open.slot = 2;
    open.clockIn = open.roundedIn = jst(4, 9, 22, 0);
    open.unitIn = 0;
    open.open = true;
    // The open shift must stay first: aWithdrawnShiftIsRestored changes it as rows[0]. Each call
    // builds a new ledger, so a test may alter its own.
    return {2,
            u"山田"_s,
            kPeriod,
            {open, withdrawn, worked(u"day1"_s, jst(4, 1, 9, 0), jst(4, 1, 17, 0)), balance}};
}

CorrectionPlan plan(CorrectionKind kind, const QString& id, const QString& in, const QString& out) {
    // An over-long limit of 16 hours and a valid reason, for tests that are about neither. The
    // others call planCorrection themselves.
    return planCorrection({kind, id, in, out, u"打刻忘れ"_s}, slotLedger(), {16}, kNow);
}

} // namespace

class CorrectionsTest : public QObject {
    Q_OBJECT

private slots:
    void ownerMomentReadsTheShownForm_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("moment"); // empty: not a moment
        QTest::newRow("minutes") << u"2026/04/01 9:00"_s << jst(4, 1, 9, 0);
        QTest::newRow("seconds, as an edit starts") << u"2026/4/1 17:05:00"_s << jst(4, 1, 17, 5);
        QTest::newRow("full-width") << u"２０２６／０４／０１　９：３０"_s << jst(4, 1, 9, 30);
        QTest::newRow("hour 25") << u"2026/04/01 25:00"_s << QString();
        QTest::newRow("no such day") << u"2026/02/30 9:00"_s << QString();
        // Refused only because this test gives no day to read it on; aTimeAloneReadsOnTheShiftsDay
        // gives one.
        QTest::newRow("time alone, no day") << u"9:00"_s << QString();
        QTest::newRow("words") << u"明日の朝"_s << QString();
    }
    void ownerMomentReadsTheShownForm() {
        QFETCH(QString, typed);
        QFETCH(QString, moment);
        const auto read = ownerMoment(typed, kNineHours);
        // No moment becomes an empty text, the same as the column holds for input that must not be
        // read.
        QCOMPARE(read ? isoMomentText(*read) : QString(), moment);
        // What the screen shows for a moment must read back as that moment, or an owner who saves
        // a field untouched would change it.
        if (read)
            QCOMPARE(ownerMoment(ownerMomentText(moment), kNineHours), read);
    }

    // A time alone reads on the day given, and a clock-out before the
    // clock-in on the day after; a full moment is taken as it is.
    void aTimeAloneReadsOnTheShiftsDay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("moment");
        QTest::newRow("after the clock-in") << u"19:00"_s << jst(4, 1, 19, 0);
        // 2:30 on 4/1 would be before the clock-in at 9:00, so it moves to 4/2.
        QTest::newRow("before it: the next morning") << u"2:30"_s << jst(4, 2, 2, 30);
        QTest::newRow("full-width") << u"１９：００"_s << jst(4, 1, 19, 0);
        // With its day typed, the time is not moved even though it is before the clock-in.
        // Refusing it is left to planCorrection.
        QTest::newRow("a full moment before it stays") << u"2026/04/01 8:00"_s << jst(4, 1, 8, 0);
    }
    void aTimeAloneReadsOnTheShiftsDay() {
        QFETCH(QString, typed);
        const QDateTime clockIn(QDate(2026, 4, 1), QTime(9, 0), Qt::OffsetFromUTC, kNineHours);
        // The third argument is the day for a time alone, the fourth the moment it must not
        // precede.
        const auto read = ownerMoment(typed, kNineHours, clockIn.date(), clockIn);
        QVERIFY(read);
        QTEST(isoMomentText(*read), "moment");
    }

    void aChangedClockOutCountsAsTyped() {
        // Whatever the punches' unit, 18:10 typed is 18:10 booked; a time
        // alone is on the shift's day.
        const CorrectionPlan changed =
            plan(CorrectionKind::Change, u"day1"_s, u"2026/04/01 9:00:00"_s, u"18:10"_s);
        // The new times overlap the old ones of the same row, 9:00 to 17:00. The plan is accepted
        // because a shift is not held against itself.
        QVERIFY2(changed, qPrintable(changed.problem));
        QCOMPARE(changed.row.id, u"day1"_s);
        QCOMPARE(changed.row.clockIn, jst(4, 1, 9, 0));
        QCOMPARE(changed.row.unitIn, 0);
        QCOMPARE(changed.row.clockOut, jst(4, 1, 18, 10));
        QCOMPARE(changed.row.roundedOut, jst(4, 1, 18, 10));
        QCOMPARE(changed.row.unitOut, 0);
        // From 9:00 to 18:10 is 9 hours and 10 minutes, 9 * 60 + 10 = 550.
        QCOMPARE(changed.row.minutes, 550.0);
        QVERIFY(changed.row.corrected);
        // Balance 120 + 550; the withdrawn shift and the open one add nothing.
        QCOMPARE(changed.totals, (LedgerSums{670, 3}));
        // No value means that the open-shift key is left alone. That differs from an empty text,
        // which clears it.
        QVERIFY(!changed.openShiftText); // nobody's clock-in is touched
        // The record has the day of the correction, and names the date of a clock-out only when it
        // differs from that of the clock-in.
        QCOMPARE(changed.record,
                 (CorrectionRecord{QDate(2026, 4, 10), u"2026/04/01 9:00:00～17:00:00"_s,
                                   u"2026/04/01 9:00:00～18:10:00"_s, u"打刻忘れ"_s, QString()}));
    }

    void theOwnerClosesAForgottenClockOut() {
        // Open since 22:00 on 4/9; the owner gives 6:00 the next morning.
        const CorrectionPlan closed =
            plan(CorrectionKind::Change, u"open"_s, u"2026/04/09 22:00:00"_s, u"2026/04/10 6:00"_s);
        QVERIFY2(closed, qPrintable(closed.problem));
        QVERIFY(!closed.row.open);
        // From 22:00 to 6:00 is 8 hours, counted across midnight.
        QCOMPARE(closed.row.minutes, 480.0);
        QCOMPARE(closed.row.days, 1.0);
        QVERIFY(!closed.row.overLong);
        QCOMPARE(closed.totals, (LedgerSums{120 + 480 + 480, 4}));
        // A value that is present but empty: the employee is no longer clocked in, so the key's
        // text has to go.
        QCOMPARE(closed.openShiftText, std::optional<QString>(QString()));
        QCOMPARE(closed.record.before, u"2026/04/09 22:00:00～（未退勤）"_s);
        QCOMPARE(closed.record.after, u"2026/04/09 22:00:00～2026/04/10 6:00:00"_s);

        QVERIFY(closed.doubt.isEmpty());

        // Longer than an 8-hour limit: still for the owner to check, and asked
        // once more, naming the length.
        const CorrectionPlan late =
            planCorrection({CorrectionKind::Change, u"open"_s, u"2026/04/09 22:00:00"_s,
                            u"2026/04/10 8:05"_s, u"打刻忘れ"_s},
                           slotLedger(), {8}, kNow);
        QVERIFY2(late, qPrintable(late.problem));
        // Being over the limit does not refuse the plan. The row is marked and a question is set,
        // and the correction can still be carried out.
        QVERIFY(late.row.overLong);
        // From 22:00 to 8:05 the next morning is 10 hours and 5 minutes, 605 in all.
        QCOMPARE(late.row.minutes, 10 * 60.0 + 5);
        QVERIFY2(late.doubt.contains(u"10:05"_s) && late.doubt.contains(u"8時間"_s),
                 qPrintable(late.doubt));
    }

    // A length more likely typed wrong than worked is asked about once more;
    // one that only touches another shift is no overlap.
    void doubtfulLengthsAreAskedAbout_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("doubt"); // a part of the question; empty for none
        QTest::newRow("an ordinary shift")
            << u"2026/04/03 9:00"_s << u"2026/04/03 17:00"_s << QString();
        // Equal moments are accepted with a question, while a clock-out even one minute before the
        // clock-in is refused.
        QTest::newRow("0 minutes at the same moment")
            << u"2026/04/03 9:00"_s << u"2026/04/03 9:00"_s << u"長さは0:00で、勤務時間は0分"_s;
        // Typed times are not rounded: 10 minutes are 10 minutes.
        QTest::newRow("ten minutes") << u"2026/04/03 9:10"_s << u"2026/04/03 9:20"_s << QString();
        // Ends in March 2026, before the first shift in the ledger, so only its length is in doubt
        // and not an overlap.
        QTest::newRow("three years")
            << u"2023/03/01 9:00"_s << u"2026/03/01 9:00"_s << u"16時間を超えています"_s;
        // The shift of 4/1 ends at 17:00, the very moment this one begins. Starting at 16:59 is
        // refused in badInputIsRefused.
        QTest::newRow("ends as the next begins")
            << u"2026/04/01 17:00"_s << u"2026/04/01 18:00"_s << QString();
    }
    void doubtfulLengthsAreAskedAbout() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, doubt);
        // A copy of its own, so that moving the start of the period does not reach other tests.
        SlotLedger ledger = slotLedger();
        // A period open since 2023, so that a long shift is still in it.
        ledger.period.openedAt =
            isoMomentText(QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, kNineHours));
        const CorrectionPlan planned =
            planCorrection({CorrectionKind::Add, {}, in, out, u"紙の記録"_s}, ledger, {16}, kNow);
        QVERIFY2(planned, qPrintable(planned.problem));
        // Without an expected part there must be no question at all; a bare contains() would
        // accept any text here.
        if (doubt.isEmpty())
            QVERIFY2(planned.doubt.isEmpty(), qPrintable(planned.doubt));
        else
            QVERIFY2(planned.doubt.contains(doubt), qPrintable(planned.doubt));
    }

    void anOpenShiftsClockInMovesItsKeyText() {
        // An empty clock-out leaves an open shift open and corrects only when it began.
        const CorrectionPlan moved =
            plan(CorrectionKind::Change, u"open"_s, u"2026/04/09 21:10"_s, QString());
        QVERIFY2(moved, qPrintable(moved.problem));
        QVERIFY(moved.row.open);
        QCOMPARE(moved.row.roundedIn, jst(4, 9, 21, 10));
        QCOMPARE(moved.row.days, 0.0);
        // The key holds the time alone, without its day.
        QCOMPARE(moved.openShiftText, std::optional<QString>(u"21:10:00"_s));
        // The same 600 minutes and 3 days as before, since an open shift counts only once it is
        // closed.
        QCOMPARE(moved.totals, (LedgerSums{600, 3}));
    }

    void aMissingShiftIsAdded() {
        // Over the withdrawn shift's hours: a withdrawn shift is no obstacle.
        const CorrectionPlan added =
            plan(CorrectionKind::Add, QString(), u"2026/04/02 10:00"_s, u"2026/04/02 15:00"_s);
        QVERIFY2(added, qPrintable(added.problem));
        // The request has no id for a shift that does not exist yet, so the plan makes one.
        QVERIFY(!added.row.id.isEmpty());
        QCOMPARE(added.row.periodId, kPeriod.id);
        QCOMPARE(added.row.slot, 2);
        QCOMPARE(added.row.name, u"山田"_s);
        QCOMPARE(added.row.minutes, 300.0);
        QVERIFY(!added.row.open);
        // The balance, the shift of 4/1 and the new 5 hours: 900 minutes over 2 + 1 + 1 days.
        QCOMPARE(added.totals, (LedgerSums{120 + 480 + 300, 4}));
        QCOMPARE(added.record.before, u"（なし）"_s);
        QCOMPARE(added.record.after, u"2026/04/02 10:00:00～15:00:00"_s);
    }

    void aWithdrawnShiftCountsNothing() {
        const CorrectionPlan gone = plan(CorrectionKind::Withdraw, u"day1"_s, {}, {});
        QVERIFY2(gone, qPrintable(gone.problem));
        QVERIFY(gone.row.withdrawn);
        QCOMPARE(gone.row.minutes, 480.0); // its values stay with it
        // Only the opening balance is left, as the ledger's other two shifts are withdrawn or
        // open.
        QCOMPARE(gone.totals, (LedgerSums{120, 2}));
        QCOMPARE(gone.record.after, u"（取消）"_s);

        // A withdrawn open shift no longer keeps its employee clocked in.
        const CorrectionPlan open = plan(CorrectionKind::Withdraw, u"open"_s, {}, {});
        QVERIFY(!open.row.open);
        // An empty text is present here as well, so that the key is cleared together with the row.
        QCOMPARE(open.openShiftText, std::optional<QString>(QString()));
    }

    // A restore counts the shift again as it was, with the trail's record;
    // one withdrawn while open is open again. Nothing may overlap it.
    void aWithdrawnShiftIsRestored() {
        const CorrectionPlan back = plan(CorrectionKind::Restore, u"withdrawn"_s, {}, {});
        QVERIFY2(back, qPrintable(back.problem));
        QVERIFY(!back.row.withdrawn && !back.row.open && back.row.corrected);
        // All three counted rows: 120 + 480 + 480 = 1080 minutes over 4 days.
        QCOMPARE(back.totals, (LedgerSums{120 + 480 + 480, 4}));
        QCOMPARE(back.record.before, u"（取消）"_s);
        QCOMPARE(back.record.after, u"2026/04/02 9:00:00～17:00:00"_s);
        // The restored shift has a clock-out, so nobody becomes clocked in and the key is not
        // touched.
        QVERIFY(!back.openShiftText);

        SlotLedger ledger = slotLedger();
        // The state a withdrawal leaves behind: withdrawn and no longer open, still with its
        // clock-in and without a clock-out.
        ledger.rows[0].withdrawn = true; // the open shift, withdrawn
        ledger.rows[0].open = false;
        const CorrectionPlan reopened = planCorrection(
            {CorrectionKind::Restore, u"open"_s, {}, {}, u"誤って取消"_s}, ledger, {}, kNow);
        QVERIFY2(reopened, qPrintable(reopened.problem));
        QVERIFY(reopened.row.open);
        // Restoring puts the clock-in's time back into the key, so the employee is clocked in
        // again.
        QCOMPARE(reopened.openShiftText, std::optional<QString>(u"22:00:00"_s));

        // A shift added over the withdrawn one's time keeps it withdrawn.
        ledger = slotLedger();
        // From 10:00 to 12:00 lies inside the withdrawn shift's 9:00 to 17:00. While that one is
        // withdrawn this is allowed, but restoring it would count the two hours twice.
        ledger.rows.append(worked(u"again"_s, jst(4, 2, 10, 0), jst(4, 2, 12, 0)));
        const CorrectionPlan refused = planCorrection(
            {CorrectionKind::Restore, u"withdrawn"_s, {}, {}, u"戻す"_s}, ledger, {}, kNow);
        QVERIFY(!refused);
        QVERIFY2(refused.problem.contains(u"重なるため、戻せません"_s),
                 qPrintable(refused.problem));
    }

    void badInputIsRefused_data() {
        QTest::addColumn<CorrectionKind>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("problem"); // a part of the notice
        const auto change = CorrectionKind::Change;
        const auto add = CorrectionKind::Add;
        const QString reason = u"打刻忘れ"_s;
        QTest::newRow("clock-in not a time")
            << change << u"day1"_s << u"2026/04/01 9:75"_s << u"2026/04/01 17:00"_s << reason
            << u"出勤の日時「2026/04/01 9:75」を読み取れません"_s;
        QTest::newRow("clock-out not a time")
            << add << QString() << u"2026/04/03 9:00"_s << u"夕方"_s << reason << u"退勤の日時"_s;
        // An empty clock-out is accepted only for a shift that is already open; an added one must
        // be complete.
        QTest::newRow("an added shift needs its clock-out")
            << add << QString() << u"2026/04/03 9:00"_s << QString() << reason << u"退勤の日時"_s;
        // The day is typed with the time, so 8:59 is not taken as the next morning.
        QTest::newRow("clock-out before clock-in")
            << change << u"day1"_s << u"2026/04/01 9:00"_s << u"2026/04/01 8:59"_s << reason
            << u"退勤の日時が出勤の日時より前"_s;
        QTest::newRow("overlaps a shift of the same employee")
            << add << QString() << u"2026/04/01 16:00"_s << u"2026/04/01 18:00"_s << reason
            << u"別の勤務（2026/04/01 9:00:00～17:00:00）と重なっています"_s;
        // An open shift has no end, so anything after its clock-in overlaps it. Both times are
        // before 10:00 on 4/10, so it is not refused as still to come.
        QTest::newRow("after the clock-in of the open shift")
            << add << QString() << u"2026/04/10 7:00"_s << u"2026/04/10 8:00"_s << reason
            << u"別の勤務（2026/04/09 22:00:00～（未退勤））と重なっています"_s;
        // Stretched to 23:00 on 4/9, the shift runs past the clock-in of the open one at 22:00.
        QTest::newRow("moved onto another shift")
            << change << u"day1"_s << u"2026/04/01 9:00"_s << u"2026/04/09 23:00"_s << reason
            << u"重なっています"_s;
        QTest::newRow("added in the closed period")
            << add << QString() << u"2026/03/31 9:00"_s << u"2026/03/31 17:00"_s << reason
            << u"締め済みの期間（2026/04/01 0:00:00より前）"_s;
        // No row of the ledger has this id, which is how a shift of a closed period appears to the
        // plan.
        QTest::newRow("a shift not in the open period")
            << change << u"last-period"_s << u"2026/03/20 9:00"_s << u"2026/03/20 17:00"_s << reason
            << u"締め済みの期間の勤務は修正できません"_s;
        QTest::newRow("the opening balance") << CorrectionKind::Withdraw << u"balance"_s
                                             << QString() << QString() << reason << u"繰越の合計"_s;
        QTest::newRow("an already withdrawn shift")
            << change << u"withdrawn"_s << u"2026/04/02 9:00"_s << u"2026/04/02 18:00"_s << reason
            << u"「取消を戻す」を押してください"_s;
        QTest::newRow("restoring a shift that counts")
            << CorrectionKind::Restore << u"day1"_s << QString() << QString() << reason
            << u"取り消されていないため"_s;
        // One minute is enough for an overlap, where beginning at 17:00 is not one.
        QTest::newRow("begins a minute before another ends")
            << add << QString() << u"2026/04/01 16:59"_s << u"2026/04/01 18:00"_s << reason
            << u"重なっています"_s;
        QTest::newRow("a clock-out still to come")
            << add << QString() << u"2026/04/03 9:00"_s << u"2099/04/03 17:00"_s << reason
            << u"退勤の日時（2099/04/03 17:00:00）がまだ来ていません"_s;
        // One minute after the present of 10:00, and checked although there is no clock-out to
        // compare with.
        QTest::newRow("a clock-in still to come, the shift left open")
            << change << u"open"_s << u"2026/04/10 10:01"_s << QString() << reason
            << u"出勤の日時（2026/04/10 10:01:00）がまだ来ていません"_s;
        // The reason is an ordinary space and a full-width one, which together still count as
        // blank.
        QTest::newRow("no reason") << change << u"day1"_s << u"2026/04/01 9:00"_s
                                   << u"2026/04/01 18:00"_s << u" 　"_s << u"修正の理由を入力"_s;
    }
    void badInputIsRefused() {
        QFETCH(CorrectionKind, kind);
        QFETCH(QString, id);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, reason);
        QFETCH(QString, problem);
        // Calls planCorrection directly because the reason varies here, and with the default
        // limit, which none of these refusals depends on.
        const CorrectionPlan refused =
            planCorrection({kind, id, in, out, reason}, slotLedger(), {}, kNow);
        QVERIFY(!refused);
        // Looks for a part of the notice, so that each input is known to be refused for its own
        // cause and not for another.
        QVERIFY2(refused.problem.contains(problem), qPrintable(refused.problem));
    }

    void theTrailReadsAsTheScreenShowsMoments() {
        const QList<Correction> trail{
            {u"c1"_s, u"s"_s, jst(4, 10, 10, 0), u"added"_s, {}, {}, u"打刻忘れ"_s},
            {u"c2"_s, u"s"_s, jst(4, 11, 8, 30), u"clock_out"_s, jst(4, 1, 17, 0), jst(4, 1, 18, 0),
             u"残業"_s},
            {u"c3"_s, u"s"_s, jst(4, 11, 8, 31), u"minutes"_s, u"480"_s, u"470"_s, u"休憩"_s},
            // A field this version has no caption for reads by its stored name.
            {u"c4"_s, u"s"_s, jst(4, 11, 8, 32), u"break_note"_s, {}, u"昼"_s, u"追記"_s}};
        // One row for each record, in the same order. Moments are shown in the owner's form and
        // minutes as stored. A missing old value reads as none, but the record of an added shift
        // leaves both values empty.
        QCOMPARE(trailRows(trail),
                 (QList<TrailRow>{{u"2026/04/10 10:00:00"_s, u"追加"_s, {}, {}, u"打刻忘れ"_s},
                                  {u"2026/04/11 8:30:00"_s, u"退勤"_s, u"2026/04/01 17:00:00"_s,
                                   u"2026/04/01 18:00:00"_s, u"残業"_s},
                                  {u"2026/04/11 8:31:00"_s, u"分"_s, u"480"_s, u"470"_s, u"休憩"_s},
                                  {u"2026/04/11 8:32:00"_s, u"break_note"_s, u"（なし）"_s, u"昼"_s,
                                   u"追記"_s}}));
    }
};

// Needs no GUI application, as the corrections are planned on plain values.
QTEST_GUILESS_MAIN(CorrectionsTest)
#include "test_corrections.moc"
