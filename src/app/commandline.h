#pragma once
// The command line: `quillo` alone starts the time clock; anything else names
// a command of the one table in commandline.cpp (or asks for the help or the
// version) and runs before any window. An argument or a command the table
// does not know is refused with the usage. Every command ends with an exit
// code that says what kind of failure it met.

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillo {

enum ExitCode {
    kExitDone = 0,
    kExitOther = 1,
    kExitUsage = 2,
    kExitStoreUnreadable = 3,   // the store cannot be read, or is a newer program's
    kExitOutputNotWritable = 4, // the file (or standard output) cannot be written in full
};

// The exit code of a failure of that kind.
int exitCode(Failure kind);

// Tells the failure on standard error and gives its exit code; a wrong usage
// is followed by the usage of the command.
int failed(const Result& result, const QString& command = {});

// A command: `quillo <name> <arguments>`.
struct Command {
    QString name;
    // Its usage in the help: each line after "quillo <name> ", or as it is
    // when it starts with a blank (what the line above it does).
    QStringList (*usage)();
    // Runs it with the arguments after its name and gives the exit code;
    // argv is the program's, for an application object of its own.
    int (*run)(const QStringList& arguments, char** argv);
};

// The exit code of the command the arguments name, or nothing when there are
// none (the time clock is to start).
std::optional<int> runCommand(int argc, char** argv);

} // namespace quillo
