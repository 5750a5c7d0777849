#pragma once
// Backups of the store: one a day, taken when the shop opens, in the folder
// "backups" beside the store file, as quillo-<yyyyMMdd>.db. The last 30 days'
// backups are kept, and the first backup of every month for good.

#include "store/settingsstore.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace quillo::backups {

// <folder of the store file>/backups
QString folderFor(const QString& storePath);

// Copies the store into the new file targetFile with an online backup. It
// gets its name only once it is complete and synced (written under a
// temporary name, synced, renamed, its folder synced), so a file of that name
// is always a whole backup. An existing targetFile is never replaced.
Result copyStore(const SettingsStore& store, const QString& targetFile);

// Today's backup, unless there already is one, then the removal of the
// backups no longer kept. Unfinished copies are removed first. The folder is
// made when missing.
Result makeDailyBackup(const SettingsStore& store, const QDate& today);

// Of the file names in the backup folder, the copies a killed run left
// unfinished (quillo-<yyyyMMdd>.db.part and its -journal), of any day.
QStringList unfinishedBackups(const QStringList& fileNames);

// Of the file names in the backup folder, those to remove on that day: files
// this program wrote (by its exact file-name pattern), dated more than 30 days
// back, that are not the first backup of their month. Every other file stays.
QStringList expiredBackups(const QStringList& fileNames, const QDate& today);

} // namespace quillo::backups
