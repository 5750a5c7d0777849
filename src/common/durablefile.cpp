#include "durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quillo::durable {
namespace {

constexpr qsizetype kMaxNameBytes = 255; // NAME_MAX of the file systems in use

} // namespace

QString reasonText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Fd::close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool syncFolder(const QString& folder) {
    Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

bool syncFile(const QString& path) {
    Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    return file.get() >= 0 && ::fsync(file.get()) == 0 && file.close();
}

bool writeNewFile(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    Fd file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode));
    if (file.get() < 0)
        return false;
    if (writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close())
        return true;
    const int error = errno;
    ::unlink(name.constData());
    errno = error;
    return false;
}

QString temporaryNameFor(const QString& path) {
    const QFileInfo info(path);
    // Hidden and unlike any name the program gives, so a file left by a
    // killed run is never taken for an output; the file's own name is cut
    // where the whole would not fit in a name (an archived log of a long name).
    const QString tail = u".tmp-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString name = u"."_s + info.fileName();
    while (QFile::encodeName(name + tail).size() > kMaxNameBytes)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return info.absolutePath() + u'/' + name + tail;
}

bool isTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(u"^\\..*\\.tmp-[0-9a-f]{12}$"_s);
    return pattern.match(fileName).hasMatch();
}

bool createFile(const QString& path, const QByteArray& bytes) {
    const QString temporary = temporaryNameFor(path);
    const QByteArray from = QFile::encodeName(temporary);
    if (!writeNewFile(temporary, bytes))
        return false;
    // Renamed only where the name is free, so a file of that name that came
    // in the meantime is never replaced.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                    RENAME_NOREPLACE) == 0)
        return syncFolder(QFileInfo(path).absolutePath());
    const int error = errno;
    ::unlink(from.constData());
    errno = error;
    return false;
}

bool replaceWith(const QString& temporary, const QString& path) {
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    // The writer of the temporary file (SQLite, the PDF writer) chose its
    // permissions from the process's umask; they are set here, in one place.
    struct stat replaced {};
    const mode_t mode =
        ::stat(to.constData(), &replaced) == 0 ? replaced.st_mode & 0777 : mode_t(kPrivateFileMode);
    if (::chmod(from.constData(), mode) == 0 && syncFile(temporary) &&
        ::rename(from.constData(), to.constData()) == 0)
        return syncFolder(QFileInfo(path).absolutePath());
    const int error = errno;
    ::unlink(from.constData());
    errno = error;
    return false;
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
    const QString temporary = temporaryNameFor(path);
    return writeNewFile(temporary, bytes) && replaceWith(temporary, path);
}

bool makeFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), kPrivateFolderMode) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    return syncFolder(QFileInfo(path).absolutePath());
}

} // namespace quillo::durable
