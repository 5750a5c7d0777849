#include "settingsstore.h"

#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/durablefile.h"
#include "store/employees.h"
#include "store/leavebook.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/requests.h"
#include "store/schema.h"
#include "store/storetexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cerrno>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const char* const kRead = "SELECT value FROM settings WHERE section = ?1 AND key = ?2";
const char* const kReadAll = "SELECT section, key, value FROM settings";
// A batch's ends, prepared once like the statements between them.
const char* const kBegin = "BEGIN IMMEDIATE";
const char* const kCommit = "COMMIT";
// A snapshot's start: deferred, so that it takes no lock to write.
const char* const kBeginRead = "BEGIN";
// The write of as many keys, one row a single key's: each row a write of its
// own, a later one over an earlier one of the same key. Screens write back
// every key they hold, most of them unchanged; a row whose value stays is not
// rewritten, which spares a punch the work of rewriting its thirty
// running-state rows for the three that change. Kept for the program's life,
// as the statements prepared from it are keyed by its address.
const char* writeRowsSql(qsizetype rows) {
    static std::map<qsizetype, QByteArray> texts;
    QByteArray& text = texts[rows];
    if (text.isEmpty()) {
        text = "INSERT INTO settings (section, key, value) VALUES ";
        for (qsizetype row = 0; row < rows; ++row) {
            const QByteArray first = QByteArray::number(row * 3 + 1);
            text += (row ? ", (?" : "(?") + first + ", ?" + QByteArray::number(row * 3 + 2) +
                    ", ?" + QByteArray::number(row * 3 + 3) + ')';
        }
        text += " ON CONFLICT (section, key) DO UPDATE SET value = excluded.value"
                " WHERE settings.value <> excluded.value";
    }
    return text.constData();
}

// The log is checkpointed at the commit that takes it to this many pages (as
// PRAGMA wal_autocheckpoint would), and from half of it on at
// SettingsStore::checkpointAhead, where no one waits.
constexpr int kCheckpointPages = 64;
constexpr int kCheckpointAheadPages = kCheckpointPages / 2;

// After every commit: the log's size in pages, kept for checkpointAhead.
int logCommitted(void* pages, sqlite3* db, const char* name, int count) {
    *static_cast<int*>(pages) = count;
    if (count >= kCheckpointPages)
        sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

bool configure(sqlite::Connection& db, int* logPages) {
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
    // The checkpoints are this store's own (logCommitted), in place of
    // SQLite's automatic ones.
    sqlite3_wal_hook(db.handle(), &logCommitted, logPages);
    return db.exec("PRAGMA busy_timeout = 2000") && db.exec("PRAGMA foreign_keys = ON") &&
           db.queryText("PRAGMA journal_mode = WAL").value_or(QString()) == u"wal"_s &&
           db.exec("PRAGMA synchronous = FULL") && db.exec("PRAGMA journal_size_limit = 1048576");
}

// A file that SQLite cannot read as a database, or whose pages are damaged.
bool looksDamaged(sqlite::Connection& db) {
    // The check reads every page once and needs none of them again: through a
    // small cache, so that a store of many years does not fill the full one
    // with pages nothing asks for. The usual size is back for what follows.
    const QByteArray usual = db.queryText("PRAGMA cache_size").value_or(u"-2000"_s).toLatin1();
    db.exec("PRAGMA cache_size = 16");
    // The store's own file only: unnamed, the check also opens the empty
    // temporary database, whose page cache then stays for the program's life.
    const auto check = db.queryText("PRAGMA main.quick_check");
    db.exec(QByteArray("PRAGMA cache_size = " + usual).constData());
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

// Why there is no file to read at the path: none there, or one out of this
// user's reach (another account's private folder), which must not read as
// missing.
QString whyNoFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 && errno != ENOENT &&
        errno != ENOTDIR)
        return durable::reasonText(errno);
    return storetexts::noFile();
}

} // namespace

SettingsStore::SettingsStore(const QString& path) : m_file(path) {}

SettingsStore::~SettingsStore() = default;

SettingsStore::Opened SettingsStore::open(const QString& path, FaultHook faults) {
    return open(path, SystemClock(), std::move(faults));
}

