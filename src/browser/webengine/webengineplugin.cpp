#include "webengineplugin.h"

#include "webenginebrowser.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's process-wide OpenGL context that the engine's views share with the
// widgets. Qt makes it at start-up when asked to, which would load the OpenGL
// drivers into every start of the program (three times its memory); the
// plugin makes it on first use instead.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace quillo {
namespace {

bool ensureSharedContext() {
    if (qt_gl_global_share_context())
        return true;
    // Read by the engine and the widgets when they set up their rendering;
    // Qt warns that it comes late, which is intended here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* context = new QOpenGLContext(qApp);
    if (!context->create()) {
        delete context;
        return false;
    }
    qt_gl_set_global_share_context(context);
    return true;
}

} // namespace

std::unique_ptr<BrowserEngine> WebEnginePlugin::createEngine() {
    // Without OpenGL (no display driver) the engine cannot draw: no browser.
    if (!ensureSharedContext())
        return nullptr;
    return std::make_unique<WebEngineBrowser>(QUrl(QStringLiteral(QUILLO_BROWSER_HOME_URL)),
                                              QUrl(QStringLiteral(QUILLO_BROWSER_SEARCH_URL)));
}

} // namespace quillo
