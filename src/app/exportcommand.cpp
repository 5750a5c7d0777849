/*
 * Makes an export from the command line, either of a pay period in this shop's store or of the
 * records the head office holds. runExport has parse turn the arguments into an ExportRequest,
 * sets up the application object that request needs, and hands over to exportPeriod or
 * exportFromHeadOffice. Both build the whole file in memory and only then pass its bytes to
 * writeOut, so an export that fails while being made writes nothing. Errors travel back as a
 * Result and become the exit code. The usage text stands apart from the parser and has to be kept
 * in step by hand.
 */
#include "exportcommand.h"

#include "app/commandline.h"
#include "app/headofficeexport.h"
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
#include <QFileInfo>
#include <QGuiApplication>
#include <QUuid>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const QString kCommand = u"export"_s;

// parse gives one back only with kind set, so the functions below use it unchecked. With
// fromHeadOffice the period, month and import keep their defaults, as parse refuses the options
// that would change them.
struct ExportRequest {
    const ExportKind* kind = nullptr;
    QString period = u"current"_s;
    QString out;
    ImportOptions import;
    std::optional<QDate> month; // its first day
    bool force = false;         // replace a file that is there
    bool fromHeadOffice = false;
    QString shop; // of the head office's records: a shop's id, or empty for every shop
};

// The request, or the wrong usage.
std::optional<ExportRequest> parse(const QStringList& arguments, Result& status) {
    // parse() is called below rather than process(), which would print and end the program itself;
    // a wrong option comes back as errorText() and goes out through status. The empty strings are
    // the option descriptions: the parser is never asked for its help.
    QCommandLineParser parser;
    const QCommandLineOption period(u"period"_s, QString(), u"period"_s, u"current"_s);
    const QCommandLineOption out(u"out"_s, QString(), u"file"_s);
    const QCommandLineOption time(u"time"_s, QString(), u"format"_s, u"minutes"_s);
    const QCommandLineOption encoding(u"encoding"_s, QString(), u"encoding"_s, u"utf-8"_s);
    const QCommandLineOption force(u"force"_s);
    const QCommandLineOption month(u"month"_s, QString(), u"month"_s);
    const QCommandLineOption fromHeadOffice(u"from-headoffice"_s);
    const QCommandLineOption shop(u"shop"_s, QString(), u"id"_s, u"all"_s);
    parser.addOptions({period, out, time, encoding, force, month, fromHeadOffice, shop});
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
    // No kind, two kinds and an unknown one all end as null here and get the same message, which
    // lists the names there are.
    request.kind = positional.size() == 1 ? findExportKind(positional[0]) : nullptr;
    if (!request.kind) {
        status = Result::failed(Failure::Usage, u"export の後に "_s + kinds.join(u" か "_s) +
                                                    u" をひとつ指定してください"_s);
        return std::nullopt;
    }
    request.fromHeadOffice = parser.isSet(fromHeadOffice);
    // isSet() and not the value: shop has the default all, so its value is filled in even when the
    // option was not typed.
    if (parser.isSet(shop) && !request.fromHeadOffice) {
        status = Result::failed(Failure::Usage, u"--shop は --from-headoffice と使います"_s);
        return std::nullopt;
    }
    if (request.fromHeadOffice) {
        const QStringList given = headOfficeKinds();
        if (!given.contains(request.kind->name)) {
            status = Result::failed(Failure::Usage,
                                    request.kind->name +
                                        u" は本社からは書き出せません。本社にあるのは各店舗が送った"
                                        u"ままの記録で、"_s +
                                        given.join(u" と "_s) + u" だけを書き出せます"_s);
            return std::nullopt;
        }
        if (request.kind->pagesFor(parser.value(out))) {
            status = Result::failed(Failure::Usage, u"本社からは CSV だけを書き出せます。ページは"
                                                    u"その店舗の Quillo で作ってください"_s);
            return std::nullopt;
        }
        // Refused rather than ignored: exportFromHeadOffice asks for records by kind and shop
        // alone, so a period typed with it would have no effect on the rows.
        if (parser.isSet(period) || parser.isSet(month) || parser.isSet(time) ||
            parser.isSet(encoding)) {
            status = Result::failed(Failure::Usage, u"--period、--month、--time、--encoding は"
                                                    u" --from-headoffice には使えません"_s);
            return std::nullopt;
        }
        // The id goes to the server as a value of its own; checked here so
        // that a mistyped one is told as such.
        request.shop = parser.value(shop);
        // From here an empty shop means every shop, and only the word all leads to it: --shop with
        // an empty text reads as a null id and is refused. fromString() also takes an id in
        // braces; writing it back without them and comparing lets just the plain form through, in
        // capitals or small letters.
        if (request.shop == u"all"_s)
            request.shop.clear();
        else if (QUuid::fromString(request.shop).isNull() ||
                 QUuid::fromString(request.shop).toString(QUuid::WithoutBraces) !=
                     request.shop.toLower()) {
            status = Result::failed(Failure::Usage,
                                    u"--shop は店舗ID（quillo headoffice status で表示されます）"
                                    u"か all です（"_s +
                                        request.shop + u"）"_s);
            return std::nullopt;
        }
    }
    request.period = parser.value(period);
    request.out = parser.value(out);
    request.force = parser.isSet(force);
    if (parser.isSet(month)) {
        // 2024-05 becomes 2024-05-01 and is kept as that day; 2024-13 gives no valid date. The
        // typed text must be 7 characters long as well.
        const QDate first = QDate::fromString(parser.value(month) + u"-01"_s, u"yyyy-MM-dd"_s);
        if (!request.kind->takesMonth || parser.isSet(period) || !first.isValid() ||
            parser.value(month).size() != 7) {
            status = Result::failed(
                Failure::Usage,
                !request.kind->takesMonth
                    ? u"--month は "_s + request.kind->name + u" には使えません"_s
                : parser.isSet(period)
                    ? u"--month と --period は一緒に使えません"_s
                    : u"--month は YYYY-MM で指定してください（"_s + parser.value(month) + u"）"_s);
            return std::nullopt;
        }
        request.month = first;
    }
    if ((parser.isSet(time) || parser.isSet(encoding)) && !request.kind->takesImportOptions) {
        status = Result::failed(Failure::Usage, u"--time と --encoding は "_s + request.kind->name +
                                                    u" には使えません"_s);
        return std::nullopt;
    }
    // Options left out arrive here as minutes and utf-8, the defaults given to the parser, so both
    // names are looked up in every case.
    const auto timeFormat = timeFormatNamed(parser.value(time));
    const auto fileEncoding = fileEncodingNamed(parser.value(encoding));
    if (!timeFormat || !fileEncoding) {
        status = Result::failed(
            Failure::Usage,
            !timeFormat
                ? u"--time は minutes、decimal、hmm のどれかです（"_s + parser.value(time) + u"）"_s
                : u"--encoding は utf-8 か cp932 です（"_s + parser.value(encoding) + u"）"_s);
        return std::nullopt;
    }
    request.import = {*timeFormat, *fileEncoding};
    // An empty --out, such as from an unset shell variable, would otherwise pass for no --out at
    // all and write to the default name.
    if (parser.isSet(out) && request.out.isEmpty()) {
        status = Result::failed(Failure::Usage, u"--out に書き出すファイルを指定してください"_s);
        return std::nullopt;
    }
    return request;
}

