// Times the record viewer on a long attendance log: from the press of the
// employee's name button on the payroll screen until the list holds every
// line and has been painted, in UTF-8 and in CP932 (a log kept by an older
// installation). Goal: under 150 ms for 100000 lines and under 1.5 s for
// 1000000. For scale it runs, interleaved with the same idle gap
// (bench/rounds/comparison.h), reading and decoding the same file into lines
// alone, which any viewer of it must do.
// Usage: bench_viewer [--lines N] [--rounds N] [--series N] [--gap-ms N]
//        (without --lines: 100000, then 1000000)

#include "app/screens.h"
#include "clock/attendancelog.h"
#include "common/clock.h"
#include "payroll/payrollscreen.h"
#include "rounds/comparison.h"
#include "store/keys.h"
#include "support/fakes.h"
#include "ui/linelist.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// 150 ms for 100000 lines, 1.5 s for 1000000.
constexpr double kGoalMsPerLine = 0.0015;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_viewer: %s\n", what);
    std::exit(1);
}

// Whole shifts, a clock-in record and a clock-out record each, as the
// recorder writes them, cut to the given number of lines.
QString logText(int lines) {
    QStringList all;
    for (int i = 0; all.size() < lines; ++i) {
        all << QString() << QString() << u"==========出勤================"_s
            << u"2026/04/"_s + QString::number(i % 28 + 1).rightJustified(2, u'0') << u"9:30:00"_s
            << QString() << QString() << u"17:30:00"_s << u"==========退勤================"_s;
    }
    all.resize(lines);
    return all.join(u"\r\n"_s) + u"\r\n"_s;
}

double millisSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::RoundOptions options;
    options.rounds = 5;
    options.warmUp = 1;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!bench::takeRoundOptions(args, options))
        fail("usage: bench_viewer [--lines N] [--rounds N] [--series N] [--gap-ms N]");
    std::vector<int> sizes{100000, 1000000};
    if (args.size() == 2 && args[0] == "--lines" && std::atoi(args[1].c_str()) > 0)
        sizes = {std::atoi(args[1].c_str())};
    else if (!args.empty())
        fail("usage: bench_viewer [--lines N] [--rounds N] [--series N] [--gap-ms N]");

    QTemporaryDir dir;
    auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
    if (!opened.store || !opened.store->writeValue(keys::name(1), u"山田"_s))
        fail("the store cannot be set up");
    SystemClock clock;
    test::FakeMessageService messages;
    ScreenHost host(&createScreen);
    ScreenContext context{.store = *opened.store,
                          .clock = clock,
                          .messages = messages,
                          .host = host,
                          .logDir = QDir(dir.path())};
    host.setContext(&context);
    auto* payroll = host.show<Form6>(ScreenId::Payroll);
    if (!payroll)
        fail("the payroll screen did not open");
    std::printf("load at start %.2f; %d series of %d rounds, %d ms idle before each\n",
                bench::loadAverage(), options.series, options.rounds, options.gapMs);

    for (const int lines : sizes) {
        const QString text = logText(lines);
        QStringEncoder cp932("windows-31j");
        const std::pair<const char*, QByteArray> encodings[] = {{"UTF-8", text.toUtf8()},
                                                                {"CP932", cp932.encode(text)}};
        for (const auto& [encoding, bytes] : encodings) {
            QFile file(dir.filePath(u"山田"_s));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(bytes) != bytes.size())
                fail("the log cannot be written");
            file.close();
            const auto show = [&] {
                payroll->List1->clear();
                QApplication::processEvents();
                QElapsedTimer timer;
                timer.start();
                payroll->rows[0].name->click();
                payroll->List1->repaint();
                QApplication::processEvents();
                const double ms = millisSince(timer);
                if (payroll->List1->count() != lines)
                    fail("the list does not hold every line");
                return ms;
            };
            const auto read = [&] {
                QElapsedTimer timer;
                timer.start();
                const LogLines read = AttendanceLog(QDir(dir.path()), u"山田"_s).readLines();
                const double ms = millisSince(timer);
                if (!read.ok || read.lines.size() != lines)
                    fail("the log does not read");
                return ms;
            };
            bench::Comparison viewer("record viewer, " + std::to_string(lines) + " lines in " +
                                         encoding,
                                     "the name button pressed to every line in the list, painted",
                                     "the same log read and decoded into lines alone (for scale)",
                                     0, kGoalMsPerLine * lines);
            viewer.run(options, show, read);
            viewer.print();
        }
    }
    return 0;
}
