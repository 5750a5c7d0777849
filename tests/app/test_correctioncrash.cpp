// The owner's corrections and log clearing survive a crash at any moment: a
// process correcting shifts on the real screens, and clearing the log, is
// killed with SIGKILL at random times. After every kill, once the start has
// written the log records the store still owes, the log (with its archives)
// holds each correction's record exactly once and none the store lacks, the
// trail has one correction for each, and the keys agree with the ledger.
// Beside the random kills, one correction and one clearing are killed at each
// of their writes, syncs and renames in turn, found in a system-call trace.

#include "clock/attendancelog.h"
#include "clock/books.h"
#include "clock/ledgercheck.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

constexpr int kKills = 60;

// Every text of the query's first column.
QStringList column(sqlite::Connection& db, const char* sql) {
    QStringList values;
    sqlite::Statement query(db.handle(), sql);
    while (query.valid() && query.step() == SQLITE_ROW)
        values.append(query.columnText(0));
    return values;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ids the correction records carry, in the log and its archives, and how
// many correction records there are.
QStringList loggedIds(const QDir& folder, int& records) {
    const QByteArray live = bytesOf(folder.filePath(u"A"_s));
    QStringList archives;
    QDirIterator archived(AttendanceLog::archiveFolder(folder), QDir::Files);
    while (archived.hasNext())
        archives.append(archived.next());
    archives.sort(); // by the moment of clearing
    QList<QByteArray> contents{live};
    for (const QString& path : std::as_const(archives))
        contents.append(bytesOf(path));
    // A clear killed after its archive was made and before the log was
    // emptied leaves the log as it was: its newest archive is then a copy of
    // the log's beginning, not records of their own.
    if (contents.size() > 1 && live.startsWith(contents.last()))
        contents.removeLast();
    QStringList ids;
    records = 0;
    for (const QByteArray& bytes : std::as_const(contents)) {
        for (const QString& line : QString::fromUtf8(bytes).split(u"\r\n"_s)) {
            if (line == u"==========修正================"_s)
                ++records;
            if (line.startsWith(recordIdLine(QString())))
                ids.append(line.mid(recordIdLine(QString()).size()));
        }
    }
    return ids;
}

void checkFolder(const QDir& folder, int kill) {
    const QString dbPath = folder.filePath(u"quillo.db"_s);
    const QString where = u"after kill "_s + QString::number(kill) + u": "_s;
    if (!QFile::exists(dbPath))
        return;
    auto opened = SettingsStore::open(dbPath);
    QVERIFY2(opened.store && opened.keptAside.isEmpty(), qPrintable(where + opened.error));
    SettingsStore& store = *opened.store;

    // What the start does first.
    const Result delivered = deliverOwedLogRecords(store, folder);
    QVERIFY2(delivered, qPrintable(where + delivered.error));
    Result read;
    QVERIFY2(store.ledger().owedLogRecords(read).isEmpty() && read, qPrintable(where));

    sqlite::Connection db;
    QVERIFY(db.open(dbPath));
    // The corrections' records; the punches' are owed there too.
    const QStringList booked =
        column(db, "SELECT id FROM log_outbox WHERE lines LIKE '%==========修正================%'");
    const QStringList corrections = column(db, "SELECT DISTINCT at FROM corrections");
    const QStringList corrected = column(db, "SELECT id FROM shifts WHERE corrected = 1");
    int records = 0;
    const QStringList logged = loggedIds(folder, records);

    // Each correction the store booked is in the log once; the log tells of
    // none the store lacks.
    QVERIFY2(records == logged.size(),
             qPrintable(where + QString::number(records) + u" records, "_s +
                        QString::number(logged.size()) + u" ids"_s));
    QVERIFY2(QSet<QString>(logged.begin(), logged.end()).size() == logged.size(),
             qPrintable(where + u"a record written twice"_s));
    QVERIFY2(QSet<QString>(logged.begin(), logged.end()) ==
                 QSet<QString>(booked.begin(), booked.end()),
             qPrintable(where + QString::number(logged.size()) + u" logged, "_s +
                        QString::number(booked.size()) + u" booked"_s));
    // One trail entry (of one moment) and one corrected shift for each.
    QVERIFY2(corrections.size() == booked.size() && corrected.size() == booked.size(),
             qPrintable(where + QString::number(corrections.size()) + u" corrections, "_s +
                        QString::number(corrected.size()) + u" corrected shifts, "_s +
                        QString::number(booked.size()) + u" booked"_s));

    // The keys agree with the ledger.
    const BooksReport report = checkBooks(store, folder, read);
    QVERIFY2(read, qPrintable(where + read.error));
    QVERIFY2(report.totals.isEmpty() && report.openShifts.isEmpty() && report.unreadable.isEmpty(),
             qPrintable(where + u"keys and ledger disagree"_s));
}

// A call of the traced run that a kill can land on: its name and which call
// of that name it is, counted from the start as strace counts for injection.
struct KillPoint {
    QString name;
    int ordinal = 0;
    QString line;

    QString where() const { return name + u" "_s + QString::number(ordinal) + u": "_s + line; }
};

// The calls between CORRECTION-START and DONE that write, sync, cut, rename or remove a
// file in the folder (the store, its journal, the log, the archive).
QList<KillPoint> killPoints(const QString& trace, const QString& folder) {
    static const QRegularExpression call(u"^\\d+\\s+(\\w+)\\((.*)$"_s);
    // The helper's markers go to standard error (shown with its path by -y).
    static const QRegularExpression markerWrite(u"^2(?:<[^>]*>)?, \"([A-Z-]+)\\\\n\""_s);
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, int> seen;
    QList<KillPoint> points;
    bool started = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        const int ordinal = ++seen[name];
        const QString marker =
            name == u"write"_s ? markerWrite.match(m.captured(2)).captured(1) : QString();
        if (marker == u"CORRECTION-START"_s)
            started = true;
        if (marker == u"DONE"_s)
            break; // what follows is the store closed at exit
        const bool touches = m.captured(2).contains(folder) &&
                             (name != u"openat"_s || m.captured(2).contains(u"O_TRUNC"_s));
        if (started && touches)
            points.append({name, ordinal, line.left(120)});
    }
    return points;
}

} // namespace