SettingsStore::Opened SettingsStore::open(const QString& path, const Clock& clock,
                                          FaultHook faults) {
    Opened result;
    const auto failed = [&result](const Result& why) {
        static_cast<Result&>(result) = why;
        return std::move(result);
    };
    const QFileInfo info(path);
    std::unique_ptr<SettingsStore> store(new SettingsStore(info.absoluteFilePath()));
    StoreFile& file = store->m_file;
    sqlite::Connection& db = file.connection();
    bool opened = db.open(file.path());
    // No lookaside memory: SQLite fills a 120 KB pool of small blocks at the
    // start for parsing statements, which the store prepares once each and
    // keeps; the program's whole start-up is the cost of it and none of the
    // benefit.
    if (opened)
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    if (opened && info.exists() && looksDamaged(db)) {
        db.close();
        result.keptAside = keepAside(file.path());
        if (result.keptAside.isEmpty())
            return failed(storetexts::damagedAndStuck(file.path()));
        opened = db.open(file.path());
    }
    // A newer program's file is refused before anything here writes to it.
    if (opened) {
        const schema::Version found = schema::fileVersion(file);
        if (!found)
            return failed(storetexts::cannotOpen(file.path(), file.reason()));
        if (found.version > schema::kVersion)
            return failed(storetexts::newerVersion(file.path(), found.version, schema::kVersion));
    }
    if (!opened || !configure(db, &store->m_logPages))
        return failed(storetexts::cannotOpen(file.path(), file.reason()));
    file.setFaultHook(std::move(faults));
    if (const Result upgraded = schema::upgrade(file, isoMomentText(clock.now())); !upgraded)
        return failed(upgraded);
    file.setFaultHook({});
    if (!file.statement(kRead).valid() || !file.statement(writeRowsSql(1)).valid())
        return failed(storetexts::cannotOpen(file.path(), file.reason()));
    store->m_ledger = std::make_unique<Ledger>(file);
    store->m_requests = std::make_unique<RequestBook>(file);
    store->m_employees = std::make_unique<Employees>(file);
    store->m_outbox = std::make_unique<Outbox>(file.connection());
    store->m_leave = std::make_unique<LeaveBook>(file);
    result.store = std::move(store);
    return result;
}

SettingsStore::Opened SettingsStore::openReadOnly(const QString& path) {
    Opened result;
    const QFileInfo info(path);
    std::unique_ptr<SettingsStore> store(new SettingsStore(info.absoluteFilePath()));
    StoreFile& file = store->m_file;
    const auto failed = [&result](const Result& why) {
        static_cast<Result&>(result) = why;
        return std::move(result);
    };
    if (!info.isFile())
        return failed(storetexts::cannotRead(file.path(), whyNoFile(file.path())));
    sqlite::Connection& db = file.connection();
    if (!db.openReadOnly(file.path()) || !db.exec("PRAGMA busy_timeout = 2000"))
        return failed(file.readFailure());
    const schema::Version found = schema::fileVersion(file);
    if (!found)
        return failed(found);
    if (found.version == 0)
        return failed(storetexts::cannotRead(file.path(), storetexts::notAStore()));
    if (found.version > schema::kVersion)
        return failed(storetexts::newerVersion(file.path(), found.version, schema::kVersion));
    if (found.version < schema::kVersion)
        return failed(storetexts::olderVersion(file.path(), found.version, schema::kVersion));
    if (!file.statement(kRead).valid() || !file.statement(writeRowsSql(1)).valid())
        return failed(file.readFailure());
    store->m_ledger = std::make_unique<Ledger>(file);
    store->m_requests = std::make_unique<RequestBook>(file);
    store->m_employees = std::make_unique<Employees>(file);
    store->m_outbox = std::make_unique<Outbox>(file.connection());
    store->m_leave = std::make_unique<LeaveBook>(file);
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
    if (const int code = m_file.injected(Operation::Read); code != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(code);
        return defaultValue;
    }
    sqlite::Statement& read = m_file.statement(kRead);
    const bool bound = read.bind(1, section) && read.bind(2, key);
    const int step = bound ? read.step() : SQLITE_ERROR;
    QString value = defaultValue;
    if (step == SQLITE_ROW)
        value = read.columnText(0);
    else if (step != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    read.reset();
    return value;
}

SettingsStore::ReadAtOnce::ReadAtOnce(const SettingsStore& store)
    : m_store(store), m_outermost(!store.m_held) {
    if (!m_outermost)
        return;
    Held& held = store.m_held.emplace();
    if (const int code = store.m_file.injected(Operation::Read); code != SQLITE_OK) {
        held.status = store.m_file.readFailure(code);
        return;
    }
    sqlite::Statement& all = store.m_file.statement(kReadAll);
    int step = all.valid() ? all.step() : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = all.step())
        held.values.insert({all.columnText(0), all.columnText(1)}, all.columnText(2));
    if (step != SQLITE_DONE)
        held.status = store.m_file.readFailure();
    all.reset();
}

SettingsStore::ReadAtOnce::~ReadAtOnce() {
    if (m_outermost)
        m_store.m_held.reset();
}

SettingsStore::Snapshot::Snapshot(const SettingsStore& store) : m_store(store) {
    // Within a batch or another snapshot the reads already share one view.
    if (store.m_inBatch || store.m_inSnapshot)
        return;
    // Without it the reads still go on, each with a view of its own.
    m_open = store.m_file.run(store.m_file.statement(kBeginRead)).ok;
    store.m_inSnapshot = m_open;
}

SettingsStore::Snapshot::~Snapshot() {
    if (!m_open)
        return;
    if (!m_store.m_file.run(m_store.m_file.statement(kCommit)))
        m_store.m_file.connection().exec("ROLLBACK");
    m_store.m_inSnapshot = false;
}

