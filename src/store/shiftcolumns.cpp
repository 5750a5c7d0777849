/*
 * One table, kColumns, describes how a shift's row is stored, and the functions here walk it to
 * build SQL text, bind a ShiftRow to a statement and read rows back. Each entry pairs a column
 * with the function that yields its value and with readers for the full ShiftRow and the smaller
 * PayRow; a null function leaves the column out of that direction. Reading is by position, so a
 * query must select exactly what readList() or payReadList() gives, while binding is by name and
 * passes over parameters the statement lacks. A Repeats object goes along from row to row, and
 * within a row, so that equal texts and moments need not be decoded again. Table order therefore
 * matters: a column compared with another must come after it.
 */
#include "shiftcolumns.h"

#include "common/datetimetext.h"
#include "common/textconv.h"

#include <QVarLengthArray>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quillo::shiftcolumns {
namespace {

// Empty texts are stored as null, as a moment not known is.
template <QString ShiftRow::*member> Value text(const ShiftRow& row) {
    // Both the null and the empty QString become an empty Value, which bind() turns into SQL null,
    // so the difference between them is not kept by columns that use this.
    return (row.*member).isEmpty() ? Value() : Value(row.*member);
}

template <QString ShiftRow::*member>
void readText(ShiftRow& row, Repeats&, const sqlite::Statement& query, int index) {
    row.*member = query.columnText(index);
}

// A text most rows share with the row before: compared as stored, decoded
// only when it changes.
template <QString ShiftRow::*member, QByteArray Repeats::*bytes, QString Repeats::*text>
void readRepeated(ShiftRow& row, Repeats& repeats, const sqlite::Statement& query, int index) {
    const QUtf8StringView stored = query.columnUtf8(index);
    const QByteArray& last = repeats.*bytes;
    if (stored.isEmpty()) { // null stays null, empty empty
        row.*member = stored.isNull() ? QString() : QString(u""_s);
        return;
    }
    // The bytes and the decoded text are replaced together, so one always describes the other. On
    // the first row nothing is held, the sizes differ and the text is decoded; fifty rows of one
    // period then decode its id once and share the same QString. Null and empty values returned
    // earlier, so they leave what is held untouched for the next row.
    if (last.size() != stored.size() ||
        std::memcmp(last.constData(), stored.data(), size_t(stored.size())) != 0) {
        repeats.*bytes = QByteArray(stored.data(), stored.size());
        repeats.*text = stored.toString();
    }
    row.*member = repeats.*text;
}

// A moment most rows share with another of their own, read before it.
template <QString ShiftRow::*member, QString ShiftRow::*twin>
void readTwin(ShiftRow& row, Repeats&, const sqlite::Statement& query, int index) {
    // The twin must already be filled in for this same row, which holds because clock_in and
    // clock_out stand before their rounded columns and recorded_at in kColumns. Moved behind them,
    // the comparison would meet a twin not yet read and each text would be decoded anew.
    const QUtf8StringView stored = query.columnUtf8(index);
    if (stored.isNull())
        row.*member = QString();
    else if (!stored.isEmpty() && QAnyStringView::equal(row.*twin, stored))
        row.*member = row.*twin;
    else
        row.*member = stored.toString();
}

// The row a member pointer points into: ShiftRow for the whole row's readers,
// PayRow for the pay's.
template <typename Member> struct RowOfMember;
// Takes the class out of a member pointer's type: a pointer to an int member of PayRow gives
// PayRow. This lets one reader template, such as readSlot, fit either row's function signature.
template <typename Row, typename Type> struct RowOfMember<Type Row::*> { using type = Row; };
template <auto member> using RowOf = typename RowOfMember<decltype(member)>::type;

// A moment the pay reads, from its bytes.
template <std::optional<QDateTime> PayRow::*member, QUtf8StringView Repeats::*bytes>
void readPayMoment(PayRow& row, Repeats& repeats, const sqlite::Statement& query, int index) {
    const QUtf8StringView stored = query.columnUtf8(index);
    // Only a view is kept, not a copy, so it is good for the current row alone. readPayTwin uses
    // it a few columns later, before the next row replaces it.
    repeats.*bytes = stored;
    row.*member = isoMoment(stored);
}

// A booked moment the pay reads: the real one, read before it, where the
// bytes are the same.
template <std::optional<QDateTime> PayRow::*member, std::optional<QDateTime> PayRow::*twin,
          QUtf8StringView Repeats::*twinBytes>
void readPayTwin(PayRow& row, Repeats& repeats, const sqlite::Statement& query, int index) {
    const QUtf8StringView stored = query.columnUtf8(index);
    const QUtf8StringView real = repeats.*twinBytes;
    // The emptiness test comes first so that two nulls never reach memcmp; they go to isoMoment
    // instead. With clock_in and rounded_in both stored as the same 09:00 text, the second takes
    // the first's parsed value, while 09:03 against 09:00 is parsed by itself.
    if (!stored.isEmpty() && stored.size() == real.size() &&
        std::memcmp(stored.data(), real.data(), size_t(stored.size())) == 0)
        row.*member = row.*twin;
    else
        row.*member = isoMoment(stored);
}

template <auto member>
void readSlot(RowOf<member>& row, Repeats&, const sqlite::Statement& query, int index) {
    row.*member = int(query.columnInteger(index));
}

template <auto member>
void readKind(RowOf<member>& row, Repeats&, const sqlite::Statement& query, int index) {
    const QUtf8StringView stored = query.columnUtf8(index);
    // Anything but these exact seven bytes reads as Worked; the table's CHECK admits only the two
    // words. Comparing bytes avoids making a QString for each row.
    constexpr QByteArrayView opening = "opening";
    row.*member = stored.size() == opening.size() &&
                          std::memcmp(stored.data(), opening.data(), size_t(opening.size())) == 0
                      ? ShiftKind::OpeningBalance
                      : ShiftKind::Worked;
}

template <bool ShiftRow::*member> Value flag(const ShiftRow& row) {
    // The cast picks the integer alternative of Value, so bind() stores the flag as 1 or 0.
    return qint64(row.*member ? 1 : 0);
}

template <auto member>
void readFlag(RowOf<member>& row, Repeats&, const sqlite::Statement& query, int index) {
    row.*member = query.columnInteger(index) != 0;
}

template <int ShiftRow::*member> Value unit(const ShiftRow& row) {
    // kUnknownUnit exists only in memory: it is stored as null, and readUnit turns null back into
    // it, so an unknown unit survives the round trip.
    return row.*member == kUnknownUnit ? Value() : Value(qint64(row.*member));
}

template <int ShiftRow::*member>
void readUnit(ShiftRow& row, Repeats&, const sqlite::Statement& query, int index) {
    row.*member = query.columnIsNull(index) ? kUnknownUnit : int(query.columnInteger(index));
}

template <double ShiftRow::*member> Value real(const ShiftRow& row) {
    return row.*member;
}

template <auto member>
void readReal(RowOf<member>& row, Repeats&, const sqlite::Statement& query, int index) {
    row.*member = query.columnReal(index);
}

// The index of the parameter ":name" (":name_utc" with the suffix), its name
// put together on the stack: a punch binds some thirty of them.
int parameterOf(const sqlite::Statement& statement, const char* name, const char* suffix = "") {
    QVarLengthArray<char, 64> parameter;
    parameter.append(':');
    parameter.append(name, qsizetype(std::strlen(name)));
    // The extra one copies the suffix's terminating zero, which the name needs as a C string, even
    // when the suffix is empty. For "clock_in" and "_utc" that makes 13 characters and the zero,
    // 14 bytes, well within the 64 held on the stack.
    parameter.append(suffix, qsizetype(std::strlen(suffix)) + 1);
    return statement.parameterIndex(parameter.constData());
}

// The two numbers are the schema version that brought the column and the one that brought its
// "_utc" companion, 0 meaning it has none. The order here fixes the order of the select lists and
// of reading alike. The last two functions read into ShiftRow and PayRow; an entry without the
// final one is not part of the pay's query.
const Column kColumns[] = {
    {"id", "TEXT PRIMARY KEY", 2, 0, nullptr, false, &text<&ShiftRow::id>,
     &readText<&ShiftRow::id>},
    {"period_id", "TEXT NOT NULL REFERENCES periods (id)", 2, 0, u"期間", false,
     &text<&ShiftRow::periodId>,
     &readRepeated<&ShiftRow::periodId, &Repeats::periodBytes, &Repeats::period>},
    {"slot", "INTEGER NOT NULL", 2, 0, nullptr, false,
     [](const ShiftRow& row) { return Value(qint64(row.slot)); }, &readSlot<&ShiftRow::slot>,
     &readSlot<&PayRow::slot>},
    // The name may be empty (a slot cleared while its shift was open), never null.
    {"name", "TEXT NOT NULL", 2, 0, u"氏名", false,
     [](const ShiftRow& row) { return Value(row.name.isNull() ? u""_s : row.name); },
     &readRepeated<&ShiftRow::name, &Repeats::nameBytes, &Repeats::name>},
    {"kind", "TEXT NOT NULL CHECK (kind IN ('worked', 'opening'))", 2, 0, nullptr, false,
     [](const ShiftRow& row) {
         return Value(row.kind == ShiftKind::Worked ? u"worked"_s : u"opening"_s);
     },
     &readKind<&ShiftRow::kind>, &readKind<&PayRow::kind>},
    {"clock_in", "TEXT", 2, 3, u"出勤", false, &text<&ShiftRow::clockIn>,
     &readText<&ShiftRow::clockIn>, &readPayMoment<&PayRow::clockIn, &Repeats::clockInBytes>},
    {"clock_out", "TEXT", 2, 3, u"退勤", true, &text<&ShiftRow::clockOut>,
     &readText<&ShiftRow::clockOut>, &readPayMoment<&PayRow::clockOut, &Repeats::clockOutBytes>},
    {"rounded_in", "TEXT", 2, 3, u"出勤（丸め）", false, &text<&ShiftRow::roundedIn>,
     &readTwin<&ShiftRow::roundedIn, &ShiftRow::clockIn>,
     &readPayTwin<&PayRow::roundedIn, &PayRow::clockIn, &Repeats::clockInBytes>},
    {"rounded_out", "TEXT", 2, 3, u"退勤（丸め）", true, &text<&ShiftRow::roundedOut>,
     &readTwin<&ShiftRow::roundedOut, &ShiftRow::clockOut>,
     &readPayTwin<&PayRow::roundedOut, &PayRow::clockOut, &Repeats::clockOutBytes>},
    {"unit_in", "INTEGER", 2, 0, u"出勤の丸め単位", false, &unit<&ShiftRow::unitIn>,
     &readUnit<&ShiftRow::unitIn>},
    {"unit_out", "INTEGER", 2, 0, u"退勤の丸め単位", true, &unit<&ShiftRow::unitOut>,
     &readUnit<&ShiftRow::unitOut>},
    {"minutes", "REAL NOT NULL", 2, 0, u"分", true, &real<&ShiftRow::minutes>,
     &readReal<&ShiftRow::minutes>, &readReal<&PayRow::minutes>},
    {"days", "REAL NOT NULL", 2, 0, u"日数", true, &real<&ShiftRow::days>,
     &readReal<&ShiftRow::days>, &readReal<&PayRow::days>},
    {"open", "INTEGER NOT NULL", 2, 0, u"未退勤", true, &flag<&ShiftRow::open>,
     &readFlag<&ShiftRow::open>, &readFlag<&PayRow::open>},
    {"over_long", "INTEGER NOT NULL", 2, 0, u"要確認", true, &flag<&ShiftRow::overLong>,
     &readFlag<&ShiftRow::overLong>, &readFlag<&PayRow::overLong>},
    // Set by the ledger on every change of the owner's; the trail needs no entry for it.
    {"corrected", "INTEGER NOT NULL", 2, 0, nullptr, false, &flag<&ShiftRow::corrected>,
     &readFlag<&ShiftRow::corrected>, &readFlag<&PayRow::corrected>},
    {"withdrawn", "INTEGER NOT NULL", 2, 0, u"取消", false, &flag<&ShiftRow::withdrawn>,
     &readFlag<&ShiftRow::withdrawn>, &readFlag<&PayRow::withdrawn>},
    {"recorded_at", "TEXT NOT NULL", 2, 3, nullptr, false, &text<&ShiftRow::recordedAt>,
     &readTwin<&ShiftRow::recordedAt, &ShiftRow::clockIn>},
    // How many times the row was written, and when it last was: a copy of the
    // ledger elsewhere takes a row whose revision is higher than its own.
    {"revision", "INTEGER NOT NULL DEFAULT 1", 3, 0, nullptr, false,
     [](const ShiftRow&) { return Value(qint64(1)); }, nullptr},
    {"changed_at", "TEXT", 3, 3, nullptr, false, &text<&ShiftRow::recordedAt>, nullptr},
};

// Puts the separator before every item but the first, so a list never starts or ends with a comma.
void append(QByteArray& list, const QByteArray& item) {
    if (!list.isEmpty())
        list += ", ";
    list += item;
}

} // namespace

