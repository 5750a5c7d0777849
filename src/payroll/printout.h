#pragma once
// The printed labour-cost summary: its 58 lines, made from the texts the
// payroll screen shows. The print plugin paints them onto pages. With a
// labour-law rule on, the breakdown follows on a second page: a line that is
// a lone form feed (kPageBreak) makes the painter start a new page.

#include "payroll/payrollgrid.h"
#include "payroll/printservice.h"

#include <QString>
#include <QStringList>

namespace quillo {

inline constexpr int kPrintoutLineCount = 58;

// The period start (the reset date as shown, edits included), the period end
// (the moment of printing) and the grid as shown.
// With breakdown lines, the page break and they come after the 58.
QStringList printoutLines(const QString& periodStart, const QString& periodEnd,
                          const PayrollGrid& shown, const QStringList& breakdown = {});

// The breakdown a computed grid prints after its 58 lines: its own when a
// labour-law rule priced it, otherwise the period's paid leave (none without
// leave).
QStringList printedBreakdown(const PayrollGrid& computed);

} // namespace quillo
