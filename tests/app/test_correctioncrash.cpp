// The owner's corrections and log clearing survive a crash at any moment: a
// process correcting shifts on the real screens, and clearing the log, is
// killed with SIGKILL at random times. After every kill, once the start has
// written the log records the store still owes, the log (with its archives)
// holds each correction's record exactly once and none the store lacks, the
// trail has one correction for each, and the keys agree with the ledger.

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
#include <QSet>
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
    const QStringList booked = column(db, "SELECT id FROM log_outbox");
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
    QVERIFY2(report.totals.isEmpty() && report.openShifts.isEmpty() &&
                 report.unreadable.isEmpty(),
             qPrintable(where + u"keys and ledger disagree"_s));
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
};

QTEST_GUILESS_MAIN(CorrectionCrashTest)
#include "test_correctioncrash.moc"
