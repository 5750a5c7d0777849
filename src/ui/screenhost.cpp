#include "screenhost.h"

#include "ui/uikit.h"

#include <QEvent>
#include <QWindow>
#include <utility>

namespace quillo {

ScreenHost::ScreenHost(Factory factory, NextScreen next)
    : m_factory(std::move(factory)), m_next(std::move(next)) {}

ScreenHost::~ScreenHost() {
    // The program is over: the windows go without their unload steps.
    for (const auto& screen : std::as_const(m_open))
        delete screen.data();
    for (const Leaving& leaving : std::as_const(m_leaving))
        delete leaving.screen.data();
}

Screen* ScreenHost::show(ScreenId id) {
    Q_ASSERT(m_context);
    if (m_ended)
        return nullptr;
    // A screen built ahead for another hand-over was never shown and holds
    // nothing read or written: it simply goes.
    Screen* screen = m_ahead && m_ahead->screenId() == id ? m_ahead.release() : nullptr;
    m_ahead.reset();
    const bool placed = screen && m_placedOn == ui::screenArea();
    if (!screen)
        screen = m_factory(id, *m_context);
    m_open.append(screen);
    screen->load();
    if (m_ended)
        return nullptr; // the load step ended the program
    screen->show();
    if (!placed)
        ui::centreOnScreen(screen);
    emit shown(screen);
    awaitFirstPaint(screen);
    return screen;
}

void ScreenHost::close(Screen* screen) {
    if (!screen || !m_open.contains(screen))
        return;
    m_open.removeAll(screen);
    screen->unload();
    // Work waiting for this screen's first paint waits no longer.
    if (screen == m_awaitingPaint) {
        screen->removeEventFilter(this);
        m_awaitingPaint = nullptr;
        if (!m_afterPaint.isEmpty())
            QMetaObject::invokeMethod(this, &ScreenHost::runWorkAfterPaint, Qt::QueuedConnection);
    }
    // Its input is held back at its window, before any widget of it sees it.
    if (QWindow* window = screen->windowHandle())
        window->installEventFilter(this);
    screen->installEventFilter(this);
    m_leaving.append({screen});
    screen->deleteLater(); // deleted from the event loop it was closed in, never deeper
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_awaitingPaint)
                letLeavingGo();
        },
        Qt::QueuedConnection);
}

void ScreenHost::letLeavingGo() {
    const QList<Leaving> leaving = std::exchange(m_leaving, {});
    for (const Leaving& gone : leaving) {
        if (!gone.screen)
            continue;
        gone.screen->hide();
        if (gone.deletionDue)
            delete gone.screen.data();
    }
}

void ScreenHost::endProgram() {
    if (m_ended)
        return;
    m_ended = true;
    m_ahead.reset();
    m_afterPaint.clear();
    letLeavingGo();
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

void ScreenHost::awaitFirstPaint(Screen* screen) {
    // Work waiting for a screen that went before it painted waits for this one.
    if (m_awaitingPaint)
        m_awaitingPaint->removeEventFilter(this);
    m_awaitingPaint = screen;
    screen->installEventFilter(this);
}

void ScreenHost::afterFirstPaint(std::function<void()> work) {
    if (m_ended)
        return;
    m_afterPaint.append(std::move(work));
    if (!m_awaitingPaint && m_afterPaint.size() == 1)
        QMetaObject::invokeMethod(this, &ScreenHost::runWorkAfterPaint, Qt::QueuedConnection);
}

void ScreenHost::runWorkAfterPaint() {
    // Work may hand new work in; it runs after this.
    while (!m_afterPaint.isEmpty() && !m_ended)
        m_afterPaint.takeFirst()();
}

bool ScreenHost::eventFilter(QObject* watched, QEvent* event) {
    // Only the windows of closed screens have this filter.
    if (event->isInputEvent() && qobject_cast<QWindow*>(watched))
        return true;
    if (event->type() == QEvent::DeferredDelete) {
        for (Leaving& leaving : m_leaving) {
            if (leaving.screen == watched) {
                leaving.deletionDue = true;
                return true;
            }
        }
    }
    // A window covered whole by a child (a notice laid over it) gets no paint
    // of its own; its backing store's update request stands for it then.
    const bool painted = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
    if (painted && watched == m_awaitingPaint) {
        watched->removeEventFilter(this);
        const QPointer<Screen> screen = m_awaitingPaint;
        m_awaitingPaint = nullptr;
        // Queued, so that all of it follows the paint rather than delaying
        // it; the screens closed before it go first, then the work, and the
        // build ahead last, as it only saves time.
        if (!m_leaving.isEmpty())
            QMetaObject::invokeMethod(this, &ScreenHost::letLeavingGo, Qt::QueuedConnection);
        if (!m_afterPaint.isEmpty())
            QMetaObject::invokeMethod(this, &ScreenHost::runWorkAfterPaint, Qt::QueuedConnection);
        if (m_next && m_next(screen->screenId()))
            QMetaObject::invokeMethod(
                this, [this, screen] { buildAheadFor(screen); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenHost::buildAheadFor(const QPointer<Screen>& screen) {
    // Only for the screen still in front: one that has gone, or was followed
    // by another, no longer says what comes next.
    if (m_ended || !screen || screen != current())
        return;
    const std::optional<ScreenId> next = m_next(screen->screenId());
    if (!next || (m_ahead && m_ahead->screenId() == *next))
        return;
    m_ahead.reset(m_factory(*next, *m_context));
    // Placed where it will stand before its window is made: moved once mapped,
    // it would have the X server report the move and Qt ask the server again
    // where the window and its frame are, four round trips before its paint.
    ui::placeAhead(m_ahead.get());
    m_placedOn = ui::screenArea();
    ui::prepareAhead(m_ahead.get());
}

} // namespace quillo
