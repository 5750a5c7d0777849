#include "printjob.h"

#include "pagepainter.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

PrintResult failed(const QString& why) {
    return {{false, why}, 0};
}

// Hands a finished document to the print queue and says whether it was taken.
PrintResult submit(const QPrinter& printer, const QString& file, int pages) {
    // The queue's own name, without an instance of its options after "/".
    const QByteArray queue = printer.printerName().section(u'/', 0, 0).toLocal8Bit();
    const QByteArray media = printer.pageLayout().pageSize().key().toLocal8Bit();
    const QByteArray title = printer.docName().toUtf8();
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", media.constData(), 0, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(file).constData(),
                                  title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        return failed(u"プリンター "_s + printer.printerName() + u" が印刷を受け付けません："_s +
                      QString::fromUtf8(cupsLastErrorString()));
    return {Result{}, pages};
}

} // namespace

std::unique_ptr<QPrinter> openDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(u"人件費集計"_s);
    return printer;
}

std::unique_ptr<QPrinter> openPdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setDocName(u"人件費集計"_s);
    printer->setOutputFileName(path);
    return printer;
}

PrintResult printDocument(QPrinter* printer, const QStringList& lines, const QString& fontFamily) {
    if (!printer)
        return failed(u"既定のプリンターがありません"_s);
    if (!printer->isValid())
        return failed(u"プリンター "_s + printer->printerName() + u" を使えません"_s);

    // Qt's own hand-over to the queue neither reports a refusal nor can take
    // back a document begun, so a job for a queue is first written to a file
    // of ours and sent only once it is complete.
    const bool toQueue =
        printer->outputFormat() == QPrinter::NativeFormat && printer->outputFileName().isEmpty();
    QTemporaryFile spool(QDir::tempPath() + u"/quillo-print-XXXXXX.job"_s);
    if (toQueue) {
        if (!spool.open())
            return failed(u"印刷データを作れません："_s + spool.errorString());
        printer->setOutputFileName(spool.fileName());
    }

    QPainter painter;
    if (!painter.begin(printer))
        return failed(u"印刷を始められません"_s);
    const PrintResult painted = paintLines(painter, *printer, lines, fontFamily);
    if (!painted.ok || printer->printerState() == QPrinter::Error) {
        printer->abort();
        painter.end();
        return failed(painted.ok ? u"プリンターがエラーを返しました"_s : painted.error);
    }
    if (!painter.end() || printer->printerState() == QPrinter::Error)
        return failed(u"印刷データを作れません"_s);
    if (!toQueue)
        return {Result{}, painted.pages};
    return submit(*printer, spool.fileName(), painted.pages);
}

} // namespace quillo
