#include "browserplugin.h"

#include "ui/pluginloader.h"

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

BrowserPlugin::BrowserPlugin(QStringList folders) : m_folders(std::move(folders)) {}

QString BrowserPlugin::fileName() {
    return QStringLiteral(QUILLO_BROWSER_PLUGIN_FILE);
}

BrowserEngineFactory* BrowserPlugin::factory() {
    if (!m_factory && ensureSharedContext())
        m_factory = qobject_cast<BrowserEngineFactory*>(
            loadPlugin(m_loader, fileName(), m_folders, QUILLO_BROWSER_ENGINE_FACTORY_IID));
    return m_factory;
}

std::unique_ptr<BrowserEngine> BrowserPlugin::createEngine() {
    BrowserEngineFactory* engines = factory();
    return engines ? engines->createEngine() : nullptr;
}

} // namespace quillo
