// Screens built ahead of their hand-over: building one touches nothing (no
// store statement, no file, no message, no running timer, nothing on screen),
// the hand-over loads the very screen that was built and shows what the store
// holds by then, and one never handed over leaves nothing behind.

#include "admin/passwordprompt.h"
#include "admin/passwordrecord.h"
#include "app/screens.h"
#include "clock/recorder.h"
#include "payroll/payrollscreen.h"
#include "shop/controlpanel.h"
#include "support/workspace.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <dlfcn.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

Q_DECLARE_METATYPE(quillo::ScreenId)

namespace {

// Every read and every write of the store runs a statement; this program's
// own definition stands in front of the library's and counts them.
int storeStatements = 0;

} // namespace

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
    static const auto real =
        reinterpret_cast<int (*)(sqlite3_stmt*)>(dlsym(RTLD_NEXT, "sqlite3_step"));
    ++storeStatements;
    return real(statement);
}

namespace {

// Names and sizes of everything in the workspace folder: the store file, its
// log and the attendance logs.
QStringList folderState(const Workspace& ws) {
    QStringList state;
    QDirIterator it(ws.path(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        state << it.fileName() + u' ' + QString::number(it.fileInfo().size());
    }
    state.sort();
    return state;
}

bool anyTimerRunning(const QObject* screen) {
    const auto timers = screen->findChildren<QTimer*>();
    return std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
}

Screen* awaitBuiltAhead(const ScreenHost& host) {
    if (!QTest::qWaitFor([&] { return host.builtAhead() != nullptr; }))
        return nullptr;
    return host.builtAhead();
}

} // namespace

class BuildAheadTest : public QObject {
    Q_OBJECT
private slots:
    // Any screen may be built ahead: every screen's constructor must build
    // widgets and nothing else.
    void buildingAScreenTouchesNothing_data() {
        QTest::addColumn<ScreenId>("id");
        QTest::newRow("Form1 start") << ScreenId::Start;
        QTest::newRow("Form2 power panel") << ScreenId::PowerPanel;
        QTest::newRow("Form3 settings") << ScreenId::Settings;
        QTest::newRow("Form4 recorder") << ScreenId::Recorder;
        QTest::newRow("Form5 control panel") << ScreenId::ControlPanel;
        QTest::newRow("Form6 payroll") << ScreenId::Payroll;
        QTest::newRow("Form7 payroll prompt") << ScreenId::PayrollPrompt;
        QTest::newRow("Form8 settings prompt") << ScreenId::SettingsPrompt;
    }
    void buildingAScreenTouchesNothing() {
        QFETCH(ScreenId, id);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ScreenHost host(&createScreen, [id](ScreenId) { return std::optional(id); });
        ScreenContext context{.store = ws.store(),
                              .clock = ws.clock,
                              .messages = ws.messages,
                              .host = host,
                              .logDir = QDir(ws.path())};
        host.setContext(&context);
        host.show(id == ScreenId::PowerPanel ? ScreenId::ControlPanel : ScreenId::PowerPanel);
        const QStringList before = folderState(ws);
        storeStatements = 0;
        Screen* screen = awaitBuiltAhead(host);
        QVERIFY(screen);
        QCOMPARE(screen->screenId(), id);
        QCOMPARE(storeStatements, 0);
        QVERIFY(!screen->isVisible());
        QVERIFY(!anyTimerRunning(screen));
        QCOMPARE(ws.messages.messages.size(), 0);
        QCOMPARE(folderState(ws), before);
    }

    // The program builds ahead exactly where the user is busy on a screen
    // that leads on to one known screen.
    void theHostBuildsTheNextScreenAhead_data() {
        QTest::addColumn<ScreenId>("shown");
        QTest::addColumn<ScreenId>("ahead");
        QTest::newRow("recorder, then control panel")
            << ScreenId::Recorder << ScreenId::ControlPanel;
        QTest::newRow("payroll prompt, then payroll")
            << ScreenId::PayrollPrompt << ScreenId::Payroll;
    }
    void theHostBuildsTheNextScreenAhead() {
        QFETCH(ScreenId, shown);
        QFETCH(ScreenId, ahead);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.host.show(shown);
        const QStringList before = folderState(ws);
        storeStatements = 0;
        Screen* built = awaitBuiltAhead(ws.host);
        QVERIFY(built);
        QCOMPARE(built->screenId(), ahead);
        QCOMPARE(storeStatements, 0);
        QVERIFY(!built->isVisible());
        QVERIFY(!anyTimerRunning(built));
        QCOMPARE(ws.messages.messages.size(), 0);
        QCOMPARE(folderState(ws), before);
    }

