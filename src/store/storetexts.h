#pragma once
// The words of the store's notices, in one place: each failure names what
// could not be done, the file and the reason, and carries its kind, so the
// screens show it as it stands and the command line exits by the kind.

#include "common/result.h"

#include <QString>

namespace quillo::storetexts {

// "設定データを開けません（file：reason）": the file cannot be opened or prepared.
Result cannotOpen(const QString& file, const QString& reason);
// "設定データを読み込めません（file：reason）"
Result cannotRead(const QString& file, const QString& reason);
// "設定データに書き込めません（file：reason）": a write or a commit was refused.
Result cannotWrite(const QString& file, const QString& reason);
// A damaged file that could not be renamed aside either.
Result damagedAndStuck(const QString& file);
// A file made by a newer program: left as it is.
Result newerVersion(const QString& file, int fileVersion, int ownVersion);
// An older file where only reading is allowed (the program brings it up to date).
Result olderVersion(const QString& file, int fileVersion, int ownVersion);
// A step of the schema failed; the file stays at the version before it.
Result stepFailed(const QString& file, int toVersion, const QString& reason);
// A backup copy that could not be made.
Result cannotBackUp(const QString& copy, const QString& reason);

// Reasons without a file of their own.
QString noFile();    // "ファイルがありません"
QString notAStore(); // "設定データではありません"

} // namespace quillo::storetexts
