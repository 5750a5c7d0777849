/*
 * Shows one employee's shifts of a chosen period and lets the owner correct them, look up their
 * correction history and answer employees' requests to fix a punch. load() fills the two combos
 * and ends in showSlot(), the one place that reads rows into shownRows and draws them; the edits,
 * the buttons and both dialogs work from that list and from m_openRequests. A correction is
 * planned, confirmed with its effect on the pay, committed in one batch and then written to the
 * log, after which showSlot() reads again. Accepting a request takes the same path, with
 * m_accepting telling correct() which request the commit also answers.
 */
#include "ledgerscreen.h"

#include "clock/books.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "payroll/payrollgrid.h"
#include "payroll/periodexport.h"
#include "payroll/shiftmarks.h"
#include "store/requests.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

namespace colour = ui::colour;

// Positions are left, top, width and height in twips. The plain int sizes of the two dialogs are
// twips as well and go through ui::px() where the dialogs are built.
struct Layout {
    int width, height;
    ui::Twips employeeLabel, employeeCombo, periodLabel, periodCombo, shiftTable;
    ui::Twips clockInLabel, clockInEdit, clockOutLabel, clockOutEdit, momentHintLabel, reasonLabel,
        reasonEdit;
    ui::Twips changeButton, addButton, withdrawButton, trailButton, backButton;
    ui::Twips restoreButton;           // beside the trail
    ui::Twips requestsButton;          // the employees' requests, right of the employee
    int requestsWidth, requestsHeight; // their window
    int trailWidth, trailHeight;       // the trail's window
};
// The right edges line up at 10380, 120 short of the width: the table is 120 + 10260, 戻る is 9045 +
// 1335 and 修正依頼 is 8505 + 1875. The lower buttons step by 1440, a width of 1335 and a gap of 105.
// Designated initialisers must keep the order of the struct's fields, so a new field goes in the
// same place in both.
constexpr Layout kLayout{.width = 10500,
                         .height = 6420,
                         .employeeLabel = {120, 120, 975, 315},
                         .employeeCombo = {1200, 120, 2055, 315},
                         .periodLabel = {3480, 120, 735, 315},
                         .periodCombo = {4320, 120, 3855, 315},
                         .shiftTable = {120, 600, 10260, 3600},
                         .clockInLabel = {120, 4320, 735, 315},
                         .clockInEdit = {900, 4320, 2055, 315},
                         .clockOutLabel = {3120, 4320, 735, 315},
                         .clockOutEdit = {3900, 4320, 2055, 315},
                         .momentHintLabel = {120, 4740, 10260, 315},
                         .reasonLabel = {120, 5160, 735, 315},
                         .reasonEdit = {900, 5160, 5055, 315},
                         .changeButton = {120, 5760, 1335, 495},
                         .addButton = {1560, 5760, 1335, 495},
                         .withdrawButton = {3000, 5760, 1335, 495},
                         .trailButton = {4440, 5760, 1335, 495},
                         .backButton = {9045, 5760, 1335, 495},
                         .restoreButton = {5880, 5760, 1335, 495},
                         .requestsButton = {8505, 120, 1875, 315},
                         .requestsWidth = 9000,
                         .requestsHeight = 4200,
                         .trailWidth = 9000,
                         .trailHeight = 3600};

// The trail's columns, with their widths in pixels; the reason takes the rest.
const struct {
    // The order must match cells[] in showTrail(), which fills the columns by index; nothing ties
    // the two lists together at compile time.
    const char16_t* header;
    int width;
} kTrailColumns[] = {{u"日時", 150}, {u"項目", 90}, {u"前", 130}, {u"後", 130}, {u"理由", 100}};

// The list's columns, with their widths in pixels.
const struct {
    // showSlot() fills these by index from its own cells[], so a column added, dropped or moved
    // here needs the same change there. The last width gives way to the stretched last section.
    const char16_t* header;
    int width;
} kColumns[] = {{u"日付", 85},          {u"出勤", 70}, {u"出勤（丸め）", 90}, {u"退勤", 110},
                {u"退勤（丸め）", 110}, {u"分", 55},   {u"状態", 140}};

