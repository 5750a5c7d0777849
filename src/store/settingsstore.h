#pragma once
// The per-user keyed text store that holds all configuration and running state
// of the shop. Values are addressed by section and key (the application name
// "quillo" is implied by the file) and are texts of any length; the empty text
// is a value like any other. Nothing is ever deleted.
//
// Backed by one SQLite table, in WAL mode with synchronous=FULL, so every
// write is on disk when it returns, and a batch of writes lands as one commit.

#include "common/result.h"
#include "store/storefile.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class Clock;
class Employees;
class LeaveBook;
class Ledger;
class Outbox;
class RequestBook;

struct StoreKey {
    QString section;
    QString key;
};

class SettingsStore {
public:
    // Not ok exactly when store is null: the file cannot be used.
    struct Opened : Result {
        std::unique_ptr<SettingsStore> store;
        QString keptAside; // a damaged file was renamed to this
    };

    // For tests, which cannot make a real disk fail on one chosen read, write
    // or commit: the hook is asked before each of them, and a SQLite result
    // code other than SQLITE_OK makes that one fail as if SQLite had given it.
    using Operation = StoreOperation;
    using FaultHook = StoreFile::FaultHook;

    // Opens the store file, creating it when missing; its folder must exist
    // (the program makes it at start, before it takes the single-instance
    // lock that lives beside the file). A file that is not a sound database
    // is renamed aside (with a timestamp) and a fresh one started; keptAside
    // then names where the old one went. An older file is brought up to this
    // program's version (store/schema.h); a newer one is refused as it is.
    // faults is the test's hook for the open itself (the schema's steps).
    // A new store's first pay period begins at the clock's now: the system's,
    // or the one given.
    static Opened open(const QString& path, FaultHook faults = {});
    static Opened open(const QString& path, const Clock& clock, FaultHook faults = {});
    // Opens an existing store for reading only, beside a running program
    // (readers of the write-ahead log do not block its writer): nothing is
    // created, renamed or brought up to date, and a file that is not a store
    // of this program's version is refused. Every write fails.
    static Opened openReadOnly(const QString& path);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or defaultValue when the key is absent. Never writes.
    // A read that fails is not an absent key: it gives defaultValue too, but
    // records the failure in status (unless status already holds an earlier
    // one), so a screen reads all it needs and then checks once.
    QString readValue(const QString& section, const QString& key, Result& status,
                      const QString& defaultValue = {}) const;
    QString readValue(const StoreKey& key, Result& status, const QString& defaultValue = {}) const {
        return readValue(key.section, key.key, status, defaultValue);
    }

    // While one lives, every read is answered from one query of the whole
    // table, made when it was created: for a screen that reads most of the
    // keys at once (the payroll reads sixty), one statement in place of one
    // per key. A write drops what is held, so later reads see the file.
    class ReadAtOnce {
    public:
        explicit ReadAtOnce(const SettingsStore& store);
        ~ReadAtOnce();
        ReadAtOnce(const ReadAtOnce&) = delete;
        ReadAtOnce& operator=(const ReadAtOnce&) = delete;

    private:
        const SettingsStore& m_store;
        bool m_outermost;
    };

    // While one lives, every read of the store (keys and books alike) sees
    // the file as the first of them found it: for checks that hold one part
    // against another, and a screen that reads many parts at once (the
    // payroll's open), one view of the file for all of them, and one lock
    // for the lot rather than a lock and a look at the log for every
    // statement. Nothing is written while one lives.
    class Snapshot {
    public:
        explicit Snapshot(const SettingsStore& store);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        const SettingsStore& m_store;
        bool m_open = false;
    };

    // Stores the text, replacing an earlier value; durable when it returns ok.
    [[nodiscard]] Result writeValue(const QString& section, const QString& key,
                                    const QString& value);
    [[nodiscard]] Result writeValue(const StoreKey& key, const QString& value) {
        return writeValue(key.section, key.key, value);
    }

    const QString& path() const { return m_file.path(); }

    // Gives back the memory of the pages read so far that no statement holds;
    // they are read from the file again when next needed.
    void releaseUnusedMemory() const;

    // For a moment when no one waits (a punch's hand-over is done): copies
    // the write-ahead log into the file once it is half way to the automatic
    // checkpoint, so that the commit someone waits for seldom carries one,
    // and the next commit here, not theirs, starts the log afresh (with a
    // sync of its own). Does nothing inside a batch.
    void checkpointAhead();

    // Copies the whole store, as it stands, into the file with SQLite's online
    // backup (a live database must not be copied as a file: its latest commits
    // may still be in the write-ahead log). The file is made or replaced; the
    // caller makes it durable.
    [[nodiscard]] Result backupTo(const QString& file) const;
    // The ledger of shifts in the same file (store/ledger.h); its writes join
    // this store's batches.
    Ledger& ledger() { return *m_ledger; }
    const Ledger& ledger() const { return *m_ledger; }
    // The employees' correction requests (store/requests.h), in the same file.
    RequestBook& requests() { return *m_requests; }
    const RequestBook& requests() const { return *m_requests; }
    // The employees' details in the same file (store/employees.h); its writes
    // join this store's batches too.
    Employees& employees() { return *m_employees; }
    const Employees& employees() const { return *m_employees; }
    // The paid-leave records in the same file (store/leavebook.h); its
    // writes join this store's batches too.
    LeaveBook& leave() { return *m_leave; }
    const LeaveBook& leave() const { return *m_leave; }

    // The changes waiting for the head office (store/outbox.h), queued by the
    // file itself with every change of the ledger.
    Outbox& outbox() { return *m_outbox; }
    const Outbox& outbox() const { return *m_outbox; }

    // Told after every commit that landed (a batch's, or a write's outside
    // one): the head office's sender has something to send. It must return
    // at once.
    void setCommitListener(std::function<void()> listener) { m_committed = std::move(listener); }

    void setFaultHook(FaultHook hook) { m_file.setFaultHook(std::move(hook)); }

    // Several writes that land together in one durable commit, or not at all.
    // A batch left without commit() is rolled back.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        void write(const StoreKey& key, const QString& value);
        void write(const QString& section, const QString& key, const QString& value);
        // Many keys in one statement, as if written one by one in this order:
        // the recorder's write-back is one step, not thirty.
        void write(const QList<std::pair<StoreKey, QString>>& values);
        // One more write of the same commit (the ledger's), run only while
        // every earlier one succeeded.
        void apply(const std::function<Result()>& write);
        [[nodiscard]] Result commit();

    private:
        SettingsStore& m_store;
        Result m_status;
        bool m_open = false;
    };

private:
    explicit SettingsStore(const QString& path);
    Result put(const QString& section, const QString& key, const QString& value);
    Result putAll(const QList<std::pair<StoreKey, QString>>& values);

    StoreFile m_file;
    bool m_inBatch = false;
    mutable bool m_inSnapshot = false;
    int m_logPages = 0; // in the write-ahead log at the last commit
    // What a ReadAtOnce holds: every row, or the failure of reading them.
    struct Held {
        QHash<std::pair<QString, QString>, QString> values;
        Result status;
    };
    mutable std::optional<Held> m_held;
    void committed() const {
        if (m_committed)
            m_committed();
    }

    // After the file, which they use.
    std::unique_ptr<Ledger> m_ledger;
    std::unique_ptr<RequestBook> m_requests;
    std::unique_ptr<Employees> m_employees;
    std::unique_ptr<Outbox> m_outbox;
    std::function<void()> m_committed;
    std::unique_ptr<LeaveBook> m_leave;
};

} // namespace quillo
