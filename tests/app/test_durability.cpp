// A punch is on disk before the next screen shows: traced with strace, the log
// append is synced, a newly created log file's folder is synced, and the store
// commit is synced after the log and before the control panel appears. A
// cleared log is archived (synced under a temporary name, then named) before
// it goes, and the day's backup is synced under its temporary name before it
// takes its own.

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Call {
    QString name;
    QString args;
    QString result;
};

// The system calls of the traced process's threads, in order, with calls that
// another thread interrupted joined back together.
QList<Call> readTrace(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression whole(u"^(\\d+)\\s+(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+).*$"_s);
    static const QRegularExpression unfinished(
        u"^(\\d+)\\s+(\\w+)\\((.*)<unfinished \\.\\.\\.>$"_s);
    static const QRegularExpression resumed(
        u"^(\\d+)\\s+<\\.\\.\\. (\\w+) resumed>(.*)\\)\\s+=\\s+(-?\\d+).*$"_s);
    QHash<QString, Call> pending;
    QList<Call> calls;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (auto m = whole.match(line); m.hasMatch()) {
            calls.append({m.captured(2), m.captured(3), m.captured(4)});
        } else if (auto m = unfinished.match(line); m.hasMatch()) {
            pending.insert(m.captured(1), {m.captured(2), m.captured(3), {}});
        } else if (auto m = resumed.match(line); m.hasMatch()) {
            Call call = pending.take(m.captured(1));
            call.args += m.captured(3);
            call.result = m.captured(4);
            calls.append(call);
        }
    }
    return calls;
}

// Runs the crash loop helper in the mode under strace and gives its calls;
// skips the test where there is no tracing.
QList<Call> traceCrashLoop(const QTemporaryDir& dir, const QString& mode) {
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (strace.isEmpty()) {
        QTest::qSkip("strace is not installed; the durability trace cannot be taken", __FILE__,
                     __LINE__);
        return {};
    }
    const QString trace = dir.filePath(u"trace.txt"_s);
    QProcess traced;
    // A sanitizer build's leak check cannot run under a tracer.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
    traced.setProcessEnvironment(env);
    traced.start(strace, {u"-f"_s, u"-e"_s,
                          u"trace=fdatasync,fsync,ftruncate,rename,renameat,renameat2,openat,write,"
                          u"unlink,unlinkat"_s,
                          u"-o"_s, trace, QStringLiteral(CRASH_LOOP), dir.path(), mode});
    if (!traced.waitForFinished(60000)) {
        QTest::qFail("the traced run did not finish", __FILE__, __LINE__);
        return {};
    }
    if (traced.exitCode() != 0 && QFile(trace).size() == 0) {
        QTest::qSkip("strace cannot trace here (no ptrace permission)", __FILE__, __LINE__);
        return {};
    }
    if (traced.exitCode() != 0) {
        QTest::qFail("the traced run failed", __FILE__, __LINE__);
        return {};
    }
    return readTrace(trace);
}

// The paths of the calls' file descriptors as last opened, and where a marker
// was written.
struct Trace {
    QList<Call> calls;
    QHash<qsizetype, QString> pathAt; // call index -> path of its fd argument

    explicit Trace(QList<Call> traced) : calls(std::move(traced)) {
        static const QRegularExpression pathArg(u"^[^,]+,\\s+\"([^\"]*)\""_s);
        QHash<QString, QString> openFiles;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const Call& call = calls[i];
            if (call.name == u"openat"_s)
                openFiles.insert(call.result, pathArg.match(call.args).captured(1));
            else
                pathAt.insert(i, openFiles.value(call.args.section(u',', 0, 0).trimmed()));
        }
    }
    qsizetype marker(const char* text) const {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].name == u"write"_s &&
                calls[i].args.startsWith(u"2, \""_s + QLatin1StringView(text)))
                return i;
        return -1;
    }
    // The first successful call of one of the names after from whose
    // arguments or file match.
    qsizetype first(qsizetype from, const QStringList& names,
                    const std::function<bool(const Call&, const QString&)>& match) const {
        for (qsizetype i = from + 1; i < calls.size(); ++i)
            if (names.contains(calls[i].name) && calls[i].result == u"0"_s &&
                match(calls[i], pathAt.value(i)))
                return i;
        return -1;
    }
};

const QStringList kSyncs{u"fsync"_s, u"fdatasync"_s};
const QStringList kRenames{u"rename"_s, u"renameat"_s, u"renameat2"_s};
const QStringList kUnlinks{u"unlink"_s, u"unlinkat"_s};

} // namespace

