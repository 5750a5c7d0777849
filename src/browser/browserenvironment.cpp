#include "browserenvironment.h"

#include <QCoreApplication>
#include <unistd.h>

namespace quillo {

void prepareBrowserEngine() {
    // The engine shares its OpenGL contexts with the widgets; loaded from a
    // plugin it cannot ask for that itself once the application is running.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's sandbox refuses to start for root (as on CI machines).
    // Only there is it switched off; ordinary users always keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace quillo
