// Runs the program's start-up and its floor (a bare window with one Japanese
// label) as whole processes, interleaved with the same idle gap before each
// run, in three series, and compares wall time and peak memory
// (bench/rounds/comparison.h). Goal: at most 1.1 each.
// Usage: bench_startup [--rounds N] [--series N] [--gap-ms N]

#include "rounds/comparison.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. runOnce passes it on, so the spawned processes see
// the same environment, display settings included.
extern char** environ;

namespace {

// One finished process: wall time from spawn to exit, and peak resident memory, which Linux
// reports in ru_maxrss in KiB.
struct Sample {
    double millis;
    double peakKiB;
};

// Runs one command to its end and measures it. A failed spawn, a signal or a non-zero exit code
// ends the whole benchmark, so a returned Sample stands for a run that succeeded.
Sample runOnce(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // posix_spawn finds the end of the argument list by this null pointer. The other pointers lead
    // into args, which must not change until the spawn.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; RUSAGE_CHILDREN would give the largest peak of the
    // runs so far.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    // Read after the child is reaped, so the time covers its exit as well as its start.
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            double(usage.ru_maxrss)};
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillo;
    bench::RoundOptions options;
    options.rounds = 30;
    options.gapMs = 100;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!bench::takeRoundOptions(args, options) || !args.empty()) {
        std::fprintf(stderr, "usage: bench_startup [--rounds N] [--series N] [--gap-ms N]\n");
        return 2;
    }
    // A writable array, because mkdtemp replaces the X's in place.
    char dir[] = "/tmp/quillo-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string store = std::string(dir) + "/quillo.db";
    // An unmeasured run that creates the roster the later runs open.
    runOnce({QUILLO_STARTUP, store, "--seed"});
    std::printf("load at start %.2f; %d series of %d runs, %d ms idle before each\n",
                bench::loadAverage(), options.series, options.rounds, options.gapMs);

    const char* program = "the program started on a one-name roster until the start screen is "
                          "shown and painted, as a whole process";
    const char* floor = "a bare window of the start screen's size with one Japanese label, shown "
                        "and painted, as a whole process";
    bench::Comparison time("start-up wall time", program, floor, 1.1);
    bench::Comparison memory("start-up peak memory (RSS)", program, floor, 1.1, 0, "KiB");
    // Warm-up runs drop their samples, so cold file caches do not count.
    for (int round = 0; round < options.warmUp; ++round) {
        runOnce({QUILLO_STARTUP, store});
        runOnce({BARE_WINDOW});
    }
    for (int series = 0; series < options.series; ++series) {
        std::vector<double> quilloTime, bareTime, quilloMem, bareMem;
        for (int round = 0; round < options.rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                bench::idleGap(options.gapMs);
                // The order swaps each round: round 0 runs the program first, round 1 the bare
                // window, so neither gains from its place.
                if ((turn == 0) == (round % 2 == 0)) {
                    const Sample q = runOnce({QUILLO_STARTUP, store});
                    quilloTime.push_back(q.millis);
                    quilloMem.push_back(q.peakKiB);
                } else {
                    const Sample b = runOnce({BARE_WINDOW});
                    bareTime.push_back(b.millis);
                    bareMem.push_back(b.peakKiB);
                }
            }
        }
        time.addSeries(quilloTime, bareTime);
        memory.addSeries(quilloMem, bareMem);
    }
    time.print();
    memory.print();
    std::filesystem::remove_all(dir);
    return 0;
}
