/*
 * Looks up a toolbar picture in the desktop theme first and paints a glyph only when the theme
 * yields no pixmap. Painting starts from a transparent square pixmap and switches on the glyph to
 * draw shapes at fixed coordinates. Those coordinates assume a 24-unit canvas and are not scaled,
 * so changing kToolbarIconSize means redrawing the shapes too.
 */
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillo {

namespace {

const QColor kInk{40, 40, 40};
const QColor kArrow{30, 120, 40};
const QColor kStop{200, 30, 30};

void drawArrow(QPainter& p, bool pointsRight) {
    QPainterPath arrow;
    arrow.moveTo(3, 12);
    arrow.lineTo(12, 3);
    arrow.lineTo(12, 8);
    arrow.lineTo(21, 8);
    arrow.lineTo(21, 16);
    arrow.lineTo(12, 16);
    arrow.lineTo(12, 21);
    arrow.closeSubpath();
    if (pointsRight) {
        // Maps x to 24 - x, so the tip at x = 3 lands at 21. The mirroring stays set on the
        // painter, so anything drawn afterwards would be flipped as well.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kInk, 1));
    p.setBrush(kArrow);
    p.drawPath(arrow);
}

void drawGlyph(QPainter& p, ToolbarGlyph glyph) {
    switch (glyph) {
    case ToolbarGlyph::Back:
        drawArrow(p, false);
        break;
    case ToolbarGlyph::Forward:
        drawArrow(p, true);
        break;
    case ToolbarGlyph::Stop: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kStop);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    }
    case ToolbarGlyph::Refresh: {
        p.setPen(QPen(kArrow, 3, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top, (12, 4), and sweeps 270 degrees to (20, 12), leaving the upper right
        // open for the arrowhead.
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(12, 0.5);
        head.lineTo(18, 4);
        head.lineTo(12, 7.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kArrow);
        p.drawPath(head);
        break;
    }
    case ToolbarGlyph::Home: {
        p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(230, 200, 140));
        p.drawRect(QRectF(6, 11, 12, 10));
        p.setBrush(QColor(180, 60, 40));
        p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(12, 3), QPointF(22, 12)}));
        p.setBrush(kInk);
        p.drawRect(QRectF(10.5, 15, 3, 6));
        break;
    }
    case ToolbarGlyph::Search: {
        p.setPen(QPen(kInk, 2.5));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    }
    }
}

QIcon drawnIcon(ToolbarGlyph glyph) {
    QPixmap pixmap(kToolbarIconSize, kToolbarIconSize);
    // A new pixmap's pixels are undefined until filled, and the antialiased edges blend with
    // whatever is there.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGlyph(painter, glyph);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon toolbarIcon(const QString& themeName, ToolbarGlyph fallback) {
    // A theme may name an icon it cannot render here (an SVG without the
    // SVG plugin), so ask for the picture, not just the name.
    QIcon icon = QIcon::fromTheme(themeName);
    if (!icon.pixmap(kToolbarIconSize, kToolbarIconSize).isNull())
        return icon;
    return drawnIcon(fallback);
}

} // namespace quillo
