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

// One text in one font, laid out once as the platform lays out text in a
// rectangle: one line, or lines wrapped at a width. Each line's bottom is
// kept, counted from the text's top, since the platform lays out only the
// lines that begin inside the rectangle.
struct Shaped {
    std::unique_ptr<QTextLayout> layout; // null until drawn once
    QList<qreal> bottoms;
    std::optional<int> metricsAdvance;
};

struct Key {
    QFont font;
    QString text;
    int wrapWidth; // -1: one line
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    size_t operator()(const Key& key) const noexcept {
        return qHashMulti(0, key.font, key.text, key.wrapWidth);
    }
};

// The texts in use are kept, the rest let go: texts are kept in two
// generations, looked up in both, and a text found in the older moves to the
// newer; when the newer is full the older goes. A screen's few hundred texts
// stay found while a clock's every second passes through. Bounded at twice
// the generation, some hundred kilobytes.
constexpr size_t kGeneration = 256;

Shaped& shapedFor(const QFont& font, const QString& text, int wrapWidth) {
    using Generation = std::unordered_map<Key, Shaped, KeyHash>;
    static Generation newer, older;
    Key key{font, text, wrapWidth};
    if (const auto found = newer.find(key); found != newer.end())
        return found->second;
    if (newer.size() >= kGeneration) {
        older = std::move(newer);
        newer = Generation();
    }
    Shaped& shaped = newer[key];
    if (const auto found = older.find(key); found != older.end()) {
        shaped = std::move(found->second);
        older.erase(found);
    }
    return shaped;
}

// What the platform reads in a text as more than plain characters, or lays
// out otherwise than from the left.
bool plainText(const QString& text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == u'\n' && (text[i - 1].isSpace() || text[i + 1].isSpace()))
            return false; // each line of it ends and begins with a character
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\t' || u == u'&' || u == 0x9c || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || c.isHighSurrogate() || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

// The shortcut and tab flags change nothing in a text without "&" or tabs.
constexpr int kPlatformOnly = Qt::TextWrapAnywhere | Qt::TextJustificationForced |
                              Qt::TextForceRightToLeft | Qt::AlignJustify | Qt::TextDontPrint;

void layOut(Shaped& shaped, const QFont& font, const QString& text, int wrapWidth) {
    // A line break begins a new line, as the platform takes it.
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    shaped.layout = std::make_unique<QTextLayout>(lines, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    // A line that is not wrapped keeps its spaces at the end.
    if (wrapWidth < 0)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    shaped.layout->setTextOption(option);
    shaped.layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = 0;
    shaped.layout->beginLayout();
    for (QTextLine line = shaped.layout->createLine(); line.isValid();
         line = shaped.layout->createLine()) {
        line.setLineWidth(wrapWidth < 0 ? 0x01000000 : wrapWidth);
        // Lines stand on whole pixels.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        shaped.bottoms.append(height);
    }
    shaped.layout->endLayout();
}

} // namespace

bool drawShapedText(QPainter* painter, const QRect& rect, int flags, const QString& text) {
    const QFont& font = painter->font();
    if ((flags & kPlatformOnly) || !plainText(text) ||
        ((flags & Qt::TextSingleLine) && text.contains(u'\n')) ||
        (painter->layoutDirection() == Qt::RightToLeft && !(flags & Qt::TextForceLeftToRight)) ||
        painter->transform().type() > QTransform::TxTranslate || font.underline() ||
        font.overline() || font.strikeOut() || painter->pen().style() == Qt::NoPen)
        return false;
    const QRectF r(rect);
    const int wrapWidth = flags & Qt::TextWordWrap ? std::max(0, rect.width()) : -1;
    Shaped& shaped = shapedFor(font, text, wrapWidth);
    if (!shaped.layout)
        layOut(shaped, font, text, wrapWidth);
    // The lines the platform lays out: up to the first that reaches the
    // rectangle's bottom, unless told not to clip.
    const bool dontClip = flags & Qt::TextDontClip;
    qsizetype lines = 0;
    qreal width = 0;
    qreal height = 0;
    while (lines < shaped.bottoms.size()) {
        width = std::max(width, shaped.layout->lineAt(int(lines)).naturalTextWidth());
        height = shaped.bottoms[lines++];
        if (!dontClip && height >= r.height())
            break;
    }
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    // Clipped to the rectangle only where it overflows, as the platform does.
    const bool clip = !dontClip && !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height));
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = shaped.layout->lineAt(i);
        xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = r.width() - line.horizontalAdvance();
        else if (flags & Qt::AlignHCenter)
            xoff = (r.width() - line.horizontalAdvance()) / 2;
        line.draw(painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip)
        painter->restore();
    return true;
}

int shapedAdvance(const QFont& font, const QString& text) {
    Shaped& shaped = shapedFor(font, text, -1);
    if (!shaped.metricsAdvance)
        shaped.metricsAdvance = QFontMetrics(font).horizontalAdvance(text);
    return *shaped.metricsAdvance;
}

} // namespace quillo::ui
