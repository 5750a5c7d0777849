#include "recordscopy.h"

#include "clock/attendancelog.h"
#include "common/durablefile.h"
#include "store/backups.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

RecordsCopy failed(const QString& path, const QString& reason) {
    return {{false, u"記録をコピーできません（"_s + path + u"："_s + reason + u"）"_s}, {}};
}

RecordsCopy failed(const QString& path, int error) {
    return failed(path, durable::reasonText(error));
}

// Copies the folder's files (not its sub-folders) into the new folder target,
// leaving out the names skip says to, and syncs target.
RecordsCopy copyFiles(const QString& source, const QString& target,
                      const std::function<bool(const QString&)>& skip) {
    if (!durable::makeFolder(target))
        return failed(target, errno);
    const QFileInfoList files =
        QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : files) {
        if (skip(info.fileName()))
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return failed(file.fileName(), file.errorString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failed(file.fileName(), file.errorString());
        const QString copy = target + u'/' + info.fileName();
        if (!durable::writeNewFile(copy, bytes))
            return failed(copy, errno);
    }
    if (!durable::syncFolder(target))
        return failed(target, errno);
    return {};
}

} // namespace

RecordsCopy copyRecords(const SettingsStore& store, const QDir& logDir, const QString& chosenFolder,
                        const QDateTime& moment) {
    const QString base = QDir(chosenFolder).absolutePath();
    if (!QFileInfo(base).isDir())
        return failed(base, ENOTDIR);
    const QString stem = base + u"/quillo-"_s + moment.toString(u"yyyyMMdd-HHmmss"_s);
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + u".part"_s); ++n)
        name = stem + u'-' + QString::number(n);
    const QString part = name + u".part"_s;
    // Every folder made syncs the one it is in, and every file copied syncs
    // itself and then its folder: only the final rename is left to sync.
    if (!durable::makeFolder(part))
        return failed(part, errno);

    if (const Result copied = backups::copyStore(store, part + u"/quillo.db"_s); !copied)
        return {{false, copied.error}, {}};

    // The store's own files are copied by the backup above, never as files,
    // even where the logs share its folder.
    const QFileInfo storeFile(store.path());
    const bool storeBesideLogs = storeFile.absolutePath() == logDir.absolutePath();
    const auto storeOwn = [&](const QString& fileName) {
        return storeBesideLogs && fileName.startsWith(storeFile.fileName());
    };
    const QString logs = part + u"/attendance"_s;
    if (RecordsCopy copied = copyFiles(logDir.absolutePath(), logs, storeOwn); !copied)
        return copied;
    const QString archive = AttendanceLog::archiveFolder(logDir);
    if (QFileInfo(archive).isDir()) {
        const QString archiveCopy = logs + u'/' + QFileInfo(archive).fileName();
        if (RecordsCopy copied =
                copyFiles(archive, archiveCopy, [](const QString&) { return false; });
            !copied)
            return copied;
    }

    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(name).constData()) != 0)
        return failed(name, errno);
    if (!durable::syncFolder(base))
        return failed(base, errno);
    return {{}, name};
}

} // namespace quillo