std::span<const Column> columns() {
    return kColumns;
}

const Column* find(const QString& name) {
    for (const Column& column : kColumns) {
        if (name == QLatin1StringView(column.name))
            return &column;
    }
    return nullptr;
}

// Whole seconds since the epoch, or nothing when the text is empty or does not parse as a moment.
std::optional<qint64> instant(const QString& moment) {
    const auto read = isoMoment(moment);
    if (!read)
        return std::nullopt;
    return read->toSecsSinceEpoch();
}

bool bindMoment(sqlite::Statement& statement, const char* name, const QString& moment) {
    const int textIndex = parameterOf(statement, name);
    const int instantIndex = parameterOf(statement, name, "_utc");
    // An index of 0 means the statement has no such parameter, which counts as success: an insert
    // for version 2 has no "_utc" ones. Text that does not parse is still stored as it stands,
    // with null as its instant.
    bool ok = textIndex == 0 || (moment.isEmpty() ? statement.bindNull(textIndex)
                                                  : statement.bind(textIndex, moment));
    if (ok && instantIndex != 0) {
        const auto seconds = instant(moment);
        ok = seconds ? statement.bind(instantIndex, *seconds) : statement.bindNull(instantIndex);
    }
    return ok;
}

QByteArray readList() {
    QByteArray list;
    for (const Column& column : kColumns) {
        // The same test as in read(), which counts positions by it; the two must change together.
        if (column.read)
            append(list, column.name);
    }
    return list;
}

