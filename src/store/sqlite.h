#pragma once
// A thin RAII layer over the SQLite C API: a connection and prepared statements
// that finalize themselves.

#include <QString>
#include <QUtf8StringView>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace quillo::sqlite {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    bool valid() const { return m_stmt != nullptr; }
    void reset();
    bool bind(int index, const QString& text);
    // Text already in UTF-8, bound where it lies, not copied: the bytes must
    // stay as they are until the statement is reset.
    bool bindInPlace(int index, QByteArrayView utf8);
    bool bind(int index, qint64 value);
    bool bind(int index, double value);
    bool bindNull(int index);
    // The index of a named parameter (":name"), 0 when the statement has none of that name.
    int parameterIndex(const char* name) const;
    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    QString columnText(int index) const;
    // The column's text as SQLite holds it, valid until the next step or
    // reset; a null view for a null column.
    QUtf8StringView columnUtf8(int index) const;
    qint64 columnInteger(int index) const;
    double columnReal(int index) const;
    bool columnIsNull(int index) const;
    int columnCount() const; // of the statement's result

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A connection is used by one thread at a time (the sender's thread has its
// own), so it is opened without SQLite's own lock around every call: a read
// of a month of shifts makes some ten thousand calls, each of which took and
// gave back the connection's mutex.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when missing) the database file for reading and writing.
    bool open(const QString& path);
    // Opens an existing database file for reading only.
    bool openReadOnly(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs SQL without results; false on error (see errorText()).
    bool exec(const char* sql);
    // Runs a single-row, single-column query and gives its text, or nothing.
    std::optional<QString> queryText(const char* sql);

    sqlite3* handle() const { return m_db; }
    int errorCode() const;
    QString errorText() const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace quillo::sqlite
