/*
 * Keeps one prepared statement for each SQL text over a shared connection, and turns SQLite codes,
 * real or injected, into Results that name the file.
 */
#include "storefile.h"

#include "store/storetexts.h"

#include <sqlite3.h>

namespace quillo {

void StoreFile::close() {
    m_statements.clear();
    m_db.close();
}

sqlite::Statement& StoreFile::statement(const char* sql) const {
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, sqlite::Statement(m_db.handle(), sql)).first;
    // Done for a kept statement too, as its last use may have stopped midway; a second call with
    // the same text therefore rewinds the first user's query.
    found->second.reset();
    return found->second;
}

Result StoreFile::run(sqlite::Statement& write) const {
    const int code = write.valid() ? write.step() : SQLITE_ERROR;
    // The code is taken before this reset, which ends the statement's hold on the database.
    write.reset();
    return code == SQLITE_DONE ? Result{} : writeFailure();
}

int StoreFile::changes() const {
    return sqlite3_changes(m_db.handle());
}

int StoreFile::injected(StoreOperation operation) const {
    return m_faultHook ? m_faultHook(operation) : SQLITE_OK;
}

QString StoreFile::reason(int injectedCode) const {
    return injectedCode != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(injectedCode))
                                     : m_db.errorText();
}

Result StoreFile::readFailure(int injectedCode) const {
    return storetexts::cannotRead(m_path, reason(injectedCode));
}

Result StoreFile::writeFailure(int injectedCode) const {
    return storetexts::cannotWrite(m_path, reason(injectedCode));
}

} // namespace quillo
