#include "browserpluginloader.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's process-wide OpenGL context, which the engine's views share with the
// window they sit in. Qt makes it at start-up when asked to, which would load
// the OpenGL drivers into every start of the program (three times its memory);
// the engine only needs it to exist by the time its library is loaded.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace quillo {
namespace {

// False when the display offers no OpenGL, without which the engine cannot
// draw.
bool ensureSharedContext() {
    if (qt_gl_global_share_context())
        return true;
    auto* context = new QOpenGLContext(qApp);
    if (!context->create()) {
        delete context;
        // Kept for whoever installs the program: why there is no browser.
        qWarning("no OpenGL on this display, which the browser engine draws with");
        return false;
    }
    qt_gl_set_global_share_context(context);
    return true;
}

} // namespace

BrowserPluginLoader::BrowserPluginLoader(QStringList folders)
    : m_plugin(fileName(), std::move(folders)) {}

QString BrowserPluginLoader::fileName() {
    return QStringLiteral(QUILLO_BROWSER_PLUGIN_FILE);
}

BrowserEngineFactory* BrowserPluginLoader::factory() {
    if (!m_plugin.loaded() && !ensureSharedContext())
        return nullptr;
    return m_plugin.get();
}

std::unique_ptr<BrowserEngine> BrowserPluginLoader::createEngine() {
    BrowserEngineFactory* engines = factory();
    return engines ? engines->createEngine() : nullptr;
}

} // namespace quillo
