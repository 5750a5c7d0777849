// The wage data stays the shop account's own: run from a shell whose umask is
// 022, every file the program makes (store, lock, logs, archive, backups,
// exports) is 0600 and every folder 0700; an older installation's files are
// tightened at the next start; an export that replaces a file keeps that
// file's mode; and a user other than the store's owner is refused before it
// makes anything.

#include "app/startup.h"
#include "store/settingsstore.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every file and folder under the folder whose mode is not the private one,
// with its mode, e.g. "backups/quillo-20260401.db 644".
QStringList notPrivate(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    const auto check = [&](const QString& path) {
        const unsigned want = QFileInfo(path).isDir() ? 0700 : 0600;
        if (modeOf(path) != want)
            found.append(QDir(folder).relativeFilePath(path) + u' ' +
                         QString::number(modeOf(path), 8));
    };
    check(folder);
    while (it.hasNext())
        check(it.next());
    return found;
}

// Opens up every file and folder as an older installation made them.
void loosen(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    while (it.hasNext()) {
        const QString path = it.next();
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    }
}

} // namespace

class PrivateFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.filePath(u"data/quillo"_s); }
    QString storePath() const { return dataFolder() + u"/quillo.db"_s; }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.remove(u"DISPLAY"_s);
        return env;
    }

    // The real program, started in the folder, and ended once done() holds
    // (or after 30 seconds): it waits on its screens for good otherwise.
    bool runProgramUntil(const QString& folder, const std::function<bool()>& done) {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(folder);
        program.start(QStringLiteral(QUILLO_PROGRAM), QStringList{});
        if (!program.waitForStarted(10000))
            return false;
        bool reached = false;
        for (int waited = 0; waited < 30000 && !reached; waited += 100) {
            program.waitForFinished(100);
            reached = done();
        }
        program.waitForFinished(500); // what it was making when done() held
        program.kill();
        program.waitForFinished(5000);
        return reached;
    }

    int exportTo(const QString& kind, const QString& out, QString* err = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(QUILLO_PROGRAM),
                      {u"export"_s, kind, u"--out"_s, out, u"--force"_s});
        if (!process.waitForFinished(30000))
            return -1;
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

private slots:
    void initTestCase() {
        ::umask(022); // as a desktop session starts the program
        QVERIFY(QDir().mkpath(m_dir.filePath(u"out"_s)));
    }

    void everyFileTheProgramMakesIsPrivate() {
        // A first start makes the store's folder, the lock and the store.
        QVERIFY2(runProgramUntil(m_dir.path(),
                                 [&] {
                                     return QFile::exists(storePath() + u".lock"_s) &&
                                            QFile::exists(storePath() + u"-wal"_s) &&
                                            QFile::exists(storePath() + u"-shm"_s);
                                 }),
                 "the program did not make its store");
        // A day of the shop's real screens in the same folder, started as the
        // program starts: a log, its archive, the day's backup.
        QProcess day;
        day.setProcessEnvironment(environment());
        day.start(QStringLiteral(CRASH_LOOP), {dataFolder(), u"--keep"_s});
        QVERIFY(day.waitForFinished(60000));
        QCOMPARE(day.exitCode(), 0);
        for (const QString& made :
             {u"A"_s, u"archive"_s, u"backups/quillo-20260401.db"_s, u"quillo.db.lock"_s})
            QVERIFY2(QFileInfo::exists(dataFolder() + u'/' + made), qPrintable(made));
        QCOMPARE(QDir(dataFolder() + u"/archive"_s).entryList(QDir::Files).size(), 1);

        const QString csv = m_dir.filePath(u"out/period.csv"_s);
        const QString pdf = m_dir.filePath(u"out/period.pdf"_s);
        QCOMPARE(exportTo(u"csv"_s, csv), 0);
        QCOMPARE(exportTo(u"pdf"_s, pdf), 0);
        QCOMPARE(notPrivate(dataFolder()), QStringList());
        QCOMPARE(modeOf(csv), 0600u);
        QCOMPARE(modeOf(pdf), 0600u);

        // A file the owner opened up on purpose stays so when replaced.
        ::chmod(QFile::encodeName(csv).constData(), 0640);
        QCOMPARE(exportTo(u"csv"_s, csv), 0);
        QCOMPARE(modeOf(csv), 0640u);
    }

    void olderInstallationIsTightenedAtStart() {
        if (!QFileInfo::exists(storePath()))
            QSKIP("needs the files of everyFileTheProgramMakesIsPrivate");
        loosen(dataFolder());
        QVERIFY(!notPrivate(dataFolder()).isEmpty());
        // The log folder is the working directory, as the launcher starts it.
        QVERIFY2(runProgramUntil(dataFolder(), [&] { return notPrivate(dataFolder()).isEmpty(); }),
                 qPrintable(notPrivate(dataFolder()).join(u", "_s)));
    }

    // Files made as another user (root, say) would lock the owner out of
    // their own shop: the program and the export refuse and make nothing.
    void anotherUserThanTheStoresOwnerIsRefused() {
        if (::geteuid() != 0)
            QSKIP("giving the store to another user needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"quillo"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/quillo.db"_s;
        QVERIFY(SettingsStore::open(path).store);
        const uid_t nobody = 65534;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        test::FakeMessageService messages;
        StartupOptions options;
        options.storePath = path;
        options.logDir = folder;
        options.quitWhenShown = true;
        QCOMPARE(runQuillo(*qApp, options, messages), 1);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().constFirst().contains(path) &&
                     messages.texts().constFirst().contains(u"として起動してください"_s),
                 qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);

        // The export, on the store the environment names.
        QVERIFY(QFileInfo::exists(storePath()));
        QCOMPARE(::chown(QFile::encodeName(storePath()).constData(), nobody, nobody), 0);
        QString err;
        const QString out = m_dir.filePath(u"out/refused.csv"_s);
        QCOMPARE(exportTo(u"csv"_s, out, &err), 3); // the store cannot be used
        QVERIFY2(err.contains(storePath()) && err.contains(u"として起動してください"_s),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(::chown(QFile::encodeName(storePath()).constData(), 0, 0), 0);
    }
};

QTEST_MAIN(PrivateFilesTest)
#include "test_privatefiles.moc"
