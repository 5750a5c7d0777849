#pragma once
// The owner's own copy of every record, to a folder of the owner's choosing
// (a USB stick): the store, the attendance logs and their archive, in a new
// sub-folder named by the moment of copying:
//
//   <chosen>/quillo-<yyyyMMdd-HHmmss>/quillo.db
//                                    /attendance/<the logs>
//                                    /attendance/archive/<the cleared logs>
//
// The sub-folder is filled under the name "<name>.part" and takes its name
// once everything in it is synced, so a folder of that name is a whole copy.

#include "store/settingsstore.h"

#include "common/result.h"

#include <QDateTime>
#include <QDir>
#include <QString>

namespace quillo {

// The error names the file and the reason.
struct RecordsCopy : Result {
    QString folder; // the new sub-folder, when the copy is made
};

RecordsCopy copyRecords(const SettingsStore& store, const QDir& logDir, const QString& chosenFolder,
                        const QDateTime& moment);

} // namespace quillo
