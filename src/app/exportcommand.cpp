#include "exportcommand.h"

#include "app/headofficecommand.h"
#include "app/startup.h"
#include "common/datetimetext.h"
#include "payroll/csvexport.h"
#include "payroll/payrollscreen.h"
#include "payroll/periodexport.h"
#include "payroll/printout.h"
#include "payroll/printpluginloader.h"
#include "store/settingsstore.h"
#include "ui/pluginloader.h"
#include "ui/uikit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const char* const kHelp =
    "使い方 (usage):\n"
    "  quillo                 タイムレコーダーを起動します (start the time clock)\n"
    "  quillo export csv [--period current|YYYY-MM-DD] [--out FILE]\n"
    "                         期間の勤務と集計を CSV に書き出します (shifts and figures as CSV)\n"
    "                         --period current  いまの期間 (the open period, default)\n"
    "                         --period 日付     その日を含む締めた期間 (the closed period of that "
    "day)\n"
    "                         --out FILE        書き出すファイル、- は標準出力\n"
    "                                           (default: quillo-<期間の開始日>.csv here)\n"
    "  quillo export pdf [--out FILE]\n"
    "                         いまの期間の人件費集計を PDF に書き出します (the labour-cost "
    "summary)\n"
    "                         (default: quillo-<期間の開始日>.pdf here)\n"
    "%s"
    "  quillo --version       版を表示します (the version)\n"
    "  quillo --help          この説明を表示します (this help)\n"
    "設定データは読むだけで、起動中のタイムレコーダーと一緒に使えます。\n"
    "(The store is only read; the export works while the time clock runs.)\n";

enum Exit { Done = 0, Failed = 1, Usage = 2 };

int fail(const QString& message) {
    std::fprintf(stderr, "quillo: %s\n", message.toUtf8().constData());
    return Failed;
}

int usage(const QString& message) {
    std::fprintf(stderr, "quillo: %s\n\n", message.toUtf8().constData());
    std::fprintf(stderr, kHelp, kHeadOfficeUsage);
    return Usage;
}

struct ExportRequest {
    QString kind; // csv or pdf
    QString period = u"current"_s;
    QString out;
};

// The request, or the message of what is wrong with the arguments.
std::optional<ExportRequest> parse(const QStringList& args, QString& wrong) {
    ExportRequest request;
    if (args.isEmpty() || (args[0] != u"csv"_s && args[0] != u"pdf"_s)) {
        wrong = u"export の後に csv か pdf を指定してください"_s;
        return std::nullopt;
    }
    request.kind = args[0];
    for (qsizetype i = 1; i < args.size(); i += 2) {
        const QString& option = args[i];
        const bool known =
            option == u"--out"_s || (option == u"--period"_s && request.kind == u"csv"_s);
        if (!known) {
            wrong = u"知らない指定です（"_s + option + u"）"_s;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            wrong = option + u" の後に値を指定してください"_s;
            return std::nullopt;
        }
        (option == u"--out"_s ? request.out : request.period) = args[i + 1];
    }
    return request;
}

int exportPeriod(const ExportRequest& request) {
    if (const QString problem = storeOwnerProblem(defaultStorePath()); !problem.isEmpty())
        return fail(problem);
    auto opened = SettingsStore::openReadOnly(defaultStorePath());
    if (!opened.store)
        return fail(opened.error);
    const SettingsStore& store = *opened.store;

    Result status;
    const std::optional<Period> period = choosePeriod(store.ledger(), request.period, status);
    if (!period)
        return fail(status.error);
    const PayrollGrid grid = periodGrid(store, *period, status);
    if (!status)
        return fail(status.error);
    const QString path = request.out.isEmpty()
                             ? QDir::current().filePath(exportFileName(*period, request.kind))
                             : request.out;

    if (request.kind == u"csv"_s) {
        const QList<QStringList> rows = periodCsvRows(store, *period, grid, status);
        if (!status)
            return fail(status.error);
        if (path == u"-"_s) {
            const QByteArray bytes = csvBytes(rows);
            const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
                                     size_t(bytes.size()) &&
                                 std::fflush(stdout) == 0;
            return written ? Done : fail(u"標準出力に書けません"_s);
        }
        status = writeCsvFile(rows, path);
    } else {
        Result read;
        const QString resetDate = store.readValue(keys::resetDate(), read);
        if (!read)
            return fail(read.error);
        // As the printer gets it: the breakdown page too when a pay option is on.
        const QStringList lines =
            printoutLines(resetDate, momentText(QDateTime::currentDateTime()), grid,
                          printedBreakdown(grid));
        PrintPluginLoader printer(pluginFolders());
        status = printer.printToPdf(lines, Form6::printFontFamily(), path);
    }
    if (!status)
        return fail(status.error);
    std::fprintf(stderr, "quillo: %s\n", (path + u" に書き出しました"_s).toUtf8().constData());
    return Done;
}

} // namespace

std::optional<int> runCommand(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf(kHelp, kHeadOfficeUsage);
        return Done;
    }
    const bool headOffice = std::strcmp(argv[1], "headoffice") == 0;
    if (!headOffice && std::strcmp(argv[1], "export") != 0)
        return std::nullopt;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (headOffice)
        return runHeadOfficeCommand(args);
    QString wrong;
    const std::optional<ExportRequest> request = parse(args, wrong);
    if (!request)
        return usage(wrong);
    int appArgc = 1;
    if (request->kind == u"csv"_s) {
        // Text only: no fonts, so no GUI application and no font set-up,
        // which would cost time and could rewrite the system's font caches.
        QCoreApplication app(appArgc, argv);
        app.setApplicationName(u"quillo"_s);
        return exportPeriod(*request);
    }
    // Painting the pages needs fonts, which need a GUI application, but no
    // display: the offscreen platform, whatever the desktop's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(appArgc, argv);
    app.setApplicationName(u"quillo"_s);
    ui::installFontSubstitutions();
    return exportPeriod(*request);
}

} // namespace quillo
