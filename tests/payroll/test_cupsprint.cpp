// Printing the summary through a real print server: the test runs its own
// cupsd (its own configuration folder, a private socket, no real devices)
// with one raw queue whose device is a socket this test listens on, so the
// job's bytes, the PDF the program produced, arrive here to be read back.
// The payroll screen prints through the print plugin the build puts beside
// the program, as the program does.

#include "payroll/payrollscreen.h"
#include "payroll/printing/printjob.h"
#include "payroll/printout.h"
#include "payroll/printpluginloader.h"

#include "pdftext.h"
#include "support/workspace.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

const QString kQueue = u"quillo-test"_s;
const QString kPrintFailed =
    u"印刷に失敗しました。プリンターが正常に接続されているか確認してください"_s;

// The print server of this test run. Its folder and socket are fixed before
// the application starts, because the print plugin takes the server address
// from the environment once, when it loads.
class PrintServer {
public:
    PrintServer() : m_dir(QDir::tempPath() + u"/quillo-cups-XXXXXX"_s) {}

    QString socketPath() const { return m_dir.filePath(u"cups.sock"_s); }

    // Starts cupsd; on failure says why.
    bool start(QString* why) {
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s});
        if (cupsd.isEmpty()) {
            *why = u"cupsd is not installed"_s;
            return false;
        }
        if (::geteuid() != 0) {
            *why = u"cupsd needs root to run its backends as lp"_s;
            return false;
        }
        if (!m_dir.isValid()) {
            *why = u"no temporary folder"_s;
            return false;
        }
        // The backends run as lp and must reach the spool below this folder.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
        for (const QString& sub : {u"spool"_s, u"tmp"_s, u"cache"_s, u"state"_s, u"log"_s})
            QDir(m_dir.path()).mkpath(sub);
        const QString root = m_dir.path();
        if (!write(u"cupsd.conf"_s, u"LogLevel warn\n"
                                    u"Listen "_s +
                                        socketPath() +
                                        u"\n"
                                        u"Browsing No\n"
                                        u"WebInterface No\n"
                                        u"DefaultAuthType None\n"
                                        u"<Location />\n  Order allow,deny\n  Allow all\n"
                                        u"</Location>\n"
                                        u"<Policy default>\n  <Limit All>\n"
                                        u"    Order allow,deny\n    Allow all\n"
                                        u"  </Limit>\n</Policy>\n"_s) ||
            !write(u"cups-files.conf"_s,
                   u"ServerRoot "_s + root + u"\nRequestRoot "_s + root + u"/spool\nTempDir "_s +
                       root + u"/tmp\nCacheDir "_s + root + u"/cache\nStateDir "_s + root +
                       u"/state\nErrorLog "_s + root + u"/log/error_log\nAccessLog "_s + root +
                       u"/log/access_log\nPageLog "_s + root +
                       u"/log/page_log\nFileDevice No\nSystemGroup root\nUser lp\nGroup lp\n"_s)) {
            *why = u"cannot write the cupsd configuration"_s;
            return false;
        }
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {u"-f"_s, u"-c"_s, m_dir.filePath(u"cupsd.conf"_s), u"-s"_s,
                              m_dir.filePath(u"cups-files.conf"_s)});
        if (!m_cupsd.waitForStarted(10000)) {
            *why = u"cupsd did not start: "_s + m_cupsd.errorString();
            return false;
        }
        // Up once it answers on its socket.
        for (int i = 0; i < 100; ++i) {
            if (m_cupsd.state() != QProcess::Running)
                break;
            if (QFile::exists(socketPath()) && run(u"lpstat"_s, {u"-r"_s}, nullptr))
                return true;
            QTest::qWait(100);
        }
        *why = u"cupsd did not come up: "_s + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
        return false;
    }

    ~PrintServer() {
        if (m_cupsd.state() == QProcess::Running) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // A raw queue sending each job to the socket, made the server's default.
    bool addQueue(quint16 port, QString* why) {
        QString output;
        const bool ok = run(u"lpadmin"_s,
                            {u"-p"_s, kQueue, u"-E"_s, u"-v"_s,
                             u"socket://127.0.0.1:"_s + QString::number(port), u"-m"_s, u"raw"_s},
                            &output) &&
                        run(u"lpadmin"_s, {u"-d"_s, kQueue}, &output);
        if (!ok)
            *why = u"lpadmin failed: "_s + output + log();
        return ok;
    }

    QString log() const {
        QFile file(m_dir.filePath(u"log/error_log"_s));
        return file.open(QIODevice::ReadOnly) ? u"\n"_s + QString::fromLocal8Bit(file.readAll())
                                              : QString();
    }

    // The CUPS client tools find this server through CUPS_SERVER.
    static bool run(const QString& tool, const QStringList& arguments, QString* output) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, arguments);
        const bool finished = process.waitForFinished(30000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    bool write(const QString& name, const QString& text) {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

PrintServer* g_server = nullptr;

// The printer end of the queue: a TCP socket on the loopback that takes one
// job and keeps its bytes.
class JobCatcher {
public:
    JobCatcher() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener >= 0 &&
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listener, 1) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~JobCatcher() {
        if (m_job >= 0)
            ::close(m_job);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    quint16 port() const { return m_port; }

    // Waits for the job and reads it to its end, keeping the event loop
    // going meanwhile.
    bool receive(QByteArray* bytes, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (m_job < 0) {
            if (deadline.hasExpired())
                return false;
            if (wait(m_listener))
                m_job = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        char buffer[65536];
        while (!deadline.hasExpired()) {
            if (!wait(m_job))
                continue;
            const ssize_t got = ::read(m_job, buffer, sizeof buffer);
            if (got == 0)
                return true; // the backend is done
            if (got > 0)
                bytes->append(buffer, got);
        }
        return false;
    }

private:
    static bool wait(int fd) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 50) > 0)
            return true;
        QCoreApplication::processEvents();
        return false;
    }

    int m_listener = -1;
    int m_job = -1;
    quint16 m_port = 0;
};

