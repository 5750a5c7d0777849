#pragma once
// The root object of the print plugin: the summary on the system's default
// printer, through Qt's print support and the print server, or as a PDF document.

#include "payroll/printservice.h"

#include <QObject>

namespace quillo {

class DefaultPrinterPlugin final : public QObject, public PrintService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLO_PRINT_SERVICE_IID)
    Q_INTERFACES(quillo::PrintService)
public:
    PrintResult printOnDefaultPrinter(const QStringList& lines, const QString& fontFamily) override;
    Document pdfDocument(const QStringList& lines, const QString& fontFamily) override;
};

} // namespace quillo
