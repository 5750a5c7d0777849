#include "exportkinds.h"

#include "common/datetimetext.h"
#include "common/durablefile.h"
#include "payroll/csvexport.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "store/keys.h"
#include "store/settingsstore.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

Document csvOfPeriod(const ExportSource& source) {
    Document made;
    made.bytes = csvBytes(periodCsvRows(source.grid));
    return made;
}

Document pdfOfSummary(const ExportSource& source) {
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    return source.pdf(printoutLines(source.from, source.until, source.grid, source.breakdown));
}

// A ledger moment as the printout names a period's ends, "2026/04/01 9:07:31".
QString printedMoment(const QString& iso) {
    const std::optional<QDateTime> moment = isoMoment(iso);
    return moment ? momentText(*moment) : iso;
}

} // namespace

const QList<ExportKind>& exportKinds() {
    static const QList<ExportKind> kinds{
        {u"csv"_s, u"csv"_s, u"CSV出力"_s, u"CSVファイル"_s,
         u"期間の勤務と集計を CSV に書き出します (shifts and figures as CSV)"_s, false,
         &csvOfPeriod},
        {u"pdf"_s, u"pdf"_s, u"PDF出力"_s, u"PDFファイル"_s,
         u"期間の人件費集計を PDF に書き出します (the labour-cost summary as PDF)"_s, true,
         &pdfOfSummary},
    };
    return kinds;
}

const ExportKind* findExportKind(const QString& name) {
    for (const ExportKind& kind : exportKinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

ExportSource storedSource(const SettingsStore& store, const Period& period, const QDateTime& now,
                          Result& status) {
    ExportSource source{
        .store = store, .period = period, .grid = periodGrid(store, period, now.date(), status)};
    source.breakdown = printedBreakdown(source.grid);
    if (period.isOpen()) {
        Result read;
        source.from = store.readValue(keys::resetDate(), read);
        if (!read && status)
            status = read;
        source.until = momentText(now);
    } else {
        source.from = printedMoment(period.openedAt);
        source.until = printedMoment(period.closedAt);
    }
    return source;
}

Result writeExport(const ExportKind& kind, const QByteArray& bytes, const QString& path) {
    if (durable::replaceFile(path, bytes))
        return {};
    return Result::failed(Failure::OutputNotWritable, kind.file + u"を書けません（"_s + path +
                                                          u"："_s + durable::reasonText(errno) +
                                                          u"）"_s);
}

} // namespace quillo
