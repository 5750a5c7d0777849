#include "defaultprinterplugin.h"

#include "printjob.h"

#include <QPrinter>

namespace quillo {

PrintResult DefaultPrinterPlugin::printOnDefaultPrinter(const QStringList& lines,
                                                        const QString& fontFamily) {
    const std::unique_ptr<QPrinter> printer = openDefaultPrinter();
    return printDocument(printer.get(), lines, fontFamily);
}

PrintResult DefaultPrinterPlugin::printToPdf(const QStringList& lines, const QString& fontFamily,
                                             const QString& path) {
    const std::unique_ptr<QPrinter> printer = openPdfPrinter(path);
    return printDocument(printer.get(), lines, fontFamily);
}

} // namespace quillo
