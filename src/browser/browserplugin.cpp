#include "browserplugin.h"

#include "ui/pluginloader.h"

namespace quillo {

BrowserPlugin::BrowserPlugin(QStringList folders) : m_folders(std::move(folders)) {}

QString BrowserPlugin::fileName() {
    return QStringLiteral(QUILLO_BROWSER_PLUGIN_FILE);
}

BrowserEngineFactory* BrowserPlugin::factory() {
    if (!m_factory)
        m_factory = qobject_cast<BrowserEngineFactory*>(
            loadPlugin(m_loader, fileName(), m_folders, QUILLO_BROWSER_ENGINE_FACTORY_IID));
    return m_factory;
}

std::unique_ptr<BrowserEngine> BrowserPlugin::createEngine() {
    BrowserEngineFactory* engines = factory();
    return engines ? engines->createEngine() : nullptr;
}

} // namespace quillo
