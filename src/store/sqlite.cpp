/*
 * Wraps SQLite handles so that each is released by the object that holds it: a Statement finalizes
 * what it prepared, a Connection closes what it opened. A caller prepares a statement, checks
 * valid(), binds parameters counted from 1, steps, and reads columns counted from 0 while step()
 * gives SQLITE_ROW. Before it binds again it resets. Failures come back as false, an empty
 * optional or a result code.
 */
#include "sqlite.h"

#include <sqlite3.h>

namespace quillo::sqlite {

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        m_stmt = nullptr;
}

Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) {
    // The moved-from statement is left null, and finalizing null does nothing, so the handle is
    // finalized once, by its new owner.
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test a self-move would finalize the very statement it goes on to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // A reset alone keeps the old bindings. Once cleared, a parameter the caller leaves unbound is
    // NULL, not the value of the run before.
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone on return.
    return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool Statement::bindInPlace(int index, QByteArrayView utf8) {
    return sqlite3_bind_text(m_stmt, index, utf8.data(), int(utf8.size()), SQLITE_STATIC) ==
           SQLITE_OK;
}

bool Statement::bind(int index, qint64 value) {
    return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool Statement::bind(int index, double value) {
    return sqlite3_bind_double(m_stmt, index, value) == SQLITE_OK;
}

bool Statement::bindNull(int index) {
    return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

int Statement::parameterIndex(const char* name) const {
    return sqlite3_bind_parameter_index(m_stmt, name);
}

int Statement::step() {
    return sqlite3_step(m_stmt);
}

QString Statement::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    // Asked after the text, since reading a number as text converts it and the count must be that
    // of the converted bytes.
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QUtf8StringView Statement::columnUtf8(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return text ? QUtf8StringView(text, sqlite3_column_bytes(m_stmt, index)) : QUtf8StringView();
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

qint64 Statement::columnInteger(int index) const {
    return sqlite3_column_int64(m_stmt, index);
}

double Statement::columnReal(int index) const {
    return sqlite3_column_double(m_stmt, index);
}

bool Statement::columnIsNull(int index) const {
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

namespace {

// Before the first connection: no page cache memory set aside ahead for each
// one, so that a cache holds only the pages it has read, and the pages it
// gives back (SettingsStore::releaseUnusedMemory) go back to the program.
void configureLibrary() {
    // SQLite takes this setting only before it is initialized, so both ways of opening come here
    // first; the static runs it once for the process.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

} // namespace

Connection::~Connection() {
    close();
}

bool Connection::open(const QString& path) {
    configureLibrary();
    close();
    const QByteArray file = path.toUtf8();
    const int rc =
        sqlite3_open_v2(file.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when the open fails; it is kept, so errorText() can
    // still give the reason until close().
    return rc == SQLITE_OK;
}

bool Connection::openReadOnly(const QString& path) {
    configureLibrary();
    close();
    const QByteArray file = path.toUtf8();
    return sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                           nullptr) == SQLITE_OK;
}

void Connection::close() {
    if (m_db) {
        // With statements still unfinalized, the v2 close puts off the real closing until the last
        // of them goes, instead of refusing.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Connection::exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<QString> Connection::queryText(const char* sql) {
    Statement statement(m_db, sql);
    if (!statement.valid() || statement.step() != SQLITE_ROW)
        return std::nullopt;
    return statement.columnText(0);
}

int Connection::errorCode() const {
    return m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
}

QString Connection::errorText() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
}

} // namespace quillo::sqlite
