#include "printout.h"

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

} // namespace

QStringList printoutLines(const QString& periodStart, const QString& periodEnd,
                          const PayrollGrid& shown, const QStringList& breakdown) {
    QStringList lines;
    lines.reserve(kPrintoutLineCount);
    lines << QString() << periodStart + kUntil + periodEnd + kThrough << QString();
    for (const SlotFigures& row : shown.bySlot) {
        // With a labour option on the pay is computed from the wage in whole
        // yen: the page gives that wage, grouped as every other yen on it.
        const QString wage =
            shown.labourPay && row.pay != overflowText() ? yenText(row.numbers.wageYen) : row.wage;
        lines << row.name + kSama + kWage + wage + kYen;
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
    if (!breakdown.isEmpty())
        lines << QString{QChar(kPageBreak)} << breakdown;
    return lines;
}

QStringList printedBreakdown(const PayrollGrid& computed) {
    return computed.labourPay ? breakdownLines(computed) : leaveBreakdownLines(computed);
}

} // namespace quillo