QByteArray payReadList() {
    QByteArray list;
    for (const Column& column : kColumns) {
        // Must match the test in readPay(), for the same reason.
        if (column.readPay)
            append(list, column.name);
    }
    return list;
}

QByteArray insertStatement(int version) {
    QByteArray names;
    QByteArray values;
    for (const Column& column : kColumns) {
        // Leaves out what a table of the given version does not have yet. For version 2, clock_in
        // gives just "clock_in" and ":clock_in"; for version 3 it also gives "clock_in_utc" and
        // ":clock_in_utc", and revision and changed_at join the list.
        if (!column.value || column.since > version)
            continue;
        append(names, column.name);
        append(values, QByteArray(":") + column.name);
        if (column.instantSince != 0 && column.instantSince <= version) {
            append(names, QByteArray(column.name) + "_utc");
            append(values, QByteArray(":") + column.name + "_utc");
        }
    }
    return "INSERT INTO shifts (" + names + ") VALUES (" + values + ")";
}

// The "name = :name" pairs for the columns that pick accepts, or an empty text when it accepts
// none. There is no version test here, so a column with an instant always brings its "_utc" pair
// and the table must have it. Accepting revision would set it to 1, the value bind() gives it.
QByteArray assignments(bool (*pick)(const Column&)) {
    QByteArray list;
    for (const Column& column : kColumns) {
        if (!pick(column))
            continue;
        append(list, QByteArray(column.name) + " = :" + column.name);
        if (column.instantSince != 0)
            append(list, QByteArray(column.name) + "_utc = :" + column.name + "_utc");
    }
    return list;
}