Result SettingsStore::put(const QString& section, const QString& key, const QString& value) {
    Q_ASSERT(!m_inSnapshot);
    m_held.reset();
    if (const int code = m_file.injected(Operation::Write); code != SQLITE_OK)
        return m_file.writeFailure(code);
    sqlite::Statement& write = m_file.statement(writeRowsSql(1));
    const bool ok = write.bind(1, section) && write.bind(2, key) && write.bind(3, value) &&
                    write.step() == SQLITE_DONE;
    const Result status = ok ? Result{} : m_file.writeFailure();
    write.reset();
    return status;
}

Result SettingsStore::putAll(const QList<std::pair<StoreKey, QString>>& values) {
    if (values.isEmpty())
        return {};
    Q_ASSERT(!m_inSnapshot);
    m_held.reset();
    if (const int code = m_file.injected(Operation::Write); code != SQLITE_OK)
        return m_file.writeFailure(code);
    sqlite::Statement& write = m_file.statement(writeRowsSql(values.size()));
    // Every row's texts in UTF-8 in one buffer, each bound where it lies: for
    // the punch's thirty keys one allocation, where each of the ninety texts
    // took two and a copy.
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype room = 0;
    for (const auto& [key, value] : values)
        room += toUtf8.requiredSpace(key.section.size() + key.key.size() + value.size());
    QByteArray utf8(room, Qt::Uninitialized);
    char* end = utf8.data();
    const auto bindText = [&](int index, const QString& text) {
        char* const start = end;
        end = toUtf8.appendToBuffer(start, text);
        return write.bindInPlace(index, QByteArrayView(start, end));
    };
    bool ok = write.valid();
    for (qsizetype row = 0; ok && row < values.size(); ++row) {
        const int first = int(row) * 3 + 1;
        ok = bindText(first, values[row].first.section) &&
             bindText(first + 1, values[row].first.key) && bindText(first + 2, values[row].second);
    }
    ok = ok && write.step() == SQLITE_DONE;
    const Result status = ok ? Result{} : m_file.writeFailure();
    write.reset();
    return status;
}

Result SettingsStore::writeValue(const QString& section, const QString& key, const QString& value) {
    // Outside a batch every statement is its own durable commit.
    Result written = put(section, key, value);
    if (written && !m_inBatch)
        committed();
    return written;
}

void SettingsStore::releaseUnusedMemory() const {
    sqlite3_db_release_memory(m_file.connection().handle());
}

void SettingsStore::checkpointAhead() {
    if (m_logPages < kCheckpointAheadPages || m_inBatch)
        return;
    // A checkpoint that cannot finish (a reader of the log beside the
    // program) loses nothing: the pages stay in the log for the next one.
    sqlite3_wal_checkpoint(m_file.connection().handle(), "main");
    m_logPages = 0;
}

Result SettingsStore::backupTo(const QString& file) const {
    sqlite::Connection target;
    if (!target.open(file))
        return storetexts::cannotBackUp(file, target.errorText());
    sqlite3_backup* backup =
        sqlite3_backup_init(target.handle(), "main", m_file.connection().handle(), "main");
    if (!backup)
        return storetexts::cannotBackUp(file, target.errorText());
    // All pages in one step: the store is small, and one step is one
    // consistent snapshot of it.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return storetexts::cannotBackUp(file, QString::fromUtf8(sqlite3_errstr(stepped)));
    if (finished != SQLITE_OK)
        return storetexts::cannotBackUp(file, target.errorText());
    return {};
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store) {
    Q_ASSERT(!store.m_inBatch && !store.m_inSnapshot);
    if (store.m_file.run(store.m_file.statement(kBegin))) {
        m_open = true;
        store.m_inBatch = true;
    } else {
        m_status = store.m_file.writeFailure();
    }
}

SettingsStore::Batch::~Batch() {
    if (m_open) {
        m_store.m_file.connection().exec("ROLLBACK");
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

void SettingsStore::Batch::write(const QList<std::pair<StoreKey, QString>>& values) {
    if (m_status.ok)
        m_status = m_store.putAll(values);
}

void SettingsStore::Batch::apply(const std::function<Result()>& write) {
    if (m_status.ok)
        m_status = write();
}

Result SettingsStore::Batch::commit() {
    if (!m_open)
        return m_status;
    if (m_status.ok) {
        if (const int code = m_store.m_file.injected(Operation::Commit); code != SQLITE_OK)
            m_status = m_store.m_file.writeFailure(code);
        else if (const Result committed = m_store.m_file.run(m_store.m_file.statement(kCommit));
                 !committed)
            m_status = committed;
    }
    if (!m_status.ok)
        m_store.m_file.connection().exec("ROLLBACK");
    m_open = false;
    m_store.m_inBatch = false;
    if (m_status.ok)
        m_store.committed();
    return m_status;
}

} // namespace quillo
