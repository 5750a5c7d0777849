// The home page browser window driven through a fake engine: the address
// list, navigation from the address box and the toolbar, the busy title,
// the layout on resizing, and independent windows.

#include "browser/browserwindow.h"
#include "support/fakebrowserengine.h"
#include "support/layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// Each test builds its own window around a fake engine, shows it, and then alternates between
// acting as the user and acting as the engine. User actions go through real clicks and key presses
// and are judged by the engine's log of calls. Engine events come from arrive() and are judged by
// the address list, the title and the poll timer. Showing the window already navigates when there
// is a start address, so tests that count later calls clear the log first. Waiting checks are used
// where the timer or the window system has to act.
const QString kStart = u"http://home.example/"_s;

// One window with its fake engine. The constructor hands the engine over to the window and keeps a
// plain pointer, so that pointer is only good while the window holds the engine. The start address
// is set before show(), because showing is what navigates to it. The accessors find the child
// widgets by object name, so renaming one in the window breaks them.
struct Browser {
    explicit Browser(const QString& startingAddress = kStart) {
        auto fake = std::make_unique<FakeBrowserEngine>();
        engine = fake.get();
        window = std::make_unique<frmBrowser>(std::move(fake));
        window->StartingAddress = startingAddress;
    }
    void show() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QComboBox* address() const { return window->findChild<QComboBox*>(u"cboAddress"_s); }
    QTimer* timer() const { return window->findChild<QTimer*>(u"timTimer"_s); }
    QWidget* page() const { return window->findChild<QWidget*>(u"brwWebBrowser"_s); }
    // Entries from top to bottom, so the order can be compared as well as the content.
    QStringList list() const {
        QStringList entries;
        for (int i = 0; i < address()->count(); ++i)
            entries << address()->itemText(i);
        return entries;
    }
    // Presses the button that the toolbar made for the action instead of triggering the action, so
    // the button must be shown: call show() first. A failed check in here is recorded but leaves
    // only this helper, not the calling test.
    void click(const QString& key) const {
        auto* action = window->findChild<QAction*>(key);
        QVERIFY(action);
        QWidget* button = window->findChild<QToolBar*>(u"tbToolBar"_s)->widgetForAction(action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    FakeBrowserEngine* engine;
    std::unique_ptr<frmBrowser> window;
};

} // namespace

class BrowserWindowTest : public QObject {
    Q_OBJECT

private slots:
    void lookAndLayout() {
        Browser b;
        b.show();
        QVERIFY(b.window->windowTitle().isEmpty());
        const Qt::WindowFlags flags = b.window->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // kept out of the task bar
        for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                    Qt::WindowCloseButtonHint})
            QVERIFY(flags.testFlag(hint));
        QCOMPARE(ui::background(b.window.get()), ui::colour::lightGrey);
        // Sizes and positions here are in twips. The page starts at 1215 because the toolbar takes
        // 540 and the address strip 675. Its width is 6540 - 100 = 6440 and its height 5025 - 1215
        // - 100 = 3710.
        verifyClientSize(b.window.get(), 6540, 5025);
        // After the load step: the address box moved under its label, and
        // both it and the page follow the window's width.
        verifyLayout(b.window.get(), {
                                         {u"tbToolBar"_s, {0, 0, 6540, 540}, QString()},
                                         {u"picAddress"_s, {0, 540, 6540, 675}, QString()},
                                         {u"lblAddress"_s, {45, 60, 3075, 255}, u"ｱﾄﾞﾚｽ(&A):"_s},
                                         {u"cboAddress"_s, {50, 330, 6440, 300}, QString()},
                                         {u"brwWebBrowser"_s, {50, 1215, 6440, 3710}, QString()},
                                     });
    }

    void altAFocusesTheAddressBox() {
        Browser b;
        b.show();
        b.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        // The focus starts on the page, so finding it in the address box afterwards proves that
        // the key moved it.
        b.page()->setFocus();
        QTest::keyClick(b.window.get(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(b.address()->hasFocus());
    }

    void toolbarButtons() {
        Browser b;
        b.show();
        auto* toolbar = b.window->findChild<QToolBar*>(u"tbToolBar"_s);
        QStringList keys, tips;
        for (QAction* action : toolbar->actions()) {
            keys << action->objectName();
            tips << action->toolTip();
            QCOMPARE(action->icon().pixmap(24, 24).size(), QSize(24, 24));
        }
        // These object names are also the keys that click() looks up, and their order is the order
        // on the toolbar.
        QCOMPARE(keys, (QStringList{u"Back"_s, u"Forward"_s, u"Stop"_s, u"Refresh"_s, u"Home"_s,
                                    u"Search"_s}));
        QCOMPARE(tips,
                 (QStringList{u"戻る"_s, u"進む"_s, u"中止"_s, u"再表示"_s, u"ﾎｰﾑ"_s, u"検索"_s}));
        QCOMPARE(toolbar->iconSize(), QSize(24, 24));
    }

    // Stop has no row here, because it ends the busy poll at once instead of starting it;
    // busyTitleEndsAtStop covers it.
    void buttonCallsTheEngine_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("back") << u"Back"_s << u"back"_s;
        QTest::newRow("forward") << u"Forward"_s << u"forward"_s;
        QTest::newRow("refresh") << u"Refresh"_s << u"refresh"_s;
        QTest::newRow("home") << u"Home"_s << u"home"_s;
        QTest::newRow("search") << u"Search"_s << u"search"_s;
    }
    void buttonCallsTheEngine() {
        QFETCH(QString, key);
        QFETCH(QString, call);
        Browser b;
        b.show();
        // Ends the load that show() began. Without this and the cleared log, the poll might still
        // be running from the start page and the first "navigate" would be counted with the
        // button's call.
        b.engine->arrive(kStart, u"Home"_s);
        QTRY_VERIFY(!b.timer()->isActive());
        b.engine->calls.clear();

        b.click(key);
        QCOMPARE(b.engine->calls, QStringList{call});
        // The busy poll runs until the engine is idle, then shows the page's name.
        QVERIFY(b.timer()->isActive());
        QTRY_VERIFY(!b.timer()->isActive());
        QCOMPARE(b.window->windowTitle(), u"Home"_s);
    }

    void startAddressList_data() {
        QTest::addColumn<QString>("arrivedAt");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("arrives at the start address") << kStart << QStringList{kStart};
        // The start address is listed as soon as the window shows. A different arrival address
        // goes on top of it, so both remain, the target first.
        QTest::newRow("redirected")
            << u"http://home.example/ja/"_s << QStringList{u"http://home.example/ja/"_s, kStart};
    }
    void startAddressList() {
        QFETCH(QString, arrivedAt);
        QFETCH(QStringList, list);
        Browser b;
        b.show();
        QCOMPARE(b.engine->calls, QStringList{u"navigate "_s + kStart});
        QCOMPARE(b.list(), QStringList{kStart});
        QCOMPARE(b.address()->currentText(), kStart);

        b.engine->arrive(arrivedAt, u"Home page"_s);
        QCOMPARE(b.list(), list);
        QCOMPARE(b.address()->currentText(), arrivedAt);
        QCOMPARE(b.window->windowTitle(), u"Home page"_s);
        // Still the one call from showing the window: putting the arrival address into the box
        // must not navigate.
        QCOMPARE(b.engine->calls.size(), 1);
    }

    void noStartAddressGoesNowhere() {
        Browser b(QString{});
        b.show();
        QVERIFY(b.engine->calls.isEmpty());
        QCOMPARE(b.address()->count(), 0);
        QVERIFY(!b.timer()->isActive());
    }

    // Without a start address the list begins empty, so it holds arrivals only. It grows to a,
    // then /a above a, then /A above both; the second arrival at a moves the existing entry to the
    // top, giving a, /A, /a.
    void listIsMostRecentFirstWithoutDuplicates() {
        Browser b(QString{});
        b.show();
        const QString a = u"http://a.example/"_s;
        const QString upperA = u"http://a.example/A"_s;
        const QString lowerA = u"http://a.example/a"_s;
        for (const QString& at : {a, lowerA, upperA, a})
            b.engine->arrive(at, at);
        // Letter case counts: /a and /A are two pages.
        QCOMPARE(b.list(), (QStringList{a, upperA, lowerA}));
    }

    void choosingAnEntryNavigatesOnce() {
        Browser b;
        b.show();
        const QString other = u"http://other.example/"_s;
        b.engine->arrive(kStart, u"Home"_s);
        b.engine->arrive(other, u"Other"_s);
        QCOMPARE(b.list(), (QStringList{other, kStart}));
        b.engine->calls.clear();

        QComboBox* box = b.address();
        box->showPopup();
        QAbstractItemView* view = box->view();
        // The popup is a window of its own and has to be on screen before a click can reach its
        // rows.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Row 1 is the start address, below the page that arrived last. The rectangle is in
        // viewport coordinates, which is why the click goes to the viewport and not to the view.
        const QRect entry = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(b.engine->calls, QStringList{u"navigate "_s + kStart});

        // Arriving reorders the list and selects the top entry; that is the
        // window's own doing and must not navigate again.
        b.engine->arrive(kStart, u"Home"_s);
        QCOMPARE(b.list(), (QStringList{kStart, other}));
        QCOMPARE(b.engine->calls, QStringList{u"navigate "_s + kStart});
    }

    void enterNavigatesToTheTextAsTyped_data() {
        QTest::addColumn<QString>("typed");
        // The key travels as a plain int and is cast back to Qt::Key where it is pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("an entry of the list") << kStart << int(Qt::Key_Return);
        // Differs from an entry only in letter case: still opened as typed.
        QTest::newRow("an entry in other letter case")
            << u"HTTP://Home.Example/"_s << int(Qt::Key_Return);
        QTest::newRow("no scheme, keypad Enter") << u"no.scheme"_s << int(Qt::Key_Enter);
    }
    void enterNavigatesToTheTextAsTyped() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        Browser b;
        b.show();
        b.engine->arrive(kStart, u"Home"_s);
        QTRY_VERIFY(!b.timer()->isActive());
        b.engine->calls.clear();

        // As a person types: into the box a click on its text gives the focus
        // to, which is not the line edit that shows the text.
        b.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        QTest::mouseClick(b.address()->lineEdit(), Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, b.address());
        // Selecting everything and deleting it empties the box first; otherwise the typed text
        // would be added to the start address.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClicks(focus, typed);
        QTest::keyClick(focus, Qt::Key(key));
        QCOMPARE(b.engine->calls, QStringList{u"navigate "_s + typed});
        QCOMPARE(b.address()->currentText(), typed);
        // The list changes only once a page arrives.
        QCOMPARE(b.list(), QStringList{kStart});
        QVERIFY(b.timer()->isActive());
    }

    void busyTitleEndsAtStop() {
        Browser b;
        // Set before the window shows, so there is a known name for the title to fall back on when
        // the load is stopped.
        b.engine->name = u"Before"_s;
        b.show();
        QVERIFY(b.timer()->isActive());
        QCOMPARE(b.timer()->interval(), 5);
        QTRY_COMPARE(b.window->windowTitle(), u"作業中..."_s);

        b.click(u"Stop"_s);
        QCOMPARE(b.engine->calls.last(), u"stop"_s);
        // Checked without waiting: the click itself must stop the timer and restore the title, not
        // a later tick of the poll.
        QVERIFY(!b.timer()->isActive());
        QCOMPARE(b.window->windowTitle(), u"Before"_s);
    }

    void busyTitleEndsWhenLoaded() {
        Browser b;
        b.show();
        QTRY_COMPARE(b.window->windowTitle(), u"作業中..."_s);
        // The engine goes idle without raising any event: the poll notices.
        b.engine->loading = false;
        b.engine->name = u"Loaded"_s;
        QTRY_VERIFY(!b.timer()->isActive());
        QCOMPARE(b.window->windowTitle(), u"Loaded"_s);
    }

    void resizeKeepsTheMargins_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large") << QSize(1024, 700);
        QTest::newRow("small") << QSize(200, 150);
    }
    void resizeKeepsTheMargins() {
        QFETCH(QSize, size);
        Browser b;
        b.show();
        b.window->resize(size);
        QTRY_COMPARE(b.window->size(), size);
        // The window is resized in pixels but the margins are in twips, so the size is converted
        // first and each expected value is turned back with ui::px. The widths leave out 50 on
        // either side; the page's height leaves out the 1215 above it and 100 below.
        const int w = size.width() * ui::kTwipsPerPixel;
        const int h = size.height() * ui::kTwipsPerPixel;
        QCOMPARE(b.address()->width(), ui::px(w - 100));
        QCOMPARE(b.page()->geometry(),
                 QRect(ui::px(50), ui::px(1215), ui::px(w - 100), ui::px(h - 1215 - 100)));
    }

    // Width and height are kept or updated separately. From 300x200 to 60x60 only the page's
    // height stays as it was. From 60x60 to 5x60 the width stays too, at the value worked out for
    // 60 pixels, not the one for 300.
    void tooSmallKeepsTheLastGoodSize() {
        Browser b;
        b.show();
        b.window->resize(300, 200);
        QTRY_COMPARE(b.window->size(), QSize(300, 200));
        const QSize page = b.page()->size();
        // Too low for the page: its height would be negative and stays; the
        // width still follows.
        b.window->resize(60, 60);
        QTRY_COMPARE(b.window->size(), QSize(60, 60));
        QCOMPARE(b.page()->height(), page.height());
        QCOMPARE(b.page()->width(), ui::px(60 * ui::kTwipsPerPixel - 100));
        // Narrower than the margins: the widths stay too.
        b.window->resize(5, 60);
        QTRY_COMPARE(b.window->width(), 5);
        QCOMPARE(b.page()->width(), ui::px(60 * ui::kTwipsPerPixel - 100));
    }

    void windowsAreIndependent() {
        Browser first;
        Browser second(u"http://second.example/"_s);
        first.show();
        second.show();
        // Only the first engine arrives. The second stays loading, so a list, timer or title
        // shared between the windows would show up in one of the checks below.
        first.engine->arrive(u"http://first.example/"_s, u"First"_s);
        QTRY_VERIFY(!first.timer()->isActive());
        QCOMPARE(first.list(), (QStringList{u"http://first.example/"_s, kStart}));
        QCOMPARE(second.list(), QStringList{u"http://second.example/"_s});
        QVERIFY(second.timer()->isActive());
        QTRY_COMPARE(second.window->windowTitle(), u"作業中..."_s);
        QCOMPARE(first.window->windowTitle(), u"First"_s);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(BrowserWindowTest)
#include "test_browserwindow.moc"
