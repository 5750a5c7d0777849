#pragma once
// `quillo headoffice init` and `quillo headoffice status`: the head office's
// tables made or upgraded, and what the shop has waiting for it. Both run
// before any window, beside a running program.

#include <QStringList>

namespace quillo {

// The usage lines of the command.
QStringList headOfficeUsage();

// Runs the command with the arguments after "headoffice"; gives the exit code.
int runHeadOffice(const QStringList& arguments, char** argv);

} // namespace quillo
