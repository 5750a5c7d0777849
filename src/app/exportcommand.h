#pragma once
// `quillo export <kind>`: a pay period as a file of one of the export kinds
// (payroll/exportkinds). It reads the store read-only and takes no
// single-instance lock, so it works while the program runs.

#include <QStringList>

namespace quillo {

// The usage lines of the command, one per export kind.
QStringList exportUsage();

// Runs the command with the arguments after "export"; gives the exit code.
int runExport(const QStringList& arguments, char** argv);

} // namespace quillo
