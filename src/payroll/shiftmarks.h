#pragma once
// The words that mark a shift for the owner, the same on 勤務記録, in the CSV
// file and on paper: 繰越 (the totals a store had before the ledger), 未退勤
// (still clocked in), 要確認 (longer than the owner's limit), 修正済 (changed
// or added by the owner) and 取消 (withdrawn, counts nothing).

#include "store/ledger.h"

#include <QString>

namespace quillo {

// The row's marks joined by "・", in the order above; empty for none.
QString shiftMarksText(const ShiftRow& row);

} // namespace quillo
