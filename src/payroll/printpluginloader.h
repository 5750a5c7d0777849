#pragma once
// Finds the print plugin and loads it on the first print, so that the
// program starts without Qt's print support and the print server's client
// libraries.

#include "payroll/printservice.h"

#include <QPluginLoader>
#include <QStringList>

namespace quillo {

class PrintPlugin {
public:
    explicit PrintPlugin(QStringList folders);

    // The plugin's file name as the build makes it.
    static QString fileName();

    // Prints through the plugin; fails, saying so, when it cannot be loaded.
    PrintResult print(const QStringList& lines, const QString& fontFamily);

private:
    QStringList m_folders;
    // Never unloaded: Qt's print support keeps state of its own once used.
    QPluginLoader m_loader;
    PrintService* m_service = nullptr;
};

// Prints on the default printer through the plugin from the program's plugin
// folders, loaded once for the whole program.
PrintResult printWithInstalledPlugin(const QStringList& lines, const QString& fontFamily);

} // namespace quillo
