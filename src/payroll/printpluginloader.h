#pragma once
// Finds the print plugin and loads it on the first print, so that the
// program starts without Qt's print support and the print server's client
// libraries.

#include "payroll/printservice.h"
#include "ui/pluginloader.h"

namespace quillo {

class PrintPluginLoader {
public:
    explicit PrintPluginLoader(QStringList folders);

    // The plugin's file name as the build makes it.
    static QString fileName();

    // Prints on the default printer through the plugin; fails, saying so,
    // when it cannot be loaded.
    PrintResult print(const QStringList& lines, const QString& fontFamily);
    // The same pages as a PDF document in memory, for the caller to write.
    Document pdfDocument(const QStringList& lines, const QString& fontFamily);

private:
    PluginHandle<PrintService> m_plugin;
};

} // namespace quillo
