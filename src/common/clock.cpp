/*
 * Reads the system's local time afresh on each call.
 */
#include "clock.h"

namespace quillo {

QDateTime SystemClock::now() const {
    // Can step back between calls if the system clock is reset.
    return QDateTime::currentDateTime();
}

} // namespace quillo
