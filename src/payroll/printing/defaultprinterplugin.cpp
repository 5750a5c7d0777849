/*
 * Forwards the plugin's calls to the free print functions, keeping no state; a missing default
 * printer goes on as null, which printDocument reports.
 */
#include "defaultprinterplugin.h"

#include "printjob.h"

#include <QPrinter>

namespace quillo {

PrintResult DefaultPrinterPlugin::printOnDefaultPrinter(const QStringList& lines,
                                                        const QString& fontFamily) {
    const std::unique_ptr<QPrinter> printer = openDefaultPrinter();
    return printDocument(printer.get(), lines, fontFamily);
}

Document DefaultPrinterPlugin::pdfDocument(const QStringList& lines, const QString& fontFamily) {
    // Qualified, because the bare name would find this method and recurse.
    return quillo::pdfDocument(lines, fontFamily);
}

} // namespace quillo
