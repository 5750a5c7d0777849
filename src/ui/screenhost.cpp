#include "screenhost.h"

#include "ui/uikit.h"

namespace quillo {

ScreenHost::ScreenHost(Factory factory) : m_factory(std::move(factory)) {}

ScreenHost::~ScreenHost() {
    // The program is over: the windows go without their unload steps.
    for (const auto& screen : std::as_const(m_open))
        delete screen.data();
}

Screen* ScreenHost::show(ScreenId id) {
    Q_ASSERT(m_context);
    if (m_ended)
        return nullptr;
    Screen* screen = m_factory(id, *m_context);
    m_open.append(screen);
    screen->load();
    if (m_ended)
        return nullptr; // the load step ended the program
    screen->show();
    ui::centreOnScreen(screen);
    emit shown(screen);
    return screen;
}

void ScreenHost::close(Screen* screen) {
    if (!screen || !m_open.contains(screen))
        return;
    m_open.removeAll(screen);
    screen->unload();
    screen->hide();
    screen->deleteLater();
}

void ScreenHost::endProgram() {
    if (m_ended)
        return;
    m_ended = true;
    const auto open = m_open;
    m_open.clear();
    for (const auto& screen : open) {
        if (screen) {
            screen->hide();
            screen->deleteLater();
        }
    }
    emit ended();
}

QList<Screen*> ScreenHost::openScreens() const {
    QList<Screen*> screens;
    for (const auto& screen : m_open)
        if (screen)
            screens.append(screen.data());
    return screens;
}

Screen* ScreenHost::current() const {
    const auto screens = openScreens();
    return screens.isEmpty() ? nullptr : screens.last();
}

} // namespace quillo
