/*
 * Makes one dated copy of the store per day in a folder beside it and thins out the old ones.
 * makeDailyBackup clears unfinished copies, has copyStore write today's file if it is absent, and
 * only then removes expired ones, so a failed copy costs no older backup. Which files to remove is
 * decided by two functions that work on names and dates alone, without touching the disk.
 */
#include "backups.h"

#include "common/durablefile.h"
#include "store/storetexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace quillo::backups {
namespace {

constexpr int kDaysKept = 30;
const QString kDateForm = u"yyyyMMdd"_s;

QString fileNameFor(const QDate& day) {
    return u"quillo-"_s + day.toString(kDateForm) + u".db"_s;
}

// The day of a backup this program wrote, or an invalid date for any other file.
QDate dayOf(const QString& fileName) {
    // The whole name must match, so a .part file has no day and is not taken for a backup. Eight
    // digits that form no date, as in quillo-20240231.db, give an invalid date as well, and such a
    // file never expires.
    static const QRegularExpression pattern(u"^quillo-(\\d{8})\\.db$"_s);
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), kDateForm) : QDate();
}

Result failed(const QString& what, const QString& path, int error) {
    return Result::failed(Failure::OutputNotWritable,
                          what + u"（"_s + path + u"：" + durable::reasonText(error) + u"）"_s);
}

} // namespace

QString folderFor(const QString& storePath) {
    return QFileInfo(storePath).absolutePath() + u"/backups"_s;
}

Result copyStore(const SettingsStore& store, const QString& targetFile) {
    if (QFileInfo::exists(targetFile))
        return storetexts::cannotBackUp(targetFile, durable::reasonText(EEXIST));
    // This very copy cut short before, and SQLite's journal of it.
    const QString part = targetFile + u".part"_s;
    QFile::remove(part);
    QFile::remove(part + u"-journal"_s);
    // The copy grows under the .part name and takes the final name only once it is complete. An
    // interrupted copy thus does not pass for the day's backup, which makeDailyBackup knows by its
    // name alone.
    if (const Result copied = store.backupTo(part); !copied)
        return copied;
    if (!durable::replaceWith(part, targetFile))
        return failed(u"設定データのバックアップを保存できません"_s, targetFile, errno);
    return {};
}

Result makeDailyBackup(const SettingsStore& store, const QDate& today) {
    const QString folder = folderFor(store.path());
    if (!durable::makeFolder(folder))
        return failed(u"バックアップのフォルダを作れません"_s, folder, errno);
    // A copy cut short on any earlier day, and SQLite's journal of it, are
    // only ever this program's own unfinished work.
    for (const QString& name : unfinishedBackups(QDir(folder).entryList(QDir::Files))) {
        const QString path = folder + u'/' + name;
        if (!QFile::remove(path))
            return Result::failed(Failure::OutputNotWritable,
                                  u"途中で止まったバックアップを削除できません（"_s + path +
                                      u"）"_s);
    }
    const QString target = folder + u'/' + fileNameFor(today);
    // A second call on the same day makes no new copy but still clears up old files.
    if (!QFileInfo::exists(target)) {
        if (const Result made = copyStore(store, target); !made)
            return made;
    }
    const QStringList expired =
        expiredBackups(QDir(folder).entryList(QDir::Files | QDir::Hidden), today);
    for (const QString& name : expired) {
        const QString path = folder + u'/' + name;
        if (!QFile::remove(path))
            return Result::failed(Failure::OutputNotWritable,
                                  u"古いバックアップを削除できません（"_s + path + u"）"_s);
    }
    if (!expired.isEmpty() && !durable::syncFolder(folder))
        return failed(u"バックアップのフォルダを保存できません"_s, folder, errno);
    return {};
}

QStringList unfinishedBackups(const QStringList& fileNames) {
    static const QRegularExpression pattern(u"^quillo-\\d{8}\\.db\\.part(-journal)?$"_s);
    QStringList unfinished;
    for (const QString& name : fileNames)
        if (pattern.match(name).hasMatch())
            unfinished.append(name);
    return unfinished;
}

QStringList expiredBackups(const QStringList& fileNames, const QDate& today) {
    // The first backup of each month, by year and month.
    QMap<int, QDate> firstOfMonth;
    // All names are gone through before any is judged, since the list need not be in date order.
    // The key for March 2024 is 2024 * 100 + 3 = 202403.
    for (const QString& name : fileNames) {
        const QDate day = dayOf(name);
        if (!day.isValid())
            continue;
        const int month = day.year() * 100 + day.month();
        if (!firstOfMonth.contains(month) || day < firstOfMonth[month])
            firstOfMonth[month] = day;
    }
    // Today counts as one of the 30 days: on 20 April the oldest day kept is 22 March. If March's
    // earliest backup is of the 3rd, that one stays and those of the 4th to the 21st expire.
    const QDate oldestKept = today.addDays(-(kDaysKept - 1));
    QStringList expired;
    for (const QString& name : fileNames) {
        const QDate day = dayOf(name);
        if (day.isValid() && day < oldestKept &&
            firstOfMonth.value(day.year() * 100 + day.month()) != day)
            expired.append(name);
    }
    return expired;
}

} // namespace quillo::backups
