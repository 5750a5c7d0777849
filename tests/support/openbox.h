#pragma once
// The openbox window manager on the test's X display, with its settings and
// session files in a folder of its own, for the tests that need windows
// framed, focused and activated as on the shop's desktop.

#include <QProcess>
#include <QTemporaryDir>

namespace quillo::test {

class Openbox {
public:
    ~Openbox();
    // Starts it; the reason to skip when there is no X display or no
    // openbox, else empty. Once it returns, openbox is running.
    QString start();

private:
    // Whether a window manager has taken over the display.
    static bool managing();

    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace quillo::test