// The store behind the golden printout: 山田 and 佐藤, reset on 2026/03/01.
void seedGoldenPeriod(Workspace& ws) {
    ws.seedRoster({u"山田"_s, u"佐藤"_s});
    ws.put(keys::wage(1), u"850"_s);
    ws.put(keys::monthlyTransport(1), u"5000"_s);
    ws.put(keys::dailyTransport(1), u"300"_s);
    ws.put(keys::workedMinutes(1), u"100"_s);
    ws.put(keys::workedDays(1), u"1"_s);
    ws.put(keys::wage(2), u""_s);
    ws.put(keys::resetDate(), u"2026/03/01 18:00:00"_s);
    ws.clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 30, 15)));
}

// The folder of the print plugin the build made.
QString builtPluginFolder() {
    QDirIterator it(QStringLiteral(QUILLO_BINARY_DIR), {PrintPluginLoader::fileName()}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).path() : QString();
}

QStringList goldenLines() {
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/payroll/printout.golden"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast();
    return lines;
}

} // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::installFontSubstitutions();
        const QString plugins = builtPluginFolder();
        QVERIFY2(!plugins.isEmpty(), "the print plugin was not built");
        m_plugin = std::make_unique<PrintPluginLoader>(QStringList{plugins});
        m_serverUp = g_server->start(&m_whyNot);
    }

    // Runs first, while the server (if any) has no queue at all.
    void withoutAnyPrinterTheFailureIsShown() {
        QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
        Workspace ws;
        Form6* screen = showPayroll(ws);
        QVERIFY(screen);
        QTest::mouseClick(screen->Command16, Qt::LeftButton);
        QCOMPARE(
            ws.messages.texts(),
            (QStringList{u"現時点の人件費集計を印刷します。よろしいですか？"_s, kPrintFailed}));
        QVERIFY(ws.host.openScreens().contains(screen));
    }

    void printsTheSummaryOnTheDefaultPrinter() {
        if (!m_serverUp)
            QSKIP(qPrintable(u"no print server for this test: "_s + m_whyNot));

        JobCatcher device;
        QVERIFY(device.port() != 0);
        QString why;
        QVERIFY2(g_server->addQueue(device.port(), &why), qPrintable(why));
        m_queueMade = true;
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), kQueue);

        Workspace ws;
        Form6* screen = showPayroll(ws);
        QVERIFY(screen);
        QTest::mouseClick(screen->Command16, Qt::LeftButton);
        QCOMPARE(ws.messages.texts(),
                 QStringList{u"現時点の人件費集計を印刷します。よろしいですか？"_s});

        // The job arrives through the queue's socket device.
        QByteArray bytes;
        QVERIFY2(device.receive(&bytes, 60000), qPrintable(g_server->log()));
        QVERIFY2(bytes.startsWith("%PDF"), bytes.left(64).constData());

        QTemporaryDir dir;
        const QString path = dir.filePath(u"job.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // As many pages as the summary takes on the queue's paper.
        QPrinter reference(QPrinter::HighResolution);
        reference.setOutputFormat(QPrinter::PdfFormat);
        reference.setOutputFileName(dir.filePath(u"reference.pdf"_s));
        reference.setPageLayout(
            QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution).pageLayout());
        const PrintResult expected =
            printDocument(&reference, goldenLines(), ui::gothicFont(12.0, true).family());
        QVERIFY2(expected.ok, qPrintable(expected.error));
        const int pages = pdfPageCount(bytes);
        QCOMPARE(pages, expected.pages);
        const auto text = pdfPages(path);
        if (!text)
            QSKIP("pdftotext is not installed; the printed text was not read back");
        QCOMPARE(text->size(), pages);
        QStringList printed;
        for (const QStringList& page : *text) {
            const QStringList lines = comparableLines(page);
            QVERIFY2(!lines.isEmpty(), "a page without text was printed");
            printed += lines;
        }
        const QStringList golden = goldenLines();
        QCOMPARE(golden.size(), kPrintoutLineCount);
        QCOMPARE(printed, comparableLines(golden));
    }

    void aRefusedJobIsReportedAndNothingPrints() {
        if (!m_queueMade)
            QSKIP("no print queue was made; see the test before");
        QString output;
        QVERIFY2(PrintServer::run(u"cupsreject"_s, {kQueue}, &output), qPrintable(output));

        Workspace ws;
        Form6* screen = showPayroll(ws);
        QVERIFY(screen);
        QTest::mouseClick(screen->Command16, Qt::LeftButton);
        QCOMPARE(
            ws.messages.texts(),
            (QStringList{u"現時点の人件費集計を印刷します。よろしいですか？"_s, kPrintFailed}));
        QVERIFY(PrintServer::run(u"lpstat"_s, {u"-o"_s, kQueue}, &output));
        QCOMPARE(output.trimmed(), QString());
    }

private:
    // The payroll screen on the golden period, printing through the plugin.
    Form6* showPayroll(Workspace& ws) {
        seedGoldenPeriod(ws);
        ws.context.print = [this](const QStringList& lines, const QString& fontFamily) -> Result {
            return m_plugin->print(lines, fontFamily);
        };
        return ws.host.show<Form6>(ScreenId::Payroll);
    }

    std::unique_ptr<PrintPluginLoader> m_plugin;
    bool m_queueMade = false;
    bool m_serverUp = false;
    QString m_whyNot;
};

int main(int argc, char** argv) {
    PrintServer server;
    g_server = &server;
    qputenv("CUPS_SERVER", QFile::encodeName(server.socketPath()));
    // A per-user default printer must not win over this server's own.
    qputenv("PRINTER", kQueue.toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    CupsPrintTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_cupsprint.moc"
