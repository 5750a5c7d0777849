#pragma once
// The printed labour-cost summary: its 58 lines, made from the texts the
// payroll screen shows, and the painting of those lines onto pages.

#include "payroll/payrollgrid.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace quillo {

inline constexpr int kPrintoutLineCount = 58;

// The period start (the reset date as shown, edits included), the period end
// (the moment of printing) and the grid as shown.
QStringList printoutLines(const QString& periodStart, const QString& periodEnd,
                          const PayrollGrid& shown);

struct PaintResult {
    bool ok = true;
    QString error;
    int pages = 0;
};

// Paints the lines in bold 12 pt of the given typeface (the painter's own when
// empty), from the top left of the printable area one below the other, and
// starts a new page when the next line with text would not fit. A line wider
// than the page goes on below rather than being cut off at the edge. The
// painter must be active on the device.
PaintResult paintLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                       const QString& fontFamily = {});

} // namespace quillo