// The requests' columns, with their widths in pixels; the reason takes the rest.
const struct {
    // Paired by index with cells[] in the fill lambda of showRequests().
    const char16_t* header;
    int width;
} kRequestColumns[] = {
    {u"依頼日時", 150}, {u"従業員", 110}, {u"打刻", 50}, {u"本当の時刻", 130}, {u"理由", 100}};

// A moment's time of day, with its date where it is not the shift's day.
QString momentCell(const QString& stored, const QDate& day) {
    // Text that does not parse as a moment, such as the empty clock-out of an open shift, gives an
    // empty cell.
    const auto moment = isoMoment(stored);
    if (!moment)
        return {};
    // For a night shift from 22:00 on the 3rd to 05:00 on the 4th the day is the 3rd, so the
    // clock-in shows as a time alone and the clock-out carries its date.
    return moment->date() == day ? timeText(moment->time()) : momentText(*moment);
}

// The shift's marks, with the open request that asks about it first.
QString flagsText(const ShiftRow& row, bool requested) {
    const QString marks = shiftMarksText(row);
    if (!requested)
        return marks;
    // The separator is added only when marks follow it, so a requested shift without marks reads
    // 修正依頼 with no trailing dot.
    return marks.isEmpty() ? u"修正依頼"_s : u"修正依頼・"_s + marks;
}

