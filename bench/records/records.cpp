// A year of ten employees' records written out: twelve monthly periods, each
// closed with its pay sheet, twenty shifts an employee a month (a late
// evening among them), every labour-law rule on. Timed: for each month its
// attendance book as a CSV and as pages, the payroll program's file in
// CP932, the shifts and the summary; and the year's wage ledger as a CSV and
// as pages, all through the table of export kinds as `quillo export` makes
// them, the PDFs painted by the print plugin. Medians of several rounds.
// Target: the whole under 2 s.
// Usage: bench_records [--rounds N]
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "common/datetimetext.h"
#include "payroll/exportkinds.h"
#include "payroll/payrollgrid.h"
#include "payroll/printpluginloader.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "ui/pluginloader.h"
#include "ui/uikit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr double kTargetMillis = 2000;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_records: %s\n", qPrintable(what));
    std::exit(1);
}

void commitOrFail(SettingsStore::Batch& batch) {
    if (const Result done = batch.commit(); !done)
        fail(done.error);
}

QString at(const QDate& day, int hour, int minute = 0) {
    return isoMomentText(QDateTime(day, QTime(hour % 24, minute)).addDays(hour / 24));
}

// The store of a year: the first period opened in January, each month's
// shifts booked in it, closed on the month's last day with its sheet.
void fill(SettingsStore& store) {
    QStringList names;
    QMap<int, EmployeeDetails> details;
    {
        SettingsStore::Batch batch(store);
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            names << u"従業員 "_s + QString::number(k);
            batch.write(keys::name(k), names.last());
            batch.write(keys::wage(k), QString::number(1000 + 10 * k));
            batch.write(keys::dailyTransport(k), u"400"_s);
            EmployeeDetails d;
            d.code = u"E%1"_s.arg(k, 3, 10, QLatin1Char('0'));
            d.kana = u"ジュウギョウイン"_s;
            details.insert(k, d);
        }
        PremiumOptions options;
        options.lateNight = options.overtime = options.holiday = options.legalBreak = true;
        writeLabourOptions(batch, options);
        store.employees().write(batch, details, names, u"2025-12-31T09:00:00+09:00"_s);
        commitOrFail(batch);
    }
    for (int month = 1; month <= 12; ++month) {
        Result read;
        const Period period = store.ledger().openPeriod(read);
        if (!read)
            fail(read.error);
        SettingsStore::Batch batch(store);
        const QDate first(2026, month, 1);
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            double minutes = 0;
            int days = 0;
            for (int d = 0; d < first.daysInMonth() && days < 20; ++d) {
                if ((d + k) % 3 == 0)
                    continue;
                const QDate day = first.addDays(d);
                const int start = d % 5 == 0 ? 17 : 9 + k % 3; // now and then to 22:30 and on
                const int length = d % 5 == 0 ? 330 : 480 + 30 * (k % 4);
                ShiftRow row;
                row.id = Ledger::newId();
                row.periodId = period.id;
                row.slot = k;
                row.name = names[k - 1];
                row.clockIn = row.roundedIn = at(day, start);
                row.clockOut = row.roundedOut =
                    isoMomentText(QDateTime(day, QTime(start, 0)).addSecs(length * 60));
                row.unitIn = row.unitOut = 0;
                row.minutes = length;
                row.days = 1;
                row.recordedAt = row.clockIn;
                store.ledger().insertShift(batch, row);
                minutes += length;
                ++days;
            }
            batch.write(keys::workedMinutes(k), QString::number(minutes));
            batch.write(keys::workedDays(k), QString::number(days));
        }
        commitOrFail(batch);
        const QDate last(2026, month, first.daysInMonth());
        const PayrollInputs inputs = readPayrollInputs(store, last);
        SettingsStore::Batch reset(store);
        store.ledger().writePaySheet(reset, period.id, computeGrid(inputs));
        for (int k = 1; k <= keys::kSlotCount; ++k) {
            reset.write(keys::workedMinutes(k), u"0"_s);
            reset.write(keys::workedDays(k), u"0"_s);
        }
        store.ledger().closePeriod(reset, at(last, 23, 59));
        commitOrFail(reset);
    }
}

// One export of the kind for the period, as the command makes it.
qsizetype exportOnce(const SettingsStore& store, const Period& period, const ExportKind& kind,
                     bool pages, PrintPluginLoader& printer) {
    Result status;
    ExportSource source =
        storedSource(store, period, QDateTime(QDate(2026, 12, 31), QTime(23, 0)), status);
    if (!status)
        fail(status.error);
    source.pdf = [&printer](const QStringList& lines) {
        return printer.pdfDocument(lines, ui::printFontFamily());
    };
    source.import = {TimeFormat::Decimal, FileEncoding::Cp932};
    const Document made = pages ? kind.makePages(source) : kind.make(source);
    if (!made)
        fail(kind.name + u": "_s + made.error);
    return made.bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ui::installFontSubstitutions();
    int rounds = 5;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(u"--rounds"_s); i >= 0 && i + 1 < args.size())
        rounds = std::max(1, args[i + 1].toInt());

    QTemporaryDir dir;
    auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
    if (!opened.store)
        fail(opened.error);
    SettingsStore& store = *opened.store;
    fill(store);
    Result read;
    QList<Period> periods = store.ledger().periods(read);
    if (!read)
        fail(read.error);
    periods.removeIf([](const Period& p) { return p.isOpen(); });
    if (periods.size() != 12)
        fail(u"expected twelve closed periods"_s);

    PrintPluginLoader printer(QStringList{QStringLiteral(QUILLO_PLUGIN_FOLDER)} + pluginFolders());
    const struct {
        const char16_t* kind;
        bool pages;
        bool everyMonth;
    } jobs[] = {{u"attendance", false, true}, {u"attendance", true, true},
                {u"payroll", false, true},    {u"shifts", false, true},
                {u"summary", false, true},    {u"wages", false, false},
                {u"wages", true, false}};
    std::vector<double> totals;
    qsizetype bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        bytes = 0;
        for (const auto& job : jobs) {
            const ExportKind* kind = findExportKind(QString::fromUtf16(job.kind));
            if (!kind)
                fail(u"no such kind"_s);
            if (job.everyMonth)
                for (const Period& period : periods)
                    bytes += exportOnce(store, period, *kind, job.pages, printer);
            else
                bytes += exportOnce(store, periods.last(), *kind, job.pages, printer);
        }
        totals.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2];
    std::printf("a year of ten employees' records: %.0f ms (median of %d; %lld bytes; target "
                "under %.0f ms)\n",
                median, rounds, static_cast<long long>(bytes), kTargetMillis);
    return median < kTargetMillis ? 0 : 2;
}
