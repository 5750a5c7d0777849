// The screen host's hand-over rules: a shown screen has run its load step, a
// closed one its unload step and is gone, the end of the program runs no
// unload step, and the window manager cannot close a screen behind the host's
// back.

#include "support/fakes.h"
#include "ui/screenhost.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

QStringList steps;

class StepScreen final : public Screen {
public:
    StepScreen(ScreenContext& context, ScreenId id) : Screen(context, id) {}
    void load() override {
        steps << u"load "_s + QString::number(int(screenId())) +
                     (isVisible() ? u" visible"_s : u" hidden"_s);
    }
    void unload() override { steps << u"unload "_s + QString::number(int(screenId())); }
};

} // namespace

class ScreenHostTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    test::TestClock m_clock;
    test::FakeMessageService m_messages;

    struct Setup {
        ScreenHost host{
            [](ScreenId id, ScreenContext& c) -> Screen* { return new StepScreen(c, id); }};
        std::unique_ptr<ScreenContext> context;
    };
    std::unique_ptr<Setup> make() {
        auto setup = std::make_unique<Setup>();
        setup->context.reset(
            new ScreenContext{*m_store, m_clock, m_messages, setup->host, QDir(m_dir.path()), {}});
        setup->host.setContext(setup->context.get());
        return setup;
    }

private slots:
    void initTestCase() {
        m_store = std::move(SettingsStore::open(m_dir.filePath(u"q.db"_s)).store);
    }
    void init() { steps.clear(); }

    void handOverRunsUnloadThenLoad() {
        auto s = make();
        QPointer<Screen> first = s->host.show(ScreenId::Start);
        QVERIFY(first && first->isVisible());
        s->host.close(first);
        QVERIFY(!first->isVisible());
        Screen* second = s->host.show(ScreenId::PowerPanel);
        QCOMPARE(steps, (QStringList{u"load 0 hidden"_s, u"unload 0"_s, u"load 1 hidden"_s}));
        QCOMPARE(s->host.current(), second);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first); // gone once the handler that closed it has returned
    }

    void endOfProgramRunsNoUnload() {
        auto s = make();
        QPointer<Screen> screen = s->host.show(ScreenId::ControlPanel);
        QSignalSpy ended(&s->host, &ScreenHost::ended);
        s->host.endProgram();
        QCOMPARE(ended.count(), 1);
        QVERIFY(s->host.hasEnded());
        QVERIFY(s->host.openScreens().isEmpty());
        QVERIFY(s->host.show(ScreenId::Start) == nullptr); // nothing opens after the end
        QCOMPARE(steps, QStringList{u"load 4 hidden"_s});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!screen);
    }

    void windowManagerCannotCloseAScreen() {
        auto s = make();
        Screen* screen = s->host.show(ScreenId::Recorder);
        QVERIFY(!screen->close());
        QVERIFY(screen->isVisible());
        QCOMPARE(s->host.current(), screen);
        QCOMPARE(steps, QStringList{u"load 3 hidden"_s});
    }
};

QTEST_MAIN(ScreenHostTest)
#include "test_screenhost.moc"
