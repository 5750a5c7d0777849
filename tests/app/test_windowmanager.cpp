// The screens' frames as a window manager (openbox, started here on the X
// display) makes them: a title bar with the caption, no minimising, maximising
// or closing of a screen, the control panel minimised by its own button only,
// and the browser window with its usual buttons. Read and requested from a
// connection of its own, as a desktop tool would.

#include "browser/browserwindow.h"
#include "shop/controlpanel.h"
#include "support/fakebrowserengine.h"
#include "support/openbox.h"
#include "support/workspace.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// Motif hints: flags, then functions, then decorations.
constexpr uint32_t kMwmFunctionsAndDecorations = 1 | 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4;
constexpr uint32_t kMwmDecorBorder = 2, kMwmDecorResizeHandle = 4, kMwmDecorTitle = 8;

// ICCCM window states.
constexpr uint32_t kNormalState = 1, kIconicState = 3;

class Desktop {
public:
    Desktop() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Desktop() { xcb_disconnect(m_connection); }
    bool ok() const { return !xcb_connection_has_error(m_connection); }

    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    xcb_atom_t atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    QString atomName(xcb_atom_t atom) const {
        xcb_get_atom_name_reply_t* reply =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
        if (!reply)
            return {};
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply),
                                                 xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    // A property of 32-bit values; empty when the window has none.
    QList<uint32_t> property(xcb_window_t window, const char* name) const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, 64), nullptr);
        QList<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    QStringList allowedActions(xcb_window_t window) const {
        QStringList names;
        for (uint32_t action : property(window, "_NET_WM_ALLOWED_ACTIONS"))
            names << atomName(action);
        return names;
    }

    uint32_t wmState(xcb_window_t window) const {
        const QList<uint32_t> state = property(window, "WM_STATE");
        return state.isEmpty() ? 0 : state.first();
    }

    // A request to the window manager about a window, sent to the root as
    // desktop tools send it.
    void request(xcb_window_t window, const char* type, std::array<uint32_t, 5> data) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(type);
        std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
        xcb_send_event(m_connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
};

