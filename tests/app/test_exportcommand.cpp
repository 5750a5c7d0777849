// The command line's export, run as the built program while another copy
// holds the store open and the single-instance lock: the CSV read back with a
// strict reader, the PDF read with pdftotext, the failures it must name with
// the exit code of their kind, and files that take the target's place only
// when whole (traced with strace, and on a real full disk).

#include "common/datetimetext.h"
#include "leave/balance.h"
#include "payroll/payrollgrid.h"
#include "payroll/pdftext.h"
#include "payroll/printout.h"
#include "payroll/summarypages.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/leavebook.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "support/csvread.h"
#include "support/shiftrows.h"
#include "support/smalldisk.h"
#include "support/workspace.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

const QString kTrickyName = u"山田,\"花子\""_s;

struct Run {
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class ExportCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(u"data/quillo/quillo.db"_s); }

    // The program with the arguments, on the seeded store (or the one under
    // dataHome); a runner of one entry is another copy of the program, a
    // longer one runs it (strace and its options, say).
    Run quillo(const QStringList& args, const QString& dataHome = {},
               const QStringList& runner = {}, const QProcessEnvironment& extra = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, dataHome.isEmpty() ? m_dir.filePath(u"data"_s) : dataHome);
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        // A sanitizer build's leak check cannot run under a tracer.
        if (!runner.isEmpty())
            env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        if (runner.isEmpty())
            process.start(QStringLiteral(QUILLO_PROGRAM), args);
        else if (runner.size() == 1) // another copy of the program
            process.start(runner[0], args);
        else
            process.start(runner[0],
                          runner.mid(1) + QStringList{QStringLiteral(QUILLO_PROGRAM)} + args);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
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
            store.ledger().insertShift(
                batch, test::closedShift(first.id, 1, kTrickyName, u"2026-03-02T09:00:00+09:00"_s,
                                         u"2026-03-02T12:00:00+09:00"_s, 180));
            batch.write(keys::workedMinutes(1), u"180"_s);
            batch.write(keys::workedDays(1), u"1"_s);
            QVERIFY(batch.commit());
        }
        {
            // Closed as the reset closes it, with its pay sheet.
            const PayrollGrid paid = computeGrid(readPayrollInputs(store, QDate::currentDate()));
            SettingsStore::Batch batch(store);
            store.ledger().writePaySheet(batch, first.id, paid);
            store.ledger().closePeriod(batch, isoMomentText(QDateTime::currentDateTime()));
            QVERIFY(batch.commit());
        }
        const Period open = store.ledger().openPeriod(read);
        SettingsStore::Batch batch(store);
        store.ledger().insertShift(batch, test::closedShift(open.id, 1, kTrickyName,
                                                            u"2026-04-06T17:00:00+09:00"_s,
                                                            u"2026-04-06T23:00:00+09:00"_s, 360));
        store.ledger().insertShift(batch, test::closedShift(open.id, 2, u"佐藤"_s,
                                                            u"2026-04-07T09:00:00+09:00"_s,
                                                            u"2026-04-07T19:00:00+09:00"_s, 600));
        batch.write(keys::workedMinutes(1), u"360"_s);
        batch.write(keys::workedDays(1), u"1"_s);
        batch.write(keys::workedMinutes(2), u"600"_s);
        batch.write(keys::workedDays(2), u"1"_s);
        batch.write(keys::resetDate(), u"2026/04/01 8:00:00"_s);
        batch.write(keys::shopName(), u"カフェ・ミナト"_s);
        // A raise after the close: the open period is paid at it, the closed
        // one as it was.
        batch.write(keys::wage(1), u"2000"_s);
        EmployeeDetails one, two;
        one.code = u"A-1"_s;
        two.code = u"A-2"_s;
        store.employees().write(batch, {{1, one}, {2, two}}, {kTrickyName, u"佐藤"_s},
                                u"2026-04-01T08:00:00+09:00"_s);
        // 佐藤 has no details: the register holds only the owner's grant.
        LeaveRecord grant{.id = Ledger::newId(),
                          .slot = 2,
                          .name = u"佐藤"_s,
                          .kind = LeaveKind::Grant,
                          .day = QDate(2026, 4, 1),
                          .halfDays = 20,
                          .reason = u"前の店での勤続"_s,
                          .recordedAt = u"2026-04-01T09:00:00+09:00"_s};
        store.leave().add(batch, grant);
        store.leave().add(batch, {.id = Ledger::newId(),
                                  .slot = 1,
                                  .name = kTrickyName,
                                  .kind = LeaveKind::Taken,
                                  .day = QDate::currentDate(),
                                  .halfDays = kHalfDay,
                                  .reason = {},
                                  .recordedAt = isoMomentText(QDateTime::currentDateTime())});
        QVERIFY(batch.commit());
    }

    PayrollGrid storedGrid() {
        auto opened = SettingsStore::openReadOnly(storePath());
        return opened.store ? computeGrid(readPayrollInputs(*opened.store, QDate::currentDate()))
                            : PayrollGrid{};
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

    void helpListsTheCommandsAndTheExitCodes() {
        const Run run = quillo({u"--help"_s});
        QCOMPARE(run.code, 0);
        for (const QString& line :
             {u"quillo export csv [--period current|YYYY-MM-DD] [--out FILE]"_s,
              u"quillo export pdf [--period current|YYYY-MM-DD] [--out FILE]"_s,
              u"0  終わりました"_s, u"1  ほかの理由で失敗しました"_s,
              u"2  指定が正しくありません"_s, u"3  設定データを読めません"_s,
              u"4  書き出し先に書けません"_s})
            QVERIFY2(run.out.contains(line), qPrintable(line));
        const Run exportHelp = quillo({u"export"_s, u"--help"_s});
        QCOMPARE(exportHelp.code, 0);
        QVERIFY(exportHelp.out.contains(u"quillo export pdf [--period"_s));
        QVERIFY(!exportHelp.out.contains(u"quillo --version"_s));
        QCOMPARE(quillo({u"--version"_s}).out,
                 u"quillo "_s + QStringLiteral(QUILLO_VERSION) + u'\n');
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
        const Run run = quillo({u"export"_s, u"csv"_s, u"--out"_s, u"-"_s}, {}, {}, noFonts);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(!run.out.isEmpty());
        QVERIFY2(!run.err.contains(u"Fontconfig"_s) && !run.err.contains(u"XDG_RUNTIME_DIR"_s),
                 qPrintable(run.err));
    }

    // The payroll program's file in CP932, read back strictly; a file that is
    // there is replaced only with --force; the options belong to this kind.
    void payrollFileInCp932() {
        const QStringList args{u"export"_s, u"payroll"_s, u"--encoding"_s, u"cp932"_s,
                               u"--time"_s, u"hmm"_s,     u"--out"_s,      u"payroll.csv"_s};
        const Run run = quillo(args);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QByteArray bytes = test::readBytes(m_dir.filePath(u"payroll.csv"_s));
        QVERIFY(!bytes.startsWith(test::kByteOrderMark));
        QStringDecoder cp932("windows-31j");
        const QString text = cp932.decode(bytes);
        QVERIFY(!cp932.hasError());
        const auto rows = test::readCsv(test::kByteOrderMark + text.toUtf8());
        QVERIFY(rows);
        QCOMPARE(rows->size(), 3);
        const QString today = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
        // 17:00-23:00, an hour after 22:00; 9:00-19:00, two hours over eight.
        // and a half day of paid leave today.
        QCOMPARE(rows->at(1), (QStringList{u"A-1"_s, kTrickyName, today, today, u"1"_s, u"6:00"_s,
                                           u"0:00"_s, u"0:00"_s, u"1:00"_s, u"0:00"_s, u"0.5"_s}));
        QCOMPARE(rows->at(2).mid(0, 7),
                 (QStringList{u"A-2"_s, u"佐藤"_s, today, today, u"1"_s, u"10:00"_s, u"2:00"_s}));

        const Run again = quillo(args);
        QCOMPARE(again.code, 2);
        QVERIFY2(again.err.contains(u"--force"_s), qPrintable(again.err));
        QCOMPARE(test::readBytes(m_dir.filePath(u"payroll.csv"_s)), bytes);
        QCOMPARE(quillo(args + QStringList{u"--force"_s}).code, 0);

        const Run wrongKind = quillo({u"export"_s, u"csv"_s, u"--time"_s, u"hmm"_s});
        QCOMPARE(wrongKind.code, 2);
        const Run wrongFormat = quillo({u"export"_s, u"payroll"_s, u"--time"_s, u"hours"_s});
        QCOMPARE(wrongFormat.code, 2);
        QVERIFY2(wrongFormat.err.contains(u"hours"_s), qPrintable(wrongFormat.err));
    }

    // Today's CSV as two files of one kind of row each, the period's days in
    // the name and in every row; the same figures as the combined file.
    void shiftsAndSummaryApart() {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString days = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
        const auto exported = [&](const QString& kind) {
            const Run run = quillo({u"export"_s, kind});
            if (run.code != 0)
                qWarning("%s", qPrintable(run.err));
            return test::readCsv(test::readBytes(
                m_dir.filePath(u"quillo-"_s + kind + u'-' + today + u'_' + today + u".csv"_s)));
        };
        const auto shifts = exported(u"shifts"_s);
        const auto summary = exported(u"summary"_s);
        QCOMPARE(quillo({u"export"_s, u"csv"_s, u"--out"_s, u"combined.csv"_s}).code, 0);
        const auto combined = test::readCsv(test::readBytes(m_dir.filePath(u"combined.csv"_s)));
        QVERIFY(shifts && summary && combined);
        QCOMPARE(shifts->size(), 3);  // header, two shifts
        QCOMPARE(summary->size(), 3); // header, two employees, no totals
        for (const auto* file : {&*shifts, &*summary}) {
            QCOMPARE(file->at(0).mid(0, 2), (QStringList{u"期間開始日"_s, u"期間終了日"_s}));
            for (const QStringList& row : file->mid(1)) {
                QCOMPARE(row.size(), file->at(0).size());
                QCOMPARE(row.mid(0, 2), (QStringList{days, days}));
            }
        }
        QCOMPARE(shifts->at(1).mid(2), combined->at(1));
        QCOMPARE(summary->at(2).mid(2), combined->at(6));
    }

    // The wage ledger: a CSV by default, pages when the file is a .pdf, every
    // page headed with the title, the period covered and its number.
    void wageLedgerAsCsvAndPages() {
        const Run csv = quillo({u"export"_s, u"wages"_s, u"--out"_s, u"wages.csv"_s});
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const auto rows = test::readCsv(test::readBytes(m_dir.filePath(u"wages.csv"_s)));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1 + 2 * 2); // two employees, the closed and the open period
        QCOMPARE(rows->at(1).mid(0, 2), (QStringList{u"A-1"_s, kTrickyName}));
        QCOMPARE(rows->at(1)[5], u"済"_s);
        QCOMPARE(rows->at(2)[5], u"未"_s);

        const Run pdf = quillo({u"export"_s, u"wages"_s, u"--out"_s, u"wages.pdf"_s});
        QVERIFY2(pdf.code == 0, qPrintable(pdf.err));
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed; the pages were not read");
        const auto pages = test::pdfPages(m_dir.filePath(u"wages.pdf"_s));
        QVERIFY(pages);
        QCOMPARE(pages->size(), 2);
        for (int p = 0; p < 2; ++p) {
            const QString text = pages->at(p).join(u'\n');
            QVERIFY2(text.contains(u"賃金台帳"_s), qPrintable(text));
            QVERIFY2(text.contains(QString::number(p + 1) + u" / 2"_s), qPrintable(text));
            QVERIFY2(text.contains(u"期間："_s) && text.contains(u"控除額"_s), qPrintable(text));
        }
        QVERIFY(pages->at(0).join(u'\n').contains(u"山田"_s));
        QVERIFY(pages->at(1).join(u'\n').contains(u"佐藤"_s));
    }

    // The attendance book's pages: the title and the page's number on each,
    // the late-night shift with its minutes.
    void attendanceBookPages() {
        const Run run = quillo({u"export"_s, u"attendance"_s, u"--out"_s, u"book.pdf"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const Run csv = quillo({u"export"_s, u"attendance"_s, u"--out"_s, u"book.csv"_s});
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const auto rows = test::readCsv(test::readBytes(m_dir.filePath(u"book.csv"_s)));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 3);
        QCOMPARE(rows->at(1).mid(10, 3), (QStringList{u"360"_s, u"0"_s, u"60"_s}));
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed; the pages were not read");
        const auto pages = test::pdfPages(m_dir.filePath(u"book.pdf"_s));
        QVERIFY(pages);
        // Every day from the earliest shift booked in the period to today,
        // sixteen to a page, for each of the two employees.
        const int total = int(pages->size());
        QVERIFY(total >= 2 && total % 2 == 0);
        for (int p = 0; p < total; ++p) {
            const QString text = pages->at(p).join(u'\n');
            QVERIFY2(text.contains(u"出勤簿"_s), qPrintable(text));
            QVERIFY2(text.contains(QString::number(p + 1) + u" / "_s + QString::number(total)),
                     qPrintable(text));
        }
        QVERIFY(pages->at(total / 2 - 1).join(u'\n').contains(u"合計"_s));
        QVERIFY(pages->at(0).join(u'\n').contains(u"17:00"_s));
    }

    // A calendar month in place of the period, named by its days; the
    // option belongs to the attendance book and takes YYYY-MM.
    void attendanceBookOfAMonth() {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QString month = first.toString(u"yyyy-MM"_s);
        const Run run = quillo({u"export"_s, u"attendance"_s, u"--month"_s, month});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto rows = test::readCsv(test::readBytes(
            m_dir.filePath(u"quillo-attendance-"_s + first.toString(Qt::ISODate) + u'_' +
                           first.addMonths(1).addDays(-1).toString(Qt::ISODate) + u".csv"_s)));
        QVERIFY(rows);
        QCOMPARE(rows->at(0).at(4), u"日付"_s);
        for (const QStringList& row : rows->mid(1))
            QVERIFY2(row.at(4).startsWith(first.toString(u"yyyy/MM/"_s)), qPrintable(row.at(4)));
        QCOMPARE(quillo({u"export"_s, u"attendance"_s, u"--month"_s, u"2026-13"_s}).code, 2);
        QCOMPARE(quillo({u"export"_s, u"payroll"_s, u"--month"_s, month}).code, 2);
        QCOMPARE(
            quillo({u"export"_s, u"attendance"_s, u"--month"_s, month, u"--period"_s, u"current"_s})
                .code,
            2);
    }

    // Named by its kind and the period's first and last day.
    void payrollFileTakesItsDefaultName() {
        const Run run = quillo({u"export"_s, u"payroll"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(test::readCsv(test::readBytes(
            m_dir.filePath(u"quillo-payroll-"_s + today + u'_' + today + u".csv"_s))));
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
        // Days and time from the period's own shifts, not the open period's,
        // at the wage it was paid, not today's.
        QCOMPARE((*rows)[4][2], u"1"_s);
        QCOMPARE((*rows)[4][4], u"1000"_s);
        QCOMPARE((*rows)[4][5], u"3000"_s); // 3 hours at 1000 yen
        QCOMPARE((*rows)[5].mid(1, 2), (QStringList{u"佐藤"_s, u"0"_s}));
    }

    // The summary's PDF is its pages for people: the shop and the period on
    // every page with its number of all, the figures of the one computation
    // in whole yen, the breakdown on a page of its own.
    void pdfIsTheSummaryAsPages() {
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed");
        const Run run = quillo({u"export"_s, u"pdf"_s, u"--out"_s, u"summary.pdf"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto pages = test::pdfPages(m_dir.filePath(u"summary.pdf"_s));
        QVERIFY(pages);
        // The period's end is the moment of the export.
        const PayrollGrid grid = storedGrid();
        const QStringList lines = summaryPageLines(
            {u"カフェ・ミナト"_s, u"2026/04/01 8:00:00"_s, u"@"_s, grid, printedBreakdown(grid)});
        const auto total = pages->size();
        QCOMPARE(total, lines.count(QString(QChar(kPageBreak))) + 1);
        QStringList got;
        for (qsizetype p = 0; p < total; ++p) {
            const QString text = test::comparableLines(pages->at(p)).join(u'\n');
            for (const QString& word :
                 QStringList{u"人件費集計カフェ・ミナト"_s, u"期間:2026/04/01 8:00:00~"_s,
                             u"("_s + QString::number(p + 1) + u"/"_s + QString::number(total) +
                                 u"ページ)"_s})
                QVERIFY2(text.contains(test::comparable(word)), qPrintable(text));
            got += test::comparableLines(pages->at(p));
        }
        // The raise: 2,000 yen an hour in the open period; slots 3 to 10 are
        // left out.
        QVERIFY2(got.join(u'\n').contains(u"2,000円"_s), qPrintable(got.join(u'\n')));
        QStringList want = test::comparableLines(lines);
        want.removeIf([](const QString& line) { return line.contains(u'@'); });
        QVERIFY(want.size() >= 5); // the title, the header, two employees, the totals
        for (const QString& line : std::as_const(want))
            QVERIFY2(got.contains(line), qPrintable(line));
        QCOMPARE(got.filter(u"円"_s).size(), 2 + 1); // two employees and the totals
    }

    // The register of paid leave, as CSV and, for a file named .pdf, as pages.
    void leaveRegisterAsCsvAndPdf() {
        const Run csv = quillo({u"export"_s, u"leave"_s, u"--out"_s, u"leave.csv"_s});
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const auto rows = test::readCsv(test::readBytes(m_dir.filePath(u"leave.csv"_s)));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QCOMPARE((*rows)[1], (QStringList{u"2"_s, u"佐藤"_s, u"2026/04/01"_s, u"10"_s, QString(),
                                          u"2028/03/31"_s, u"0"_s, QString(), u"10"_s}));
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed");
        const Run pdf = quillo({u"export"_s, u"leave"_s, u"--out"_s, u"leave.pdf"_s});
        QVERIFY2(pdf.code == 0, qPrintable(pdf.err));
        const auto pages = test::pdfPages(m_dir.filePath(u"leave.pdf"_s));
        QVERIFY(pages);
        const QString text = pages->value(0).join(u'\n');
        QVERIFY2(text.contains(u"年次有給休暇管理簿"_s) && text.contains(u"佐藤"_s) &&
                     text.contains(u"2026/04/01"_s),
                 qPrintable(text));
    }

    // Each kind of failure names what failed and ends with its own code; a
    // wrong usage is followed by the usage, and nothing else starts (no
    // window, no store opened for writing).
    void failuresAreNamedWithTheirCode_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown command") << QStringList{u"headquarters"_s, u"status"_s} << 2
                                         << u"知らないコマンドです（headquarters）"_s;
        QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << u"frobnicate"_s;
        QTest::newRow("--help with more")
            << QStringList{u"--help"_s, u"export"_s} << 2 << u"--help と --version"_s;
        QTest::newRow("unknown kind") << QStringList{u"export"_s, u"xls"_s} << 2 << u"csv か pdf"_s;
        QTest::newRow("no kind") << QStringList{u"export"_s} << 2 << u"csv か pdf"_s;
        QTest::newRow("two kinds")
            << QStringList{u"export"_s, u"csv"_s, u"pdf"_s} << 2 << u"csv か pdf"_s;
        QTest::newRow("unknown export option")
            << QStringList{u"export"_s, u"csv"_s, u"--to"_s, u"x.csv"_s} << 2 << u"to"_s;
        QTest::newRow("option without its value")
            << QStringList{u"export"_s, u"pdf"_s, u"--out"_s} << 2 << u"out"_s;
        QTest::newRow("no period that day")
            << QStringList{u"export"_s, u"csv"_s, u"--period"_s, u"2001-01-01"_s} << 2
            << u"含む締めた期間がありません"_s;
        QTest::newRow("not a day")
            << QStringList{u"export"_s, u"pdf"_s, u"--period"_s, u"2026-13-01"_s} << 2
            << u"期間の指定が正しくありません"_s;
        // The head office gives only what the shops sent; these are refused
        // before anything is read.
        QTest::newRow("a kind the head office cannot give")
            << QStringList{u"export"_s, u"pdf"_s, u"--from-headoffice"_s} << 2
            << u"pdf は本社からは書き出せません。"_s;
        QTest::newRow("head-office pages")
            << QStringList{u"export"_s, u"wages"_s, u"--from-headoffice"_s, u"--out"_s, u"x.pdf"_s}
            << 2 << u"本社からは CSV だけ"_s;
        QTest::newRow("a shop without the head office")
            << QStringList{u"export"_s, u"shifts"_s, u"--shop"_s, u"all"_s} << 2
            << u"--shop は --from-headoffice と使います"_s;
        QTest::newRow("not a shop id")
            << QStringList{u"export"_s, u"shifts"_s, u"--from-headoffice"_s, u"--shop"_s,
                           u"x' OR 1=1"_s}
            << 2 << u"--shop は店舗ID"_s;
        QTest::newRow("a period from the head office")
            << QStringList{u"export"_s, u"shifts"_s, u"--from-headoffice"_s, u"--period"_s,
                           u"current"_s}
            << 2 << u"--from-headoffice には使えません"_s;
        QTest::newRow("csv into a missing folder")
            << QStringList{u"export"_s, u"csv"_s, u"--out"_s, u"missing/x.csv"_s} << 4
            << u"CSVファイルを書けません（missing/x.csv："_s;
        QTest::newRow("pdf into a missing folder")
            << QStringList{u"export"_s, u"pdf"_s, u"--out"_s, u"missing/x.pdf"_s} << 4
            << u"PDFファイルを書けません（missing/x.pdf："_s;
    }
    void failuresAreNamedWithTheirCode() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        const Run run = quillo(args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QCOMPARE(run.err.contains(u"使い方 (usage):"_s), code == 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"missing"_s)));
    }

    // A closed period asked for by its day is the summary of that period:
    // its own dates at both ends and its own days, hours and pay.
    void pdfOfAClosedPeriodByItsDay() {
        if (!test::havePdfToText())
            QSKIP("pdftotext is not installed");
        const QDate today = QDate::currentDate();
        const Run run = quillo({u"export"_s, u"pdf"_s, u"--period"_s, today.toString(Qt::ISODate),
                                u"--out"_s, u"closed.pdf"_s});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const auto pages = test::pdfPages(m_dir.filePath(u"closed.pdf"_s));
        QVERIFY(pages);
        const QStringList got = test::comparableLines(pages->first());
        // Opened with the ledger and closed at the seeding, both today, not
        // the open period's reset date; 3 hours at 1000 yen on one day.
        const QString day = test::comparable(today.toString(u"yyyy/MM/dd"_s));
        QVERIFY2(got.value(1).startsWith(test::comparable(u"期間："_s) + day) &&
                     got.value(1).count(day) == 2,
                 qPrintable(got.value(1)));
        QVERIFY2(got.join(u'\n').contains(u"1,000円1日3:00"_s), qPrintable(got.join(u'\n')));
        QVERIFY(got.contains(test::comparable(u"合計\t3,000円\t0円\t3,000円"_s)));
    }

    void unreadableStoreIsAnErrorAndLeftAsItIs() {
        QTemporaryDir other;
        const QString path = other.filePath(u"data/quillo/quillo.db"_s);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, but long enough to be looked at as one");
        file.close();
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        for (const QString& kind : {u"csv"_s, u"pdf"_s}) {
            const Run run = quillo({u"export"_s, kind}, other.filePath(u"data"_s));
            QCOMPARE(run.code, 3);
            QVERIFY2(run.err.contains(u"設定データを読み込めません"_s), qPrintable(run.err));
        }
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
                 QStringList{u"quillo.db"_s});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        // No store at all is no store to read either.
        QCOMPARE(quillo({u"export"_s, u"csv"_s}, other.filePath(u"nothing"_s)).code, 3);
    }

    // A store a newer program wrote is not this program's to read: refused
    // with the store's kind and words, and left as it was.
    void newerStoreIsRefusedAndLeftAsItIs() {
        QTemporaryDir other;
        const QString path = other.filePath(u"data/quillo/quillo.db"_s);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::copy(storePath(), path));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        const QByteArray before = test::readBytes(path);
        const Run run =
            quillo({u"export"_s, u"csv"_s, u"--out"_s, u"-"_s}, other.filePath(u"data"_s));
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains(u"新しい版のプログラムで作られている"_s), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(test::readBytes(path), before);
    }

    // A PDF without the print plugin beside the program is a failure of
    // another kind, told as such; the CSV needs no plugin at all.
    void withoutThePrintPluginOnlyThePdfFails() {
        const QString installed = QStringLiteral(QUILLO_PLUGIN_DIR) + u'/' +
                                  QFileInfo(QStringLiteral(QUILLO_PRINT_PLUGIN)).fileName();
        if (QFileInfo::exists(installed))
            QSKIP("the print plugin is installed on this machine, where a bare copy finds it");
        QTemporaryDir bare;
        const QString program = bare.filePath(u"quillo"_s);
        QVERIFY(QFile::copy(QStringLiteral(QUILLO_PROGRAM), program));
        const Run pdf = quillo({u"export"_s, u"pdf"_s, u"--out"_s, u"bare.pdf"_s}, {}, {program});
        QCOMPARE(pdf.code, 1);
        QVERIFY2(pdf.err.contains(u"印刷プラグイン"_s), qPrintable(pdf.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"bare.pdf"_s)));
        const Run csv = quillo({u"export"_s, u"csv"_s, u"--out"_s, u"bare.csv"_s}, {}, {program});
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
    }

    // The new file takes the old one's place by a rename, after it was
    // written whole and synced under a temporary name: whoever holds the old
    // file open still reads it as it was, and the name now holds another file.
    void theCsvTakesItsPlaceByARenameOnceSynced() {
        const QString target = m_dir.filePath(u"renamed.csv"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QCOMPARE(old.write("the old file\n"), 13);
        QVERIFY(old.flush());
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);

        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        const QString trace = m_dir.filePath(u"csv-trace.txt"_s);
        QStringList runner;
        if (!strace.isEmpty())
            runner = {strace,  u"-f"_s,
                      u"-e"_s, u"trace=openat,fsync,fdatasync,rename,renameat,renameat2"_s,
                      u"-o"_s, trace};
        const Run run =
            quillo({u"export"_s, u"csv"_s, u"--out"_s, target, u"--force"_s}, {}, runner);
        QVERIFY2(run.code == 0, qPrintable(run.err));

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &after), 0);
        QVERIFY2(after.st_ino != before.st_ino, "the file was rewritten in place");
        QVERIFY(old.seek(0));
        QCOMPARE(old.readAll(), QByteArray("the old file\n"));
        QVERIFY(test::readCsv(test::readBytes(target)));
        QCOMPARE(QDir(m_dir.path()).entryList({u".renamed.csv*"_s}, QDir::Files | QDir::Hidden),
                 QStringList());

        if (strace.isEmpty())
            QSKIP("strace is not installed; the syncs before the rename were not traced");
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
            QSKIP("strace cannot trace here (no ptrace permission)");
        // The temporary's sync, the rename, the folder's sync, in that order,
        // and the target never opened to be written.
        static const QRegularExpression call(u"^\\d+\\s+(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+)"_s);
        static const QRegularExpression opened(u"^[^,]+,\\s+\"([^\"]*)\",\\s*([^,)]*)"_s);
        QHash<QString, QString> paths; // fd -> path as last opened
        QString temporary;
        int step = 0; // 1 temporary synced, 2 renamed, 3 folder synced
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const auto m = call.match(line);
            if (!m.hasMatch() || m.captured(3).toInt() < 0)
                continue;
            const QString name = m.captured(1);
            const QString args = m.captured(2);
            if (name == u"openat"_s) {
                const auto o = opened.match(args);
                paths.insert(m.captured(3), o.captured(1));
                QVERIFY2(o.captured(1) != target || !o.captured(2).contains(u"O_WRONLY"_s),
                         qPrintable(line));
                if (o.captured(1).startsWith(m_dir.filePath(u".renamed.csv"_s)))
                    temporary = o.captured(1);
            } else if (name.contains(u"sync"_s)) {
                const QString synced = paths.value(args.section(u',', 0, 0).trimmed());
                if (step == 0 && !temporary.isEmpty() && synced == temporary)
                    step = 1;
                else if (step == 2 && synced == m_dir.path())
                    step = 3;
            } else if (name.startsWith(u"rename"_s) && step == 1 &&
                       args.contains(u'"' + temporary + u'"') &&
                       args.contains(u'"' + target + u'"')) {
                step = 2;
            }
        }
        QVERIFY2(!temporary.isEmpty(), "no temporary file beside the target was written");
        QVERIFY2(step >= 1, "the temporary file was not synced");
        QVERIFY2(step >= 2, "the temporary file did not take the target's place by a rename");
        QCOMPARE(step, 3); // the folder synced after the rename
    }

    // A full disk: every export keeps the good file it would have replaced,
    // says why, ends with the code of an output that cannot be written, and
    // leaves no temporary file behind. On a real small file system.
    void aFullDiskKeepsTheOldFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format"); // how the failure names the file
        QTest::newRow("pdf") << u"pdf"_s << u"PDF"_s;
        QTest::newRow("csv") << u"csv"_s << u"CSV"_s;
        QTest::newRow("leave") << u"leave"_s << u"有給休暇管理簿の"_s;
    }
    void aFullDiskKeepsTheOldFile() {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        test::SmallDisk disk;
        if (!disk.mounted())
            QSKIP(disk.why());
        const QString good = disk.filePath(u"good."_s + kind);
        const Run first = quillo({u"export"_s, kind, u"--out"_s, good});
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QByteArray whole = test::readBytes(good);
        QVERIFY(whole.size() > 100);

        // Room for half the file.
        QVERIFY(disk.fillLeaving(whole.size() / 2));

        const Run full = quillo({u"export"_s, kind, u"--out"_s, good, u"--force"_s});
        QCOMPARE(full.code, 4);
        QVERIFY2(full.err.contains(format + u"ファイルを書けません（"_s + good + u"："_s +
                                   QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(full.err));
        QVERIFY(!full.err.contains(u"書き出しました"_s));
        QCOMPARE(test::readBytes(good), whole);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"filler"_s, u"good."_s + kind}));
    }
};

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "test_exportcommand.moc"
