#include "exportcommand.h"

#include "app/commandline.h"
#include "app/startup.h"
#include "common/clock.h"
#include "payroll/exportkinds.h"
#include "payroll/periodexport.h"
#include "payroll/printpluginloader.h"
#include "store/settingsstore.h"
#include "ui/pluginloader.h"
#include "ui/uikit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const QString kCommand = u"export"_s;

struct ExportRequest {
    const ExportKind* kind = nullptr;
    QString period = u"current"_s;
    QString out;
};

// The request, or the wrong usage.
std::optional<ExportRequest> parse(const QStringList& arguments, Result& status) {
    QCommandLineParser parser;
    const QCommandLineOption period(u"period"_s, QString(), u"period"_s, u"current"_s);
    const QCommandLineOption out(u"out"_s, QString(), u"file"_s);
    parser.addOption(period);
    parser.addOption(out);
    parser.addPositionalArgument(u"kind"_s, QString());
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{u"quillo"_s} + arguments)) {
        status = Result::failed(Failure::Usage,
                                u"指定が正しくありません（"_s + parser.errorText() + u"）"_s);
        return std::nullopt;
    }
    QStringList kinds;
    for (const ExportKind& kind : exportKinds())
        kinds << kind.name;
    const QStringList positional = parser.positionalArguments();
    ExportRequest request;
    request.kind = positional.size() == 1 ? findExportKind(positional[0]) : nullptr;
    if (!request.kind) {
        status = Result::failed(Failure::Usage, u"export の後に "_s + kinds.join(u" か "_s) +
                                                    u" をひとつ指定してください"_s);
        return std::nullopt;
    }
    request.period = parser.value(period);
    request.out = parser.value(out);
    if (parser.isSet(out) && request.out.isEmpty()) {
        status = Result::failed(Failure::Usage, u"--out に書き出すファイルを指定してください"_s);
        return std::nullopt;
    }
    return request;
}

Result writeToStandardOutput(const QByteArray& bytes) {
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0;
    return written ? Result{}
                   : Result::failed(Failure::OutputNotWritable, u"標準出力に書けません"_s);
}

int exportPeriod(const ExportRequest& request, const Clock& clock) {
    if (const QString problem = storeOwnerProblem(defaultStorePath()); !problem.isEmpty())
        return failed(Result::failed(Failure::StoreUnreadable, problem));
    const ExportKind& kind = *request.kind;
    auto opened = SettingsStore::openReadOnly(defaultStorePath());
    if (!opened.store)
        return failed(Result::failed(Failure::StoreUnreadable, opened.error));
    const SettingsStore& store = *opened.store;

    Result status;
    const std::optional<Period> period = choosePeriod(store.ledger(), request.period, status);
    if (!period)
        return failed(status, kCommand);
    ExportSource source = storedSource(store, *period, clock.now(), status);
    if (!status)
        return failed(status, kCommand);
    PrintPluginLoader printer(pluginFolders());
    source.pdf = [&printer](const QStringList& lines) {
        return printer.pdfDocument(lines, ui::printFontFamily());
    };
    const Document made = kind.make(source);
    if (!made)
        return failed(made, kCommand);
    if (request.out == u"-"_s) {
        const Result written = writeToStandardOutput(made.bytes);
        return written ? kExitDone : failed(written);
    }
    const QString path = request.out.isEmpty()
                             ? QDir::current().filePath(exportFileName(*period, kind.suffix))
                             : request.out;
    const Result written = writeExport(kind, made.bytes, path);
    if (!written)
        return failed(written);
    std::fprintf(stderr, "quillo: %s\n", (path + u" に書き出しました"_s).toUtf8().constData());
    return kExitDone;
}

} // namespace

QStringList exportUsage() {
    QStringList lines;
    for (const ExportKind& kind : exportKinds()) {
        lines << kind.name + u" [--period current|YYYY-MM-DD] [--out FILE]"_s
              << u"    "_s + kind.help;
    }
    lines << u"    --period current  いまの期間 (the open period, default)"_s
          << u"    --period 日付     その日を含む締めた期間 (the closed period of that day)"_s
          << u"    --out FILE        書き出すファイル、- は標準出力 (the file; - for standard "
             u"output)"_s
          << u"                      (default: quillo-<期間の開始日>.<kind> here)"_s
          << u"    設定データは読むだけで、起動中のタイムレコーダーと一緒に使えます。"_s
          << u"    (The store is only read; the export works while the time clock runs.)"_s;
    return lines;
}

int runExport(const QStringList& arguments, char** argv) {
    Result status;
    const std::optional<ExportRequest> request = parse(arguments, status);
    if (!request)
        return failed(status, kCommand);
    int appArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    if (request->kind->paintsPages) {
        // Painting the pages needs fonts, which need a GUI application, but
        // no display: the offscreen platform, whatever the desktop's.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(appArgc, argv);
        ui::installFontSubstitutions();
    } else {
        // The rest need neither: no fonts are looked up, no font cache is
        // touched.
        app = std::make_unique<QCoreApplication>(appArgc, argv);
    }
    app->setApplicationName(u"quillo"_s);
    const SystemClock clock;
    return exportPeriod(*request, clock);
}

} // namespace quillo
