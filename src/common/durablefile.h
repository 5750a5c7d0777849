#pragma once
// Writing records that must survive a power cut: whole writes, synced files
// and synced folders, straight on the POSIX calls, because Qt's file classes
// neither sync a folder nor report a failing fsync. Each call gives false
// with errno set when it fails.

#include <QByteArray>
#include <QString>

namespace quillo::durable {

// The system's own words for an errno value.
QString reasonText(int error);

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            close();
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now so that a failing close is seen.
    bool close();

private:
    int m_fd;
};

// Writes all the bytes, through short writes and interruptions.
bool writeAll(int fd, const QByteArray& bytes);

// A new, renamed or removed directory entry is only durable once its folder
// is synced.
bool syncFolder(const QString& folder);

// Syncs what an existing file holds.
bool syncFile(const QString& path);

// Creates the file with the bytes and syncs it; an existing file is never
// replaced (errno EEXIST). A file that could not be written whole is removed
// again. The caller syncs the folder.
bool writeNewFile(const QString& path, const QByteArray& bytes);

// Creates the folder when it is missing and syncs the folder it is in; true
// when the folder is there.
bool makeFolder(const QString& path);

} // namespace quillo::durable
