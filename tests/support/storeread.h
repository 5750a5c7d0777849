#pragma once
// Reading the store in a test, for tests of the rules and of the screens alike.

#include "store/settingsstore.h"

#include <QtGlobal>

namespace quillo::test {

// A stored value, or defaultValue when absent; a read that fails ends the
// test program, since no check could trust what it gave.
inline QString readOrDie(const SettingsStore& store, const StoreKey& key,
                         const QString& defaultValue = {}) {
    Result status;
    QString value = store.readValue(key, status, defaultValue);
    if (!status.ok)
        qFatal("test store read failed: %s", qPrintable(status.error));
    return value;
}

} // namespace quillo::test
