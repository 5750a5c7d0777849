#pragma once
// The head office's tables, as steps from one version to the next. Step n
// takes the tables from version n - 1 to n; the last step's number is the
// version this program writes. A released step is never changed: a change
// is a new step.

#include <QList>

namespace quillo::serverschema {

// The SQL of each step, in order; step i (from 0) makes version i + 1.
const QList<const char*>& steps();

inline int programVersion() {
    return int(steps().size());
}

} // namespace quillo::serverschema
