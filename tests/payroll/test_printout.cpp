#include "payroll/printing/pagepainter.h"
#include "payroll/printing/printjob.h"
#include "payroll/printout.h"

#include "common/textconv.h"
#include "pdftext.h"
#include "support/smalldisk.h"
#include "ui/uikit.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

const QString kStart = u"2026/03/01 18:00:00"_s;
const QString kEnd = u"2026/04/01 9:30:15"_s;

// Two employees, one with an empty wage; the other eight slots unused.
PayrollGrid fixtureGrid() {
    PayrollInputs inputs;
    for (SlotInputs& slot : inputs.bySlot)
        slot = {QString(), u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    inputs.bySlot[0] = {u"山田"_s, u"850"_s, u"5000"_s, u"300"_s, u"100"_s, u"1"_s};
    inputs.bySlot[1] = {u"佐藤"_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    inputs.breakChoice = {u"True"_s, u"False"_s, u"False"_s};
    return computeGrid(inputs);
}

QStringList goldenLines() {
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/payroll/printout.golden"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast(); // after the final line end
    return lines;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path, const QPageSize& size) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(size);
    return printer;
}

QString gothic() {
    return ui::gothicFont(12.0, true).family();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A word as pdftotext reads it off the page: its box in points, and its text.
struct PrintedWord {
    double left, top, right, bottom;
    QString text;
};

// The words of an A4 page painted from the lines, in reading order; nothing
// when the page could not be painted or read back.
std::optional<QList<PrintedWord>> printedWords(const QStringList& lines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"words.pdf"_s);
    auto printer = pdfPrinter(path, QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(printer.get()))
        return std::nullopt;
    const PrintResult result = paintLines(painter, *printer, lines, gothic());
    if (!painter.end() || !result.ok)
        return std::nullopt;
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return std::nullopt;
    // <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<PrintedWord> words;
    for (const QRegularExpressionMatch& m :
         word.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())))
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(), m.captured(5)});
    return words;
}

} // namespace

class PrintoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::installFontSubstitutions(); }

    void linesMatchTheGolden() {
        const QStringList golden = goldenLines();
        QCOMPARE(golden.size(), kPrintoutLineCount);
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid());
        QCOMPARE(lines.size(), kPrintoutLineCount);
        for (int i = 0; i < kPrintoutLineCount; ++i)
            QVERIFY2(lines[i] == golden[i],
                     qPrintable(u"line "_s + QString::number(i + 1) + u": "_s + lines[i]));
    }

    void linesPrintTheShownTextsAsTheyAre() {
        PayrollGrid shown = fixtureGrid();
        // Whatever the cells hold is printed, even text that is no number.
        shown.bySlot[9].name = u"高橋"_s;
        shown.bySlot[9].pay = u"1416.66666666667"_s;
        shown.totalPay = u"9"_s;
        shown.totalTransport = u"8"_s;
        shown.totalAll = u"7"_s;
        const QStringList lines = printoutLines(u"手で直した日付"_s, kEnd, shown);
        QVERIFY(lines[1].startsWith(u"手で直した日付\u3000"_s));
        QVERIFY(lines[48].startsWith(u"高橋\u3000様\u3000"_s));
        QVERIFY(lines[51].startsWith(u"\uFF08合計\uFF09  1416.66666666667\u3000円\u3000 + "_s));
        QCOMPARE(lines[54], u"人件費計 \u3000\u3000 9\u3000円\u3000"_s);
        QCOMPARE(lines[55], u"交通費計\u3000\u3000  8\u3000円\u3000"_s);
        QCOMPARE(lines[56], u"支払い総合計  7\u3000円\u3000"_s);
    }

    void paintsOnePageWhenAllFit() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tall.pdf"_s);
        // As wide as A4, tall enough for everything.
        auto printer = pdfPrinter(path, QPageSize(QSizeF(595, 4000), QPageSize::Point));
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid());
        QPainter painter;
        QVERIFY(painter.begin(printer.get()));
        const PrintResult result = paintLines(painter, *printer, lines, gothic());
        QVERIFY(painter.font().bold());
        QCOMPARE(painter.font().pointSizeF(), 12.0);
        QVERIFY(painter.end());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.pages, 1);
        QCOMPARE(pdfPageCount(bytesOf(path)), 1);

        const auto pages = pdfPages(path);
        if (!pages)
            QSKIP("pdftotext is not installed; the printed text was not read back");
        QCOMPARE(pages->size(), 1);
        // Line for line: on A4 width nothing needs to go on below.
        QCOMPARE(comparableLines(pages->first()), comparableLines(lines));
    }

    void continuesOnNewPagesWithoutBlankOnes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"small.pdf"_s);
        auto printer = pdfPrinter(path, QPageSize(QPageSize::A6));
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid());
        QPainter painter;
        QVERIFY(painter.begin(printer.get()));
        const PrintResult result = paintLines(painter, *printer, lines, gothic());
        QVERIFY(painter.end());
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY2(result.pages > 1, "58 lines of 12 pt cannot fit on one A6 page");
        QCOMPARE(pdfPageCount(bytesOf(path)), result.pages);

        const auto pages = pdfPages(path);
        if (!pages)
            QSKIP("pdftotext is not installed; the printed text was not read back");
        QCOMPARE(pages->size(), result.pages);
        QString printed;
        for (const QStringList& page : *pages) {
            const QStringList text = comparableLines(page);
            QVERIFY2(!text.isEmpty(), "a page without text was printed");
            printed += text.join(QString());
        }
        // Every character once, in order, over all pages: nothing lost at a
        // page break or at the right edge of the narrow paper.
        QCOMPARE(printed, comparableLines(lines).join(QString()));
    }

    // A table's row stands on one line: its first cell, the date or the
    // name, sits level with the figures after it.
    void aRowsCellsShareOneLine() {
        if (!havePdfToText())
            QSKIP("pdftotext is not installed; the printed words were not measured");
        const auto words = printedWords({u"2026/03/31\t13日\t98:30\t6,600"_s});
        QVERIFY(words);
        QStringList texts;
        for (const PrintedWord& w : *words)
            texts << w.text;
        QCOMPARE(texts, (QStringList{u"2026/03/31"_s, u"13日"_s, u"98:30"_s, u"6,600"_s}));
        // One size of type throughout, so one top and one bottom.
        for (const PrintedWord& w : *words) {
            QVERIFY2(qAbs(w.top - words->first().top) < 0.05, qPrintable(w.text));
            QVERIFY2(qAbs(w.bottom - words->first().bottom) < 0.05, qPrintable(w.text));
        }
    }

    // A table's cell too wide for its column is set smaller, and never runs
    // into the cell before it: the words stay apart on the page.
    void aWideCellKeepsToItsColumn() {
        if (!havePdfToText())
            QSKIP("pdftotext is not installed; the printed words were not measured");
        const QString wide = u"とても長い見出しの欄"_s;
        const auto words = printedWords(
            {u"期間\t基本給\t時間外割増\t"_s + wide + u"\t休日\t深夜\t有給\t交通\t総額\t控除"_s});
        QVERIFY(words);
        // Left to right; a long text may come in pieces, which touch but
        // never overlap.
        QString texts;
        double lastRight = -1;
        for (const PrintedWord& w : *words) {
            QVERIFY2(w.left > lastRight - 0.01, qPrintable(w.text));
            lastRight = w.right;
            texts += w.text;
        }
        QVERIFY2(texts.contains(u"時間外割増"_s + wide), qPrintable(texts));
    }

    // A form-feed line puts the breakdown on a page of its own even where the
    // summary would leave room for it, and prints nothing itself.
    void breakdownStartsASecondPage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"two.pdf"_s);
        auto printer = pdfPrinter(path, QPageSize(QSizeF(595, 4000), QPageSize::Point));
        PayrollGrid grid = fixtureGrid();
        grid.labourPay = true;
        grid.bySlot[0].name = u"山田"_s;
        grid.bySlot[0].numbers.workedMinutes = 600;
        grid.bySlot[0].numbers.overtimeMinutes = 120;
        grid.bySlot[0].numbers.overtimeYen = 500;
        const QStringList breakdown = breakdownLines(grid);
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid(), breakdown);
        QPainter painter;
        QVERIFY(painter.begin(printer.get()));
        const PrintResult result = paintLines(painter, *printer, lines, gothic());
        QVERIFY(painter.end());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.pages, 2);
        QCOMPARE(pdfPageCount(bytesOf(path)), 2);

        const auto pages = pdfPages(path);
        if (!pages)
            QSKIP("pdftotext is not installed; the printed text was not read back");
        QCOMPARE(pages->size(), 2);
        QCOMPARE(comparableLines(pages->at(0)), comparableLines(lines.mid(0, kPrintoutLineCount)));
        // The table's cells in order, whatever columns they were set in.
        QCOMPARE(comparableLines(pages->at(1)).join(QString()),
                 comparableLines(breakdown).join(QString()).remove(u'\t'));
        QVERIFY(pages->at(1).join(QString()).contains(u"山田"_s));
    }

    void printDocumentReportsFailures() {
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid());
        QVERIFY(!printDocument(nullptr, lines).ok);

        QTemporaryDir dir;
        const QString unwritable = dir.filePath(u"missing/folder/out.pdf"_s);
        auto broken = pdfPrinter(unwritable, QPageSize(QPageSize::A4));
        const PrintResult status = printDocument(broken.get(), lines);
        QVERIFY(!status.ok);
        QVERIFY(!status.error.isEmpty());
        QVERIFY(!QFile::exists(unwritable));

        const QString path = dir.filePath(u"ok.pdf"_s);
        auto printer = pdfPrinter(path, QPageSize(QPageSize::A4));
        const PrintResult printed = printDocument(printer.get(), lines);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        QCOMPARE(pdfPageCount(bytesOf(path)), printed.pages);
    }

    // Printed into a file on a full disk: the job fails saying why, and the
    // file it would have replaced stays whole.
    void aFullDiskKeepsTheOldPrintout() {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(disk.why());
        const QStringList lines = printoutLines(kStart, kEnd, fixtureGrid());
        const QString path = disk.filePath(u"summary.pdf"_s);
        const PrintResult first =
            printDocument(pdfPrinter(path, QPageSize(QPageSize::A4)).get(), lines, gothic());
        QVERIFY2(first.ok, qPrintable(first.error));
        const QByteArray whole = bytesOf(path);
        QCOMPARE(pdfPageCount(whole), first.pages);
        QVERIFY(disk.fillLeaving(whole.size() / 2));

        const PrintResult full =
            printDocument(pdfPrinter(path, QPageSize(QPageSize::A4)).get(), lines, gothic());
        QVERIFY(!full.ok);
        QVERIFY2(full.error.contains(path), qPrintable(full.error));
        QCOMPARE(bytesOf(path), whole);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"filler"_s, u"summary.pdf"_s}));
    }
};

QTEST_MAIN(PrintoutTest)
#include "test_printout.moc"
