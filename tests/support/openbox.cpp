#include "openbox.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace quillo::test {

Openbox::~Openbox() {
    if (m_process.state() == QProcess::NotRunning)
        return;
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
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(variable), m_home.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(openbox, {u"--sm-disable"_s});
    if (!m_process.waitForStarted())
        return u"openbox does not start: "_s + m_process.errorString();
    // Running once it activates a window of its own.
    QWidget probe;
    probe.show();
    if (!QTest::qWaitForWindowActive(&probe, 10000))
        return u"openbox takes in no window"_s;
    return {};
}

} // namespace quillo::test
