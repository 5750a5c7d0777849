// The floor of the program's start-up: a bare Qt Widgets window of the start
// screen's client size (4695 x 990 twips) with one Japanese label, shown and
// quit at once. The label makes it load the fonts and shape Japanese text, as
// any screen of the program must.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(313, 66);
    QLabel label(u"タイムレコーダ"_s, &window);
    label.move(8, 8);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
