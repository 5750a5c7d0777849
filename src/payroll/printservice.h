#pragma once
// The interface of the print plugin, the one header the plugin stands on:
// the summary lines printed as one job on the default printer, or the same
// pages as a PDF document. The printing itself lives in the plugin, so that
// the program starts without the print libraries; the screens reach it
// through ScreenContext::print and ScreenContext::pdfDocument.

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

namespace quillo {

// A line that is this character alone starts a new page; it prints nothing.
inline constexpr char16_t kPageBreak = u'\f';

// The error is for the log; the owner sees one fixed message.
struct PrintResult : Result {
    int pages = 0;
};

// The root object of the print plugin.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual PrintResult printOnDefaultPrinter(const QStringList& lines,
                                              const QString& fontFamily) = 0;
    // The pages the printer would get, as a PDF document in memory on A4
    // paper; the caller writes it where it goes.
    virtual Document pdfDocument(const QStringList& lines, const QString& fontFamily) = 0;
};

} // namespace quillo

#define QUILLO_PRINT_SERVICE_IID "org.quillo.PrintService/3.0"
Q_DECLARE_INTERFACE(quillo::PrintService, QUILLO_PRINT_SERVICE_IID)
