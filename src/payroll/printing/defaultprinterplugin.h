#pragma once
// The root object of the print plugin: the summary on the system's default
// printer, through Qt's print support and the print server, or in a PDF file.

#include "payroll/printservice.h"

#include <QObject>

namespace quillo {

class DefaultPrinterPlugin final : public QObject, public PrintService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLO_PRINT_SERVICE_IID)
    Q_INTERFACES(quillo::PrintService)
public:
    PrintResult printOnDefaultPrinter(const QStringList& lines, const QString& fontFamily) override;
    PrintResult printToPdf(const QStringList& lines, const QString& fontFamily,
                           const QString& path) override;
};

} // namespace quillo
