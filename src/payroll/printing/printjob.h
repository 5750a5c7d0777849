#pragma once
// Printing the summary lines as one document on a QPrinter: the default
// printer in the shop, a PDF file in tests.

#include "payroll/printservice.h"

#include <memory>

class QPrinter;

namespace quillo {

// The system's default printer, or null when none is set up (no print
// server, no queue).
std::unique_ptr<QPrinter> openDefaultPrinter();

// A printer that writes the pages into a PDF file at path, on A4 paper.
std::unique_ptr<QPrinter> openPdfPrinter(const QString& path);

// Paints the lines in the given typeface and hands the document over. On any
// failure after the document was begun the job is abandoned rather than sent
// half done.
PrintResult printDocument(QPrinter* printer, const QStringList& lines,
                          const QString& fontFamily = {});

} // namespace quillo
