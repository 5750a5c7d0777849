#pragma once
// What every benchmark here shares. A figure of the program is only read
// against a floor that does the same work in the least way the platform
// allows, so each benchmark runs the two interleaved, round by round, with
// the same idle gap before every round (as a shop's presses come, seconds
// apart, never back to back), in three series, and reports the minimum,
// median and maximum of the three series' ratios, with the machine's load
// while they ran.

#include <functional>
#include <string>
#include <vector>

namespace quillo::bench {

struct RoundOptions {
    int rounds = 100; // in each series
    int series = 3;
    int gapMs = 50; // idle before each timed round, program and floor alike
    int warmUp = 5; // untimed rounds before the first series
};

// Reads --rounds N, --series N and --gap-ms N out of args, leaving the rest
// for the benchmark; false (with a message) on a value that does not read.
bool takeRoundOptions(std::vector<std::string>& args, RoundOptions& options);

// The 1-minute load average, or -1 where it cannot be read.
double loadAverage();

double median(std::vector<double> values);

// Idles for the gap: events are handled meanwhile where an application is
// running (the screens' clocks tick as they would), else the thread sleeps.
void idleGap(int ms);

// One figure: what the program does against its floor, and the goal for the
// ratio of their medians (0: the floor is there for scale only) and, where
// given, a bound on the program's median alone, in the unit.
class Comparison {
public:
    Comparison(std::string figure, std::string program, std::string floor, double goalRatio,
               double goalProgram = 0, std::string unit = "ms");

    // A series' samples, one per round of each.
    void addSeries(const std::vector<double>& program, const std::vector<double>& floor);
    // The samples of every round, timed by the callables (each returns its
    // own figure, so set-up and tear-down stay outside), the gap before each
    // and the order of the two alternating from round to round.
    void run(const RoundOptions& options, const std::function<double()>& program,
             const std::function<double()>& floor);

    // The series, then min / median / max over them, and whether the goal
    // was met. True when it was.
    bool print() const;

private:
    struct Series {
        double program, floor, load;
    };
    std::string m_figure, m_program, m_floor, m_unit;
    double m_goalRatio, m_goalProgram;
    std::vector<Series> m_series;
};

} // namespace quillo::bench
