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

    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (const QString problem = AttendanceLog::nameProblem(name); !problem.isEmpty())
            refuse(name, problem);
    }
    if (!refused.isEmpty())
        return refused;

    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (const LogStatus status = AttendanceLog(folder, name).touch(); !status.ok)
            refuse(name, status.error);
    }
    return refused;
}

} // namespace quillo
