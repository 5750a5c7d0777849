#pragma once
// A test's own world: a temporary folder holding the store file and the
// attendance logs, the fakes, and a screen host with the real screens that
// builds ahead as the program does.

#include "fakes.h"
#include "store/keys.h"
#include "store/settingsstore.h"
#include "storeread.h"
#include "ui/screenhost.h"

#include <QTemporaryDir>
#include <memory>

namespace quillo::test {

class Workspace {
    // First, so they exist before the members below that refer to them.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;

public:
    Workspace();
    ~Workspace();

    QString path() const { return m_dir.path(); }
    QString storePath() const { return m_dir.filePath(QStringLiteral("quillo.db")); }
    QString logPath(const QString& name) const { return m_dir.filePath(name); }

    SettingsStore& store() { return *m_store; }
    TestClock clock;
    FakeMessageService messages;
    ScreenHost host;
    ScreenContext context;
    // How often the context's browser opener was asked for a window. Tests
    // that print put their own printer in the context.
    int homePagesOpened = 0;

    // Writes a value, failing the test when the write does not land.
    void put(const StoreKey& key, const QString& value);
    QString get(const StoreKey& key, const QString& defaultValue = {}) const;
    // The recorder's language of a slot, in its employee details.
    void setLanguage(int slot, const QString& code);
    // A roster with the given names in slots 1.., and the design choices for
    // rounding (30 minutes) and break (none), as the settings screen saves them.
    void seedRoster(const QStringList& names);

    // Runs deferred deletions so closed screens are really gone.
    static void settle();
    // The log's bytes once the screens have written what they owe it (a
    // punch's record goes to its log after the next screen has painted).
    QByteArray log(const QString& name);
};

// Runs the event loop until the screens have done what they left for after
// the next screen's paint, as the program's loop does at once.
void finishHandOvers(ScreenHost& host);

// The whole text of a file as bytes, or empty when missing.
QByteArray readBytes(const QString& path);

} // namespace quillo::test
