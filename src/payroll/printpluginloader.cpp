#include "printpluginloader.h"

using namespace Qt::StringLiterals;

namespace quillo {

PrintPluginLoader::PrintPluginLoader(QStringList folders)
    : m_plugin(fileName(), std::move(folders)) {}

QString PrintPluginLoader::fileName() {
    return QStringLiteral(QUILLO_PRINT_PLUGIN_FILE);
}

PrintResult PrintPluginLoader::print(const QStringList& lines, const QString& fontFamily) {
    PrintService* service = m_plugin.get();
    if (!service)
        return {{false, u"印刷プラグイン "_s + fileName() + u" を読み込めません"_s}, 0};
    return service->printOnDefaultPrinter(lines, fontFamily);
}

} // namespace quillo
