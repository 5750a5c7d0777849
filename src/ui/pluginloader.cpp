/*
 * Tries the folders in order with one shared loader until a file loads and its root object offers
 * the wanted interface. A folder without the file is passed over; a file that fails is logged and
 * the next folder tried.
 */
#include "pluginloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPluginLoader, "quillo.plugin")

namespace quillo {

QStringList pluginFolders() {
    return {QCoreApplication::applicationDirPath(), QStringLiteral(QUILLO_PLUGIN_INSTALL_DIR)};
}

QObject* loadPlugin(QPluginLoader& loader, const QString& fileName, const QStringList& folders,
                    const char* iid) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        loader.setFileName(path);
        QObject* root = loader.instance();
        if (root && root->qt_metacast(iid))
            return root;
        // Kept for whoever installs the program: why a feature is missing.
        qCWarning(lcPluginLoader).noquote()
            << "cannot use" << path << ":"
            << (root ? u"not a plugin of "_s + QLatin1StringView(iid) : loader.errorString());
        // Lets go of this file before the loader takes the next; the reason is logged first, while
        // errorString() still tells of the failed load.
        loader.unload();
    }
    qCWarning(lcPluginLoader).noquote() << "no usable" << fileName << "in" << folders.join(u", "_s);
    return nullptr;
}

} // namespace quillo
