#pragma once
// The head office from the program's side: the plugin that carries the
// PostgreSQL client, loaded only when a head office is set (a shop without
// one starts without the client library), and the sender started with the
// shop's store.

#include "headoffice/headofficelink.h"
#include "headoffice/headofficeservice.h"
#include "ui/pluginloader.h"

#include <memory>

namespace quillo {

class MessageService;
class SettingsStore;

class HeadOfficePlugin {
public:
    explicit HeadOfficePlugin(QStringList folders);

    // The plugin's root, loaded on the first call; null when it cannot be.
    HeadOfficeDriver* driver() { return m_plugin.get(); }
    // The notice for a plugin that could not be loaded.
    QString notLoaded() const;

private:
    PluginHandle<HeadOfficeDriver> m_plugin;
};

// The sender while the program runs.
class ShopHeadOffice {
public:
    // The plugin is looked for in the folders (see ui/pluginloader.h).
    explicit ShopHeadOffice(QStringList folders) : m_plugin(std::move(folders)) {}
    // Stops the sender; the store tells it nothing more.
    ~ShopHeadOffice();
    ShopHeadOffice(const ShopHeadOffice&) = delete;
    ShopHeadOffice& operator=(const ShopHeadOffice&) = delete;

    // Starts sending the store's changes when the settings file at path
    // names a head office; nothing happens without the file. A file, a
    // plugin or a shop id that cannot be used is told in a notice, and the
    // shop runs on without its head office.
    void start(SettingsStore& store, const QString& settingsPath, MessageService& messages);
    bool running() const { return m_link != nullptr; }

private:
    HeadOfficePlugin m_plugin;
    SettingsStore* m_store = nullptr;
    std::unique_ptr<HeadOfficeLink> m_link;
};

} // namespace quillo
