/*
 * Shows one employee's paid leave and records days taken, grants and withdrawals. load reads the
 * names, wages, schedules and open period once, then showSlot rebuilds the summary and both tables
 * for the selected employee and keeps the sheet behind them in shownSheet. record and withdraw
 * plan their change in a batch and pass it with the check's result to save, which commits it and
 * calls showSlot again. The row numbers of the record table are indexes into shownSheet.records,
 * so the table and the sheet must change together.
 */
#include "leavescreen.h"

#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/textconv.h"
#include "payroll/payrollgrid.h"
#include "store/ledger.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

namespace colour = ui::colour;

struct Layout {
    int width, height;
    ui::Twips employeeLabel, employeeCombo, summaryLabel, grantTable, recordTable;
    ui::Twips dayLabel, dayEdit, halfDayCheck, daysLabel, daysEdit, reasonLabel, reasonEdit;
    ui::Twips takeButton, grantButton, withdrawButton, backButton;
};
// Each rectangle reads left, top, width, height. The tables start at 120 and are 10260 wide, so
// they end at 10380 and leave 120 before the right edge at 10500; the back button ends at 10380
// too.
constexpr Layout kLayout{.width = 10500,
                         .height = 7620,
                         .employeeLabel = {120, 120, 975, 315},
                         .employeeCombo = {1200, 120, 2055, 315},
                         .summaryLabel = {120, 540, 10260, 735},
                         .grantTable = {120, 1380, 10260, 2055},
                         .recordTable = {120, 3540, 10260, 2055},
                         .dayLabel = {120, 5760, 735, 315},
                         .dayEdit = {900, 5760, 1575, 315},
                         .halfDayCheck = {2580, 5760, 975, 315},
                         .daysLabel = {3720, 5760, 1095, 315},
                         .daysEdit = {4860, 5760, 855, 315},
                         .reasonLabel = {120, 6180, 735, 315},
                         .reasonEdit = {900, 6180, 5055, 315},
                         .takeButton = {120, 6900, 1575, 495},
                         .grantButton = {1800, 6900, 1575, 495},
                         .withdrawButton = {3480, 6900, 1335, 495},
                         .backButton = {9045, 6900, 1335, 495}};

struct Column {
    const char16_t* header;
    int width;
};
// The order must match the cells showSlot appends to each row, since fillTable places them by
// position. The last column has no header and tells where a grant came from, or why there was
// none.
const Column kGrantColumns[] = {{u"基準日", 90}, {u"付与", 60}, {u"出勤率", 150},  {u"使用", 60},
                                {u"失効", 60},   {u"残", 60},   {u"有効期限", 90}, {u"", 80}};
const Column kRecordColumns[] = {
    {u"日付", 90}, {u"内容", 60}, {u"日数", 60}, {u"理由", 360}, {u"状態", 60}};

QString days(int halfDays) {
    return leaveDaysText(halfDays) + u"日"_s;
}

// Both digits come from the rounded-down per mille, so no floating point can lift a rate to the
// limit: 104 of 130 days is 800 and reads 80.0%, 103 of 130 is 792 and reads 79.2%.
QString rateText(const Attendance& a) {
    if (!a.known)
        return u"記録なし"_s;
    return QString::number(a.perMille() / 10) + u'.' + QString::number(a.perMille() % 10) +
           u"%（"_s + QString::number(a.attendedDays) + u'/' + QString::number(a.scheduledDays) +
           u"日）"_s;
}

// "2025/10/06" as typed, one- or two-digit months and days.
QDate typedDay(const QString& text) {
    // Text that does not fit the form gives an invalid date, which record tests before it opens a
    // batch.
    return QDate::fromString(text.trimmed(), u"yyyy/M/d"_s);
}

// "5" or "4.5" days as half days; 0 when it is neither.
int typedHalfDays(const QString& text) {
    static const QRegularExpression form(u"^(\\d{1,3})(\\.(0|5))?$"_s);
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // Doubling the whole days leaves room for the half: "4.5" gives 4 × 2 + 1 = 9 and "5.0" gives
    // 10. A typed "0" gives 0 as well, the same as text that does not match.
    return m.hasMatch() ? m.captured(1).toInt() * 2 + (m.captured(3) == u"5"_s) : 0;
}