    // The panel built while the clerk picks a name shows the store as the
    // punch left it, and what changed in the store after it was built.
    void punchHandsOverToThePanelBuiltAhead() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"佐藤"_s});
        ws.put(keys::openingTime(), u"8:55:10"_s);
        ws.clock.set(9, 7);
        auto* recorder = ws.host.show<Form4>(ScreenId::Recorder);
        QPointer<Screen> ahead = awaitBuiltAhead(ws.host);
        QVERIFY(ahead);
        ws.put(keys::openingTime(), u"9:01:00"_s);

        recorder->Command1->click();
        storeStatements = 0;
        recorder->Command11->click();
        auto* panel = ws.host.current<Form5>();
        QCOMPARE(panel, ahead.data());
        QVERIFY(panel->isVisible());
        QVERIFY(storeStatements > 0); // the punch's commit, then the panel's reads
        QCOMPARE(panel->Label13->text(), u"9:01:00"_s);
        QCOMPARE(panel->slotClockIns[0], u"9:30:00"_s);
        QCOMPARE(panel->clockedInFlag, u"1"_s);
        QVERIFY(panel->Timer1->isActive());
    }

    void rightPasswordHandsOverToThePayrollBuiltAhead() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        auto* prompt = qobject_cast<PasswordPrompt*>(ws.host.show(ScreenId::PayrollPrompt));
        QPointer<Screen> ahead = awaitBuiltAhead(ws.host);
        QVERIFY(ahead);
        ws.put(keys::name(1), u"鈴木"_s);

        prompt->Command1->click();
        auto* payroll = ws.host.current<Form6>();
        QCOMPARE(payroll, ahead.data());
        QVERIFY(payroll->isVisible());
        QCOMPARE(payroll->rows[0].name->text(), u"鈴木"_s);
        QVERIFY(!ws.host.builtAhead());
    }

    // The built-ahead screen was drawn into its window's buffer before its
    // load; what appears at the hand-over is the loaded screen all the same.
    void theHandOverShowsTheLoadedScreenNotTheDrawingMadeAhead() {
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"佐藤"_s});
        auto* prompt = qobject_cast<PasswordPrompt*>(ws.host.show(ScreenId::PayrollPrompt));
        Screen* ahead = awaitBuiltAhead(ws.host);
        QVERIFY(ahead);
        // Without the names and figures: what a stale buffer would show.
        const QImage drawnAhead = ahead->screen()->grabWindow(ahead->winId()).toImage();

        prompt->Command1->click();
        auto* payroll = ws.host.current<Form6>();
        QVERIFY(QTest::qWaitForWindowExposed(payroll));
        Workspace::settle();
        const QImage shown = payroll->screen()->grabWindow(payroll->winId()).toImage();
        const QImage loaded = payroll->grab().toImage();
        QCOMPARE(shown.size(), loaded.size());
        QVERIFY(drawnAhead.convertToFormat(QImage::Format_RGB32) !=
                loaded.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 loaded.convertToFormat(QImage::Format_RGB32));
    }

    // A wrong password leads back to the control panel; the payroll screen
    // built for the right one goes unloaded and leaves no widget behind.
    void wrongPasswordLeavesNothingOfThePayrollBuiltAhead() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.put(keys::password(), password::makeRecord(u"secret"_s, 1000));
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        auto* prompt = qobject_cast<PasswordPrompt*>(ws.host.show(ScreenId::PayrollPrompt));
        QPointer<Screen> ahead = awaitBuiltAhead(ws.host);
        QVERIFY(ahead);

        prompt->Text1->setText(u"wrong"_s);
        prompt->Command1->click();
        QVERIFY(!ahead);
        QCOMPARE(ws.host.current()->screenId(), ScreenId::ControlPanel);
        QCOMPARE(ws.messages.messages.size(), 0);
        ws.host.close(ws.host.current());
        Workspace::settle();
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    }
};

QTEST_MAIN(BuildAheadTest)
#include "test_buildahead.moc"
