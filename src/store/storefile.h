#pragma once
// The store's SQLite file as the parts of the store use it (the keys, the
// ledger, the schema's steps): its connection, statements prepared once each,
// the test's fault hook and the words of a failure. The keys and the ledger
// each hold this and nothing of the other.

#include "common/result.h"
#include "store/sqlite.h"

#include <QString>
#include <functional>
#include <unordered_map>

namespace quillo {

// The operations a test can make fail (see StoreFile::injected).
enum class StoreOperation { Read, Write, Commit };

class StoreFile {
public:
    explicit StoreFile(QString path) : m_path(std::move(path)) {}
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    const QString& path() const { return m_path; }
    sqlite::Connection& connection() const { return m_db; }
    // Closes the file; its statements go first.
    void close();

    // The statement for the SQL text, prepared on first use and kept, keyed by
    // the text's own address (so the text must live as long as the program);
    // reset and ready to bind.
    sqlite::Statement& statement(const char* sql) const;
    // Runs a write statement to its end: ok, or the write's failure.
    Result run(sqlite::Statement& write) const;
    // Rows the last write changed.
    int changes() const;

    // For tests, which cannot make a real disk fail on one chosen read, write
    // or commit: the hook is asked before each of them, and a SQLite result
    // code other than SQLITE_OK makes that one fail as if SQLite had given it.
    using FaultHook = std::function<int(StoreOperation)>;
    void setFaultHook(FaultHook hook) { m_faultHook = std::move(hook); }
    // The injected result code for the operation, or SQLITE_OK.
    int injected(StoreOperation operation) const;

    // A failure with the file and the reason: the injected code's, else
    // SQLite's last error. Reads are StoreUnreadable, writes StoreNotWritable.
    Result readFailure(int injectedCode = 0) const;
    Result writeFailure(int injectedCode = 0) const;
    QString reason(int injectedCode = 0) const;

private:
    QString m_path;
    mutable sqlite::Connection m_db;
    FaultHook m_faultHook;
    // After the connection, so its statements are finalized before it closes.
    mutable std::unordered_map<const char*, sqlite::Statement> m_statements;
};

} // namespace quillo
