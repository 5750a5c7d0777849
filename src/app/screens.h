#pragma once
// Creates the screen for an id: the one place that knows every screen class
// and where each one leads.

#include "ui/screen.h"

#include <optional>

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context);

// The screen that almost always follows the given one while the user is busy
// on it, worth building ahead; none where the way on is open or quick.
std::optional<ScreenId> screenBuiltAhead(ScreenId shown);

} // namespace quillo
