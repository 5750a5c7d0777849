#include "shapedtext.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

namespace quillo::ui {
namespace {

// One text in one font, laid out once as the platform lays out a line that
// is not wrapped.
struct Shaped {
    std::unique_ptr<QTextLayout> layout; // null until drawn once
    qreal width = 0;                     // the line's natural width
    qreal height = 0;                    // the leading above it and its ascent and descent
    qreal advance = 0;                   // the line's advance, by which it is centred
    std::optional<int> metricsAdvance;
};

struct Key {
    QFont font;
    QString text;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    size_t operator()(const Key& key) const noexcept { return qHashMulti(0, key.font, key.text); }
};

// A run of the program shows a few thousand distinct texts at most; a cache
// grown past that (a viewer of names typed over years, say) starts afresh.
constexpr qsizetype kMostTexts = 8192;

Shaped& shapedFor(const QFont& font, const QString& text) {
    static std::unordered_map<Key, Shaped, KeyHash> cache;
    if (cache.size() >= kMostTexts)
        cache.clear();
    return cache[Key{font, text}];
}

// What the platform reads in a text as more than plain characters on one
// line, or lays out otherwise than from the left.
bool plainLine(const QString& text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u'&' || u == 0x9c ||
            u == QChar::LineSeparator || u == QChar::ParagraphSeparator || c.isHighSurrogate() ||
            c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

// The shortcut and tab flags change nothing in a text without "&" or tabs.
constexpr int kPlatformOnly = Qt::TextWordWrap | Qt::TextWrapAnywhere |
                              Qt::TextJustificationForced | Qt::TextForceRightToLeft |
                              Qt::AlignJustify | Qt::TextDontPrint;

void layOut(Shaped& shaped, const QFont& font, const QString& text) {
    shaped.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    shaped.layout->setTextOption(option);
    shaped.layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    shaped.layout->beginLayout();
    QTextLine line = shaped.layout->createLine();
    line.setLineWidth(0x01000000);
    // Lines stand on whole pixels.
    const qreal top = std::ceil(leading);
    line.setPosition(QPointF(0, top));
    shaped.layout->endLayout();
    shaped.width = line.naturalTextWidth();
    shaped.height = top + line.ascent() + line.descent();
    shaped.advance = line.horizontalAdvance();
}

} // namespace

bool drawShapedText(QPainter* painter, const QRect& rect, int flags, const QString& text) {
    const QFont& font = painter->font();
    if ((flags & kPlatformOnly) || !plainLine(text) ||
        (painter->layoutDirection() == Qt::RightToLeft && !(flags & Qt::TextForceLeftToRight)) ||
        painter->transform().type() > QTransform::TxTranslate || font.underline() ||
        font.overline() || font.strikeOut() || painter->pen().style() == Qt::NoPen)
        return false;
    Shaped& shaped = shapedFor(font, text);
    if (!shaped.layout)
        layOut(shaped, font, text);
    const QRectF r(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - shaped.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - shaped.height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - shaped.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - shaped.width) / 2;
    // Clipped to the rectangle only where it overflows, as the platform does.
    const bool clip = !(flags & Qt::TextDontClip) &&
                      !r.contains(QRectF(r.x() + xoff, r.y() + yoff, shaped.width, shaped.height));
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - shaped.advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - shaped.advance) / 2;
    shaped.layout->lineAt(0).draw(painter, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        painter->restore();
    return true;
}

int shapedAdvance(const QFont& font, const QString& text) {
    Shaped& shaped = shapedFor(font, text);
    if (!shaped.metricsAdvance)
        shaped.metricsAdvance = QFontMetrics(font).horizontalAdvance(text);
    return *shaped.metricsAdvance;
}

} // namespace quillo::ui
