#include "browserplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcBrowserPlugin, "quillo.browser.plugin")

namespace quillo {

BrowserPlugin::BrowserPlugin(QStringList folders) : m_folders(std::move(folders)) {}

QStringList BrowserPlugin::installedFolders() {
    return {QCoreApplication::applicationDirPath(),
            QStringLiteral(QUILLO_BROWSER_PLUGIN_INSTALL_DIR)};
}

QString BrowserPlugin::fileName() {
    return QStringLiteral(QUILLO_BROWSER_PLUGIN_FILE);
}

BrowserEngineFactory* BrowserPlugin::factory() {
    if (m_factory)
        return m_factory;
    for (const QString& folder : std::as_const(m_folders)) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo::exists(path))
            continue;
        m_loader.setFileName(path);
        m_factory = qobject_cast<BrowserEngineFactory*>(m_loader.instance());
        if (m_factory)
            return m_factory;
        // Kept for whoever installs the program: why the browser is missing.
        qCWarning(lcBrowserPlugin).noquote()
            << "cannot use" << path << ":" << m_loader.errorString();
        m_loader.unload();
    }
    return nullptr;
}

std::unique_ptr<BrowserEngine> BrowserPlugin::createEngine() {
    BrowserEngineFactory* engines = factory();
    return engines ? engines->createEngine() : nullptr;
}

} // namespace quillo
