// Quillo: a time clock with payroll for a small shop.

#include "app/startup.h"
#include "browser/browserenvironment.h"
#include "ui/messageservice.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    quillo::prepareBrowserEngine(); // before the application object
    QApplication app(argc, argv);
    quillo::prepareApplication(app);
    quillo::StartupOptions options;
    options.storePath = quillo::defaultStorePath();
    // The attendance logs are named by the employees and live in the working
    // directory; the launchers start the program in a folder of their own.
    options.logDir = QDir::currentPath();
    quillo::BoxMessageService messages;
    return quillo::runQuillo(app, options, messages);
}
