// A bare Qt Widgets window of the start screen's client size (4695 x 990
// twips), shown and quit at once: the yardstick for the program's start-up.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(313, 66);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
