#include "homepageopener.h"

#include "browser/browserpluginloader.h"
#include "browser/browserwindow.h"
#include "ui/messageservice.h"
#include "ui/pluginloader.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

HomePageOpener::HomePageOpener(MessageService& messages, QString startingAddress,
                               BrowserEngineSource engines)
    : m_messages(messages), m_startingAddress(std::move(startingAddress)),
      m_engines(std::move(engines)) {}

HomePageOpener::~HomePageOpener() {
    // The engine must go while the application object still exists.
    for (const QPointer<frmBrowser>& window : std::as_const(m_windows))
        delete window.data();
}

QString HomePageOpener::defaultStartingAddress() {
    return QStringLiteral(QUILLO_HOME_PAGE_URL);
}

void HomePageOpener::open() {
    std::unique_ptr<BrowserEngine> engine = m_engines();
    if (!engine) {
        m_messages.notice(u"ブラウザは利用できません。"_s);
        return;
    }
    m_windows.removeIf([](const QPointer<frmBrowser>& window) { return window.isNull(); });
    auto* window = new frmBrowser(std::move(engine));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->StartingAddress = m_startingAddress;
    m_windows.append(window);
    // Where the window manager does not maximise it, the window keeps its own
    // size in the middle of the screen's free area. A position given before
    // the window is shown is where its frame goes, so the title bar stays
    // within reach.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        QRect frame = window->rect();
        frame.moveCenter(free.center());
        window->move(std::max(frame.left(), free.left()), std::max(frame.top(), free.top()));
    }
    // Showing runs the window's load step, which goes to the start address.
    window->showMaximized();
}

std::function<void()> homePageOpener(MessageService& messages) {
    auto plugin = std::make_shared<BrowserPluginLoader>(pluginFolders());
    auto opener =
        std::make_shared<HomePageOpener>(messages, HomePageOpener::defaultStartingAddress(),
                                         [plugin] { return plugin->createEngine(); });
    return [opener] { opener->open(); };
}

} // namespace quillo
