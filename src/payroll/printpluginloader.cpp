#include "printpluginloader.h"

#include "common/durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace quillo {

PrintPluginLoader::PrintPluginLoader(QStringList folders)
    : m_plugin(fileName(), std::move(folders)) {}

QString PrintPluginLoader::fileName() {
    return QStringLiteral(QUILLO_PRINT_PLUGIN_FILE);
}

namespace {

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

PrintResult PrintPluginLoader::printToPdf(const QStringList& lines, const QString& fontFamily,
                                          const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return {{false, u"PDFファイルを書けません（"_s + path + u"：フォルダがありません）"_s}, 0};
    PrintService* service = m_plugin.get();
    if (!service)
        return notLoaded();
    const QString temporary = durable::temporaryNameFor(path);
    PrintResult result = service->printToPdf(lines, fontFamily, temporary);
    if (!result) {
        QFile::remove(temporary);
        result.error = u"PDFファイルを書けません（"_s + path + u"："_s + result.error + u"）"_s;
        return result;
    }
    if (!durable::replaceWith(temporary, path))
        return {{false, u"PDFファイルを書けません（"_s + path + u"："_s +
                            durable::reasonText(errno) + u"）"_s},
                0};
    return result;
}

} // namespace quillo
