#include "durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillo::durable {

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
    Fd file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.get() < 0)
        return false;
    if (writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close())
        return true;
    const int error = errno;
    ::unlink(name.constData());
    errno = error;
    return false;
}

bool makeFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    return syncFolder(QFileInfo(path).absolutePath());
}

} // namespace quillo::durable