class CorrectionCrashTest : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMomentsLosesNoCorrection() {
        const quint32 seed = QRandomGenerator::system()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int withCorrections = 0;
        for (int kill = 1; kill <= kKills; ++kill) {
            QTemporaryDir dir;
            QProcess loop;
            loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            loop.start(QStringLiteral(CRASH_LOOP), {dir.path(), u"--corrections"_s});
            QVERIFY(loop.waitForStarted());
            QTest::qWait(random.bounded(50, 900));
            QVERIFY2(loop.state() == QProcess::Running, "the loop ended by itself");
            ::kill(pid_t(loop.processId()), SIGKILL);
            QVERIFY(loop.waitForFinished());
            checkFolder(QDir(dir.path()), kill);
            if (QTest::currentTestFailed())
                return;
            sqlite::Connection db;
            if (db.open(dir.filePath(u"quillo.db"_s)) &&
                !column(db, "SELECT id FROM log_outbox").isEmpty())
                ++withCorrections;
        }
        qInfo("%d kills, %d after a correction", kKills, withCorrections);
        // Most kills must come after corrections, or the test shows nothing.
        QVERIFY(withCorrections > kKills / 2);
    }

    void killedAtEachWriteLosesNoCorrection() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is not installed; the kills cannot be aimed at the writes");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A sanitizer build's leak check cannot run under a tracer.
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);

        QTemporaryDir traced;
        const QString trace = traced.filePath(u"trace.txt"_s);
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(strace, {u"-f"_s, u"-y"_s, u"-qq"_s, u"-e"_s,
                           u"trace=write,pwrite64,fsync,fdatasync,ftruncate,openat,rename,"
                           u"renameat2,unlink,unlinkat"_s,
                           u"-o"_s, trace, QStringLiteral(CRASH_LOOP), traced.path(),
                           u"--one-correction"_s});
        QVERIFY(run.waitForFinished(60000));
        if (run.exitCode() != 0 && QFile(trace).size() == 0)
            QSKIP("strace cannot trace here (no ptrace permission)");
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(run.readAllStandardError().contains("DONE"));
        const QList<KillPoint> points = killPoints(trace, traced.path());
        // The correction's commit, its log record and its mark, and the
        // clearing's archive and emptied log, each take several writes.
        QVERIFY2(points.size() >= 20, qPrintable(QString::number(points.size())));

        for (qsizetype k = 0; k < points.size(); ++k) {
            const KillPoint& point = points[k];
            QTemporaryDir dir;
            QProcess killed;
            killed.setProcessEnvironment(env);
            killed.start(strace, {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                                  u"trace="_s + point.name, u"-e"_s,
                                  u"inject="_s + point.name + u":signal=KILL:when="_s +
                                      QString::number(point.ordinal),
                                  QStringLiteral(CRASH_LOOP), dir.path(), u"--one-correction"_s});
            QVERIFY(killed.waitForFinished(60000));
            const QByteArray said = killed.readAllStandardError();
            // The kill landed where the trace put the call: after the
            // correction began, before the end.
            QVERIFY2(said.contains("CORRECTION-START") && !said.contains("DONE"),
                     qPrintable(point.where()));
            checkFolder(QDir(dir.path()), int(k + 1));
            if (QTest::currentTestFailed()) {
                qWarning("killed at %s", qPrintable(point.where()));
                return;
            }
        }
        qInfo("%lld kills, one at each write of a correction and a clearing",
              qlonglong(points.size()));
    }
};

QTEST_GUILESS_MAIN(CorrectionCrashTest)
#include "test_correctioncrash.moc"
