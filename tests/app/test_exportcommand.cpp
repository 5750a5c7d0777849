// The command line's export, run as the built program while another copy
// holds the store open and the single-instance lock: the CSV read back with a
// strict reader, the PDF read with pdftotext, and the failures it must name.

#include "common/datetimetext.h"
#include "payroll/payrollgrid.h"
#include "payroll/pdftext.h"
#include "payroll/printout.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/csvread.h"
#include "support/workspace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QString kTrickyName = u"山田,\"花子\""_s;

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A closed shift of the open period, booked as a clock-out books it.
ShiftRow shift(const Period& period, int slot, const QString& name, const QString& in,
               const QString& out, double minutes) {
    ShiftRow row;
    row.id = Ledger::newId();
    row.periodId = period.id;
    row.slot = slot;
    row.name = name;
    row.clockIn = in;
    row.clockOut = out;
    row.roundedIn = in;
    row.roundedOut = out;
    row.unitIn = row.unitOut = 0;
    row.minutes = minutes;
    row.days = 1;
    row.recordedAt = in;
    return row;
}

} // namespace

class ExportCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(u"data/quillo/quillo.db"_s); }

    Run quillo(const QStringList& args, const QProcessEnvironment& extra = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(QUILLO_PROGRAM), args);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // A closed period with one shift of slot 1, then an open one with a
    // late-night shift and a ten-hour day, as the program itself stores them.
    void seed() {
        QVERIFY(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
        auto opened = SettingsStore::open(storePath());
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;
        Result read;
        const Period first = store.ledger().openPeriod(read);
        QVERIFY(read);
        {
            SettingsStore::Batch batch(store);
            batch.write(keys::name(1), kTrickyName);
            batch.write(keys::wage(1), u"1000"_s);
            batch.write(keys::name(2), u"佐藤"_s);
            batch.write(keys::wage(2), u"900"_s);
            store.ledger().insertShift(batch,
                                       shift(first, 1, kTrickyName, u"2026-03-02T09:00:00+09:00"_s,
                                             u"2026-03-02T12:00:00+09:00"_s, 180));
            store.ledger().closePeriod(batch, isoMomentText(QDateTime::currentDateTime()));
            QVERIFY(batch.commit());
        }
        const Period open = store.ledger().openPeriod(read);
        SettingsStore::Batch batch(store);
        store.ledger().insertShift(batch,
                                   shift(open, 1, kTrickyName, u"2026-04-06T17:00:00+09:00"_s,
                                         u"2026-04-06T23:00:00+09:00"_s, 360));
        store.ledger().insertShift(batch, shift(open, 2, u"佐藤"_s, u"2026-04-07T09:00:00+09:00"_s,
                                                u"2026-04-07T19:00:00+09:00"_s, 600));
        batch.write(keys::workedMinutes(1), u"360"_s);
        batch.write(keys::workedDays(1), u"1"_s);
        batch.write(keys::workedMinutes(2), u"600"_s);
        batch.write(keys::workedDays(2), u"1"_s);
        batch.write(keys::resetDate(), u"2026/04/01 8:00:00"_s);
        QVERIFY(batch.commit());
    }

    PayrollGrid storedGrid() {
        auto opened = SettingsStore::openReadOnly(storePath());
        return opened.store ? computeGrid(readPayrollInputs(*opened.store)) : PayrollGrid{};
    }

    QProcess m_running;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        seed();
        if (QTest::currentTestFailed())
            return;
        // The program running on the same store, holding its lock.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_running.setProcessEnvironment(env);
        m_running.start(QStringLiteral(INSTANCE_PROBE), {storePath(), m_dir.path()});
        QVERIFY(m_running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storePath() + u".lock"_s), 10000);
    }

    void cleanupTestCase() {
        QCOMPARE(m_running.state(), QProcess::Running); // the export never disturbed it
        m_running.kill();
        m_running.waitForFinished();
    }

    void helpListsTheExport() {
        const Run run = quillo({u"--help"_s});
        QCOMPARE(run.code, 0);
        QVERIFY(
            run.out.contains(u"quillo export csv [--period current|YYYY-MM-DD] [--out FILE]"_s));
        QVERIFY(run.out.contains(u"quillo export pdf [--out FILE]"_s));
    }

    void csvOfTheOpenPeriodReadsBack() {
        const Run run = quillo({u"export"_s, u"csv"_s, u"--out"_s, u"open.csv"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto rows = test::readCsv(test::readBytes(m_dir.filePath(u"open.csv"_s)));
        QVERIFY(rows);
        // Header, two shifts, the empty row, header, two employees, totals.
        QCOMPARE(rows->size(), 8);
        QCOMPARE((*rows)[1],
                 (QStringList{u"1"_s, kTrickyName, u"2026/04/06"_s, u"2026/04/06 17:00:00"_s,
                              u"2026/04/06 23:00:00"_s, u"2026/04/06 17:00:00"_s,
                              u"2026/04/06 23:00:00"_s, u"360"_s, u"60"_s, u"0"_s, QString()}));
        // 9:00-19:00: two hours beyond the day's eight.
        QCOMPARE((*rows)[2].mid(7, 3), (QStringList{u"600"_s, u"0"_s, u"120"_s}));
        QVERIFY((*rows)[3].isEmpty());
        const PayrollGrid grid = storedGrid();
        const SlotFigures& first = grid.bySlot[0];
        QCOMPARE((*rows)[5], (QStringList{u"1"_s, kTrickyName, first.days, first.hours, first.wage,
                                          first.pay, first.monthlyTransport, first.dailyTransport,
                                          first.transport, first.total}));
        QCOMPARE((*rows)[7][5], grid.totalPay);
        QCOMPARE((*rows)[7][9], grid.totalAll);
        QVERIFY(!grid.totalPay.isEmpty() && grid.totalPay != u"0"_s);
    }

    // The CSV is text only: it starts no GUI application and sets up no fonts
    // (which cost time and, under a moved clock, rewrote the system's font
    // caches). A font set-up, or a GUI application, would be heard here.
    void csvNeedsNoFonts() {
        QProcessEnvironment noFonts;
        noFonts.insert(u"FONTCONFIG_FILE"_s, m_dir.filePath(u"no-such-fonts.conf"_s));
        noFonts.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"no-such-runtime"_s));
        const Run run = quillo({u"export"_s, u"csv"_s, u"--out"_s, u"-"_s}, noFonts);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(!run.out.isEmpty());
        QVERIFY2(!run.err.contains(u"Fontconfig"_s) && !run.err.contains(u"XDG_RUNTIME_DIR"_s),
                 qPrintable(run.err));
    }

    void csvOfAClosedPeriodByItsDay() {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const Run run = quillo({u"export"_s, u"csv"_s, u"--period"_s, today});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto rows =
            test::readCsv(test::readBytes(m_dir.filePath(u"quillo-"_s + today + u".csv"_s)));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 7); // one shift; both employees and the totals
        QCOMPARE((*rows)[1][3], u"2026/03/02 9:00:00"_s);
        // Days and time from the period's own shifts, not the open period's.
        QCOMPARE((*rows)[4][2], u"1"_s);
        QCOMPARE((*rows)[4][5], u"3000"_s); // 3 hours at 1000 yen
        QCOMPARE((*rows)[5].mid(1, 2), (QStringList{u"佐藤"_s, u"0"_s}));
    }

    void pdfIsTheSummaryAsPrinted() {
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed");
        const Run run = quillo({u"export"_s, u"pdf"_s, u"--out"_s, u"summary.pdf"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto pages = test::pdfPages(m_dir.filePath(u"summary.pdf"_s));
        QVERIFY(pages);
        QStringList got;
        for (const QStringList& page : *pages)
            got += test::comparableLines(page);
        // Every line but the period's end, which is the moment of the export.
        QStringList want =
            test::comparableLines(printoutLines(u"2026/04/01 8:00:00"_s, u"@"_s, storedGrid()));
        want.removeIf([](const QString& line) { return line.contains(u'@'); });
        for (const QString& line : std::as_const(want))
            QVERIFY2(got.contains(line), qPrintable(line));
    }

    void failuresAreNamed_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("no period that day")
            << QStringList{u"export"_s, u"csv"_s, u"--period"_s, u"2001-01-01"_s}
            << u"含む締めた期間がありません"_s;
        QTest::newRow("not a day")
            << QStringList{u"export"_s, u"csv"_s, u"--period"_s, u"2026-13-01"_s}
            << u"期間の指定が正しくありません"_s;
        QTest::newRow("csv into a missing folder")
            << QStringList{u"export"_s, u"csv"_s, u"--out"_s, u"missing/x.csv"_s}
            << u"CSVファイルを書けません"_s;
        QTest::newRow("pdf into a missing folder")
            << QStringList{u"export"_s, u"pdf"_s, u"--out"_s, u"missing/x.pdf"_s}
            << u"PDFファイルを書けません"_s;
        QTest::newRow("unknown kind") << QStringList{u"export"_s, u"xls"_s} << u"csv か pdf"_s;
    }
    void failuresAreNamed() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const Run run = quillo(args);
        QVERIFY(run.code > 0);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"missing"_s)));
    }

    void unreadableStoreIsAnErrorAndLeftAsItIs() {
        QTemporaryDir other;
        const QString path = other.filePath(u"data/quillo/quillo.db"_s);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, but long enough to be looked at as one");
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, other.filePath(u"data"_s));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(other.path());
        process.start(QStringLiteral(QUILLO_PROGRAM), {u"export"_s, u"csv"_s});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains(u"設定データを読み込めません"_s));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
                 QStringList{u"quillo.db"_s});
        QVERIFY(QDir(other.path()).entryList({u"*.csv"_s}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "test_exportcommand.moc"
