// A punch is on disk before the next screen shows: traced with strace, the
// store commit that carries its log record is synced before the control panel
// appears, and the log append (and a new log file's folder) is synced after
// it. A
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
    // The punch waits for one sync: the store's commit, which carries the log
    // record, lands before the control panel shows; the log is written from
    // the store only after that, synced (its new file's folder too), and then
    // the store notes it as written.
    void punchWaitsForOneSyncAndTheLogFollows() {
        QTemporaryDir dir;
        const QList<Call> calls = traceCrashLoop(dir, u"--one-punch"_s);
        if (QTest::currentTestFailed() || calls.isEmpty())
            return;
        const Trace trace(calls);
        const qsizetype start = trace.marker("PUNCH-START");
        const qsizetype shown = trace.marker("SHOWN");
        const qsizetype logged = trace.marker("LOGGED");
        QVERIFY2(start >= 0 && shown > start && logged > shown,
                 "the punch did not reach the control panel and its log");
        const QString log = dir.filePath(u"A"_s);
        const QString wal = dir.filePath(u"quillo.db-wal"_s);
        const auto is = [](const QString& file) {
            return [file](const Call&, const QString& path) { return path == file; };
        };
        const qsizetype committed = trace.first(start, kSyncs, is(wal));
        QVERIFY2(committed > start && committed < shown,
                 "the store commit was not synced before the control panel");
        const qsizetype logSynced = trace.first(start, kSyncs, is(log));
        QVERIFY2(logSynced < 0 || logSynced > shown, "the clerk waited for the log's sync");
        const qsizetype folderSynced = trace.first(logSynced, kSyncs, is(dir.path()));
        const qsizetype marked = trace.first(logSynced, kSyncs, is(wal));
        QVERIFY2(logSynced > shown && logSynced < logged, "the log append was not synced");
        QVERIFY2(folderSynced > logSynced && folderSynced < logged,
                 "the new log file's folder was not synced");
        QVERIFY2(marked > logSynced && marked < logged,
                 "the store did not note the record as written after the log's sync");
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("9:30:00"));
    }

    // A punch the store refused leaves no record anywhere: nothing reaches
    // its log, then or later.
    void refusedPunchLeavesNoRecord() {
        QTemporaryDir dir;
        const QList<Call> calls = traceCrashLoop(dir, u"--refused-punch"_s);
        if (QTest::currentTestFailed() || calls.isEmpty())
            return;
        const Trace trace(calls);
        const qsizetype start = trace.marker("PUNCH-START");
        const qsizetype refused = trace.marker("REFUSED");
        QVERIFY2(start >= 0 && refused > start, "the refused punch did not run");
        const QString log = dir.filePath(u"A"_s);
        for (qsizetype i = start + 1; i < trace.calls.size(); ++i)
            QVERIFY2(!(trace.calls[i].name == u"write"_s && trace.pathAt.value(i) == log),
                     "the refused punch was written to its log");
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
