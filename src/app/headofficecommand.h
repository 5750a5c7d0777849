#pragma once
// `quillo headoffice init` and `quillo headoffice status`: the head office's
// tables made or upgraded, and what the shop has waiting for it. Both run
// before any window, beside a running program.

#include <QStringList>

namespace quillo {

// The exit code of the head-office command named by the arguments after
// "headoffice".
int runHeadOfficeCommand(const QStringList& args);

// The first line of each command for the usage text.
extern const char* const kHeadOfficeUsage;

} // namespace quillo
