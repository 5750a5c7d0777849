#pragma once
// Opens home page browser windows: each call a new, independent window on
// the start address, shown maximised and not modal. The windows outlive the
// screen that opened them and go when the opener does (at program end).

#include "browser/browserengine.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace quillo {

class MessageService;
class frmBrowser;

// Gives a new engine for each window, or null when there is none.
using BrowserEngineSource = std::function<std::unique_ptr<BrowserEngine>()>;

class HomePageOpener {
public:
    HomePageOpener(MessageService& messages, QString startingAddress, BrowserEngineSource engines);
    ~HomePageOpener();
    HomePageOpener(const HomePageOpener&) = delete;
    HomePageOpener& operator=(const HomePageOpener&) = delete;

    // A new window, or a notice that the browser is not available.
    void open();

    // The start address the build was configured with.
    static QString defaultStartingAddress();

private:
    MessageService& m_messages;
    QString m_startingAddress;
    BrowserEngineSource m_engines;
    QList<QPointer<frmBrowser>> m_windows;
};

// The settings screen's "Home Page": the engine plugin, loaded on the first
// call, and the build's start address.
std::function<void()> homePageOpener(MessageService& messages);

} // namespace quillo
