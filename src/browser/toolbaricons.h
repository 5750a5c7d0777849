#pragma once
// The browser toolbar's 24 × 24 icons: the desktop theme's where it has one,
// otherwise a simple glyph drawn here, so the toolbar never shows blank
// buttons on a desktop without an icon theme.

#include <QIcon>
#include <QString>

namespace quillo {

enum class ToolbarGlyph { Back, Forward, Stop, Refresh, Home, Search };

inline constexpr int kToolbarIconSize = 24;

QIcon toolbarIcon(const QString& themeName, ToolbarGlyph fallback);

} // namespace quillo
