// Runs the program's start-up and the bare window alternately as whole
// processes and prints the medians of wall time and peak memory and their
// ratios. Usage: bench_startup [runs]   (default 30 of each)

#include <algorithm>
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

extern char** environ;

namespace {

struct Sample {
    double millis;
    long peakKiB;
};

Sample runOnce(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <class T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    char dir[] = "/tmp/quillo-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string store = std::string(dir) + "/quillo.db";
    runOnce({QUILLO_STARTUP, store, "--seed"});

    std::vector<double> quilloTime, bareTime;
    std::vector<long> quilloMem, bareMem;
    // One warm-up of each, then alternate so both see the same machine state.
    runOnce({QUILLO_STARTUP, store});
    runOnce({BARE_WINDOW});
    for (int i = 0; i < runs; ++i) {
        const Sample q = runOnce({QUILLO_STARTUP, store});
        const Sample b = runOnce({BARE_WINDOW});
        quilloTime.push_back(q.millis);
        quilloMem.push_back(q.peakKiB);
        bareTime.push_back(b.millis);
        bareMem.push_back(b.peakKiB);
    }
    const double qt = median(quilloTime), bt = median(bareTime);
    const long qm = median(quilloMem), bm = median(bareMem);
    std::printf("runs: %d of each\n", runs);
    std::printf("wall time  quillo %.1f ms  bare %.1f ms  ratio %.2f (target <= 1.3)\n", qt, bt,
                qt / bt);
    std::printf("peak RSS   quillo %ld KiB  bare %ld KiB  ratio %.2f (target <= 1.3)\n", qm, bm,
                double(qm) / double(bm));
    std::filesystem::remove_all(dir);
    return (qt / bt <= 1.3 && double(qm) / double(bm) <= 1.3) ? 0 : 3;
}
