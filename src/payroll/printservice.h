#pragma once
// What printing offers the payroll screen: the summary lines printed as one
// job on the default printer. The printing itself lives in a plugin of its
// own, so that the program starts without the print libraries.

#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <functional>

namespace quillo {

struct PrintStatus {
    bool ok = true;
    QString error; // why not, for the log; the owner sees one fixed message
    int pages = 0;
    explicit operator bool() const { return ok; }
};

// Prints the lines in the given typeface (the printer's own when empty).
using PrintFunction =
    std::function<PrintStatus(const QStringList& lines, const QString& fontFamily)>;

// The root object of the print plugin.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual PrintStatus printOnDefaultPrinter(const QStringList& lines,
                                              const QString& fontFamily) = 0;
};

} // namespace quillo

#define QUILLO_PRINT_SERVICE_IID "org.quillo.PrintService/1.0"
Q_DECLARE_INTERFACE(quillo::PrintService, QUILLO_PRINT_SERVICE_IID)