class DurabilityTest : public QObject {
    Q_OBJECT
private slots:
    void punchIsSyncedBeforeTheNextScreen() {
        QTemporaryDir dir;
        const QList<Call> calls = traceCrashLoop(dir, u"--one-punch"_s);
        if (QTest::currentTestFailed() || calls.isEmpty())
            return;
        QHash<QString, QString> openFiles; // fd -> path, as last opened
        const QString logPath = dir.filePath(u"A"_s);
        const QString walPath = dir.filePath(u"quillo.db-wal"_s);
        qsizetype start = -1, shown = -1, logSynced = -1, folderSynced = -1, storeSynced = -1;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const Call& call = calls[i];
            if (call.name == u"openat"_s) {
                static const QRegularExpression pathArg(u"^[^,]+,\\s+\"([^\"]*)\""_s);
                openFiles.insert(call.result, pathArg.match(call.args).captured(1));
            } else if (call.name == u"write"_s && call.args.startsWith(u"2, \"PUNCH-START"_s)) {
                start = i;
            } else if (call.name == u"write"_s && call.args.startsWith(u"2, \"SHOWN"_s)) {
                shown = i;
            } else if (start >= 0 && shown < 0 &&
                       (call.name == u"fdatasync"_s || call.name == u"fsync"_s) &&
                       call.result == u"0"_s) {
                const QString synced = openFiles.value(call.args.trimmed());
                if (synced == logPath && logSynced < 0)
                    logSynced = i;
                else if (synced == dir.path() && folderSynced < 0)
                    folderSynced = i;
                else if (synced == walPath && storeSynced < 0)
                    storeSynced = i;
            }
        }
        QVERIFY2(start >= 0 && shown > start, "the punch did not reach the control panel");
        QVERIFY2(logSynced > start, "the log append was not synced");
        QVERIFY2(folderSynced > logSynced, "the new log file's folder was not synced");
        QVERIFY2(storeSynced > logSynced, "the store commit was not synced after the log");
        QVERIFY(shown > storeSynced);
    }

    // A punch the store refused is cut back out of its log, and the cut-back
    // reaches the disk: otherwise a power cut could bring the record back.
    void refusedPunchIsCutBackDurably() {
        QTemporaryDir dir;
        const QList<Call> calls = traceCrashLoop(dir, u"--refused-punch"_s);
        if (QTest::currentTestFailed() || calls.isEmpty())
            return;
        const Trace trace(calls);
        const qsizetype start = trace.marker("PUNCH-START");
        const qsizetype refused = trace.marker("REFUSED");
        QVERIFY2(start >= 0 && refused > start, "the refused punch did not run");
        const QString log = dir.filePath(u"A"_s);
        const auto isLog = [&](const Call&, const QString& path) { return path == log; };
        qsizetype appended = -1;
        for (qsizetype i = start + 1; i < refused && appended < 0; ++i)
            if (trace.calls[i].name == u"write"_s && trace.pathAt.value(i) == log &&
                trace.calls[i].result.toInt() > 0)
                appended = i;
        const qsizetype cutBack = trace.first(appended, {u"ftruncate"_s}, isLog);
        const qsizetype synced = trace.first(cutBack, kSyncs, isLog);
        QVERIFY2(appended > start, "the punch was not logged");
        QVERIFY2(cutBack > appended, "the refused punch was not cut back out of the log");
        QVERIFY2(synced > cutBack && synced < refused, "the cut-back was not synced");
        QCOMPARE(QFileInfo(log).size(), 0);
    }

    void archiveAndBackupAreSyncedBeforeTheyCount() {
        QTemporaryDir dir;
        const QList<Call> calls = traceCrashLoop(dir, u"--keep"_s);
        if (QTest::currentTestFailed() || calls.isEmpty())
            return;
        const Trace trace(calls);
        const qsizetype clearStart = trace.marker("CLEAR-START");
        const qsizetype cleared = trace.marker("CLEARED");
        const qsizetype openStart = trace.marker("OPEN-START");
        const qsizetype opened = trace.marker("OPENED");
        QVERIFY2(clearStart >= 0 && cleared > clearStart, "the log was not cleared");
        QVERIFY2(openStart > cleared && opened > openStart, "the shop did not open");

        const QString archive = dir.filePath(u"archive"_s);
        const QString log = dir.filePath(u"A"_s);
        // Written under a hidden temporary name, synced, and only then named.
        const auto isArchiveTemporary = [&](const Call&, const QString& path) {
            return path.startsWith(archive + u"/.A_"_s);
        };
        const qsizetype archiveSynced = trace.first(clearStart, kSyncs, isArchiveTemporary);
        const qsizetype archiveNamed =
            trace.first(clearStart, kRenames, [&](const Call& call, const QString&) {
                return call.args.contains(u'"' + archive + u"/.A_"_s) &&
                       call.args.contains(u'"' + archive + u"/A_"_s);
            });
        const qsizetype archiveFolderSynced =
            trace.first(archiveNamed, kSyncs,
                        [&](const Call&, const QString& path) { return path == archive; });
        const qsizetype logRemoved =
            trace.first(clearStart, kUnlinks, [&](const Call& call, const QString&) {
                return call.args.contains(u'"' + log + u'"');
            });
        QVERIFY2(archiveSynced > clearStart, "the archive was not synced");
        QVERIFY2(archiveNamed > archiveSynced, "the archive took its name before it was synced");
        QVERIFY2(archiveFolderSynced > archiveNamed, "the archive folder was not synced");
        QVERIFY2(logRemoved > archiveFolderSynced, "the log went before its archive was synced");
        QVERIFY(cleared > logRemoved);

        const QString backups = dir.filePath(u"backups"_s);
        const QString part = backups + u"/quillo-20260401.db.part"_s;
        const qsizetype partSynced = trace.first(
            openStart, kSyncs, [&](const Call&, const QString& path) { return path == part; });
        const qsizetype renamed =
            trace.first(openStart, kRenames, [&](const Call& call, const QString&) {
                return call.args.contains(u'"' + part + u'"') &&
                       call.args.contains(u"\"" + backups + u"/quillo-20260401.db\""_s);
            });
        const qsizetype folderSynced = trace.first(
            renamed, kSyncs, [&](const Call&, const QString& path) { return path == backups; });
        QVERIFY2(partSynced > openStart, "the backup was not synced");
        QVERIFY2(renamed > partSynced, "the backup took its name before it was synced");
        QVERIFY2(folderSynced > renamed, "the backup folder was not synced after the rename");
        QVERIFY(opened > folderSynced);
    }
};

QTEST_GUILESS_MAIN(DurabilityTest)
#include "test_durability.moc"
