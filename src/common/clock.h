#pragma once
// The current local date and time, passed to every screen and piece of logic
// that needs it, so tests can set the moment.

#include <QDateTime>

namespace quillo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace quillo
