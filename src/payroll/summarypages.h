#pragma once
// The labour-cost summary as pages for people, the form of the PDF file: the
// title with the shop's name, the period from its first moment to its last,
// each employee of the period on a line (a slot without one is left out), the
// totals, and the labour-law breakdown on a page of its own when a rule
// priced the period. Whole yen with digit grouping, hours as h:mm, every page
// numbered of all. The paper printout keeps its own fixed lines (printout.h);
// both are made from the same grid.

#include "payroll/payrollgrid.h"

#include <QString>
#include <QStringList>

namespace quillo {

struct SummarySource {
    QString shopName;
    QString from;  // the period's start as the printout names it
    QString until; // and its end
    const PayrollGrid& grid;
    QStringList breakdown; // printedBreakdown's, or none
};

// The lines for the page painter, the pages apart by page breaks.
QStringList summaryPageLines(const SummarySource& source);

} // namespace quillo
