#include "printpluginloader.h"

#include "ui/pluginloader.h"

using namespace Qt::StringLiterals;

namespace quillo {

PrintPlugin::PrintPlugin(QStringList folders) : m_folders(std::move(folders)) {}

QString PrintPlugin::fileName() {
    return QStringLiteral(QUILLO_PRINT_PLUGIN_FILE);
}

PrintResult PrintPlugin::print(const QStringList& lines, const QString& fontFamily) {
    if (!m_service)
        m_service = qobject_cast<PrintService*>(
            loadPlugin(m_loader, fileName(), m_folders, QUILLO_PRINT_SERVICE_IID));
    if (!m_service)
        return {{false, u"印刷プラグイン "_s + fileName() + u" を読み込めません"_s}, 0};
    return m_service->printOnDefaultPrinter(lines, fontFamily);
}

PrintResult printWithInstalledPlugin(const QStringList& lines, const QString& fontFamily) {
    // Kept to the end of the process, like the plugin it holds.
    static auto* const plugin = new PrintPlugin(pluginFolders());
    return plugin->print(lines, fontFamily);
}

} // namespace quillo
