// The floor of the program's start-up: a bare Qt Widgets window of the start
// screen's client size (4695 x 990 twips) with one Japanese label, shown,
// painted once and quit. The label makes it load the fonts, shape Japanese
// text and draw its glyphs, as any screen of the program must; the program's
// start screen is painted before it quits too, so the floor waits for its
// label's first paint rather than quitting before the window is drawn.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class QuitAfterPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(313, 66);
    QLabel label(u"タイムレコーダ"_s, &window);
    label.move(8, 8);
    QuitAfterPaint quitAfterPaint;
    label.installEventFilter(&quitAfterPaint);
    window.show();
    return app.exec();
}
