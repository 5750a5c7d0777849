#pragma once
// Finds the head-office plugin, which carries the PostgreSQL client, and
// loads it only when a head office is set: a shop without one starts without
// the client library.

#include "headoffice/headofficeservice.h"
#include "ui/pluginloader.h"

namespace quillo {

class HeadOfficePlugin {
public:
    HeadOfficePlugin();

    // The plugin's root, loaded on the first call; null when it cannot be.
    HeadOfficeDriver* driver() { return m_plugin.get(); }
    // The notice for a plugin that could not be loaded.
    QString notLoaded() const;

private:
    PluginHandle<HeadOfficeDriver> m_plugin;
};

} // namespace quillo
