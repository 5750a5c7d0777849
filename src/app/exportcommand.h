#pragma once
// The command line beside the program: the help and the export of the pay
// period to a CSV or PDF file. It runs before any window, reads the store
// read-only and takes no single-instance lock, so it works while the
// program runs.

#include <optional>

namespace quillo {

// The exit code of the command the arguments name, or nothing when they name
// none (the program itself is to start).
std::optional<int> runCommand(int argc, char** argv);

} // namespace quillo
