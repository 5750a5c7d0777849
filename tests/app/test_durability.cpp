// A punch is on disk before the next screen shows: traced with strace, the log
// append is synced, a newly created log file's folder is synced, and the store
// commit is synced after the log and before the control panel appears.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class DurabilityTest : public QObject {
    Q_OBJECT
private slots:
    void punchIsSyncedBeforeTheNextScreen() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is not installed; the durability trace cannot be taken");
        QTemporaryDir dir;
        const QString trace = dir.filePath(u"trace.txt"_s);
        QProcess traced;
        // A sanitizer build's leak check cannot run under a tracer.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        traced.setProcessEnvironment(env);
        traced.start(strace,
                     {u"-f"_s, u"-e"_s, u"trace=fdatasync,fsync,rename,openat,write"_s, u"-o"_s,
                      trace, QStringLiteral(CRASH_LOOP), dir.path(), u"--one-punch"_s});
        QVERIFY(traced.waitForFinished(60000));
        if (traced.exitCode() != 0 && QFile(trace).size() == 0)
            QSKIP("strace cannot trace here (no ptrace permission)");
        QCOMPARE(traced.exitCode(), 0);

        const QList<Call> calls = readTrace(trace);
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
};

QTEST_GUILESS_MAIN(DurabilityTest)
#include "test_durability.moc"
