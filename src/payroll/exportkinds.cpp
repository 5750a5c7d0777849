#include "exportkinds.h"

#include "common/datetimetext.h"
#include "common/durablefile.h"
#include "leave/register.h"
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

QList<RegisterEntry> registerOf(const ExportSource& source, Result& status) {
    const QMap<int, EmployeeSchedule> schedules = employeeSchedules(source.store, status);
    if (!status)
        return {};
    return leaveRegister(source.store, schedules, source.asOf, status);
}

Document csvOfLeaveRegister(const ExportSource& source) {
    Document made;
    const QList<RegisterEntry> entries = registerOf(source, made);
    if (made)
        made.bytes = csvBytes(registerCsvRows(entries));
    return made;
}

Document pdfOfLeaveRegister(const ExportSource& source) {
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    Result status;
    const QList<RegisterEntry> entries = registerOf(source, status);
    if (!status)
        return {status, {}};
    return source.pdf(registerLines(entries, source.asOf));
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
        {u"leave"_s, u"leave.csv"_s, u"有給休暇管理簿CSV"_s, u"CSVファイル"_s,
         u"年次有給休暇管理簿を CSV に書き出します (the paid-leave register as CSV)"_s, false,
         &csvOfLeaveRegister},
        {u"leave-pdf"_s, u"leave.pdf"_s, u"有給休暇管理簿PDF"_s, u"PDFファイル"_s,
         u"年次有給休暇管理簿を PDF に書き出します (the paid-leave register as PDF)"_s, true,
         &pdfOfLeaveRegister},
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
        source.asOf = now.date();
    } else {
        if (const auto closed = isoMoment(period.closedAt))
            source.asOf = closed->date();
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