// fwrite() may only fill the buffer, so a full disk can first show at the flush; both have to
// succeed before the export counts as done. An empty file counts as written, 0 bytes of 0.
Result writeToStandardOutput(const QByteArray& bytes) {
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0;
    return written ? Result{}
                   : Result::failed(Failure::OutputNotWritable, u"標準出力に書けません"_s);
}

// The made file to standard output, or to the file of the request (by
// default the file of that name here).
int writeOut(const ExportRequest& request, const QByteArray& bytes, const QString& defaultName) {
    if (request.out == u"-"_s) {
        const Result written = writeToStandardOutput(bytes);
        return written ? kExitDone : failed(written);
    }
    const QString path =
        request.out.isEmpty() ? QDir::current().filePath(defaultName) : request.out;
    if (!request.force && QFileInfo::exists(path))
        return failed(
            Result::failed(Failure::Usage, path + u" はすでにあります。置き換えるときは --force を"
                                                  u"付けてください"_s));
    const Result written = writeExport(*request.kind, bytes, path);
    if (!written)
        return failed(written);
    // On standard error, which leaves standard output to the export's own bytes.
    std::fprintf(stderr, "quillo: %s\n", (path + u" に書き出しました"_s).toUtf8().constData());
    return kExitDone;
}

// The records of the chain's shops from the head office, named by default
// quillo-headoffice-<kind>-<shop id or all>-<today>.csv.
int exportFromHeadOffice(const ExportRequest& request, const Clock& clock) {
    const Document made = headOfficeExport(request.kind->name, request.shop);
    if (!made)
        return failed(made, kCommand);
    return writeOut(request, made.bytes,
                    u"quillo-headoffice-"_s + request.kind->name + u'-' +
                        (request.shop.isEmpty() ? u"all"_s : request.shop) + u'-' +
                        clock.now().date().toString(Qt::ISODate) + u'.' + request.kind->suffix);
}

