#pragma once
// The kinds of file a pay period is exported as, in one table: the word that
// names a kind on the command line, its file suffix, its caption on the
// payroll screen and the writer that makes its content. The payroll screen's
// export buttons and `quillo export` both go through the table, so a new kind
// of export is one entry in exportkinds.cpp.

#include "common/result.h"
#include "payroll/payrollgrid.h"
#include "payroll/payrollimport.h"
#include "store/ledger.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillo {

class SettingsStore;

// What an export is made from.
struct ExportSource {
    const SettingsStore& store;
    Period period;
    // The figures as the owner sees them: the payroll screen's cells, or what
    // the screen computes for the period.
    PayrollGrid grid;
    // The labour-law breakdown printed after the summary, when a rule is on.
    QStringList breakdown = {};
    // The period as the printout names it: from the reset date to now for
    // the open period, from its opening to its close for a closed one.
    QString from = {};
    QString until = {};
    // The printout's pages as a PDF document (the print plugin's).
    std::function<Document(const QStringList& lines)> pdf = {};
    // The day of the export: the open period's last day so far.
    QDate today = {};
    // The time format and encoding of a file for a payroll program.
    ImportOptions import = {};
    // A calendar month (its first day) in place of the period, for a kind
    // that takes one.
    std::optional<QDate> month = std::nullopt;
};

struct ExportKind {
    QString name;    // the word after `quillo export`
    QString suffix;  // of the file's name
    QString caption; // of the payroll screen's button, and of its notices
    QString file;    // how a failure names the file
    QString help;    // what `quillo --help` says it writes
    // It paints pages, which takes fonts and so a GUI application (without a
    // display); the others run on the bare core.
    bool paintsPages;
    Document (*make)(const ExportSource& source);
    // It takes the time format and the encoding (ExportSource::import).
    bool takesImportOptions = false;
    // Its pages for people, written in place of the file when the file's
    // name ends in .pdf; none for most kinds.
    Document (*makePages)(const ExportSource& source) = nullptr;
    // It can cover a calendar month (ExportSource::month) in place of a period.
    bool takesMonth = false;

    // Whether a file of that name gets the pages.
    bool pagesFor(const QString& path) const {
        return makePages && path.endsWith(QLatin1StringView(".pdf"), Qt::CaseInsensitive);
    }
};

// Every kind, in the order the help lists them.
const QList<ExportKind>& exportKinds();
// The kind of that name, or null.
const ExportKind* findExportKind(const QString& name);

// The name an export of the period is written under by default: the
// program's own files as quillo-2026-04-01.csv, the others with their kind
// and the period's first and last day, quillo-payroll-2026-04-01_2026-04-30.csv
// (the open period's last day being today).
// With pages, the name of the kind's pages for people (.pdf); with a month,
// named by the month's first and last day.
QString defaultFileName(const ExportKind& kind, const Period& period, const QDate& today,
                        bool pages = false, const std::optional<QDate>& month = std::nullopt);

// The source of an export of the period straight from the store, as the
// payroll screen would show it at now. A failed read fails the whole.
ExportSource storedSource(const SettingsStore& store, const Period& period, const QDateTime& now,
                          Result& status);

// The content in place of the file at path (made or replaced): written to a
// temporary file beside it, synced, and only then renamed over it, so the old
// file stays as it was unless the new one is whole. The error names the file
// and the reason, as an output that could not be written.
Result writeExport(const ExportKind& kind, const QByteArray& bytes, const QString& path);

} // namespace quillo
