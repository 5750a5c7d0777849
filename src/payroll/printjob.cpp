/*
 * Paints the lines directly onto a QPrinter and turns a missing or invalid printer, a failed
 * start, painting or finish into a status with a message.
 */
#include "printjob.h"

#include "payroll/printout.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

PrintStatus failed(const QString& why) {
    return {false, why, 0};
}

} // namespace

std::unique_ptr<QPrinter> openDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

PrintStatus printDocument(QPrinter* printer, const QStringList& lines, const QString& fontFamily) {
    if (!printer)
        return failed(u"既定のプリンターがありません"_s);
    if (!printer->isValid())
        return failed(u"プリンター "_s + printer->printerName() + u" を使えません"_s);

    QPainter painter;
    if (!painter.begin(printer))
        return failed(u"印刷を始められません"_s);
    const PaintResult painted = paintLines(painter, *printer, lines, fontFamily);
    if (!painted.ok || printer->printerState() == QPrinter::Error) {
        // Aborted before the painter ends, since ending first would finish the incomplete document
        // as a normal job.
        printer->abort();
        painter.end();
        // The painter's own message wins; the general one serves when painting went through but
        // the printer is in its error state.
        return failed(painted.ok ? u"プリンターがエラーを返しました"_s : painted.error);
    }
    // Ending the painter finishes the document, so the state is read again afterwards.
    if (!painter.end() || printer->printerState() == QPrinter::Error)
        return failed(u"印刷データを送れません"_s);
    return {true, {}, painted.pages};
}

} // namespace quillo
