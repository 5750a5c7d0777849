#include "settingsstore.h"

#include "common/datetimetext.h"
#include "store/ledger.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const char* const kSchema = "CREATE TABLE IF NOT EXISTS settings ("
                            " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
                            " PRIMARY KEY (section, key)) WITHOUT ROWID";

bool configure(sqlite::Connection& db) {
    // A small write-ahead log that is checkpointed often and kept on disk
    // between runs: its blocks are then allocated once and reused, so a commit
    // syncs data without growing the file, which costs about a third less.
    int persist = 1;
    sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // A size limit makes the last close leave that log empty once its pages
    // are in the file (none can be lost: they are synced first). Without
    // one, the log kept whole is read back at the next start as if new, and
    // every later close writes the same pages into the file again and syncs
    // three times, even after a run that wrote nothing. The limit is above
    // what the log reaches between checkpoints, so it trims nothing while
    // the program runs.
    // busy_timeout only matters for a second process that slipped past the
    // single-instance lock (tests, tools); the program itself is the only writer.
    return db.exec("PRAGMA busy_timeout = 2000") &&
           db.queryText("PRAGMA journal_mode = WAL").value_or(QString()) == u"wal"_s &&
           db.exec("PRAGMA synchronous = FULL") && db.exec("PRAGMA wal_autocheckpoint = 64") &&
           db.exec("PRAGMA journal_size_limit = 1048576") &&
           db.exec(kSchema);
}

// A file that SQLite cannot read as a database, or whose pages are damaged.
bool looksDamaged(sqlite::Connection& db) {
    const auto check = db.queryText("PRAGMA quick_check");
    if (check)
        return *check != u"ok"_s;
    const int code = db.errorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

QString keepAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = path + u".damaged-"_s + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + u".damaged-"_s + stamp + u'-' + QString::number(n);
    if (!QFile::rename(path, aside))
        return {};
    // The write-ahead log and its index belong to the damaged file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = path + QLatin1StringView(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, aside + QLatin1StringView(suffix));
    }
    return aside;
}

} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path)) {}

SettingsStore::~SettingsStore() = default;

int SettingsStore::injected(Operation operation) const {
    return m_faultHook ? m_faultHook(operation) : SQLITE_OK;
}

QString SettingsStore::failure(const QString& what, int injectedCode) const {
    const QString reason = injectedCode != SQLITE_OK
                               ? QString::fromUtf8(sqlite3_errstr(injectedCode))
                               : m_db.errorText();
    return what + u"（"_s + m_path + u"：" + reason + u"）"_s;
}

void SettingsStore::prepareStatements() {
    m_read = sqlite::Statement(m_db.handle(),
                               "SELECT value FROM settings WHERE section = ? AND key = ?");
    // Screens write back every key they hold, most of them unchanged; a row
    // whose value stays is not rewritten, which spares a punch the work of
    // rewriting its thirty running-state rows for the three that change.
    m_write = sqlite::Statement(m_db.handle(),
                                "INSERT INTO settings (section, key, value) VALUES (?, ?, ?)"
                                " ON CONFLICT (section, key) DO UPDATE SET value = excluded.value"
                                " WHERE value IS NOT excluded.value");
}

SettingsStore::Opened SettingsStore::open(const QString& path) {
    Opened result;
    const auto failed = [&result](const QString& error) {
        result.ok = false;
        result.error = error;
        return std::move(result);
    };
    const QFileInfo info(path);
    std::unique_ptr<SettingsStore> store(new SettingsStore(info.absoluteFilePath()));
    bool opened = store->m_db.open(store->m_path);
    if (opened && info.exists() && looksDamaged(store->m_db)) {
        store->m_db.close();
        result.keptAside = keepAside(store->m_path);
        if (result.keptAside.isEmpty())
            return failed(u"設定データが壊れていて、退避もできません（"_s + store->m_path +
                          u"）"_s);
        opened = store->m_db.open(store->m_path);
    }
    if (!opened || !configure(store->m_db))
        return failed(store->failure(u"設定データを開けません"_s));
    store->prepareStatements();
    if (!store->m_read.valid() || !store->m_write.valid())
        return failed(store->failure(u"設定データを開けません"_s));
    store->m_ledger.reset(new Ledger(*store));
    if (const Result prepared =
            store->m_ledger->prepare(isoMomentText(QDateTime::currentDateTime()));
        !prepared)
        return failed(prepared.error);
    result.store = std::move(store);
    return result;
}

