// Times the record viewer on a long attendance log: from the press of the
// employee's name button on the payroll screen until the list holds every line
// and has been painted. Target: under one second for 100000 lines, in UTF-8
// and in CP932 (a log kept by an older installation).
// Usage: bench_viewer [lines] [rounds]

#include "app/screens.h"
#include "common/clock.h"
#include "payroll/payrollscreen.h"
#include "store/keys.h"
#include "support/fakes.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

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

double medianMs(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir dir;
    auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
    if (!opened.store || !opened.store->writeValue(keys::name(1), u"山田"_s))
        return 1;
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

    const QString text = logText(lines);
    QStringEncoder cp932("windows-31j");
    const QByteArray encodings[] = {text.toUtf8(), cp932.encode(text)};
    const char* names[] = {"UTF-8", "CP932"};
    bool ok = true;
    for (int e = 0; e < 2; ++e) {
        QFile file(dir.filePath(u"山田"_s));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(encodings[e]) != encodings[e].size())
            return 1;
        file.close();
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            payroll->List1->clear();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            payroll->rows[0].name->click();
            payroll->List1->repaint();
            QApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (payroll->List1->count() != lines) {
                std::fprintf(stderr, "the list holds %d lines, not %d\n", payroll->List1->count(),
                             lines);
                return 1;
            }
        }
        const double median = medianMs(times);
        std::printf("viewer %s: %d lines shown in %.1f ms (median of %d; target < 1000 ms)%s\n",
                    names[e], lines, median, rounds, median < 1000.0 ? "" : " OVER");
        ok = ok && median < 1000.0;
    }
    return ok ? 0 : 3;
}
