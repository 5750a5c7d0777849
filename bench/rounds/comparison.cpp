/*
 * Turns timings of a program and its floor into a printed verdict. The command line is first
 * stripped of the round options, which then steer run(): it calls the two timing callables in turn
 * and hands each series' samples to addSeries(), which keeps only their medians and the load.
 * print() works from those stored series alone, so it has to come after them.
 */
#include "comparison.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillo::bench {

bool takeRoundOptions(std::vector<std::string>& args, RoundOptions& options) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // A null target marks an argument that is not a round option; it is kept for the
        // benchmark.
        int* target = args[i] == "--rounds"   ? &options.rounds
                      : args[i] == "--series" ? &options.series
                      : args[i] == "--gap-ms" ? &options.gapMs
                                              : nullptr;
        if (!target) {
            rest.push_back(args[i]);
            continue;
        }
        // end stays null when the option is the last argument, since strtol is then not called,
        // and that alone refuses it. Trailing characters, as in "12x", leave end short of the
        // terminator.
        char* end = nullptr;
        const long value = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : -1;
        if (!end || *end != '\0' || value < (target == &options.gapMs ? 0 : 1) || value > 100000) {
            std::fprintf(stderr, "%s needs a whole number (at least %d)\n", args[i].c_str(),
                         target == &options.gapMs ? 0 : 1);
            return false;
        }
        *target = int(value);
        ++i;
    }
    // Reached only when every value was read: on failure args is unchanged, though options may
    // already hold values read earlier.
    args = std::move(rest);
    return true;
}

double loadAverage() {
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count averages the middle
// two: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void idleGap(int ms) {
    if (ms <= 0)
        return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(ms));
        return;
    }
    QDeadlineTimer deadline(ms);
    // processEvents returns once nothing is pending, hence the loop until the deadline.
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
}

Comparison::Comparison(std::string figure, std::string program, std::string floor, double goalRatio,
                       double goalProgram, std::string unit)
    : m_figure(std::move(figure)), m_program(std::move(program)), m_floor(std::move(floor)),
      m_unit(std::move(unit)), m_goalRatio(goalRatio), m_goalProgram(goalProgram) {}

void Comparison::addSeries(const std::vector<double>& program, const std::vector<double>& floor) {
    // The load is read here, once the series' samples are complete.
    m_series.push_back({median(program), median(floor), loadAverage()});
}

void Comparison::run(const RoundOptions& options, const std::function<double()>& program,
                     const std::function<double()>& floor) {
    // Results are dropped and no gap is kept.
    for (int round = 0; round < options.warmUp; ++round) {
        program();
        floor();
    }
    for (int series = 0; series < options.series; ++series) {
        std::vector<double> programSamples, floorSamples;
        for (int round = 0; round < options.rounds; ++round) {
            // Alternating which goes first keeps a cost that one leaves to
            // the next (a cache, a journal flush) from always falling on the
            // same side.
            for (int turn = 0; turn < 2; ++turn) {
                idleGap(options.gapMs);
                // Round 0 runs the program on turn 0, round 1 on turn 1.
                if ((turn == 0) == (round % 2 == 0))
                    programSamples.push_back(program());
                else
                    floorSamples.push_back(floor());
            }
        }
        addSeries(programSamples, floorSamples);
    }
}

bool Comparison::print() const {
    std::printf("%s\n  program: %s\n  floor:   %s\n", m_figure.c_str(), m_program.c_str(),
                m_floor.c_str());
    // Milliseconds to the microsecond; counts (memory) whole.
    const int digits = m_unit == "ms" ? 3 : 0;
    std::vector<double> ratios, programs;
    for (size_t i = 0; i < m_series.size(); ++i) {
        const Series& s = m_series[i];
        // A ratio of the series' two medians, not a median of per-round ratios.
        ratios.push_back(s.program / s.floor);
        programs.push_back(s.program);
        std::printf("  series %zu: program median %.*f %s, floor median %.*f %s, ratio %.2f, "
                    "load %.2f\n",
                    i + 1, digits, s.program, m_unit.c_str(), digits, s.floor, m_unit.c_str(),
                    ratios.back(), s.load);
    }
    // Without series the minimum and maximum below would be end iterators, which must not be
    // dereferenced.
    if (m_series.empty())
        return false;
    const auto [lowRatio, highRatio] = std::minmax_element(ratios.begin(), ratios.end());
    const auto [lowProgram, highProgram] = std::minmax_element(programs.begin(), programs.end());
    // A goal of 0 or less is not checked. The ratio may equal its goal; the program's time must
    // stay below its own.
    const auto within = [this](double ratio, double program) {
        return (m_goalRatio <= 0 || ratio <= m_goalRatio) &&
               (m_goalProgram <= 0 || program < m_goalProgram);
    };
    std::printf("  ratio min / median / max: %.2f / %.2f / %.2f", *lowRatio, median(ratios),
                *highRatio);
    if (m_goalRatio > 0)
        std::printf(" (goal <= %.2f)", m_goalRatio);
    std::printf(", program min / median / max: %.*f / %.*f / %.*f %s", digits, *lowProgram, digits,
                median(programs), digits, *highProgram, m_unit.c_str());
    if (m_goalProgram > 0)
        std::printf(" (goal < %.0f %s)", m_goalProgram, m_unit.c_str());
    // Met only when every series met it; a goal that one series missed is
    // said so, as noise on one machine is no proof of the figure.
    const bool all = within(*highRatio, *highProgram);
    // With a ratio goal of 2, series at 1.5, 1.8 and 2.1 fail on the highest but pass on the
    // median, 1.8.
    const bool typical = within(median(ratios), median(programs));
    std::printf(": %s\n", all       ? "met"
                          : typical ? "met in the median, missed in a series"
                                    : "MISSED");
    std::fflush(stdout);
    return all;
}

} // namespace quillo::bench