SettingsStore::Opened SettingsStore::openReadOnly(const QString& path) {
    Opened result;
    const QFileInfo info(path);
    std::unique_ptr<SettingsStore> store(new SettingsStore(info.absoluteFilePath()));
    const auto failed = [&result, &store](const QString& why) {
        result.ok = false;
        result.error = u"設定データを読み込めません（"_s + store->m_path + u"："_s + why + u"）"_s;
        return std::move(result);
    };
    if (!info.isFile())
        return failed(u"ファイルがありません"_s);
    sqlite::Connection& db = store->m_db;
    if (!db.openReadOnly(store->m_path) || !db.exec("PRAGMA busy_timeout = 2000"))
        return failed(db.errorText());
    // Both tables, or the file is not a store this program has opened.
    const auto tables = db.queryText("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                     " AND name IN ('settings', 'shifts')");
    if (!tables)
        return failed(db.errorText());
    if (*tables != u"2"_s)
        return failed(u"設定データではありません"_s);
    store->prepareStatements();
    if (!store->m_read.valid() || !store->m_write.valid())
        return failed(db.errorText());
    store->m_ledger.reset(new Ledger(*store));
    result.store = std::move(store);
    return result;
}

QString SettingsStore::readValue(const QString& section, const QString& key, Result& status,
                                 const QString& defaultValue) const {
    if (m_held) {
        if (!m_held->status && status.ok)
            status = m_held->status;
        return m_held->values.value({section, key}, defaultValue);
    }
    if (const int code = injected(Operation::Read); code != SQLITE_OK) {
        if (status.ok)
            status = {false, failure(u"設定データを読み込めません"_s, code)};
        return defaultValue;
    }
    m_read.reset();
    const bool bound = m_read.bind(1, section) && m_read.bind(2, key);
    const int step = bound ? m_read.step() : SQLITE_ERROR;
    QString value = defaultValue;
    if (step == SQLITE_ROW)
        value = m_read.columnText(0);
    else if (step != SQLITE_DONE && status.ok)
        status = {false, failure(u"設定データを読み込めません"_s)};
    m_read.reset();
    return value;
}

SettingsStore::ReadAtOnce::ReadAtOnce(const SettingsStore& store)
    : m_store(store), m_outermost(!store.m_held) {
    if (!m_outermost)
        return;
    Held& held = store.m_held.emplace();
    if (const int code = store.injected(Operation::Read); code != SQLITE_OK) {
        held.status = {false, store.failure(u"設定データを読み込めません"_s, code)};
        return;
    }
    sqlite::Statement all(store.m_db.handle(), "SELECT section, key, value FROM settings");
    int step = all.valid() ? all.step() : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = all.step())
        held.values.insert({all.columnText(0), all.columnText(1)}, all.columnText(2));
    if (step != SQLITE_DONE)
        held.status = {false, store.failure(u"設定データを読み込めません"_s)};
}

SettingsStore::ReadAtOnce::~ReadAtOnce() {
    if (m_outermost)
        m_store.m_held.reset();
}

Result SettingsStore::put(const QString& section, const QString& key, const QString& value) {
    m_held.reset();
    if (const int code = injected(Operation::Write); code != SQLITE_OK)
        return {false, failure(u"設定データに書き込めません"_s, code)};
    m_write.reset();
    const bool ok = m_write.bind(1, section) && m_write.bind(2, key) && m_write.bind(3, value) &&
                    m_write.step() == SQLITE_DONE;
    Result status;
    if (!ok)
        status = {false, failure(u"設定データに書き込めません"_s)};
    m_write.reset();
    return status;
}

Result SettingsStore::writeValue(const QString& section, const QString& key, const QString& value) {
    // Outside a batch every statement is its own durable commit.
    return put(section, key, value);
}

Result SettingsStore::backupTo(const QString& file) const {
    const auto failedTo = [&file](const QString& reason) {
        return Result{false, u"設定データのバックアップを作れません（"_s + file + u"：" +
                                      reason + u"）"_s};
    };
    sqlite::Connection target;
    if (!target.open(file))
        return failedTo(target.errorText());
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", m_db.handle(), "main");
    if (!backup)
        return failedTo(target.errorText());
    // All pages in one step: the store is small, and one step is one
    // consistent snapshot of it.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return failedTo(QString::fromUtf8(sqlite3_errstr(stepped)));
    if (finished != SQLITE_OK)
        return failedTo(target.errorText());
    return {};
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store) {
    Q_ASSERT(!store.m_inBatch);
    if (store.m_db.exec("BEGIN IMMEDIATE")) {
        m_open = true;
        store.m_inBatch = true;
    } else {
        m_status = {false, store.failure(u"設定データに書き込めません"_s)};
    }
}

SettingsStore::Batch::~Batch() {
    if (m_open) {
        m_store.m_db.exec("ROLLBACK");
        m_store.m_inBatch = false;
    }
}

void SettingsStore::Batch::write(const QString& section, const QString& key, const QString& value) {
    // After a failed write the rest are not even tried: the batch is lost as
    // a whole, and SQLite may already have rolled it back.
    if (m_status.ok)
        m_status = m_store.put(section, key, value);
}

void SettingsStore::Batch::write(const StoreKey& key, const QString& value) {
    write(key.section, key.key, value);
}

void SettingsStore::Batch::apply(const std::function<Result()>& write) {
    if (m_status.ok)
        m_status = write();
}

Result SettingsStore::Batch::commit() {
    if (!m_open)
        return m_status;
    if (m_status.ok) {
        if (const int code = m_store.injected(Operation::Commit); code != SQLITE_OK)
            m_status = {false, m_store.failure(u"設定データに書き込めません"_s, code)};
        else if (!m_store.m_db.exec("COMMIT"))
            m_status = {false, m_store.failure(u"設定データに書き込めません"_s)};
    }
    if (!m_status.ok)
        m_store.m_db.exec("ROLLBACK");
    m_open = false;
    m_store.m_inBatch = false;
    return m_status;
}

} // namespace quillo
