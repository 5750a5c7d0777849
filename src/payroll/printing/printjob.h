#pragma once
// Printing the summary lines as one document on a QPrinter: the default
// printer in the shop, a PDF file or document in tests and exports.
//
// The pages are always painted into memory first. Qt's own writers of a
// print file ignore failed writes (a full disk gives a short file and no
// error), so the document is written out here with every write checked, or
// handed to the export to write.

#include "payroll/printservice.h"

#include <QByteArray>
#include <memory>

class QPrinter;

namespace quillo {

// The system's default printer, or null when none is set up (no print
// server, no queue).
std::unique_ptr<QPrinter> openDefaultPrinter();

// A printer that writes the pages as PDF on A4 paper, into the file at path
// when one is given.
std::unique_ptr<QPrinter> openPdfPrinter(const QString& path = {});

// Paints the lines in the given typeface on the printer's paper, at its
// resolution, as a PDF document into bytes.
PrintResult paintPdf(const QPrinter& printer, const QStringList& lines, const QString& fontFamily,
                     QByteArray& bytes);

// The lines in the given typeface on A4 paper, as a PDF document.
Document pdfDocument(const QStringList& lines, const QString& fontFamily = {});

// Paints the lines in the given typeface and hands the document over: to the
// printer's queue, or into its output file (whole or not at all). Nothing is
// sent or written unless the whole document was made.
PrintResult printDocument(QPrinter* printer, const QStringList& lines,
                          const QString& fontFamily = {});

} // namespace quillo
