#include "printjob.h"

#include "pagepainter.h"

#include "common/durablefile.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cerrno>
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

PrintResult paintPdf(const QPrinter& printer, const QStringList& lines, const QString& fontFamily,
                     QByteArray& bytes) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    QPainter painter;
    if (!painter.begin(&writer))
        return failed(u"印刷を始められません"_s);
    const PrintResult painted = paintLines(painter, writer, lines, fontFamily);
    if (!painter.end() && painted.ok)
        return failed(u"印刷データを作れません"_s);
    if (!painted.ok)
        bytes.clear();
    return painted;
}

Document pdfDocument(const QStringList& lines, const QString& fontFamily) {
    Document document;
    static_cast<Result&>(document) = paintPdf(*openPdfPrinter(), lines, fontFamily, document.bytes);
    return document;
}

PrintResult printDocument(QPrinter* printer, const QStringList& lines, const QString& fontFamily) {
    if (!printer)
        return failed(u"既定のプリンターがありません"_s);
    if (!printer->isValid())
        return failed(u"プリンター "_s + printer->printerName() + u" を使えません"_s);

    QByteArray bytes;
    const PrintResult painted = paintPdf(*printer, lines, fontFamily, bytes);
    if (!painted.ok)
        return painted;

    // Qt's file writers report a full disk as success (a short file and no
    // error, QSaveFile too), so files are written here with every write
    // checked.
    const QString target = printer->outputFileName();
    if (!target.isEmpty()) {
        if (!durable::replaceFile(target, bytes))
            return failed(u"印刷データを書けません（"_s + target + u"："_s +
                          durable::reasonText(errno) + u"）"_s);
        return painted;
    }
    // Qt's own hand-over to the queue neither reports a refusal nor can take
    // back a document begun, so the job goes to the queue from a file of ours,
    // and only once that file holds the whole document.
    QTemporaryFile spool(QDir::tempPath() + u"/quillo-print-XXXXXX.job"_s);
    if (!spool.open())
        return failed(u"印刷データを作れません："_s + spool.errorString());
    if (!durable::writeAll(int(spool.handle()), bytes))
        return failed(u"印刷データを作れません："_s + durable::reasonText(errno));
    return submit(*printer, spool.fileName(), painted.pages);
}

} // namespace quillo
