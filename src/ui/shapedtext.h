#pragma once
// Text shaped once and drawn many times. Shaping a text (finding its glyphs
// and their places in the font) is most of what drawing a short label costs,
// and the screens draw the same few hundred texts (captions, names, figures)
// at every show of a screen built afresh. The shaped lines of the texts in
// use (the last few hundred) are kept by font, text and the width they wrap
// at, and drawn as the platform draws text in a rectangle: the same glyphs in
// the same places.

#include <QString>

class QFont;
class QPainter;
class QRect;

namespace quillo::ui {

// Draws the text in the rectangle with the alignment flags as
// QPainter::drawText(rect, flags, text) does, in the painter's font and pen,
// from the shaped lines kept for that font, text and width. False, with
// nothing drawn, for what only the platform lays out: line breaks on a
// single line, carriage returns, tabs, shortcut marks, spaces at either end
// of a line, a text right to left, wrapping anywhere, justified lines, or a painter that
// scales.
bool drawShapedText(QPainter* painter, const QRect& rect, int flags, const QString& text);

// The text's advance in the font, as QFontMetrics::horizontalAdvance gives
// it, measured once for that font and text.
int shapedAdvance(const QFont& font, const QString& text);

} // namespace quillo::ui
