#pragma once
// The summary lines on pages: what the print plugin draws for a printer or a
// PDF file.

#include "payroll/printservice.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace quillo {

// Paints the lines in bold 12 pt of the given typeface (the painter's own when
// empty), from the top left of the printable area one below the other, and
// starts a new page when the next line with text would not fit or after a
// line that is a lone form feed (kPageBreak). A line wider
// than the page goes on below rather than being cut off at the edge. The
// painter must be active on the device.
PrintResult paintLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines,
                       const QString& fontFamily = {});

} // namespace quillo
