#pragma once
// What printing offers the payroll screen: the summary lines printed as one
// job on the default printer. The printing itself lives in a plugin of its
// own, so that the program starts without the print libraries.

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <functional>

namespace quillo {

// The error is for the log; the owner sees one fixed message.
struct PrintResult : Result {
    int pages = 0;
};

// Prints the lines in the given typeface (the printer's own when empty).
using PrintFunction =
    std::function<PrintResult(const QStringList& lines, const QString& fontFamily)>;

// The root object of the print plugin.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual PrintResult printOnDefaultPrinter(const QStringList& lines,
                                              const QString& fontFamily) = 0;
};

} // namespace quillo

#define QUILLO_PRINT_SERVICE_IID "org.quillo.PrintService/1.0"
Q_DECLARE_INTERFACE(quillo::PrintService, QUILLO_PRINT_SERVICE_IID)