QLabel* addCaption(QWidget* parent, const char* name, const QString& text, const ui::Twips& at) {
    QLabel* label = ui::addBorderedLabel(parent, name, text, at, colour::lightRed);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ShiftLedgerScreen::ShiftLedgerScreen(ScreenContext& context)
    : Screen(context, ScreenId::ShiftLedger) {
    ui::setupFixedWindow(this, u"勤務記録"_s, kLayout.width, kLayout.height);

    employeeLabel = addCaption(this, "employeeLabel", u"従業員"_s, kLayout.employeeLabel);
    employeeCombo = new QComboBox(this);
    employeeCombo->setObjectName(u"employeeCombo"_s);
    ui::place(employeeCombo, kLayout.employeeCombo);
    periodLabel = addCaption(this, "periodLabel", u"期間"_s, kLayout.periodLabel);
    periodCombo = new QComboBox(this);
    periodCombo->setObjectName(u"periodCombo"_s);
    ui::place(periodCombo, kLayout.periodCombo);

    // Starts without rows; showSlot() sets the row count on each redraw.
    shiftTable = new QTableWidget(0, int(std::size(kColumns)), this);
    shiftTable->setObjectName(u"shiftTable"_s);
    ui::place(shiftTable, kLayout.shiftTable);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        shiftTable->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromUtf16(kColumns[c].header)));
        shiftTable->setColumnWidth(c, kColumns[c].width);
    }
    shiftTable->verticalHeader()->hide();
    shiftTable->horizontalHeader()->setStretchLastSection(true);
    // Whole rows, one at a time: selectedRow() turns the current row straight into an index of
    // shownRows, so a selection has to mean exactly one shift.
    shiftTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    shiftTable->setSelectionMode(QAbstractItemView::SingleSelection);
    shiftTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    clockInLabel = addCaption(this, "clockInLabel", u"出勤"_s, kLayout.clockInLabel);
    clockInEdit = ui::addLineEdit(this, "clockInEdit", kLayout.clockInEdit);
    clockOutLabel = addCaption(this, "clockOutLabel", u"退勤"_s, kLayout.clockOutLabel);
    clockOutEdit = ui::addLineEdit(this, "clockOutEdit", kLayout.clockOutEdit);
    for (QLineEdit* edit : {clockInEdit, clockOutEdit})
        ui::setAmountInput(edit);

    momentHintLabel = ui::addLabel(
        this, "momentHintLabel",
        u"日時は「"_s + ownerMomentExample() +
            u"」の形で入力します（時刻だけなら勤務の日）。退勤を空けると未退勤のままです。"_s,
        kLayout.momentHintLabel);
    ui::setTextColour(momentHintLabel, colour::white);
    reasonLabel = addCaption(this, "reasonLabel", u"理由"_s, kLayout.reasonLabel);
    reasonEdit = ui::addLineEdit(this, "reasonEdit", kLayout.reasonEdit);
    ui::setNameInput(reasonEdit);
    for (QLineEdit* edit : {clockInEdit, clockOutEdit, reasonEdit})
        ui::selectAllOnFocus(edit);

    changeButton = ui::addButton(this, "changeButton", u"変更"_s, kLayout.changeButton);
    addButton = ui::addButton(this, "addButton", u"追加"_s, kLayout.addButton);
    withdrawButton = ui::addButton(this, "withdrawButton", u"取消"_s, kLayout.withdrawButton);
    trailButton = ui::addButton(this, "trailButton", u"履歴"_s, kLayout.trailButton);
    backButton = ui::addButton(this, "backButton", u"戻る"_s, kLayout.backButton);
    restoreButton = ui::addButton(this, "restoreButton", u"取消を戻す"_s, kLayout.restoreButton);
    requestsButton = ui::addButton(this, "requestsButton", u"修正依頼"_s, kLayout.requestsButton);

    // Both combos are wired before load() fills them, which is why load() blocks their signals
    // while it adds items. The index the signal carries is dropped; the slots read the combos
    // themselves.
    connect(employeeCombo, &QComboBox::currentIndexChanged, this, &ShiftLedgerScreen::showSlot);
    connect(periodCombo, &QComboBox::currentIndexChanged, this, &ShiftLedgerScreen::showPeriod);
    connect(shiftTable, &QTableWidget::itemSelectionChanged, this, &ShiftLedgerScreen::selectRow);
    connect(changeButton, &QPushButton::clicked, this, [this] { correct(CorrectionKind::Change); });
    connect(addButton, &QPushButton::clicked, this, [this] { correct(CorrectionKind::Add); });
    connect(withdrawButton, &QPushButton::clicked, this,
            [this] { correct(CorrectionKind::Withdraw); });
    connect(restoreButton, &QPushButton::clicked, this,
            [this] { correct(CorrectionKind::Restore); });
    connect(trailButton, &QPushButton::clicked, this, &ShiftLedgerScreen::showTrail);
    connect(requestsButton, &QPushButton::clicked, this, &ShiftLedgerScreen::showRequests);
    connect(backButton, &QPushButton::clicked, this, &ShiftLedgerScreen::back);
}

