/*
 * Makes the content of the export kinds and lists the kinds in a table that pairs a name with the
 * functions making it. A maker takes an ExportSource, reads what else it needs from the source's
 * store, and hands back a Document whose Result part carries a failure. storedSource fills a
 * source from the store but leaves pdf, import and month at their defaults, so a caller that needs
 * them sets them before calling a maker. writeExport is a separate last step, so no output file is
 * touched while content is being made.
 */
#include "exportkinds.h"

#include "common/datetimetext.h"
#include "common/durablefile.h"
#include "leave/register.h"
#include "payroll/attendancebook.h"
#include "payroll/csvexport.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "payroll/summarypages.h"
#include "payroll/wageledger.h"
#include "store/employees.h"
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
    // An empty std::function throws when called, so a source without a PDF painter ends here as a
    // failure, before the store is read.
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    Result read;
    const QString shopName = source.store.readValue(keys::shopName(), read);
    if (!read)
        return {read, {}};
    return source.pdf(
        summaryPageLines({shopName, source.from, source.until, source.grid, source.breakdown}));
}

// A ledger moment as the printout names a period's ends, "2026/04/01 9:07:31".
QString printedMoment(const QString& iso) {
    // A moment that cannot be parsed is printed as it is stored rather than dropped.
    const std::optional<QDateTime> moment = isoMoment(iso);
    return moment ? momentText(*moment) : iso;
}

Document payrollImportOfPeriod(const ExportSource& source) {
    Result read;
    const QMap<int, EmployeeDetails> details = source.store.employees().all(read);
    if (!read)
        return {read, {}};
    const PeriodDays days = periodDays(source.period, source.today);
    // Leave is read up to days.last, which for the open period is today, so a file made in
    // mid-period asks for leave no further than that.
    const QMap<int, int> leave = periodLeaveOf(source.store, source.period, days.last, read);
    if (!read)
        return {read, {}};
    const ImportRows made = payrollImportRows(source.grid, details, source.period, source.today,
                                              source.import.time, leave);
    if (!made)
        return {made, {}};
    return encodedCsv(made.rows, source.import.encoding);
}

// A table of the period with the period's first and last day in front of
// every row, so that each row says which period it is of.
Document datedTable(const ExportSource& source, QList<QStringList> rows) {
    const PeriodDays days = periodDays(source.period, source.today);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Row 0 is taken to be the heading, so the table passed in must start with one; an empty
        // table passes through and gives a file without rows.
        const bool header = i == 0;
        // The end goes in first and the start is then put before it, so the start becomes the
        // first column: a row a, b ends up as start, end, a, b.
        rows[i].prepend(header ? u"期間終了日"_s : fileDate(days.last));
        rows[i].prepend(header ? u"期間開始日"_s : fileDate(days.first));
    }
    Document made;
    made.bytes = csvBytes(rows);
    return made;
}

AttendanceBook attendanceBookOf(const ExportSource& source) {
    // The CSV and the pages both get their book here, so the choice between month and period is
    // the same for the two.
    if (!source.month)
        return readAttendanceBook(source.store, source.grid, source.period, source.today);
    Result status;
    return readMonthBook(source.store, *source.month, source.today, status);
}

Document attendanceBookCsv(const ExportSource& source) {
    const AttendanceBook book = attendanceBookOf(source);
    // The book is itself a Result: the test reads its outcome, and the return copies that part
    // alone into the Document.
    if (!book)
        return {book, {}};
    Document made;
    made.bytes = csvBytes(attendanceBookRows(book));
    return made;
}

Document attendanceBookPdf(const ExportSource& source) {
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    const AttendanceBook book = attendanceBookOf(source);
    if (!book)
        return {book, {}};
    return source.pdf(attendanceBookLines(book));
}

WageLedger wageLedgerOf(const ExportSource& source) {
    return readWageLedger(source.store, source.period, source.today);
}

Document wageLedgerCsv(const ExportSource& source) {
    const WageLedger ledger = wageLedgerOf(source);
    if (!ledger)
        return {ledger, {}};
    Document made;
    made.bytes = csvBytes(wageLedgerRows(ledger));
    return made;
}

Document wageLedgerPdf(const ExportSource& source) {
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    const WageLedger ledger = wageLedgerOf(source);
    if (!ledger)
        return {ledger, {}};
    return source.pdf(wageLedgerLines(ledger));
}

// The register as it stands on the period's last day (today for the open one).
QList<RegisterEntry> registerOf(const ExportSource& source, QDate& asOf, Result& status) {
    // The day goes back to the caller through asOf because the pages print it along with the
    // entries.
    asOf = periodDays(source.period, source.today).last;
    const QMap<int, EmployeeSchedule> schedules = employeeSchedules(source.store, status);
    if (!status)
        return {};
    return leaveRegister(source.store, schedules, asOf, status);
}

Document leaveRegisterCsv(const ExportSource& source) {
    Document made;
    QDate asOf;
    // The Document doubles as the status of the reads, so a failure is already in what is returned
    // and the bytes stay empty.
    const QList<RegisterEntry> entries = registerOf(source, asOf, made);
    if (made)
        made.bytes = csvBytes(registerCsvRows(entries));
    return made;
}