// The table takes ownership of each item set into it. A row with no entry in greyed is drawn
// white, because value() falls back to false.
void fillTable(QTableWidget* table, const QList<QStringList>& rows, const QList<bool>& greyed) {
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setBackground(greyed.value(r) ? colour::lightGrey : colour::white);
            table->setItem(r, c, item);
        }
}

// N is deduced from the array, so the number of columns follows the header list.
template <size_t N>
QTableWidget* addTable(QWidget* parent, const char* name, const Column (&columns)[N],
                       const ui::Twips& at) {
    auto* table = new QTableWidget(0, int(N), parent);
    table->setObjectName(QString::fromLatin1(name));
    ui::place(table, at);
    for (int c = 0; c < int(N); ++c) {
        table->setHorizontalHeaderItem(c,
                                       new QTableWidgetItem(QString::fromUtf16(columns[c].header)));
        table->setColumnWidth(c, columns[c].width);
    }
    table->verticalHeader()->hide();
    // The last column stretches over the width left, so its own width in the column list does not
    // decide how wide it is drawn.
    table->horizontalHeader()->setStretchLastSection(true);
    // withdraw acts on one record at a time, so a click selects a whole row and only one row can
    // be selected.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

QLabel* addCaption(QWidget* parent, const char* name, const QString& text, const ui::Twips& at) {
    QLabel* label = ui::addBorderedLabel(parent, name, text, at, colour::lightRed);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

LeaveScreen::LeaveScreen(ScreenContext& context) : Screen(context, ScreenId::Leave) {
    ui::setupFixedWindow(this, u"有給休暇"_s, kLayout.width, kLayout.height);

    employeeLabel = addCaption(this, "employeeLabel", u"従業員"_s, kLayout.employeeLabel);
    employeeCombo = new QComboBox(this);
    employeeCombo->setObjectName(u"employeeCombo"_s);
    ui::place(employeeCombo, kLayout.employeeCombo);
    summaryLabel = ui::addLabel(this, "summaryLabel", QString(), kLayout.summaryLabel);
    summaryLabel->setWordWrap(true);
    ui::setTextColour(summaryLabel, colour::white);
    grantTable = addTable(this, "grantTable", kGrantColumns, kLayout.grantTable);
    recordTable = addTable(this, "recordTable", kRecordColumns, kLayout.recordTable);

    dayLabel = addCaption(this, "dayLabel", u"日付"_s, kLayout.dayLabel);
    dayEdit = ui::addLineEdit(this, "dayEdit", kLayout.dayEdit);
    ui::setAmountInput(dayEdit);
    halfDayCheck = new QCheckBox(u"半日"_s, this);
    halfDayCheck->setObjectName(u"halfDayCheck"_s);
    ui::place(halfDayCheck, kLayout.halfDayCheck);
    daysLabel = addCaption(this, "daysLabel", u"付与日数"_s, kLayout.daysLabel);
    daysEdit = ui::addLineEdit(this, "daysEdit", kLayout.daysEdit);
    ui::setAmountInput(daysEdit);
    reasonLabel = addCaption(this, "reasonLabel", u"理由"_s, kLayout.reasonLabel);
    reasonEdit = ui::addLineEdit(this, "reasonEdit", kLayout.reasonEdit);
    ui::setNameInput(reasonEdit);

    takeButton = ui::addButton(this, "takeButton", u"取得を記録"_s, kLayout.takeButton);
    grantButton = ui::addButton(this, "grantButton", u"付与を記録"_s, kLayout.grantButton);
    withdrawButton = ui::addButton(this, "withdrawButton", u"取消"_s, kLayout.withdrawButton);
    backButton = ui::addButton(this, "backButton", u"戻る"_s, kLayout.backButton);

    connect(employeeCombo, &QComboBox::currentIndexChanged, this, &LeaveScreen::showSlot);
    // Both buttons run the same method; the kind decides whether the half-day box or the day count
    // is read.
    connect(takeButton, &QPushButton::clicked, this, [this] { record(LeaveKind::Taken); });
    connect(grantButton, &QPushButton::clicked, this, [this] { record(LeaveKind::Grant); });
    connect(withdrawButton, &QPushButton::clicked, this, &LeaveScreen::withdraw);
    connect(backButton, &QPushButton::clicked, this, &LeaveScreen::back);
}

void LeaveScreen::load() {
    const SettingsStore& store = m_ctx.store;
    // One Result goes through all the reads and is tested once, before anything is filled in.
    Result read;
    for (int k = 1; k <= keys::kSlotCount; ++k) {
        m_names[size_t(k - 1)] = store.readValue(keys::name(k), read);
        m_wages[size_t(k - 1)] = store.readValue(keys::wage(k), read);
    }
    m_period = store.ledger().openPeriod(read);
    m_schedules = employeeSchedules(store, read);
    if (!loaded(read)) {
        // Records planned on a store that was not read would be planned on nothing.
        for (QPushButton* button : {takeButton, grantButton, withdrawButton})
            button->setEnabled(false);
        return;
    }
    // typedDay reads this text back when a record is made, so shortDateText has to keep to a form
    // it can parse.
    dayEdit->setText(shortDateText(m_ctx.clock.now().date()));
    // The first item added to an empty combo box makes it current and would fire showSlot in the
    // middle of filling. With the signal held back, showSlot runs once, below, and also when no
    // employee has a name.
    const QSignalBlocker quiet(employeeCombo);
    // Slots without a name are skipped, so a position in the list is not a slot number; the slot
    // travels as the item's data. With names in slots 1 and 3 only, the second item carries 3.
    for (int k = 1; k <= keys::kSlotCount; ++k)
        if (!m_names[size_t(k - 1)].isEmpty())
            employeeCombo->addItem(m_names[size_t(k - 1)], k);
    showSlot();
}

int LeaveScreen::selectedSlot() const {
    // Slots start at 1, which leaves 0 free to mean that nobody is selected.
    return employeeCombo->currentIndex() < 0 ? 0 : employeeCombo->currentData().toInt();
}

void LeaveScreen::showSlot() {
    // Cleared before the first return, so that with nobody selected the previous employee's
    // figures do not stay on the screen and withdraw finds no record to act on.
    grantTable->setRowCount(0);
    recordTable->setRowCount(0);
    summaryLabel->clear();
    shownSheet = {};
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    const EmployeeSchedule employee = m_schedules.value(slot);
    const QDate today = m_ctx.clock.now().date();
    Result read;
    shownSheet = leaveSheet(m_ctx.store, slot, employee, today, read);
    if (!loaded(read))
        return;
    const LeaveBalance& b = shownSheet.balance;

    QStringList summary;
    // Without a hire date computedGrants returns an empty list, and with no leave schedule every
    // computed grant is 0, so what the figures show can only come from recorded grants.
    if (!employee.hired.isValid() || leaveSchedule(employee.schedule) == LeaveSchedule::None)
        summary.append(
            u"従業員情報に入社日と所定労働日数がないため、付与は記録されたものだけです。"_s);
    QString figures = u"付与 "_s + days(b.grantedHalfDays);
    // Before the first grant there is no current one, and the figure stands without a date.
    if (b.current)
        figures += u"（"_s + shortDateText(b.current->date) + u"）"_s;
    figures += u"　取得 "_s + days(b.takenHalfDays) + u"　繰越 "_s + days(b.carriedHalfDays) +
               u"　失効予定 "_s + days(b.lapsingHalfDays);
    if (b.lapsingOn.isValid())
        figures += u"（"_s + shortDateText(b.lapsingOn) + u"）"_s;
    figures += u"　残 "_s + days(b.leftHalfDays);
    summary.append(figures);
    // The shortfall is worked out in half days: 3.5 days taken are 7 of the 10, so 3 are still to
    // come and read as 1.5 days.
    if (const auto& duty = shownSheet.duty)
        summary.append(
            u"年5日の取得義務："_s + shortDateText(duty->due) + u" までに 5日中 "_s +
            days(duty->takenHalfDays) + u"取得"_s +
            (duty->isShort() ? u"（あと "_s + days(duty->shortHalfDays()) + u"）"_s : QString()));
    // The days the payroll pays in the open period, counted as it counts them.
    Result periodRead;
    // This read has a Result of its own, so when it fails only the pay line is left out and the
    // tables below are still filled.
    const int halfDays = periodLeaveOf(m_ctx.store, m_period, today, periodRead).value(slot);
    if (loaded(periodRead)) {
        // When wholeYen yields no figure, the wage counts as 0 here.
        const qint64 wage = wholeYen(lenientNumber(m_wages[size_t(slot - 1)])).value_or(0);
        const int perDay = employee.schedule.minutesPerDay;
        const std::optional<qint64> yen = leavePayYen(wage, perDay, halfDays);
        // The line appears only when the period has leave. At 480 minutes a day, 3 half days come
        // to 480 + 240 = 720 minutes. An empty yen means the pay could not be computed, and
        // overflowText takes its place.
        if (halfDays > 0)
            summary.append(u"今の期間の有給休暇："_s + days(halfDays) + u"、"_s +
                           hoursMinutesText(leaveMinutes(perDay, halfDays)) + u"、"_s +
                           (yen ? yenText(*yen) + u"円"_s : overflowText()) +
                           u"（時給 × 1日の所定時間、割増なし。人件費概要の給料計に入ります）"_s);
    }
    summaryLabel->setText(summary.join(u'\n'));

    QList<QStringList> grantRows;
    QList<bool> grantGreyed;
    // The dates that earned nothing come first, above the grants. A date is passed over when the
    // balance holds a grant on it, such as one the owner recorded, so it does not appear twice.
    for (const ComputedGrant& computed : shownSheet.computed)
        if (computed.halfDays == 0 &&
            std::none_of(b.grants.begin(), b.grants.end(),
                         [&](const GrantUse& u) { return u.grant.date == computed.date; })) {
            grantRows.append({shortDateText(computed.date),
                              u"なし"_s,
                              rateText(computed.attendance),
                              {},
                              {},
                              {},
                              {},
                              u"出勤率不足"_s});
            // A span the records do not cover has no rate to fall short of, so the last cell gives
            // that reason instead.
            if (!computed.attendance.known)
                grantRows.last().last() = u"記録の前"_s;
            grantGreyed.append(true);
        }
    for (const GrantUse& use : b.grants) {
        QString rate;
        QString source = u"記録"_s;
        // A grant counts as the program's own only when both date and size agree. If the program
        // computed 20 half days and the owner recorded 22 for that date, the row keeps the label
        // for a recorded grant and shows no rate.
        for (const ComputedGrant& computed : shownSheet.computed)
            if (computed.date == use.grant.date && computed.halfDays == use.grant.halfDays) {
                rate = rateText(computed.attendance);
                source = u"法定"_s;
            }
        // The lapse date is the first day the grant can no longer be used, so the day before it is
        // shown: a grant of 2025/10/01 lapses on 2027/10/01 and reads 2027/09/30.
        grantRows.append({shortDateText(use.grant.date), days(use.grant.halfDays), rate,
                          days(use.usedHalfDays), days(use.lapsedHalfDays),
                          days(use.leftHalfDays()),
                          shortDateText(lapseDate(use.grant.date).addDays(-1)), source});
        // Grey marks a grant with nothing more to draw on: of 20 half days with 14 used and 6
        // lapsed, 20 − 14 − 6 = 0 are left.
        grantGreyed.append(use.lapsedHalfDays > 0 || use.leftHalfDays() == 0);
    }
    fillTable(grantTable, grantRows, grantGreyed);

    QList<QStringList> recordRows;
    QList<bool> withdrawn;
    // One row for each record, in the order of the sheet, because withdraw uses the row number as
    // an index. Sorting or leaving out rows here would make it pick another record. Withdrawn ones
    // therefore stay in the list, greyed.
    for (const LeaveRecord& r : shownSheet.records) {
        // The kind is tested before the size, so a grant of a single half day still reads as a
        // grant.
        const QString what = r.kind == LeaveKind::Grant ? u"付与"_s
                             : r.halfDays == kHalfDay   ? u"半日"_s
                                                        : u"取得"_s;
        recordRows.append({shortDateText(r.day), what, days(r.halfDays), r.reason,
                           r.withdrawn ? u"取消"_s : QString()});
        withdrawn.append(r.withdrawn);
    }
    fillTable(recordTable, recordRows, withdrawn);
}

// Returns true only once the batch is committed. A failed check shows its error and commits
// nothing; on either failure the typed reason stays in its field for another try. After a commit,
// showSlot reads the sheet again, so the next record is planned on a state that includes this one.
bool LeaveScreen::save(SettingsStore::Batch& batch, const Result& checked) {
    if (!checked) {
        m_ctx.messages.notice(checked.error, NoticeIcon::Warning);
        return false;
    }
    if (!commit(batch))
        return false;
    reasonEdit->clear();
    showSlot();
    return true;
}

void LeaveScreen::record(LeaveKind kind) {
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    LeaveRecord entry;
    entry.id = Ledger::newId();
    entry.slot = slot;
    entry.name = m_names[size_t(slot - 1)];
    entry.kind = kind;
    entry.day = typedDay(dayEdit->text());
    entry.reason = reasonEdit->text().trimmed();
    entry.recordedAt = isoMomentText(m_ctx.clock.now());
    if (!entry.day.isValid()) {
        m_ctx.messages.notice(u"日付は「2025/10/06」の形で入力してください。"_s,
                              NoticeIcon::Warning);
        return;
    }
    SettingsStore::Batch batch(m_ctx.store);
    if (kind == LeaveKind::Taken) {
        entry.halfDays = halfDayCheck->isChecked() ? kHalfDay : kWholeDay;
        // recordTaken runs before save is entered, so the batch already holds the plan when save
        // commits it. It is given the sheet on the screen to plan against.
        save(batch, recordTaken(batch, m_ctx.store, shownSheet, entry));
        return;
    }
    entry.halfDays = typedHalfDays(daysEdit->text());
    // Checked before the question, so the owner is asked only about a grant
    // that can be kept; a no leaves the batch to roll back.
    const Result checked = recordGrant(batch, m_ctx.store, entry);
    // A failed check skips the question and goes on to save, which shows the error.
    if (checked && !m_ctx.messages.confirm(entry.name + u"さんに "_s + shortDateText(entry.day) +
                                               u" 付で "_s + days(entry.halfDays) +
                                               u"の付与を記録します。\nよろしいですか？"_s,
                                           u"付与確認"_s))
        return;
    // The day count is cleared only after a commit, so a refused grant can be corrected without
    // typing it again.
    if (save(batch, checked))
        daysEdit->clear();
}

void LeaveScreen::withdraw() {
    const int index = recordTable->currentRow();
    // Qt keeps a current row even when nothing is selected, so the selection is tested as well;
    // otherwise a record that is not highlighted could be withdrawn.
    if (index < 0 || index >= shownSheet.records.size() || recordTable->selectedItems().isEmpty()) {
        m_ctx.messages.notice(u"取り消す記録を一覧から選んでください。"_s);
        return;
    }
    const LeaveRecord chosen = shownSheet.records[index];
    SettingsStore::Batch batch(m_ctx.store);
    // Planned before the question, as for a grant: a failed check goes straight to save for its
    // notice, and a no returns without a commit. The reason field serves here as the reason for
    // the withdrawal.
    const Result checked = withdrawRecord(batch, m_ctx.store, shownSheet, chosen.id,
                                          isoMomentText(m_ctx.clock.now()), reasonEdit->text());
    if (checked && !m_ctx.messages.confirm(shortDateText(chosen.day) +
                                               u" の記録を取り消します。\nよろしいですか？"_s,
                                           u"取消確認"_s))
        return;
    save(batch, checked);
}

void LeaveScreen::back() {
    // m_ctx is used again after this call, so close must not destroy the screen before it returns.
    m_ctx.host.close(this);
    m_ctx.host.show(ScreenId::Payroll);
}

} // namespace quillo