// An empty Value, which stands for null, gives the same empty text as an empty string.
QString valueText(const Value& value) {
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    if (const auto* number = std::get_if<double>(&value))
        return numberToText(*number);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return {};
}

// Serves inserts and partial updates alike, since columns the statement does not name are passed
// over. It stops at the first failure and returns false, leaving the later parameters unbound, so
// the statement must not be run then.
bool bind(sqlite::Statement& statement, const ShiftRow& row) {
    for (const Column& column : kColumns) {
        if (!column.value)
            continue;
        const Value value = column.value(row);
        if (column.instantSince != 0) {
            // Moments go through bindMoment so that the text and its instant are always set from
            // the same value and cannot drift apart. An empty Value is handed on as an empty text,
            // which sets both to null.
            if (!bindMoment(statement, column.name,
                            std::holds_alternative<QString>(value) ? std::get<QString>(value)
                                                                   : QString()))
                return false;
            continue;
        }
        const int index = parameterOf(statement, column.name);
        if (index == 0)
            continue;
        bool ok = true;
        if (const auto* number = std::get_if<qint64>(&value))
            ok = statement.bind(index, *number);
        else if (const auto* number = std::get_if<double>(&value))
            ok = statement.bind(index, *number);
        else if (const auto* text = std::get_if<QString>(&value))
            ok = statement.bind(index, *text);
        else
            ok = statement.bindNull(index);
        if (!ok)
            return false;
    }
    return true;
}

// The index moves on only for columns that have a reader, so the query must begin with readList()
// in its own order. Passing the same Repeats for all rows of a query is what saves the decoding.
ShiftRow read(const sqlite::Statement& query, Repeats& repeats) {
    ShiftRow row;
    int index = 0;
    for (const Column& column : kColumns) {
        if (column.read)
            column.read(row, repeats, query, index++);
    }
    return row;
}

// The counterpart for a query that begins with payReadList(); columns without a pay reader take up
// no position.
PayRow readPay(const sqlite::Statement& query, Repeats& repeats) {
    PayRow row;
    int index = 0;
    for (const Column& column : kColumns) {
        if (column.readPay)
            column.readPay(row, repeats, query, index++);
    }
    return row;
}

} // namespace quillo::shiftcolumns
