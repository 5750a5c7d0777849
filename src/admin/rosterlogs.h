#pragma once
// Making sure every named employee has an attendance log before the roster is
// saved, so the names the owner typed are known to work as file names.

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillo {

struct RefusedName {
    QString name;
    QString reason; // the attendance log's own explanation
};

// Checks every non-empty name (blanks count as a name) first and, only when
// all pass, creates each missing log file empty; existing files keep their
// content. Returns the names that could not be used, in roster order.
QList<RefusedName> prepareLogFiles(const QDir& folder, const QStringList& names);

} // namespace quillo
