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

// Wage data is for the shop's own account only: every file the program makes
// is readable by its user alone, and every folder.
constexpr unsigned kPrivateFileMode = 0600;
constexpr unsigned kPrivateFolderMode = 0700;

// Creates the file (kPrivateFileMode) with the bytes and syncs it; an
// existing file is never replaced (errno EEXIST). A file that could not be
// written whole is removed again. The caller syncs the folder.
bool writeNewFile(const QString& path, const QByteArray& bytes);

// Writes the bytes whole under a temporary name beside path, syncs them, and
// only then gives them the name path, which must be free (errno EEXIST
// otherwise, and nothing is left behind); the folder is synced. A cut-off
// run never leaves a short file under that name.
bool createFile(const QString& path, const QByteArray& bytes);

// A name beside the file, used by nothing yet, for writing a new version of
// the file whole before it takes the file's place.
QString temporaryNameFor(const QString& path);

// Whether a file name is one temporaryNameFor gives: what a run killed
// mid-write left behind.
bool isTemporaryName(const QString& fileName);

// Puts a written temporary file in the place of path (made or replaced):
// synced, renamed over it, the folder synced, so that after a crash the file
// is either the old one or the whole new one. The temporary file is removed
// when that fails. A new file is kPrivateFileMode; one that replaces a file
// keeps that file's permissions, which its owner may have opened up on
// purpose (an export another account reads).
bool replaceWith(const QString& temporary, const QString& path);

// The bytes in place of the file, the same way.
bool replaceFile(const QString& path, const QByteArray& bytes);

// Creates the folder (kPrivateFolderMode) when it is missing and syncs the
// folder it is in; true when the folder is there.
bool makeFolder(const QString& path);

} // namespace quillo::durable