// Items are appended to the combos without clearing them first, so this counts on running once for
// a screen. The order matters: names and the open period first, then the period list, then the
// employees, and showSlot() last because it needs all of them.
void ShiftLedgerScreen::load() {
    const SettingsStore& store = m_ctx.store;
    Result read;
    // Slots count from 1 and m_names from 0, so slot k is kept at k - 1 here and wherever a name
    // is looked up.
    for (int k = 1; k <= keys::kSlotCount; ++k)
        m_names[size_t(k - 1)] = store.readValue(keys::name(k), read);
    m_rules.overLongHours = overLongLimitHours(store.readValue(keys::overLongLimit(), read));
    m_period = store.ledger().openPeriod(read);
    if (!loaded(read)) {
        // Corrections on a ledger that was not read would be planned on nothing.
        for (QPushButton* button :
             {changeButton, addButton, withdrawButton, restoreButton, trailButton, requestsButton})
            button->setEnabled(false);
        // The combos are still empty here, so selectedSlot() gives 0 and showSlot() and correct()
        // return at once.
        return;
    }
    // The open period, then the closed ones by their dates, newest first.
    QList<Period> closed = store.ledger().periods(read);
    // If the closed periods can't be read the screen still works on the open one, which is already
    // in m_period.
    if (!loaded(read))
        closed.clear();
    // The first item added to an empty combo becomes current and would emit currentIndexChanged,
    // running showPeriod() before the employees are in.
    const QSignalBlocker quietPeriods(periodCombo);
    // m_periods runs parallel to periodCombo: the same index in both, with the open period at 0.
    // showsOpenPeriod() and showSlot() rely on this, so an item added to one must be added to the
    // other.
    m_periods = {m_period};
    periodCombo->addItem(u"今の期間（"_s + periodDaysCaption(m_period) + u"）"_s);
    for (auto it = closed.crbegin(); it != closed.crend(); ++it)
        if (!it->isOpen()) {
            // An open period in the list is passed over, since the open one already stands at
            // index 0.
            m_periods.append(*it);
            periodCombo->addItem(closedPeriodCaption(*it));
        }

    // The first employee with a shift still to check comes up first.
    QList<ShiftRow> open = store.ledger().shifts(m_period.id, read);
    // 0 stands for nobody, as slots begin at 1. The loop keeps the lowest slot that qualifies:
    // rows to check in slots 4, 2 and 7 give 2. The range test stands before the m_names lookup so
    // that a slot outside the array never indexes it.
    int first = 0;
    for (const ShiftRow& row : std::as_const(open))
        if (!row.withdrawn && (row.open || row.overLong) && row.slot >= 1 &&
            row.slot <= keys::kSlotCount && !m_names[size_t(row.slot - 1)].isEmpty() &&
            (first == 0 || row.slot < first))
            first = row.slot;
    const QSignalBlocker quiet(employeeCombo);
    // Slots without a name are left out, so a combo index is not a slot number. The slot travels
    // as the item's data: with names in slots 1 and 3 only, the indexes are 0 and 1 and the data 1
    // and 3.
    for (int k = 1; k <= keys::kSlotCount; ++k)
        if (!m_names[size_t(k - 1)].isEmpty())
            employeeCombo->addItem(m_names[size_t(k - 1)], k);
    if (first != 0)
        employeeCombo->setCurrentIndex(employeeCombo->findData(first));
    // Called by hand because the employee combo's signals are still blocked, so choosing an
    // employee above drew nothing.
    showSlot();
}

bool ShiftLedgerScreen::showsOpenPeriod() const {
    // An index of -1, an empty combo, counts as the open period too, matching the clamp to 0 in
    // showSlot().
    return periodCombo->currentIndex() <= 0;
}

void ShiftLedgerScreen::showPeriod() {
    // A closed period can no longer be corrected: it was paid as it stands.
    for (QPushButton* button : {changeButton, addButton, withdrawButton})
        button->setEnabled(showsOpenPeriod());
    // Read-only rather than disabled, so the moments of a paid shift can still be selected and
    // copied.
    for (QLineEdit* edit : {clockInEdit, clockOutEdit, reasonEdit})
        edit->setReadOnly(!showsOpenPeriod());
    showSlot();
}

// Gives 0 when no employee is chosen; callers test for it before using slot - 1 as an index.
int ShiftLedgerScreen::selectedSlot() const {
    return employeeCombo->currentIndex() < 0 ? 0 : employeeCombo->currentData().toInt();
}

// The pointer leads into shownRows and holds only until showSlot() refills that list, so don't
// keep it across a redraw. The selection is tested as well as the current row, because a table can
// have a current row with nothing selected.
const ShiftRow* ShiftLedgerScreen::selectedRow() const {
    const int index = shiftTable->currentRow();
    return index >= 0 && index < shownRows.size() && !shiftTable->selectedItems().isEmpty()
               ? &shownRows[index]
               : nullptr;
}

