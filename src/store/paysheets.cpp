/*
 * Writes a closed period's figures as one pay_sheets row per slot and reads them back as a
 * PaySheet. Four tables pair column names with members; the SQL texts, the binding and the reading
 * all loop over them, so an entry added to one reaches both directions. The insert binds by
 * parameter name, but the read counts positions, so forEachColumn and paySheet must keep the same
 * column order.
 */
#include "paysheets.h"

#include "store/ledger.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The columns of a sheet's row beside its id, period, slot and revision.
const struct {
    const char* name;
    QString SlotFigures::*cell;
} kCellColumns[] = {
    {"name", &SlotFigures::name},
    {"days", &SlotFigures::days},
    {"minutes", &SlotFigures::minutes},
    {"hours", &SlotFigures::hours},
    {"wage", &SlotFigures::wage},
    {"pay", &SlotFigures::pay},
    {"monthly_transport", &SlotFigures::monthlyTransport},
    {"daily_transport", &SlotFigures::dailyTransport},
    {"transport", &SlotFigures::transport},
    {"total", &SlotFigures::total},
};

const struct {
    const char* name;
    int PayNumbers::*minutes;
} kMinuteColumns[] = {
    {"worked_minutes", &PayNumbers::workedMinutes},
    {"break_minutes", &PayNumbers::breakMinutes},
    {"normal_minutes", &PayNumbers::normalMinutes},
    {"overtime_minutes", &PayNumbers::overtimeMinutes},
    {"over_sixty_minutes", &PayNumbers::overSixtyMinutes},
    {"late_night_minutes", &PayNumbers::lateNightMinutes},
    {"late_night_overtime_minutes", &PayNumbers::lateNightOvertimeMinutes},
    {"holiday_minutes", &PayNumbers::holidayMinutes},
    {"late_night_holiday_minutes", &PayNumbers::lateNightHolidayMinutes},
    {"agreement_month_minutes", &PayNumbers::agreementMonthMinutes},
    {"agreement_year_minutes", &PayNumbers::agreementYearMinutes},
};

const struct {
    const char* name;
    qint64 PayNumbers::*yen;
} kYenColumns[] = {
    {"wage_yen", &PayNumbers::wageYen},
    {"base_yen", &PayNumbers::baseYen},
    {"late_night_yen", &PayNumbers::lateNightYen},
    {"overtime_yen", &PayNumbers::overtimeYen},
    {"over_sixty_yen", &PayNumbers::overSixtyYen},
    {"holiday_yen", &PayNumbers::holidayYen},
    {"transport_yen", &PayNumbers::transportYen},
    {"pay_yen", &PayNumbers::payYen},
    {"total_yen", &PayNumbers::totalYen},
};

// Kept from the store's eleventh version on: null in a sheet written before.
const struct {
    const char* name;
    // Functions instead of a member pointer, because leaveHalfDays and leaveMinutes are int while
    // leaveYen is qint64, and one pointer type cannot name both.
    qint64 (*get)(const PayNumbers&);
    void (*set)(PayNumbers&, qint64);
} kLeaveColumns[] = {
    {"leave_half_days", [](const PayNumbers& n) { return qint64(n.leaveHalfDays); },
     [](PayNumbers& n, qint64 v) { n.leaveHalfDays = int(v); }},
    {"leave_minutes", [](const PayNumbers& n) { return qint64(n.leaveMinutes); },
     [](PayNumbers& n, qint64 v) { n.leaveMinutes = int(v); }},
    {"leave_yen", [](const PayNumbers& n) { return n.leaveYen; },
     [](PayNumbers& n, qint64 v) { n.leaveYen = v; }},
};

// Every column after the row's own, in one order for the insert and the
// read (the schema's steps make them).
template <typename Each> void forEachColumn(Each each) {
    // paySheet reads these two by hand, then the tables in this same order; moving anything here
    // without moving it there would put values into the wrong members.
    each("labour_pay");
    each("below_minimum_wage");
    for (const auto& column : kCellColumns)
        each(column.name);
    for (const auto& column : kMinuteColumns)
        each(column.name);
    for (const auto& column : kYenColumns)
        each(column.name);
    for (const auto& column : kLeaveColumns)
        each(column.name);
}

QByteArray columnList() {
    // The row's own columns take positions 0 to 3, so labour_pay is 4, below_minimum_wage 5, the
    // cells 6 to 15, the minutes 16 to 26, the yen 27 to 35 and the leave 36 to 38.
    QByteArray list = "id, period_id, slot, revision";
    forEachColumn([&list](const char* name) { list += ", " + QByteArray(name); });
    return list;
}

const char* insertSql() {
    // A QByteArray, not the builder a bare lambda would return with the
    // text it was built from gone.
    static const QByteArray sql = []() -> QByteArray {
        // The revision is the literal 1, so there is no :revision to bind. A second sheet for the
        // same period and slot is refused by the table's UNIQUE (period_id, slot).
        QByteArray values = ":id, :period_id, :slot, 1";
        forEachColumn([&values](const char* name) { values += ", :" + QByteArray(name); });
        return "INSERT INTO pay_sheets (" + columnList() + ") VALUES (" + values + ")";
    }();
    return sql.constData();
}

