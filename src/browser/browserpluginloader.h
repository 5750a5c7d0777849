#pragma once
// Finds the browser engine plugin and loads it once, on first use, so that
// the program starts without the engine's libraries.

#include "browser/browserengine.h"
#include "ui/pluginloader.h"

#include <memory>

namespace quillo {

class BrowserPluginLoader {
public:
    explicit BrowserPluginLoader(QStringList folders);

    // The plugin's file name as the build makes it.
    static QString fileName();

    // A new engine, or null when the plugin or its engine is not available.
    std::unique_ptr<BrowserEngine> createEngine();

private:
    BrowserEngineFactory* factory();

    PluginHandle<BrowserEngineFactory> m_plugin;
};

} // namespace quillo
