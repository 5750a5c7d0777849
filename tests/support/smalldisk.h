#pragma once
// Real file systems for the cases a shop's disk can put a program in: a small
// tmpfs that a test fills to leave only a little room, and a folder nobody
// may write to. Each lives for the test's life. Root writes into any folder
// whatever its permissions, so as root the read-only folder is a read-only
// tmpfs mounted on it; mounting the small disk needs root too. Where either
// cannot be had, the test skips saying why.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <unistd.h>

namespace quillo::test {

namespace detail {
inline bool mountTmpfs(const QString& path, const QString& options) {
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                              options, QStringLiteral("tmpfs"), path}) == 0;
}
inline void unmount(const QString& path) {
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path});
}
} // namespace detail

class SmallDisk {
public:
    explicit SmallDisk(const QString& size = QStringLiteral("512k")) {
        if (!m_dir.isValid())
            return;
        if (::geteuid() != 0) {
            m_why = "mounting a small file system needs root; the full-disk case was not run";
            return;
        }
        m_mounted = detail::mountTmpfs(m_dir.path(), QStringLiteral("size=") + size);
        if (!m_mounted)
            m_why = "a tmpfs cannot be mounted here; the full-disk case was not run";
    }
    ~SmallDisk() {
        if (m_mounted)
            detail::unmount(m_dir.path());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Why there is no disk, for QSKIP.
    const char* why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk with a file named filler until only room bytes (or
    // less) are left; false when it cannot.
    bool fillLeaving(qint64 room) {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        return filler.resize(std::max<qint64>(0, filler.size() - room));
    }
    // Gives the filler's room back.
    void makeRoom() { QFile::remove(filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    const char* m_why = "no temporary folder for the small file system";
};

// Makes an existing, empty folder one that cannot be written to, until the
// object goes: its permissions taken away, or as root a read-only tmpfs
// mounted over it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path) {
        if (::geteuid() == 0) {
            m_mounted = detail::mountTmpfs(path, QStringLiteral("ro,size=64k"));
            m_made = m_mounted;
            if (!m_mounted)
                m_why = "root writes into any folder and a read-only tmpfs cannot be mounted here";
        } else {
            m_made = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            if (!m_made)
                m_why = "the folder's permissions cannot be taken away";
        }
    }
    ~ReadOnlyFolder() {
        if (m_mounted)
            detail::unmount(m_path);
        else if (m_made)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool made() const { return m_made; }
    // Why the folder could not be made read-only, for QSKIP.
    const char* why() const { return m_why; }

private:
    QString m_path;
    bool m_mounted = false;
    bool m_made = false;
    const char* m_why = "";
};

} // namespace quillo::test
