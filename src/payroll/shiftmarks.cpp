/*
 * Tests each condition on its own, so marks can combine: a row both open and corrected reads
 * 未退勤・修正済.
 */
#include "shiftmarks.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quillo {

QString shiftMarksText(const ShiftRow& row) {
    QStringList marks;
    if (row.kind == ShiftKind::OpeningBalance)
        marks << u"繰越"_s;
    if (row.open)
        marks << u"未退勤"_s;
    if (row.overLong)
        marks << u"要確認"_s;
    if (row.corrected)
        marks << u"修正済"_s;
    if (row.withdrawn)
        marks << u"取消"_s;
    return marks.join(u'・');
}

} // namespace quillo
