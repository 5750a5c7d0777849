/*
 * Forwards print and PDF requests to the service object held by the plugin handle, asking the
 * handle for it on each call. When there is none, both methods return the same failed result
 * naming the plugin file.
 */
#include "printpluginloader.h"

using namespace Qt::StringLiterals;

namespace quillo {

PrintPluginLoader::PrintPluginLoader(QStringList folders)
    : m_plugin(fileName(), std::move(folders)) {}

QString PrintPluginLoader::fileName() {
    return QStringLiteral(QUILLO_PRINT_PLUGIN_FILE);
}

namespace {

// The zero is the page count: nothing was printed, and a PDF request pairs this with an empty
// document.
PrintResult notLoaded() {
    return {{false, u"印刷プラグイン "_s + PrintPluginLoader::fileName() + u" を読み込めません"_s},
            0};
}

} // namespace

PrintResult PrintPluginLoader::print(const QStringList& lines, const QString& fontFamily) {
    PrintService* service = m_plugin.get();
    if (!service)
        return notLoaded();
    return service->printOnDefaultPrinter(lines, fontFamily);
}

Document PrintPluginLoader::pdfDocument(const QStringList& lines, const QString& fontFamily) {
    PrintService* service = m_plugin.get();
    if (!service)
        return {notLoaded(), {}};
    return service->pdfDocument(lines, fontFamily);
}

} // namespace quillo
