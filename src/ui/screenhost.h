#pragma once
// Shows and closes screens, one at a time, and ends the program.
//
// show(): the screen is created anew and its load step runs as it appears.
// close(): the unload step runs, then the window goes.
// endProgram(): every screen goes at once and no unload step runs.

#include "ui/screen.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace quillo {

class ScreenHost : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Screen*(ScreenId, ScreenContext&)>;

    explicit ScreenHost(Factory factory);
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

signals:
    void shown(quillo::Screen* screen);
    void ended();

private:
    Factory m_factory;
    ScreenContext* m_context = nullptr;
    QList<QPointer<Screen>> m_open;
    bool m_ended = false;
};

} // namespace quillo