// Empties the table, the list and the two moment edits before reading, so an early return leaves
// no shift of the previous employee on show. The reason is left as typed; correct() clears it
// after a commit.
void ShiftLedgerScreen::showSlot() {
    shiftTable->setRowCount(0);
    shownRows.clear();
    clockInEdit->clear();
    clockOutEdit->clear();
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    Result read;
    const Ledger& ledger = m_ctx.store.ledger();
    // value() returns a copy, whose life the const reference extends to the end of the function;
    // an index outside the list falls back to the open period.
    const Period& shown = m_periods.value(std::max(periodCombo->currentIndex(), 0), m_period);
    shownRows = ledger.shifts(shown.id, slot, read);
    // A shift left open across the reset is the open period's to finish.
    if (const auto open = ledger.openShift(slot, read);
        showsOpenPeriod() && open && open->periodId != m_period.id)
        shownRows.prepend(*open);
    // These are the open requests as a whole, not just the chosen employee's, so the count on the
    // button stays the same from one employee to the next.
    m_openRequests = m_ctx.store.requests().open(read);
    requestedShifts.clear();
    for (const RequestRow& asked : std::as_const(m_openRequests))
        if (!asked.shiftId.isEmpty())
            requestedShifts.insert(asked.shiftId);
    requestsButton->setText(u"修正依頼（"_s + QString::number(m_openRequests.size()) + u"）"_s);
    // One Result gathers the reads of the shifts, the open shift and the requests and is checked
    // once. On failure the rows are dropped, so that no correction is planned on a partial list.
    if (!loaded(read)) {
        shownRows.clear();
        return;
    }
    shiftTable->setRowCount(int(shownRows.size()));
    for (int r = 0; r < shownRows.size(); ++r) {
        const ShiftRow& row = shownRows[r];
        const auto in = isoMoment(row.clockIn);
        const auto out = isoMoment(row.clockOut);
        // The shift's day is that of the clock-in, or of the clock-out where there is no clock-in.
        // With neither, the date cell stays blank.
        const QDate day = in ? in->date() : out ? out->date() : QDate();
        const QString cells[] = {day.isValid() ? shortDateText(day) : QString(),
                                 momentCell(row.clockIn, day),
                                 momentCell(row.roundedIn, day),
                                 momentCell(row.clockOut, day),
                                 momentCell(row.roundedOut, day),
                                 numberToText(row.minutes),
                                 flagsText(row, requestedShifts.contains(row.id))};
        // What the owner must look at stands out; what no longer counts is
        // greyed.
        const QColor fill = row.withdrawn ? colour::lightGrey
                            : row.open || row.overLong || requestedShifts.contains(row.id)
                                ? colour::lightRed
                                : colour::white;
        for (int c = 0; c < int(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setBackground(fill);
            shiftTable->setItem(r, c, item);
        }
    }
}

void ShiftLedgerScreen::selectRow() {
    const ShiftRow* row = selectedRow();
    // The edits take the punched moments, not the rounded ones. With no row selected both are
    // emptied.
    clockInEdit->setText(row ? ownerMomentText(row->clockIn) : QString());
    clockOutEdit->setText(row ? ownerMomentText(row->clockOut) : QString());
}

QString ShiftLedgerScreen::effectText(const ShiftRow* old, const CorrectionPlan& plan, int slot,
                                      const QDate& today) const {
    // A withdrawn row counts 0 whatever minutes it still holds: with 480 minutes on both sides and
    // only plan.row withdrawn, the text reads 480分 → 0分.
    const auto counted = [](const ShiftRow& row) { return row.withdrawn ? 0.0 : row.minutes; };
    const double before = old ? counted(*old) : 0.0;
    QString text = u"この勤務："_s + numberToText(before) + u"分 → "_s +
                   numberToText(counted(plan.row)) + u"分"_s;
    // The pay as the payroll will show it, from the one computation.
    const PayrollInputs inputs = readPayrollInputs(m_ctx.store, today);
    // Without the payroll's inputs the question still names the change in minutes and leaves out
    // the pay.
    if (!inputs.read)
        return text;
    const PayEffect effect = payEffect(inputs, slot, plan.row, plan.totals);
    return text + u"（期間の勤務時間 "_s + effect.before.hours + u" → "_s + effect.after.hours +
           u"、給料計 "_s + effect.before.pay + u" → "_s + effect.after.pay + u"円）"_s;
}

// Nothing is stored until the plan holds and the questions are answered yes; each earlier return
// leaves the store and the typed text as they were.
void ShiftLedgerScreen::correct(CorrectionKind kind) {
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    const ShiftRow* selected = selectedRow();
    if (kind != CorrectionKind::Add && !selected) {
        m_ctx.messages.notice(u"修正する勤務を一覧から選んでください。"_s);
        return;
    }
    // Read once, so the plan, the correction and the answer to a request carry the same moment
    // however long the questions stay open.
    const QDateTime now = m_ctx.clock.now();
    const QString name = m_names[size_t(slot - 1)];
    const CorrectionRequest request{kind, selected ? selected->id : QString(), clockInEdit->text(),
                                    clockOutEdit->text(), reasonEdit->text()};
    const CorrectionPlan plan =
        planCorrection(request, {slot, name, m_period, shownRows}, m_rules, now);
    if (!plan) {
        m_ctx.messages.notice(plan.problem, NoticeIcon::Warning);
        return;
    }
    // Each text is cut where します completes it: 勤務を取り消 becomes 勤務を取り消します, and 勤務の取消を戻 becomes
    // 勤務の取消を戻します. A new kind needs a stem that joins the same way.
    const QString what = kind == CorrectionKind::Add       ? u"勤務を追加"_s
                         : kind == CorrectionKind::Change  ? u"勤務を変更"_s
                         : kind == CorrectionKind::Restore ? u"勤務の取消を戻"_s
                                                           : u"勤務を取り消"_s;
    if (!m_ctx.messages.confirm(name + u"さんの"_s + what + u"します。\n"_s + plan.record.before +
                                    u" → "_s + plan.record.after + u"\n"_s +
                                    effectText(selected, plan, slot, now.date()) +
                                    u"\nよろしいですか？"_s,
                                u"修正確認"_s))
        return;

    // Asked once more where the length looks like a typo, naming it.
    if (!plan.doubt.isEmpty() &&
        !m_ctx.messages.confirm(plan.doubt + u"\nこのまま修正しますか？"_s, u"修正確認"_s))
        return;

    // The store books the change first, with the log record it now owes; the
    // record is written after, so the log never tells of a change the store
    // lacks. One a crash or a full disk keeps from the log is written at the
    // next start.
    SettingsStore::Batch batch(m_ctx.store);
    const OwedLogRecord owed =
        fillCorrection(batch, m_ctx.store.ledger(), request, plan, name, now);
    // A request the owner accepts is answered in the same commit.
    if (m_accepting)
        m_ctx.store.requests().answer(batch, *m_accepting, RequestRow::State::Accepted,
                                      isoMomentText(now), {});
    // A failed commit keeps the edits and the reason, so the owner can try again without typing
    // them anew.
    if (!commit(batch))
        return;
    if (const Result logged = deliverLogRecord(m_ctx.store, m_ctx.logDir, owed, false); !logged)
        m_ctx.messages.notice(u"修正は保存しましたが、出退勤記録ファイルに書き込めませんでした。"
                              u"次に起動するときに書き込みます。\n"_s +
                                  logged.error,
                              NoticeIcon::Warning);
    reasonEdit->clear();
    // shownRows still holds the row as it was before the change, and the next correction is
    // planned on that list.
    showSlot();
}

void ShiftLedgerScreen::showTrail() {
    const ShiftRow* row = selectedRow();
    if (!row) {
        m_ctx.messages.notice(u"履歴を見る勤務を一覧から選んでください。"_s);
        return;
    }
    Result read;
    const QList<Correction> trail = m_ctx.store.ledger().trail(row->id, read);
    if (!loaded(read))
        return;
    if (trail.isEmpty()) {
        m_ctx.messages.notice(u"この勤務には修正の記録がありません。"_s);
        return;
    }
    // Its own window over this one, closed by 閉じる or Esc.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"trailDialog"_s);
    // open() below returns at once while the window stays up, so nothing here can delete it; it
    // deletes itself on closing and takes its table, button and layout along.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"履歴"_s);
    dialog->setFixedSize(ui::px(kLayout.trailWidth), ui::px(kLayout.trailHeight));
    ui::fixFrame(dialog);
    auto* table = new QTableWidget(0, int(std::size(kTrailColumns)), dialog);
    table->setObjectName(u"trailTable"_s);
    for (int c = 0; c < int(std::size(kTrailColumns)); ++c) {
        table->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromUtf16(kTrailColumns[c].header)));
        table->setColumnWidth(c, kTrailColumns[c].width);
    }
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(true);
    const QList<TrailRow> rows = trailRows(trail);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QString cells[] = {rows[r].when, rows[r].what, rows[r].before, rows[r].after,
                                 rows[r].reason};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            table->setItem(r, c, item);
        }
    }
    // Comes after the cells are filled, since the heights are worked out from their wrapped text.
    table->resizeRowsToContents();
    auto* close = new QPushButton(u"閉じる"_s, dialog);
    close->setObjectName(u"closeButton"_s);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog->open();
}

