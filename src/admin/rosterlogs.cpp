#include "rosterlogs.h"

#include "clock/attendancelog.h"

#include <algorithm>

namespace quillo {

QList<RefusedName> prepareLogFiles(const QDir& folder, const QStringList& names) {
    QList<RefusedName> refused;
    // Two slots with one name share a file: report it once.
    const auto refuse = [&refused](const QString& name, const QString& reason) {
        if (std::none_of(refused.cbegin(), refused.cend(),
                         [&name](const RefusedName& r) { return r.name == name; }))
            refused.append({name, reason});
    };

    // Each log checks its name once, when made; the second pass works on the
    // same logs.
    QList<AttendanceLog> logs;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const AttendanceLog& log = logs.emplace_back(folder, name);
        if (!log.nameProblem().isEmpty())
            refuse(name, log.nameProblem());
    }
    if (!refused.isEmpty())
        return refused;

    for (AttendanceLog& log : logs) {
        if (const Result made = log.touch(); !made)
            refuse(log.name(), made.error);
    }
    return refused;
}

} // namespace quillo