const char* selectSql() {
    static const QByteArray sql =
        "SELECT " + columnList() + " FROM pay_sheets WHERE period_id = :period_id ORDER BY slot";
    return sql.constData();
}

int at(const sqlite::Statement& statement, const char* name) {
    return statement.parameterIndex(QByteArray(":" + QByteArray(name)).constData());
}

} // namespace

// Returns nothing both when the period has no sheet and when the read fails; status tells the two
// apart. A failure already in status is kept, so the first error survives several reads.
std::optional<PaySheet> Ledger::paySheet(const QString& periodId, Result& status) const {
    if (const int code = m_file.injected(StoreOperation::Read); code != SQLITE_OK) {
        if (status)
            status = m_file.readFailure(code);
        return std::nullopt;
    }
    sqlite::Statement& query = m_file.statement(selectSql());
    if (!query.valid() || !query.bind(query.parameterIndex(":period_id"), periodId)) {
        if (status)
            status = m_file.readFailure();
        return std::nullopt;
    }
    PaySheet sheet;
    bool any = false;
    int code = SQLITE_ERROR;
    while ((code = query.step()) == SQLITE_ROW) {
        const int slot = int(query.columnInteger(2));
        // A slot outside 1 to kSlotCount would index outside bySlot. Such a row is passed over and
        // does not count as found; a slot without a row keeps its default figures.
        if (slot < 1 || slot > keys::kSlotCount)
            continue;
        SlotFigures& row = sheet.bySlot[size_t(slot - 1)];
        int column = 4;
        // Stored on every row though it belongs to the sheet: the writer gives all rows the same
        // value, so the last one read may win.
        sheet.labourPay = query.columnInteger(column++) != 0;
        row.numbers.belowMinimumWage = query.columnInteger(column++) != 0;
        for (const auto& each : kCellColumns)
            row.*each.cell = query.columnText(column++);
        for (const auto& each : kMinuteColumns)
            row.numbers.*each.minutes = int(query.columnInteger(column++));
        for (const auto& each : kYenColumns)
            row.numbers.*each.yen = query.columnInteger(column++);
        for (const auto& each : kLeaveColumns) {
            // One null leave column in any row marks the whole sheet as not holding leave. The
            // test comes before the value is taken, since the next line moves column on.
            sheet.leaveKept = sheet.leaveKept && !query.columnIsNull(column);
            each.set(row.numbers, query.columnInteger(column++));
        }
        any = true;
    }
    // The loop's code is kept aside, so the statement is reset after success and failure alike;
    // rows read before a failure are dropped with the sheet.
    query.reset();
    if (code != SQLITE_DONE) {
        if (status)
            status = m_file.readFailure();
        return std::nullopt;
    }
    return any ? std::optional(sheet) : std::nullopt;
}

// periodId and sheet are captured by reference, so both must still exist when the batch runs the
// function.
void Ledger::writePaySheet(SettingsStore::Batch& batch, const QString& periodId,
                           const PaySheet& sheet) {
    batch.apply([this, &periodId, &sheet]() -> Result {
        // Every slot gets a row, blank ones too, so a period whose slots are all empty still reads
        // back as a sheet and not as none.
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
                return m_file.writeFailure(code);
            const SlotFigures& row = sheet.bySlot[size_t(slot - 1)];
            sqlite::Statement& write = m_file.statement(insertSql());
            if (!write.valid())
                return m_file.writeFailure();
            const auto integer = [&write](const char* name, qint64 value) {
                return write.bind(at(write, name), value);
            };
            bool bound = write.bind(at(write, "id"), newId()) &&
                         write.bind(at(write, "period_id"), periodId) && integer("slot", slot) &&
                         integer("labour_pay", sheet.labourPay) &&
                         integer("below_minimum_wage", row.numbers.belowMinimumWage);
            for (const auto& each : kCellColumns) {
                // A cell is never null: an empty name is the empty text.
                const QString& cell = row.*each.cell;
                bound = bound && write.bind(at(write, each.name), cell.isNull() ? u""_s : cell);
            }
            for (const auto& each : kMinuteColumns)
                bound = bound && integer(each.name, row.numbers.*each.minutes);
            for (const auto& each : kYenColumns)
                bound = bound && integer(each.name, row.numbers.*each.yen);
            // Bound as numbers, 0 included, never as null: this is what makes the sheet read back
            // with leaveKept true.
            for (const auto& each : kLeaveColumns)
                bound = bound && integer(each.name, each.get(row.numbers));
            if (!bound)
                return m_file.writeFailure();
            if (const Result written = m_file.run(write); !written)
                return written;
        }
        return {};
    });
}

} // namespace quillo
