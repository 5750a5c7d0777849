#pragma once
// Shows and closes screens, one at a time, and ends the program.
//
// show(): the screen is created anew, or taken from the one built ahead, and
// its load step runs as it appears.
// close(): the unload step runs, then the window goes: once the screen shown
// after it has painted, or at the next turn of the event loop when none is.
// Until then it stays up under the next one and takes no input, so the
// display never shows the desktop between two screens and the hand-over waits
// for neither the unmapping nor the leave event Qt makes for the widget under
// the pointer (a round trip to the X server to ask where the pointer is).
// endProgram(): every screen goes at once and no unload step runs.
//
// Building ahead: while a screen is up and has painted, the screen that
// usually follows it is built, placed, hidden and not loaded, so its hand-over costs
// only the load and the show. A screen built ahead that the next show does
// not ask for goes without its load or unload step.
//
// Work after the paint: what a hand-over must do but need not make the user
// wait for (the attendance log after a punch the store has booked) runs once
// the next screen has painted, after it rather than before it.

#include "ui/screen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class ScreenHost : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Screen*(ScreenId, ScreenContext&)>;
    // The screen worth building ahead while the given one is up, if any.
    using NextScreen = std::function<std::optional<ScreenId>(ScreenId)>;

    explicit ScreenHost(Factory factory, NextScreen next = {});
    ~ScreenHost() override;

    // The context handed to every screen; set once before the first show().
    void setContext(ScreenContext* context) { m_context = context; }

    Screen* show(ScreenId id);
    template <class T> T* show(ScreenId id) { return qobject_cast<T*>(show(id)); }

    void close(Screen* screen);
    void endProgram();
    bool hasEnded() const { return m_ended; }

    // The screens now open, oldest first (a screen that shows the next one
    // before closing itself is briefly open beside it).
    QList<Screen*> openScreens() const;
    Screen* current() const;
    template <class T> T* current() const { return qobject_cast<T*>(current()); }

    // The screen built ahead and waiting for its show, if any.
    Screen* builtAhead() const { return m_ahead.get(); }

    // Runs the work once the screen in front has painted for the first time,
    // queued behind that paint; queued at once when it has painted already.
    // Work still waiting when the program ends does not run.
    void afterFirstPaint(std::function<void()> work);
    // Whether work given to afterFirstPaint has yet to run.
    bool hasWorkAfterPaint() const { return !m_afterPaint.isEmpty(); }

signals:
    void shown(quillo::Screen* screen);
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void awaitFirstPaint(Screen* screen);
    void runWorkAfterPaint();
    void letLeavingGo();
    void buildAheadFor(const QPointer<Screen>& screen);

    Factory m_factory;
    NextScreen m_next;
    ScreenContext* m_context = nullptr;
    QList<QPointer<Screen>> m_open;
    // The shown screen whose first paint is awaited before building ahead
    // and running the work after it: either earlier would hold that paint back.
    QPointer<Screen> m_awaitingPaint;
    QList<std::function<void()>> m_afterPaint;
    // Closed screens still up. One whose deferred deletion came while it was
    // up is deleted as it goes; else that deletion, still to come, deletes it.
    struct Leaving {
        QPointer<Screen> screen;
        bool deletionDue = false;
    };
    QList<Leaving> m_leaving;
    std::unique_ptr<Screen> m_ahead;
    // The screen area the one built ahead was centred on; when the display
    // has changed since, its show centres it again.
    QRect m_placedOn;
    bool m_ended = false;
};

} // namespace quillo
