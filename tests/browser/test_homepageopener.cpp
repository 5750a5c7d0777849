// Opening home page browser windows: one new window per call, shown
// maximised on the start address, and a notice when there is no engine
// (no plugin, or a file that is not one).

#include "browser/browserpluginloader.h"
#include "browser/browserwindow.h"
#include "browser/homepageopener.h"
#include "support/fakebrowserengine.h"
#include "support/fakes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// The opener is given a factory for engines, and the tests look at what each open() leaves behind:
// a window among the application's top-level widgets, or a notice in the fake message service.
// Closed windows are deleted through a deferred event, so a test has to deliver those events
// before it can tell that a window is gone. The second test puts the real plugin loader behind the
// factory and points it at a temporary folder.
QList<frmBrowser*> browserWindows() {
    QList<frmBrowser*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmBrowser*>(widget))
            windows << window;
    }
    return windows;
}

} // namespace

class HomePageOpenerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and data row. Pending deletions are carried out first, so a window
    // still found here has really been left over and would disturb the next test's count.
    void cleanup() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(browserWindows().isEmpty());
    }

    void eachCallOpensAnotherWindow() {
        FakeMessageService messages;
        QList<FakeBrowserEngine*> engines;
        // These pointers turn null when their window is deleted, so they can be asked about it
        // afterwards; plain pointers would dangle.
        QList<QPointer<frmBrowser>> windows;
        {
            HomePageOpener opener(messages, u"http://home.example/"_s, [&engines] {
                auto engine = std::make_unique<FakeBrowserEngine>();
                // The address is noted before ownership leaves with the return, and may be used
                // only while that engine's window lives.
                engines << engine.get();
                return engine;
            });
            opener.open();
            opener.open();
            for (frmBrowser* window : browserWindows())
                windows << window;
            QCOMPARE(windows.size(), 2);
            for (frmBrowser* window : browserWindows()) {
                QVERIFY(window->isVisible());
                QVERIFY(!window->isModal());
                QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
            }
            for (FakeBrowserEngine* engine : engines)
                QCOMPARE(engine->calls, QStringList{u"navigate http://home.example/"_s});
            QVERIFY(messages.messages.isEmpty());

            // Closed by the user: gone, and the other stays.
            windows.first()->close();
            // close() only schedules the deletion, and no event loop runs here to carry it out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(windows.first().isNull());
            QVERIFY(!windows.last().isNull());
        }
        // The rest go with the opener, at the end of the program.
        QVERIFY(windows.last().isNull());
    }

    void noEngineShowsANotice_data() {
        QTest::addColumn<QByteArray>("pluginFile");
        // An empty value means that no file is written, so the loader finds an empty folder.
        QTest::newRow("no plugin") << QByteArray();
        QTest::newRow("not a plugin") << QByteArray("not a shared library\n");
    }
    void noEngineShowsANotice() {
        QFETCH(QByteArray, pluginFile);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!pluginFile.isEmpty()) {
            // The file gets the name the loader looks for, so it is found and then fails to load.
            // It is closed at the end of this block, which puts its content on disk before the
            // loader is used.
            QFile file(folder.filePath(BrowserPluginLoader::fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pluginFile);
        }
        BrowserPluginLoader plugin({folder.path()});
        FakeMessageService messages;
        HomePageOpener opener(messages, u"http://home.example/"_s,
                              [&plugin] { return plugin.createEngine(); });
        opener.open();
        QCOMPARE(messages.texts(), QStringList{u"ブラウザは利用できません。"_s});
        QVERIFY(browserWindows().isEmpty());
        // Asked again, it says so again.
        opener.open();
        // One notice per call: the first failure neither silences the later ones nor leaves a
        // window behind, which cleanup() confirms.
        QCOMPARE(messages.messages.size(), 2);
    }
};

QTEST_MAIN(HomePageOpenerTest)
#include "test_homepageopener.moc"
