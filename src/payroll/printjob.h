#pragma once
// Printing the summary lines as one document on a QPrinter: the default
// printer in the shop, a PDF file in tests.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

namespace quillo {

struct PrintStatus {
    bool ok = true;
    QString error; // why not, for the log; the owner sees one fixed message
    int pages = 0;
    explicit operator bool() const { return ok; }
};

// Gives the printer a job goes to, or null when there is none.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

// The system's default printer, or null when none is set up (no print
// server, no queue).
std::unique_ptr<QPrinter> openDefaultPrinter();

// Paints the lines in the given typeface and hands the document over. On any
// failure after the document was begun the job is abandoned rather than sent
// half done.
PrintStatus printDocument(QPrinter* printer, const QStringList& lines,
                          const QString& fontFamily = {});

} // namespace quillo
