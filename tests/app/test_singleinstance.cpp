// One running copy: a second copy is refused before it touches the store, and
// the lock of a copy that was killed does not block the next start.

#include "app/startup.h"
#include "support/fakes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

QByteArray digestOf(const QStringList& paths) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : paths) {
        QFile file(path);
        hash.addData(path.toUtf8());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString storePath() const { return m_dir.filePath(u"quillo/quillo.db"_s); }
    QStringList storeFiles() const {
        return {storePath(), storePath() + u"-wal"_s, storePath() + u"-shm"_s};
    }

    int runInProcess(test::FakeMessageService& messages) {
        StartupOptions options;
        options.storePath = storePath();
        options.logDir = m_dir.path();
        options.quitWhenShown = true;
        return runQuillo(*qApp, options, messages);
    }

    QProcess* startProbe(QObject* parent) {
        auto* probe = new QProcess(parent);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        probe->setProcessEnvironment(env);
        probe->start(QStringLiteral(INSTANCE_PROBE), {storePath(), m_dir.path()});
        return probe;
    }

private slots:
    void secondCopyIsRefusedAndAKilledCopyDoesNotBlock() {
        QProcess* first = startProbe(this);
        QVERIFY(first->waitForStarted());
        // The first copy holds the lock once its store exists.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(storePath() + u".lock"_s) && QFile::exists(storePath()), 10000);
        QTest::qWait(300);
        const QByteArray before = digestOf(storeFiles());

        test::FakeMessageService refused;
        QCOMPARE(runInProcess(refused), 1);
        QCOMPARE(refused.messages.size(), 1);
        QCOMPARE(refused.messages[0].text, u"重複起動はできません"_s);
        QCOMPARE(refused.messages[0].icon, NoticeIcon::Warning);
        QCOMPARE(digestOf(storeFiles()), before);
        QCOMPARE(first->state(), QProcess::Running);

        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished());
        QVERIFY(QFile::exists(storePath() + u".lock"_s)); // left behind by the killed copy
        // A note longer than the next copy's own, as an older copy may leave.
        QFile lockFile(storePath() + u".lock"_s);
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        QVERIFY(lockFile.write("123456789012345\n") == 16);
        lockFile.close();

        test::FakeMessageService started;
        QCOMPARE(runInProcess(started), 0);
        QVERIFY(!started.texts().contains(u"重複起動はできません"_s));
        // The lock file names the copy that took it, and nothing of the note before.
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QCOMPARE(lockFile.readAll(), QByteArray::number(qint64(::getpid())) + '\n');
    }

    void tenCopiesStartedAtOnceLeaveOneRunning() {
        QList<QProcess*> copies;
        for (int i = 0; i < 10; ++i)
            copies.append(startProbe(this));
        for (QProcess* copy : copies)
            QVERIFY(copy->waitForStarted());
        // Nine refuse and end; one stays with its start screen open.
        QTRY_COMPARE_WITH_TIMEOUT(
            std::count_if(copies.begin(), copies.end(),
                          [](QProcess* p) { return p->state() == QProcess::NotRunning; }),
            qsizetype(9), 20000);
        QTest::qWait(500);
        int running = 0;
        for (QProcess* copy : copies) {
            if (copy->state() == QProcess::Running) {
                ++running;
                continue;
            }
            QCOMPARE(copy->exitCode(), 1);
            QVERIFY(QString::fromUtf8(copy->readAllStandardOutput())
                        .contains(u"warning: 重複起動はできません"_s));
        }
        QCOMPARE(running, 1);
        for (QProcess* copy : copies) {
            copy->kill();
            copy->waitForFinished();
        }
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "test_singleinstance.moc"
