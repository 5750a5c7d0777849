#pragma once
// The columns of the ledger's shifts table, in one table: each column's name
// (also the trail's stable name for a change of it), its declaration, the
// schema version that added it, the owner's caption for it, and how a
// ShiftRow binds and reads it. The schema's steps, the ledger's statements,
// the trail and its captions are all made from this table, so a column is
// added in one row here (and one schema step, see store/schema.cpp).
//
// A moment column keeps the local text with its offset, and beside it, in
// "<name>_utc", the same moment as whole seconds since 1970-01-01 UTC, which
// is what the ledger sorts and compares by.

#include "store/ledger.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <variant>

namespace quillo::shiftcolumns {

// A value as it is bound: null, an integer, a real or a text.
using Value = std::variant<std::monostate, qint64, double, QString>;

// What a read of rows one after another keeps of the row before: the texts
// rows most often repeat (the period, the name), with their bytes as stored.
struct Repeats {
    QByteArray periodBytes;
    QString period;
    QByteArray nameBytes;
    QString name;
    // The row's own real moments as stored, which its booked ones most often
    // are; valid while the query stands on the row.
    QUtf8StringView clockInBytes;
    QUtf8StringView clockOutBytes;
};

struct Column {
    const char* name;
    const char* declaration;
    int since;               // the schema version that added the column
    int instantSince;        // a moment: the version that added its "_utc" column; 0 otherwise
    const char16_t* caption; // the owner's word for it; null where the owner cannot change it
    bool closes;             // a punch's clock-out writes it
    // What an insert writes; null for a column only the ledger's statements set.
    Value (*value)(const ShiftRow& row);
    // Reads the column into the row; null for a column no ShiftRow holds.
    void (*read)(ShiftRow& row, Repeats& repeats, const sqlite::Statement& query, int index);
    // The same for what the pay takes of the row; null for a column it does not.
    void (*readPay)(PayRow& row, Repeats& repeats, const sqlite::Statement& query,
                    int index) = nullptr;
};

std::span<const Column> columns();
const Column* find(const QString& name);

// The moment's instant in whole seconds since 1970 UTC; nothing when the
// text is not a moment.
std::optional<qint64> instant(const QString& moment);
// Binds a moment text as ":name" and its instant as ":name_utc", where the
// statement names them.
bool bindMoment(sqlite::Statement& statement, const char* name, const QString& moment);

// "col, col_utc, ..." of the columns a ShiftRow is read from, in table order.
QByteArray readList();
// "col, ..." of the columns a PayRow is read from, in table order.
QByteArray payReadList();
// "INSERT INTO shifts (...) VALUES (:...)" of every column an insert writes
// at the given schema version.
QByteArray insertStatement(int version);
// "col = :col, col_utc = :col_utc, ..." of the columns that pass the filter.
QByteArray assignments(bool (*pick)(const Column&));
// The text a value has in the trail: empty for null, numbers as numberToText.
QString valueText(const Value& value);

// Binds each column's value of the row to the parameters of the same name
// the statement has.
bool bind(sqlite::Statement& statement, const ShiftRow& row);
// The row the query stands on. A text the row repeats from the one before, or
// from one of its own (a booked moment that is the real one), shares that
// text rather than being decoded again: the payroll reads every row of a
// period at each open.
ShiftRow read(const sqlite::Statement& query, Repeats& repeats);
// What the pay takes of the row the query stands on (a query of
// payReadList()): the moments read from the bytes as stored, a booked moment
// that is the real one taken from it.
PayRow readPay(const sqlite::Statement& query, Repeats& repeats);
// A row read on its own.
inline ShiftRow read(const sqlite::Statement& query) {
    Repeats none;
    return read(query, none);
}

} // namespace quillo::shiftcolumns
