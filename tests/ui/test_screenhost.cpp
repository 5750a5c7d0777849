// The screen host's hand-over rules: a shown screen has run its load step, a
// closed one its unload step and goes once the next one has painted, taking
// no input meanwhile and never deleted under a message box opened after its
// close; the end of the program runs no
// unload step, and the window manager cannot close a screen behind the host's
// back. A screen built ahead is only built until its hand-over, and one never
// handed over goes without its steps.

#include "support/fakes.h"
#include "ui/screenhost.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

QStringList steps;

class StepScreen final : public Screen {
public:
    StepScreen(ScreenContext& context, ScreenId id) : Screen(context, id) {
        steps << u"build "_s + QString::number(int(id));
    }
    void load() override {
        steps << u"load "_s + QString::number(int(screenId())) +
                     (isVisible() ? u" visible"_s : u" hidden"_s);
    }
    void unload() override { steps << u"unload "_s + QString::number(int(screenId())); }

protected:
    void hideEvent(QHideEvent*) override { steps << u"hide "_s + QString::number(int(screenId())); }
};

// Notes a screen's paints among the steps.
class PaintSpy final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            steps << u"paint"_s;
        return false;
    }
};

} // namespace

class ScreenHostTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    test::TestClock m_clock;
    test::FakeMessageService m_messages;

    struct Setup {
        explicit Setup(ScreenHost::NextScreen next)
            : host([](ScreenId id, ScreenContext& c) -> Screen* { return new StepScreen(c, id); },
                   std::move(next)) {}
        ScreenHost host;
        std::unique_ptr<ScreenContext> context;
    };
    std::unique_ptr<Setup> make(ScreenHost::NextScreen next = {}) {
        auto setup = std::make_unique<Setup>(std::move(next));
        setup->context.reset(new ScreenContext{.store = *m_store,
                                               .clock = m_clock,
                                               .messages = m_messages,
                                               .host = setup->host,
                                               .logDir = QDir(m_dir.path())});
        setup->host.setContext(setup->context.get());
        return setup;
    }