void ShiftLedgerScreen::showRequests() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"requestsDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"修正依頼"_s);
    dialog->setFixedSize(ui::px(kLayout.requestsWidth), ui::px(kLayout.requestsHeight));
    ui::fixFrame(dialog);
    auto* table = new QTableWidget(0, int(std::size(kRequestColumns)), dialog);
    table->setObjectName(u"requestsTable"_s);
    for (int c = 0; c < int(std::size(kRequestColumns)); ++c) {
        table->setHorizontalHeaderItem(
            c, new QTableWidgetItem(QString::fromUtf16(kRequestColumns[c].header)));
        table->setColumnWidth(c, kRequestColumns[c].width);
    }
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* answerLabel = new QLabel(u"却下の理由"_s, dialog);
    auto* answer = new QLineEdit(dialog);
    answer->setObjectName(u"answerEdit"_s);
    ui::setNameInput(answer);
    auto* accept = new QPushButton(u"承認"_s, dialog);
    accept->setObjectName(u"acceptButton"_s);
    accept->setToolTip(u"依頼の時刻で勤務を変更します（理由と修正の記録が残ります）。"_s);
    auto* decline = new QPushButton(u"却下"_s, dialog);
    decline->setObjectName(u"declineButton"_s);
    auto* close = new QPushButton(u"閉じる"_s, dialog);
    close->setObjectName(u"closeButton"_s);

    // Table row r is m_openRequests[r], which chosen() relies on, so this must run again whenever
    // that list may have changed. Both lambdas hold plain pointers and are copied into the
    // connections, which end with the dialog as their context object.
    const auto fill = [this, table] {
        table->setRowCount(int(m_openRequests.size()));
        for (int r = 0; r < m_openRequests.size(); ++r) {
            const RequestRow& asked = m_openRequests[r];
            const QString cells[] = {ownerMomentText(asked.askedAt), asked.name,
                                     asked.punch == RequestRow::Punch::ClockIn ? u"出勤"_s
                                                                               : u"退勤"_s,
                                     ownerMomentText(asked.moment), asked.reason};
            for (int c = 0; c < int(std::size(cells)); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setToolTip(cells[c]);
                table->setItem(r, c, item);
            }
        }
    };
    // Returns a copy on purpose: accepting or declining runs showSlot(), which replaces
    // m_openRequests while the request is still in use, and a reference into the list would
    // dangle.
    const auto chosen = [this, table]() -> std::optional<RequestRow> {
        const int r = table->currentRow();
        if (r < 0 || r >= m_openRequests.size() || table->selectedItems().isEmpty()) {
            m_ctx.messages.notice(u"修正依頼を一覧から選んでください。"_s);
            return std::nullopt;
        }
        return m_openRequests[r];
    };
    connect(accept, &QPushButton::clicked, dialog, [this, chosen, fill] {
        if (const auto asked = chosen()) {
            acceptRequest(*asked);
            fill();
        }
    });
    connect(decline, &QPushButton::clicked, dialog, [this, chosen, fill, answer] {
        if (const auto asked = chosen()) {
            declineRequest(*asked, answer->text());
            answer->clear();
            fill();
        }
    });
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    fill();

    auto* layout = new QGridLayout(dialog);
    layout->addWidget(table, 0, 0, 1, 5);
    layout->addWidget(answerLabel, 1, 0);
    layout->addWidget(answer, 1, 1, 1, 4);
    layout->addWidget(accept, 2, 2);
    layout->addWidget(decline, 2, 3);
    layout->addWidget(close, 2, 4);
    dialog->open();
}