// The way for a shop's own store: pick the period, load what it holds, then let the kind make its
// file from that source. status is shared by the steps, and each is checked before the next
// starts.
int exportPeriod(const ExportRequest& request, const Clock& clock) {
    // The answer is also empty when neither the store nor its folder exists, so a missing store is
    // left to openReadOnly.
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
    source.import = request.import;
    source.month = request.month;
    // The source's pdf function holds the printer by reference, so the printer has to live until
    // the kind has made its file.
    PrintPluginLoader printer(pluginFolders());
    source.pdf = [&printer](const QStringList& lines) {
        return printer.pdfDocument(lines, ui::printFontFamily());
    };
    // The name given with --out decides between makePages and make, and the same answer goes into
    // the default name below, so contents and name agree.
    const Document made = kind.pagesFor(request.out) ? kind.makePages(source) : kind.make(source);
    if (!made)
        return failed(made, kCommand);
    return writeOut(request, made.bytes,
                    defaultFileName(kind, *period, clock.now().date(), kind.pagesFor(request.out),
                                    request.month));
}

} // namespace

// The optional parts hang on the same takesImportOptions and takesMonth that parse checks, so a
// kind's line offers them only where they are accepted.
QStringList exportUsage() {
    QStringList lines;
    for (const ExportKind& kind : exportKinds()) {
        lines << kind.name + u" [--period current|YYYY-MM-DD] [--out FILE] [--force]"_s +
                     (kind.takesImportOptions
                          ? u" [--time minutes|decimal|hmm] [--encoding utf-8|cp932]"_s
                          : QString()) +
                     (kind.takesMonth ? u" [--month YYYY-MM]"_s : QString())
              << u"    "_s + kind.help;
    }
    lines
        << headOfficeKinds().join(u"|"_s) +
               u" --from-headoffice [--shop ID|all] [--out FILE] [--force]"_s
        << u"    本社の PostgreSQL から、各店舗が送ったままの記録を店舗IDつきの CSV に"
           u"書き出します"_s
        << u"    (every shop's records as the head office holds them, the shop's id in each"
           u" row):"_s
        << u"    shifts は1勤務1行（最後に届いた版）、wages は締めた期間の賃金を1人1期間1行"_s
        << u"    (shifts: one row per shift as last sent; wages: the pay sheets of the closed"
           u" periods)"_s
        << u"    --shop ID         その店舗だけ、all はすべての店舗 (one shop; all, the"
           u" default, every shop)"_s
        << u"                      (default file: quillo-headoffice-<kind>-<ID|all>-<今日>.csv)"_s;
    // The defaults told here, current, minutes and utf-8, are repeated from the options in parse;
    // a change there needs one here.
    lines
        << u"    --period current  いまの期間 (the open period, default)"_s
        << u"    --period 日付     その日を含む締めた期間 (the closed period of that day)"_s
        << u"    --out FILE        書き出すファイル、- は標準出力 (the file; - for standard "
           u"output)"_s
        << u"                      (default: quillo-<期間の開始日>.<kind> here; other kinds"_s
        << u"                      quillo-<kind>-<開始日>_<終了日>.csv)"_s
        << u"    --force           ある場合は置き換える (replace a file that is there)"_s
        << u"    --month YYYY-MM   期間の代わりにその月 (the calendar month, for attendance)"_s
        << u"    --time            時間の形: minutes 450、decimal 7.50、hmm 7:30 (default minutes)"_s
        << u"    --encoding        utf-8（BOM つき）か cp932 (default utf-8)"_s
        << u"    設定データは読むだけで、起動中のタイムレコーダーと一緒に使えます。"_s
        << u"    (The store is only read; the export works while the time clock runs.)"_s;
    return lines;
}

// parse runs before any application object exists, so wrong usage is answered without one.
int runExport(const QStringList& arguments, char** argv) {
    Result status;
    const std::optional<ExportRequest> request = parse(arguments, status);
    if (!request)
        return failed(status, kCommand);
    // Qt is shown the program's name alone and so never reads the command's options as its own. It
    // keeps a reference to this count, so the variable is declared before app and outlives it.
    int appArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    if (!request->fromHeadOffice &&
        (request->kind->paintsPages || request->kind->pagesFor(request->out))) {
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
    return request->fromHeadOffice ? exportFromHeadOffice(*request, clock)
                                   : exportPeriod(*request, clock);
}

} // namespace quillo
