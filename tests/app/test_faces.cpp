// Coloured button faces and bordered labels as they are drawn: faces flat in
// exactly their colour, borders in the usual dark colour whatever the text
// colour. Pixels of the drawn controls, sampled away from their captions.

#include "support/workspace.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;
namespace colour = quillo::ui::colour;

namespace {

// The dark line frames have where nobody chose a colour: the application's
// text colour.
QColor usualBorder() {
    // Going through rgb() drops any alpha and leaves plain 8-bit channels, the same form
    // QColor(image.pixel(at)) has, so the comparisons below can be exact.
    return QColor(QApplication::palette().color(QPalette::WindowText).rgb());
}

// grab() renders the widget itself, so windows lying over it do not matter. The tests sample the
// result in image pixels, from (0, 0) to (w - 1, h - 1).
QImage drawn(QWidget* control) {
    return control->grab().toImage();
}

} // namespace

// Slots run in the order they are declared and the style belongs to the whole application, so in a
// full run the later tests start under the style the first one set last.
class FacesTest : public QObject {
    Q_OBJECT

private slots:
    // The application's style paints a screen exactly as the platform's own
    // does, disabled controls included: on a first build, and on a rebuild,
    // whose faces it finds in what the first one cached.
    void applicationStylePaintsAsThePlatformStyle_data() {
        QTest::addColumn<ScreenId>("id");
        QTest::newRow("time recorder") << ScreenId::Recorder;
        QTest::newRow("power panel") << ScreenId::PowerPanel;
        QTest::newRow("payroll") << ScreenId::Payroll;
        QTest::newRow("settings") << ScreenId::Settings;
    }
    void applicationStylePaintsAsThePlatformStyle() {
        QFETCH(ScreenId, id);
        Workspace ws;
        ws.seedRoster({u"山田"_s, u"佐藤"_s});
        const auto drawnScreen = [&] {
            Screen* screen = ws.host.show(id);
            const QImage image = screen ? drawn(screen) : QImage();
            ws.host.close(screen);
            // No event loop runs between two drawings, so pending deleteLater() calls are carried
            // out here. Otherwise a closed screen could still exist when the next one is built.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return image;
        };
        // The reference comes from a fresh Fusion style and has to be drawn first: setStyle()
        // replaces and deletes the style before it.
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        const QImage platform = drawnScreen();
        // Two null images compare equal, so without this check a screen that failed to show would
        // pass both comparisons below.
        QVERIFY(!platform.isNull());
        QApplication::setStyle(ui::createApplicationStyle());
        QVERIFY(drawnScreen() == platform);
        QVERIFY(drawnScreen() == platform);
    }

    void buttonFaces_data() {
        QTest::addColumn<ScreenId>("id");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QColor>("face");
        QTest::newRow("switch OFF")
            << ScreenId::PowerPanel << u"Check1"_s << false << colour::green;
        QTest::newRow("switch ON") << ScreenId::PowerPanel << u"Check8"_s << true << colour::red;
        QTest::newRow("control panel minimise button")
            << ScreenId::ControlPanel << u"Command4"_s << false << colour::lilac;
        QTest::newRow("payroll name button")
            << ScreenId::Payroll << u"Command3"_s << false << colour::lightCyan;
    }
    void buttonFaces() {
        QFETCH(ScreenId, id);
        QFETCH(QString, control);
        QFETCH(bool, press);
        QFETCH(QColor, face);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QWidget* screen = ws.host.show(id);
        QVERIFY(screen);
        auto* button = screen->findChild<QPushButton*>(control);
        QVERIFY(button);
        // The pressed colour has to come from the screen's own answer to a click; the test never
        // sets a face itself.
        if (press)
            QTest::mouseClick(button, Qt::LeftButton);

        const QImage image = drawn(button);
        // Far-side points count back from the last pixel: with w = 80 that is column 79, and w - 5
        // = 75 lies four pixels inside it, as 4 does on the left.
        const int w = image.width(), h = image.height();
        // Inside the frame, in the corners and beside the caption.
        for (const QPoint& at : {QPoint(4, 4), QPoint(w - 5, 4), QPoint(4, h - 5),
                                 QPoint(w - 5, h - 5), QPoint(4, h / 2)})
            QCOMPARE(QColor(image.pixel(at)), face);
        // Middles of the four outermost pixel lines. The corners are left out, so their shape is
        // not tested.
        for (const QPoint& at :
             {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            QCOMPARE(QColor(image.pixel(at)), usualBorder());
    }

    void labelBorders_data() {
        QTest::addColumn<ScreenId>("id");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("control panel clock")
            << ScreenId::ControlPanel << u"Label1"_s << colour::darkBlue << colour::green;
        QTest::newRow("control panel opening time")
            << ScreenId::ControlPanel << u"Label13"_s << colour::lightGreen << colour::red;
        QTest::newRow("recorder clock")
            << ScreenId::Recorder << u"Label67"_s << colour::darkBlue << colour::green;
    }
    void labelBorders() {
        QFETCH(ScreenId, id);
        QFETCH(QString, control);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        QWidget* screen = ws.host.show(id);
        QVERIFY(screen);
        auto* label = screen->findChild<QLabel*>(control);
        QVERIFY(label);
        // Checked first because the border test rests on it: the text is green or red, so a border
        // that followed the text colour would show.
        QCOMPARE(ui::textColour(label), text);

        const QImage image = drawn(label);
        const int w = image.width(), h = image.height();
        for (const QPoint& at :
             {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(2, 0), QPoint(2, h - 1)})
            QCOMPARE(QColor(image.pixel(at)), usualBorder());
        // Two pixels in from two opposite corners, so the frame must be at most two pixels thick
        // there.
        for (const QPoint& at : {QPoint(2, 2), QPoint(w - 3, h - 3)})
            QCOMPARE(QColor(image.pixel(at)), fill);
    }
};

QTEST_MAIN(FacesTest)
#include "test_faces.moc"
