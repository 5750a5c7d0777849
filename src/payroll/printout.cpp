#include "printout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// U+3000 ideographic spaces, U+FF5E fullwidth tilde, U+3006 closing mark and
// fullwidth brackets, exactly as the summary has always been printed.
const QString kUntil = u"\u3000\uFF5E\u3000"_s;
const QString kThrough = u"\u3000まで\u3000"_s;
const QString kSama = u"\u3000様\u3000"_s;
const QString kWage = u"      時給額  "_s;
const QString kYen = u"\u3000円\u3000"_s;
const QString kDays = u"勤務日数  "_s;
const QString kDay = u"\u3000日\u3000"_s;
const QString kHoursLabel = u"      勤務時間  "_s;
const QString kHours = u"\u3000時間\u3000"_s;
const QString kMonthly = u"月\u3006交通費  "_s;
const QString kDaily = u"        日\u3006交通費  "_s;
const QString kPayTotal = u"\uFF08合計\uFF09  "_s;
const QString kPlus = u" + "_s;
const QString kTransportTotal = u"\uFF08交通費計\uFF09  "_s;
const QString kEquals = u" = "_s;
const QString kGrandTotal = u" \uFF08総合計\uFF09 "_s;
const QString kAllPay = u"人件費計 \u3000\u3000 "_s;
const QString kAllTransport = u"交通費計\u3000\u3000  "_s;
const QString kAllTotal = u"支払い総合計  "_s;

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

QStringList printoutLines(const QString& periodStart, const QString& periodEnd,
                          const PayrollGrid& shown) {
    QStringList lines;
    lines.reserve(kPrintoutLineCount);
    lines << QString() << periodStart + kUntil + periodEnd + kThrough << QString();
    for (const SlotFigures& row : shown.bySlot) {
        lines << row.name + kSama + kWage + row.wage + kYen;
        lines << kDays + row.days + kDay + kHoursLabel + row.hours + kHours;
        lines << kMonthly + row.monthlyTransport + kYen + kDaily + row.dailyTransport + kYen;
        lines << kPayTotal + row.pay + kYen + kPlus + kTransportTotal + row.transport + kYen +
                     kEquals + kGrandTotal + row.total + kYen;
        lines << QString();
    }
    lines << QString();
    lines << kAllPay + shown.totalPay + kYen;
    lines << kAllTransport + shown.totalTransport + kYen;
    lines << kAllTotal + shown.totalAll + kYen;
    lines << QString();
    return lines;
}

PaintResult paintLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                       const QString& fontFamily) {
    PaintResult result;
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
    for (const QString& line : lines)
        rows += line.isEmpty() ? QStringList{line} : fitted(line, metrics, pageWidth);

    qreal top = 0.0;
    result.pages = 1;
    for (const QString& line : std::as_const(rows)) {
        // Empty lines only move down, so trailing ones never open a blank page.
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
