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

// A row of a table: its cells separated by tabs, the first (a name) on the
// left in a column of its own, the figures right-aligned in equal columns
// across the rest of the page, in a smaller size so that nine of them fit; a
// cell too wide for its column is set smaller still rather than run into the
// next.
void paintRow(QPainter& painter, const QString& line, qreal top, qreal ascent, qreal width) {
    const QStringList cells = line.split(u'\t');
    const QFont font = painter.font();
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.75);
    painter.setFont(small);
    const qreal nameWidth = width * 0.16;
    const qreal cellWidth = cells.size() > 1 ? (width - nameWidth) / qreal(cells.size() - 1) : 0;
    painter.drawText(QPointF(0.0, top + ascent), cells.front());
    const QFontMetricsF metrics(small, painter.device());
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QRectF box(nameWidth + cellWidth * qreal(i - 1), top, cellWidth, ascent * 2);
        // A long text in a row of two (a sentence, not a figure) runs from the left.
        const Qt::Alignment align = cells.size() == 2 ? Qt::AlignLeft : Qt::AlignRight;
        const qreal wide = metrics.horizontalAdvance(cells[i]);
        QFont fitted = small;
        // A tenth of the column keeps it apart from its neighbour.
        const qreal room = cellWidth * 0.9;
        if (cells.size() > 2 && wide > room)
            fitted.setPointSizeF(small.pointSizeF() * room / wide);
        painter.setFont(fitted);
        painter.drawText(box, int(align | Qt::AlignTop), cells[i]);
    }
    painter.setFont(font);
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
        rows += line.isEmpty() || line == pageBreak || line.contains(u'\t')
                    ? QStringList{line}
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
            if (line.contains(u'\t'))
                paintRow(painter, line, top, metrics.ascent(), pageWidth);
            else
                painter.drawText(QPointF(0.0, top + metrics.ascent()), line);
        }
        top += lineHeight;
    }
    return result;
}

} // namespace quillo