Document leaveRegisterPdf(const ExportSource& source) {
    if (!source.pdf)
        return {Result::failed(Failure::Other, u"PDFを作る手段がありません"_s), {}};
    Result status;
    QDate asOf;
    const QList<RegisterEntry> entries = registerOf(source, asOf, status);
    if (!status)
        return {status, {}};
    return source.pdf(registerLines(entries, asOf));
}

Document shiftsOfPeriod(const ExportSource& source) {
    return datedTable(source, periodShiftRows(source.grid));
}

Document summaryOfPeriod(const ExportSource& source) {
    return datedTable(source, periodSlotRows(source.grid));
}

} // namespace

const QList<ExportKind>& exportKinds() {
    // Built once, on the first call. The entries are filled by position, so they depend on the
    // order of ExportKind's members; after the maker come the import options flag, the pages maker
    // and the month flag, and an entry that stops early takes the defaults for the rest.
    static const QList<ExportKind> kinds{
        {u"csv"_s, u"csv"_s, u"CSV出力"_s, u"CSVファイル"_s,
         u"期間の勤務と集計を CSV に書き出します (shifts and figures as CSV)"_s, false,
         &csvOfPeriod},
        {u"pdf"_s, u"pdf"_s, u"PDF出力"_s, u"PDFファイル"_s,
         u"期間の人件費集計を PDF に書き出します (the labour-cost summary as PDF)"_s, true,
         &pdfOfSummary},
        {u"shifts"_s, u"csv"_s, u"勤務の一覧"_s, u"勤務のCSVファイル"_s,
         u"期間の勤務を1勤務1行の CSV に書き出します (one row per shift)"_s, false,
         &shiftsOfPeriod},
        {u"summary"_s, u"csv"_s, u"従業員別集計"_s, u"集計のCSVファイル"_s,
         u"期間の従業員ごとの集計を1人1行の CSV に書き出します (one row per employee)"_s, false,
         &summaryOfPeriod},
        {u"attendance"_s, u"csv"_s, u"出勤簿"_s, u"出勤簿のファイル"_s,
         u"期間の出勤簿を書き出します。1勤務1行の CSV、--out が .pdf なら人が読むページ"
         u" (the attendance book; pages when the file ends in .pdf)"_s,
         false, &attendanceBookCsv, false, &attendanceBookPdf, true},
        {u"wages"_s, u"csv"_s, u"賃金台帳"_s, u"賃金台帳のファイル"_s,
         u"賃金台帳を書き出します。1人1期間1行の CSV、--out が .pdf なら人が読むページ"
         u" (the wage ledger; pages when the file ends in .pdf)"_s,
         false, &wageLedgerCsv, false, &wageLedgerPdf},
        {u"payroll"_s, u"csv"_s, u"給与ソフト用"_s, u"給与ソフト用ファイル"_s,
         u"従業員ごとの日数と時間を給与ソフト用の CSV に書き出します (one row per employee"
         u" for a payroll program)"_s,
         false, &payrollImportOfPeriod, true},
        {u"leave"_s, u"csv"_s, u"有給休暇管理簿"_s, u"有給休暇管理簿のファイル"_s,
         u"年次有給休暇管理簿を書き出します。1付与1行の CSV、--out が .pdf なら人が読むページ"
         u" (the paid-leave register; pages when the file ends in .pdf)"_s,
         false, &leaveRegisterCsv, false, &leaveRegisterPdf},
    };
    return kinds;
}

const ExportKind* findExportKind(const QString& name) {
    // The match is case-sensitive. The pointer aims into the static table, so it stays valid for
    // as long as the program runs.
    for (const ExportKind& kind : exportKinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

QString defaultFileName(const ExportKind& kind, const Period& period, const QDate& today,
                        bool pages, const std::optional<QDate>& month) {
    const QString suffix = pages ? u"pdf"_s : kind.suffix;
    // True of the csv and pdf kinds, whose name equals their suffix. They take the name made from
    // the period, and a month has no influence on it.
    if (kind.name == kind.suffix)
        return exportFileName(period, suffix);
    // The month's last day is one day before the first of the next month, which copes with months
    // of different length: 2026-02-01 gives 2026-03-01 and then 2026-02-28.
    const PeriodDays days =
        month ? PeriodDays{*month, month->addMonths(1).addDays(-1)} : periodDays(period, today);
    return u"quillo-"_s + kind.name + u'-' + days.first.toString(Qt::ISODate) + u'_' +
           days.last.toString(Qt::ISODate) + u'.' + suffix;
}

ExportSource storedSource(const SettingsStore& store, const Period& period, const QDateTime& now,
                          Result& status) {
    // A failure while computing the grid is left in status and the rest of the source is still
    // filled in, so status has to be tested before the source is used.
    ExportSource source{
        .store = store, .period = period, .grid = periodGrid(store, period, now.date(), status)};
    source.today = now.date();
    source.breakdown = printedBreakdown(source.grid);
    if (period.isOpen()) {
        Result read;
        // The reset date is read into a Result of its own and copied to status when that still
        // holds success, so an earlier failure of the grid is the one reported.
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