xcb_window_t idOf(const QWidget* window) {
    return xcb_window_t(window->winId());
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

    Openbox m_openbox;
    std::unique_ptr<Desktop> m_desktop;

    // Shown, and taken in by the window manager.
    void waitManaged(QWidget* window) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(!m_desktop->allowedActions(idOf(window)).isEmpty());
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() == u"xcb"_s) {
            m_desktop = std::make_unique<Desktop>();
            QVERIFY(m_desktop->ok());
            QVERIFY(m_desktop->property(m_desktop->root(), "_NET_SUPPORTING_WM_CHECK").isEmpty());
        }
        if (const QString skip = m_openbox.start(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
    }

    void screenFrames_data() {
        QTest::addColumn<ScreenId>("id");
        QTest::addColumn<bool>("resizable");
        QTest::newRow("start screen") << ScreenId::Start << false;
        QTest::newRow("power switch panel") << ScreenId::PowerPanel << false;
        QTest::newRow("settings") << ScreenId::Settings << false;
        QTest::newRow("time recorder") << ScreenId::Recorder << false;
        QTest::newRow("control panel") << ScreenId::ControlPanel << false;
        QTest::newRow("payroll") << ScreenId::Payroll << false;
        QTest::newRow("password prompt before payroll") << ScreenId::PayrollPrompt << true;
        QTest::newRow("password prompt before settings") << ScreenId::SettingsPrompt << true;
    }
    void screenFrames() {
        QFETCH(ScreenId, id);
        QFETCH(bool, resizable);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QWidget* screen = ws.host.show(id);
        QVERIFY(screen);
        waitManaged(screen);
        const xcb_window_t window = idOf(screen);

        const QList<uint32_t> motif = m_desktop->property(window, "_MOTIF_WM_HINTS");
        QVERIFY(motif.size() >= 3);
        QCOMPARE(motif[0], kMwmFunctionsAndDecorations);
        QCOMPARE(motif[1], kMwmFuncMove | (resizable ? kMwmFuncResize : 0));
        QCOMPARE(motif[2],
                 kMwmDecorBorder | kMwmDecorTitle | (resizable ? kMwmDecorResizeHandle : 0));

        const QStringList actions = m_desktop->allowedActions(window);
        for (const QString& action :
             {u"_NET_WM_ACTION_MINIMIZE"_s, u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s,
              u"_NET_WM_ACTION_MAXIMIZE_VERT"_s, u"_NET_WM_ACTION_FULLSCREEN"_s})
            QVERIFY2(!actions.contains(action), qPrintable(actions.join(u' ')));
        QCOMPARE(actions.contains(u"_NET_WM_ACTION_RESIZE"_s), resizable);
        QVERIFY(actions.contains(u"_NET_WM_ACTION_MOVE"_s));

        // A title bar to read the caption: the frame is taller at the top
        // than its border elsewhere (left, right, top, bottom).
        const QList<uint32_t> extents = m_desktop->property(window, "_NET_FRAME_EXTENTS");
        QCOMPARE(extents.size(), 4);
        QVERIFY2(extents[2] > extents[3] + 10,
                 qPrintable(u"%1 %2"_s.arg(extents[2]).arg(extents[3])));

        // What a tool such as xdotool asks for is refused: minimising ...
        m_desktop->request(window, "WM_CHANGE_STATE", {kIconicState, 0, 0, 0, 0});
        // ... and closing, which openbox offers whatever the window says.
        m_desktop->request(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
        QTest::qWait(500);
        QCOMPARE(m_desktop->wmState(window), kNormalState);
        QVERIFY(!screen->isMinimized());
        QVERIFY(screen->isVisible());
        QCOMPARE(ws.host.current(), screen);
    }

    // The control panel built ahead while the recorder is up stands where one
    // shown on the spot stands: placed before its window was made, it was not
    // taken for its frame's place.
    void screenBuiltAheadStandsWhereOneShownOnTheSpotDoes() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Screen* onTheSpot = ws.host.show(ScreenId::ControlPanel);
        waitManaged(onTheSpot);
        QTest::qWait(200);
        const QRect expected = onTheSpot->geometry();
        ws.host.close(onTheSpot);
        Screen* recorder = ws.host.show(ScreenId::Recorder);
        waitManaged(recorder);
        QTRY_VERIFY(ws.host.builtAhead());
        Screen* ahead = ws.host.builtAhead();
        ws.host.close(recorder);
        QCOMPARE(ws.host.show(ScreenId::ControlPanel), ahead);
        waitManaged(ahead);
        QTest::qWait(200);
        QCOMPARE(ahead->geometry(), expected);
    }

    // Its own button minimises the control panel; shown again, it cannot be
    // minimised from outside any more.
    void controlPanelMinimisesItself() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        auto* panel = ws.host.show<Form5>(ScreenId::ControlPanel);
        QVERIFY(panel);
        waitManaged(panel);
        const xcb_window_t window = idOf(panel);

        QTest::mouseClick(panel->Command4, Qt::LeftButton);
        QTRY_COMPARE(m_desktop->wmState(window), kIconicState);
        QTRY_VERIFY(panel->isMinimized());

        panel->showNormal();
        QTRY_COMPARE(m_desktop->wmState(window), kNormalState);
        QTRY_VERIFY(!m_desktop->allowedActions(window).contains(u"_NET_WM_ACTION_MINIMIZE"_s));
        m_desktop->request(window, "WM_CHANGE_STATE", {kIconicState, 0, 0, 0, 0});
        QTest::qWait(500);
        QCOMPARE(m_desktop->wmState(window), kNormalState);
    }

    // A message box cannot be minimised either: minimised, a modal box would
    // leave the screen behind it unusable.
    void messageBoxFrames() {
        BoxMessageService messages;
        QStringList actions;
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            waitManaged(box);
            actions = m_desktop->allowedActions(idOf(box));
            m_desktop->request(idOf(box), "WM_CHANGE_STATE", {kIconicState, 0, 0, 0, 0});
            QTest::qWait(300);
            QCOMPARE(m_desktop->wmState(idOf(box)), kNormalState);
            box->close();
        });
        messages.notice(u"お知らせ"_s);
        QVERIFY(!actions.isEmpty());
        for (const QString& action :
             {u"_NET_WM_ACTION_MINIMIZE"_s, u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s,
              u"_NET_WM_ACTION_MAXIMIZE_VERT"_s})
            QVERIFY2(!actions.contains(action), qPrintable(actions.join(u' ')));
    }

    void browserKeepsItsButtons() {
        frmBrowser browser(std::make_unique<FakeBrowserEngine>());
        browser.show();
        waitManaged(&browser);
        const QStringList actions = m_desktop->allowedActions(idOf(&browser));
        for (const QString& action :
             {u"_NET_WM_ACTION_MINIMIZE"_s, u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s,
              u"_NET_WM_ACTION_MAXIMIZE_VERT"_s, u"_NET_WM_ACTION_CLOSE"_s})
            QVERIFY2(actions.contains(action), qPrintable(actions.join(u' ')));
    }
};

QTEST_MAIN(WindowManagerTest)
#include "test_windowmanager.moc"
