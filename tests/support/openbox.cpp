/*
 * Starts openbox as a child process and polls the X display until a window manager has announced
 * itself there. start hands back a reason as text, so the caller decides whether to skip.
 */
#include "openbox.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace quillo::test {

Openbox::~Openbox() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The process must be gone before the members are destroyed, since its settings folder goes
    // with them.
    m_process.terminate();
    m_process.waitForFinished();
}

QString Openbox::start() {
    if (QGuiApplication::platformName() != u"xcb"_s)
        return u"needs an X display: the test runs under xvfb-run (package xvfb)"_s;
    const QString openbox = QStandardPaths::findExecutable(u"openbox"_s);
    if (openbox.isEmpty())
        return u"needs the openbox window manager (package openbox)"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four point at the temporary folder, so the user's own openbox settings stay out of the
    // test.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(variable), m_home.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(openbox, {u"--sm-disable"_s});
    if (!m_process.waitForStarted())
        return u"openbox does not start: "_s + m_process.errorString();
    // Running once it says so on the root window, as window managers do;
    // windows shown from then on are framed, focused and activated by it.
    QDeadlineTimer deadline(10000);
    while (!managing()) {
        // An openbox that exits early ends the wait at once instead of using up the ten seconds.
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return u"openbox does not take over the display"_s;
        QTest::qWait(20);
    }
    return {};
}

bool Openbox::managing() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 asks for the atom only if it already exists, so polling does not create it; sizeof
        // counts the closing zero, hence the minus 1.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            found = property && xcb_get_property_value_length(property) > 0;
            std::free(property);
        }
        std::free(atom);
    }
    // xcb_connect returns an object even when it fails, so it is released on both paths.
    xcb_disconnect(connection);
    return found;
}

} // namespace quillo::test
