// The browser window on the real engine (the WebEngine plugin as the
// program loads it), on pages served by the test on the loopback interface:
// the build's start page, page titles, the drawn page, the address list when
// revisiting and when redirected, the busy title and "Stop", back and
// forward, and where the window comes up with and without a window manager.

#include "browser/browserenvironment.h"
#include "browser/browserpluginloader.h"
#include "browser/browserwindow.h"
#include "browser/homepageopener.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

constexpr int kLoadTimeoutMs = 30000;

// The background of /painted, unlike anything the window draws itself.
const QColor kPageColour(0x1f, 0x6f, 0xb2);

// Pages /a and /b, /painted in one colour, /redirect, which answers with a
// redirect to /b, and /slow, which keeps the browser waiting and then gives
// up. A plain socket server on a thread of its own, on 127.0.0.1 only.
class PageServer {
public:
    ~PageServer() {
        if (m_listener >= 0) {
            ::shutdown(m_listener, SHUT_RDWR);
            ::close(m_listener);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    bool start() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            ::listen(m_listener, 8) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length))
            return false;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (int client; (client = ::accept(m_listener, nullptr, nullptr)) >= 0;) {
                // A connection opened ahead and never used must not hold up
                // the others, nor the end of the test.
                const timeval wait{5, 0};
                ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                serve(client);
                ::close(client);
            }
        });
        return true;
    }
    QString url(const QString& path) const {
        return u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(path);
    }

