#include "pagepainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == QChar(0x3000);
}

// The line in pieces no wider than the page, each broken after the last blank
// that still fits, or where the width runs out when there is none.
QStringList fitted(const QString& line, const QFontMetricsF& metrics, qreal width) {
    QStringList pieces;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        qsizetype fits = 0; // longest prefix that fits, found by halving
        qsizetype low = 1;
        qsizetype high = rest.size() - 1;
        while (low <= high) {
            const qsizetype mid = (low + high) / 2;
            if (metrics.horizontalAdvance(rest.left(mid)) <= width) {
                fits = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        if (fits > 0 && rest[fits - 1].isHighSurrogate())
            --fits;
        qsizetype cut = fits;
        while (cut > 0 && !isBlank(rest[cut - 1]))
            --cut;
        if (cut == 0)
            cut = std::max<qsizetype>(fits, 1);
        pieces.append(rest.left(cut));
        rest = rest.mid(cut);
    }
    pieces.append(rest);
    return pieces;
}

} // namespace

PrintResult paintLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                       const QString& fontFamily) {
    PrintResult result;
    if (!painter.isActive()) {
        result.ok = false;
        result.error = u"印刷を始められません"_s;
        return result;
    }
    QFont font = painter.font();
    if (!fontFamily.isEmpty())
        font.setFamily(fontFamily);
    font.setBold(true);
    font.setPointSizeF(12.0);
    painter.setFont(font);

    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal pageWidth = device.width();
    const qreal pageHeight = device.height();
    QStringList rows;
    const QString pageBreak{QChar(kPageBreak)};
    for (const QString& line : lines)
        rows += line.isEmpty() || line == pageBreak ? QStringList{line}
                                                    : fitted(line, metrics, pageWidth);

    qreal top = 0.0;
    result.pages = 1;
    for (const QString& line : std::as_const(rows)) {
        // Empty lines only move down, so trailing ones never open a blank page.
        if (line == pageBreak) {
            top = pageHeight; // the next line with text opens the next page
            continue;
        }
        if (!line.isEmpty()) {
            if (top > 0.0 && top + lineHeight > pageHeight) {
                if (!device.newPage()) {
                    result.ok = false;
                    result.error = u"次のページを始められません"_s;
                    return result;
                }
                ++result.pages;
                top = 0.0;
            }
            painter.drawText(QPointF(0.0, top + metrics.ascent()), line);
        }
        top += lineHeight;
    }
    return result;
}

} // namespace quillo
