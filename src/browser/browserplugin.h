#pragma once
// Finds the browser engine plugin and loads it once, on first use, so that
// the program starts without the engine's libraries.

#include "browser/browserengine.h"

#include <QPluginLoader>
#include <QStringList>
#include <memory>

namespace quillo {

class BrowserPlugin {
public:
    explicit BrowserPlugin(QStringList folders);

    // The plugin's file name as the build makes it.
    static QString fileName();

    // A new engine, or null when the plugin or its engine is not available.
    std::unique_ptr<BrowserEngine> createEngine();

private:
    BrowserEngineFactory* factory();

    QStringList m_folders;
    // Never unloaded: engines made by the plugin may live until the end.
    QPluginLoader m_loader;
    BrowserEngineFactory* m_factory = nullptr;
};

} // namespace quillo
