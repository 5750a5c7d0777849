#include "browserenvironment.h"

#include <QByteArray>
#include <unistd.h>

namespace quillo {

void prepareBrowserEngine() {
    // The engine's OpenGL sharing is set up by its loader on first use;
    // asking Qt for it here would load the OpenGL drivers into every start.
    //
    // The engine's sandbox refuses to start for root (as on CI machines).
    // Only there is it switched off; ordinary users always keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace quillo