private slots:
    void initTestCase() {
        m_store = std::move(SettingsStore::open(m_dir.filePath(u"q.db"_s)).store);
    }
    void init() { steps.clear(); }

    // The closed screen stays up under the next one until that one has
    // painted, and takes no press meanwhile; then it goes.
    void handOverRunsUnloadThenLoad() {
        auto s = make();
        QPointer<Screen> first = s->host.show(ScreenId::Start);
        auto* button = new QPushButton(first);
        button->resize(first->size());
        button->show();
        QSignalSpy pressed(button, &QPushButton::clicked);
        QTRY_VERIFY(first->windowHandle()->isExposed());
        s->host.close(first);
        Screen* second = s->host.show(ScreenId::PowerPanel);
        PaintSpy paints;
        second->installEventFilter(&paints);
        QVERIFY(first && first->isVisible());
        QTest::mouseClick(first->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(s->host.current(), second);
        QTRY_VERIFY(!first);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(steps, (QStringList{u"build 0"_s, u"load 0 hidden"_s, u"unload 0"_s, u"build 1"_s,
                                     u"load 1 hidden"_s, u"paint"_s, u"hide 0"_s}));
    }

    // With nothing shown after it, the closed screen goes at the next turn of
    // the event loop.
    void closedScreenWithNoneAfterItGoesAtOnce() {
        auto s = make();
        QPointer<Screen> screen = s->host.show(ScreenId::Start);
        s->host.close(screen);
        QVERIFY(s->host.openScreens().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(screen && !screen->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!screen);
    }

    // A screen's handler that closes it, shows the next one and then opens a
    // message box still runs on that screen: it goes from the display under
    // the box, and from memory only once the handler has returned.
    void closedScreenOutlivesTheHandlerThatClosedIt() {
        auto s = make();
        QPointer<Screen> first = s->host.show(ScreenId::Start);
        bool aliveUnderTheBox = false;
        QEventLoop program;
        QTimer::singleShot(0, &program, [&] {
            s->host.close(first);
            Screen* second = s->host.show(ScreenId::PowerPanel);
            QEventLoop box;
            QTimer::singleShot(200, &box, &QEventLoop::quit);
            box.exec();
            aliveUnderTheBox = first && !first->isVisible() && second->isVisible();
            QTimer::singleShot(0, &program, &QEventLoop::quit);
        });
        program.exec();
        QVERIFY(aliveUnderTheBox);
        QTRY_VERIFY(!first);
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
        QCOMPARE(steps, (QStringList{u"build 4"_s, u"load 4 hidden"_s, u"hide 4"_s}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!screen);
    }

    void windowManagerCannotCloseAScreen() {
        auto s = make();
        Screen* screen = s->host.show(ScreenId::Recorder);
        QVERIFY(!screen->close());
        QVERIFY(screen->isVisible());
        QCOMPARE(s->host.current(), screen);
        QCOMPARE(steps, (QStringList{u"build 3"_s, u"load 3 hidden"_s}));
    }

    // While the start screen is up the power panel is built, hidden, and only
    // its hand-over loads it and shows it.
    void builtAheadScreenIsLoadedAndShownAtItsHandOver() {
        auto s = make(startLeadsToPowerPanel);
        Screen* start = s->host.show(ScreenId::Start);
        QVERIFY(!s->host.builtAhead()); // not before the start screen has painted
        QTRY_VERIFY(s->host.builtAhead());
        QPointer<Screen> ahead = s->host.builtAhead();
        QCOMPARE(ahead->screenId(), ScreenId::PowerPanel);
        QVERIFY(!ahead->isVisible());
        QCOMPARE(steps, (QStringList{u"build 0"_s, u"load 0 hidden"_s, u"build 1"_s}));

        s->host.close(start);
        QCOMPARE(s->host.show(ScreenId::PowerPanel), ahead.data());
        QVERIFY(ahead->isVisible());
        QVERIFY(!s->host.builtAhead());
        QCOMPARE(steps, (QStringList{u"build 0"_s, u"load 0 hidden"_s, u"build 1"_s, u"unload 0"_s,
                                     u"load 1 hidden"_s}));
    }

    void unusedBuiltAheadScreenGoesWithoutItsSteps_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("another screen is shown instead") << 0;
        QTest::newRow("the program ends") << 1;
        QTest::newRow("the host goes") << 2;
    }
    void unusedBuiltAheadScreenGoesWithoutItsSteps() {
        QFETCH(int, way);
        auto s = make(startLeadsToPowerPanel);
        Screen* start = s->host.show(ScreenId::Start);
        QTRY_VERIFY(s->host.builtAhead());
        QPointer<Screen> ahead = s->host.builtAhead();
        switch (way) {
        case 0:
            s->host.close(start);
            QCOMPARE(s->host.show(ScreenId::SettingsPrompt)->screenId(), ScreenId::SettingsPrompt);
            break;
        case 1:
            s->host.endProgram();
            break;
        default:
            s.reset();
            break;
        }
        QVERIFY(!ahead); // at once, not at a later deferred deletion
        QVERIFY(!steps.contains(u"load 1 hidden"_s));
        QVERIFY(!steps.contains(u"unload 1"_s));
    }

    // A screen that went, or that another screen followed, says nothing about
    // what comes next.
    void nothingIsBuiltForAScreenNoLongerInFront() {
        auto s = make(startLeadsToPowerPanel);
        s->host.close(s->host.show(ScreenId::Start));
        s->host.show(ScreenId::Start);
        s->host.show(ScreenId::ControlPanel); // beside the start screen, in front of it
        QTest::qWait(50);
        QVERIFY(!s->host.builtAhead());
        QVERIFY(!steps.contains(u"build 1"_s));
    }

    // What a hand-over leaves for after the next screen's first paint runs
    // behind that paint, never before it and never inside the call; once the
    // screen has painted it still runs queued; at the end it does not run.
    void workAfterTheFirstPaintFollowsIt() {
        auto setup = make(&startLeadsToPowerPanel);
        ScreenHost& host = setup->host;
        PaintSpy paints;
        host.show(ScreenId::Start)->installEventFilter(&paints);
        host.afterFirstPaint([] { steps << u"work"_s; });
        QVERIFY(!steps.contains(u"work"_s));
        QTRY_VERIFY(steps.contains(u"work"_s));
        QVERIFY(steps.indexOf(u"paint"_s) < steps.indexOf(u"work"_s));
        // The work comes before the build ahead, which only saves time.
        QTRY_VERIFY(host.builtAhead());
        QVERIFY(steps.indexOf(u"work"_s) <
                steps.indexOf(u"build "_s + QString::number(int(ScreenId::PowerPanel))));

        host.afterFirstPaint([] { steps << u"later"_s; });
        QVERIFY(!steps.contains(u"later"_s));
        QTRY_VERIFY(steps.contains(u"later"_s));

        auto* shown = host.show(ScreenId::PowerPanel);
        host.afterFirstPaint([] { steps << u"never"_s; });
        host.endProgram();
        QCoreApplication::processEvents();
        QVERIFY(shown);
        QVERIFY(!steps.contains(u"never"_s));
    }

private:
    static std::optional<ScreenId> startLeadsToPowerPanel(ScreenId shown) {
        return shown == ScreenId::Start ? std::optional(ScreenId::PowerPanel) : std::nullopt;
    }
};

QTEST_MAIN(ScreenHostTest)
#include "test_screenhost.moc"
