#pragma once
// Creates the screen for an id: the one place that knows every screen class.

#include "ui/screen.h"

namespace quillo {

Screen* createScreen(ScreenId id, ScreenContext& context);

} // namespace quillo