private:
    static void serve(int client) {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, got);
        }
        const QByteArray path = request.split(' ').value(1);
        QByteArray head;
        QByteArray body;
        if (path == "/a" || path == "/b") {
            head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";
            body = "<!DOCTYPE html><html><head><title>Page " + path.mid(1).toUpper() +
                   "</title></head><body>" + path + "</body></html>";
        } else if (path == "/painted") {
            head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";
            body = "<!DOCTYPE html><html><head><title>Painted</title></head><body "
                   "style=\"background:" +
                   kPageColour.name().toLatin1() + "\"></body></html>";
        } else if (path == "/slow") {
            // Long enough to be seen loading and stopped.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            return;
        } else if (path == "/redirect") {
            head = "HTTP/1.1 302 Found\r\nLocation: /b\r\n";
        } else {
            head = "HTTP/1.1 404 Not Found\r\n";
        }
        const QByteArray reply = head + "Content-Length: " + QByteArray::number(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// openbox on the test's display for as long as this lives: with its own
// settings, which maximise a window that asks for it, or with a rule that
// maximises no window.
class WindowManager {
public:
    ~WindowManager() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }
    bool start(bool maximises) {
        QStringList arguments{u"--sm-disable"_s};
        if (!maximises) {
            QFile config(m_dir.filePath(u"rc.xml"_s));
            if (!config.open(QIODevice::WriteOnly) ||
                config.write("<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><applications>"
                             "<application class=\"*\"><maximized>no</maximized></application>"
                             "</applications></openbox_config>\n") < 0)
                return false;
            arguments << u"--config-file"_s << config.fileName();
        }
        // Run by openbox once it manages the screen.
        const QString ready = m_dir.filePath(u"ready"_s);
        arguments << u"--startup"_s << u"touch "_s + ready;
        m_process.start(u"openbox"_s, arguments);
        return m_process.waitForStarted() &&
               QTest::qWaitFor([&] { return QFile::exists(ready); }, 10000);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// The share of the picture in exactly that colour.
double share(const QImage& image, const QColor& colour) {
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return double(count) / (double(image.width()) * image.height());
}

QString findPlugin() {
    QDirIterator it(QStringLiteral(QUILLO_BINARY_DIR), {BrowserPluginLoader::fileName()},
                    QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

class WebEngineTest : public QObject {
    Q_OBJECT

private:
    PageServer m_server;
    std::unique_ptr<BrowserPluginLoader> m_plugin;
    FakeMessageService m_messages;
    std::unique_ptr<HomePageOpener> m_opener;
    frmBrowser* m_window = nullptr;

    frmBrowser* open() {
        m_opener->open();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<frmBrowser*>(widget);
            if (window && window != m_window)
                return m_window = window;
        }
        return nullptr;
    }
    QStringList list() const {
        auto* box = m_window->findChild<QComboBox*>(u"cboAddress"_s);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }
    // Waits for the window to be idle on the page of that title.
    bool arrivedAt(const QString& title) const {
        auto* timer = m_window->findChild<QTimer*>(u"timTimer"_s);
        return QTest::qWaitFor(
            [&] { return !timer->isActive() && m_window->windowTitle() == title; }, kLoadTimeoutMs);
    }
    // Enter goes to the box, which holds the focus, not to its line edit.
    void enter(const QString& address) const {
        auto* box = m_window->findChild<QComboBox*>(u"cboAddress"_s);
        box->lineEdit()->setText(address);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void click(const QString& key) const {
        auto* action = m_window->findChild<QAction*>(key);
        QTest::mouseClick(m_window->findChild<QToolBar*>(u"tbToolBar"_s)->widgetForAction(action),
                          Qt::LeftButton);
    }
    // Opens a window on the address, as "Home Page" does.
    bool startAt(const QString& address) {
        m_opener = std::make_unique<HomePageOpener>(m_messages, address,
                                                    [this] { return m_plugin->createEngine(); });
        m_window = nullptr;
        return open() && m_messages.messages.isEmpty();
    }

private slots:
    void initTestCase() {
        const QString plugin = findPlugin();
        if (plugin.isEmpty())
            QSKIP("The WebEngine plugin is not built: Qt WebEngine was not found when "
                  "the build was configured.");
        QOpenGLContext probe;
        if (!probe.create())
            QSKIP("The engine draws with OpenGL, which this display does not offer; the "
                  "test runs under xvfb-run where it is installed.");
        m_plugin = std::make_unique<BrowserPluginLoader>(QStringList{QFileInfo(plugin).path()});
        QVERIFY(m_server.start());
    }

    // The engine comes up without Qt's complaints about its OpenGL set-up,
    // which the first test that opens a window would see.
    void init() { QTest::failOnWarning(QRegularExpression(u"AA_ShareOpenGLContexts"_s)); }

    void cleanup() { m_opener.reset(); }

    void titleAndListAfterLoading() {
        QVERIFY(startAt(m_server.url(u"/a"_s)));
        QVERIFY(arrivedAt(u"Page A"_s));
        QCOMPARE(list(), QStringList{m_server.url(u"/a"_s)});
    }

    void startPageOfTheBuild() {
        const QString start = HomePageOpener::defaultStartingAddress();
        if (!start.startsWith(u"qrc:"_s))
            QSKIP("This build starts on a page elsewhere, which the tests do not fetch.");
        // The page that comes with the plugin.
        QVERIFY(startAt(start));
        QVERIFY(arrivedAt(u"Quillo"_s));
        QCOMPARE(list(), QStringList{start});
    }

    void pageIsDrawn() {
        QVERIFY(startAt(m_server.url(u"/painted"_s)));
        QVERIFY(arrivedAt(u"Painted"_s));
        auto* page = m_window->findChild<QWidget*>(u"brwWebBrowser"_s);
        // The picture follows the load by a frame or two.
        double painted = 0;
        const bool drawn = QTest::qWaitFor(
            [&] { return (painted = share(page->grab().toImage(), kPageColour)) > 0.9; },
            kLoadTimeoutMs);
        QVERIFY2(drawn, qPrintable(u"%1 of the page area in the page's colour"_s.arg(painted)));
    }

    void revisitedPageMovesToTheTop() {
        QVERIFY(startAt(m_server.url(u"/a"_s)));
        QVERIFY(arrivedAt(u"Page A"_s));
        enter(m_server.url(u"/b"_s));
        QVERIFY(arrivedAt(u"Page B"_s));
        enter(m_server.url(u"/a"_s));
        QVERIFY(arrivedAt(u"Page A"_s));
        QCOMPARE(list(), (QStringList{m_server.url(u"/a"_s), m_server.url(u"/b"_s)}));
    }

    void redirectPutsTheTargetOnTop() {
        QVERIFY(startAt(m_server.url(u"/redirect"_s)));
        QVERIFY(arrivedAt(u"Page B"_s));
        QCOMPARE(list(), (QStringList{m_server.url(u"/b"_s), m_server.url(u"/redirect"_s)}));
    }

    void stopEndsTheBusyTitle() {
        QVERIFY(startAt(m_server.url(u"/a"_s)));
        QVERIFY(arrivedAt(u"Page A"_s));
        enter(m_server.url(u"/slow"_s));
        // Busy from the moment of asking, although the engine takes its time
        // to begin the load.
        QTest::qWait(50);
        QCOMPARE(m_window->windowTitle(), u"作業中..."_s);
        click(u"Stop"_s);
        QVERIFY(!m_window->findChild<QTimer*>(u"timTimer"_s)->isActive());
        QCOMPARE_NE(m_window->windowTitle(), u"作業中..."_s);
        QVERIFY(arrivedAt(u"Page A"_s));
    }

    void backAndForward() {
        QVERIFY(startAt(m_server.url(u"/a"_s)));
        QVERIFY(arrivedAt(u"Page A"_s));
        // Nowhere to go back to: nothing happens, the busy poll ends.
        click(u"Back"_s);
        QVERIFY(arrivedAt(u"Page A"_s));
        enter(m_server.url(u"/b"_s));
        QVERIFY(arrivedAt(u"Page B"_s));

        click(u"Back"_s);
        QVERIFY(arrivedAt(u"Page A"_s));
        QCOMPARE(list().value(0), m_server.url(u"/a"_s));
        click(u"Forward"_s);
        QVERIFY(arrivedAt(u"Page B"_s));
        QCOMPARE(list(), (QStringList{m_server.url(u"/b"_s), m_server.url(u"/a"_s)}));
        QVERIFY(m_messages.messages.isEmpty());
    }

    void placedOnTheScreen_data() {
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("maximises");
        QTest::newRow("window manager that maximises") << true << true;
        QTest::newRow("window manager that does not maximise") << true << false;
        QTest::newRow("no window manager") << false << false;
    }
    void placedOnTheScreen() {
        QFETCH(bool, managed);
        QFETCH(bool, maximises);
        WindowManager manager;
        if (managed) {
            if (QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
                QSKIP("openbox is not installed");
            QVERIFY(manager.start(maximises));
        }
        QVERIFY(startAt(m_server.url(u"/a"_s)));
        QVERIFY(arrivedAt(u"Page A"_s));
        // The window as the window manager has framed and placed it.
        if (managed)
            QTRY_VERIFY(m_window->frameGeometry() != m_window->geometry());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        if (maximises) {
            QTRY_COMPARE(m_window->frameGeometry(), free);
            QVERIFY(m_window->isMaximized());
        } else {
            QTest::qWait(200);
            QVERIFY2(free.contains(m_window->frameGeometry()),
                     qPrintable(u"frame %1,%2 %3x%4"_s.arg(m_window->frameGeometry().x())
                                    .arg(m_window->frameGeometry().y())
                                    .arg(m_window->frameGeometry().width())
                                    .arg(m_window->frameGeometry().height())));
        }
    }
};

int main(int argc, char** argv) {
    prepareBrowserEngine();
    QApplication app(argc, argv);
    WebEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_webengine.moc"
