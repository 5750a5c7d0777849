#pragma once
// The printed labour-cost summary: its 58 lines, made from the texts the
// payroll screen shows. The print plugin paints them onto pages.

#include "payroll/payrollgrid.h"

#include <QString>
#include <QStringList>

namespace quillo {

inline constexpr int kPrintoutLineCount = 58;

// The period start (the reset date as shown, edits included), the period end
// (the moment of printing) and the grid as shown.
QStringList printoutLines(const QString& periodStart, const QString& periodEnd,
                          const PayrollGrid& shown);

} // namespace quillo
