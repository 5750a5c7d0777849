#pragma once
// A real, small file system for the full-disk cases: a tmpfs mounted on a
// temporary folder for the test's life, which a test fills to leave only a
// little room. Mounting needs root; where it cannot be had, the test skips
// saying so.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <unistd.h>

namespace quillo::test {

class SmallDisk {
public:
    explicit SmallDisk(const QString& size = QStringLiteral("512k")) {
        if (!m_dir.isValid())
            return;
        if (::geteuid() != 0) {
            m_why = "mounting a small file system needs root; the full-disk case was not run";
            return;
        }
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=") + size,
                                       QStringLiteral("tmpfs"), m_dir.path()}) == 0;
        if (!m_mounted)
            m_why = "a tmpfs cannot be mounted here; the full-disk case was not run";
    }
    ~SmallDisk() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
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

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    const char* m_why = "no temporary folder for the small file system";
};

} // namespace quillo::test