void ShiftLedgerScreen::acceptRequest(const RequestRow& asked) {
    // The request's shift, shown and chosen, with the asked time in place of
    // the punched one: the change goes through as any change does, with the
    // question, the trail and the employee's log.
    const int index = employeeCombo->findData(asked.slot);
    if (index < 0 || asked.shiftId.isEmpty()) {
        m_ctx.messages.notice(u"この依頼には直す勤務がありません。"
                              u"「追加」で勤務を入れてから、依頼を却下してください。"_s,
                              NoticeIcon::Warning);
        return;
    }
    // Emits a change, and so redraws, only if the index differs. The call after it makes sure the
    // rows are fresh when the employee was already the chosen one.
    employeeCombo->setCurrentIndex(index);
    showSlot();
    int row = -1;
    for (int r = 0; r < shownRows.size(); ++r)
        if (shownRows[r].id == asked.shiftId)
            row = r;
    if (row < 0) {
        m_ctx.messages.notice(u"依頼の勤務はいまの締め期間にないため、直せません。"
                              u"依頼を却下してください。"_s,
                              NoticeIcon::Warning);
        return;
    }
    // Selecting the row makes selectRow() fill both edits with the stored moments, so the asked
    // time has to be set after it. For a shift of 09:00 to 17:00 with a clock-out of 18:00 asked
    // for, the edits end as 09:00 and 18:00.
    shiftTable->selectRow(row);
    (asked.punch == RequestRow::Punch::ClockIn ? clockInEdit : clockOutEdit)
        ->setText(ownerMomentText(asked.moment));
    reasonEdit->setText(u"修正依頼："_s + asked.reason);
    // Set only around correct() and reset whatever came of it. If it stayed set after the owner
    // said no, the next ordinary correction would mark this request as accepted.
    m_accepting = asked.id;
    correct(CorrectionKind::Change);
    m_accepting.reset();
    showSlot();
}

// Changes no shift: only the answer and its reason are stored. A reason of spaces alone counts as
// empty, and the text is stored trimmed.
void ShiftLedgerScreen::declineRequest(const RequestRow& asked, const QString& answer) {
    if (answer.trimmed().isEmpty()) {
        m_ctx.messages.notice(u"却下の理由を入力してください。理由は依頼とともに残ります。"_s);
        return;
    }
    SettingsStore::Batch batch(m_ctx.store);
    m_ctx.store.requests().answer(batch, asked.id, RequestRow::State::Declined,
                                  isoMomentText(m_ctx.clock.now()), answer.trimmed());
    if (commit(batch))
        showSlot();
}

void ShiftLedgerScreen::keyPressEvent(QKeyEvent* event) {
    // Esc leaves as 戻る does (the trail's window and the questions close on
    // Esc as their キャンセル would, by themselves).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        back();
        return;
    }
    Screen::keyPressEvent(event);
}

void ShiftLedgerScreen::back() {
    // The next line still reads m_ctx from this object, so close() must not destroy the screen
    // before it returns.
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::Payroll);
}

} // namespace quillo
