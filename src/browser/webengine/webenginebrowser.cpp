#include "webenginebrowser.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace quillo {

WebEngineBrowser::WebEngineBrowser(QUrl home, QUrl search)
    : m_home(std::move(home)), m_search(std::move(search)),
      m_profile(std::make_unique<QWebEngineProfile>()), // off the record
      m_view(std::make_unique<QWebEngineView>()) {
    m_view->setPage(new QWebEnginePage(m_profile.get(), m_view.get()));
    // Asking for the history sets the page up now, without loading anything.
    // The page draws through an OpenGL child that it makes then; made at the
    // first address instead, after the window is shown, it would make Qt
    // create the window anew, and the new one comes up unmaximised.
    m_view->history()->count();
    QObject::connect(m_view.get(), &QWebEngineView::loadStarted, m_view.get(),
                     [this] { m_loading = true; });
    QObject::connect(m_view.get(), &QWebEngineView::loadFinished, m_view.get(), [this](bool ok) {
        m_loading = false;
        // A load that failed or was stopped has not arrived anywhere.
        if (ok)
            raiseNavigateComplete();
        raiseDownloadComplete();
    });
}

WebEngineBrowser::~WebEngineBrowser() = default;

QWidget* WebEngineBrowser::widget() {
    return m_view.get();
}

void WebEngineBrowser::load(const QUrl& url) {
    if (!url.isValid())
        return;
    m_loading = true;
    m_view->load(url);
}

void WebEngineBrowser::navigate(const QString& address) {
    // Read the way an address bar reads it: "example.com" is a web address.
    load(QUrl::fromUserInput(address));
}

void WebEngineBrowser::goBack() {
    if (!m_view->history()->canGoBack())
        return;
    m_loading = true;
    m_view->back();
}

void WebEngineBrowser::goForward() {
    if (!m_view->history()->canGoForward())
        return;
    m_loading = true;
    m_view->forward();
}

void WebEngineBrowser::refresh() {
    if (m_view->url().isEmpty())
        return;
    m_loading = true;
    m_view->reload();
}

void WebEngineBrowser::goHome() {
    load(m_home);
}

void WebEngineBrowser::goSearch() {
    load(m_search);
}

void WebEngineBrowser::stop() {
    m_loading = false;
    m_view->stop();
}

bool WebEngineBrowser::busy() const {
    return m_loading;
}

QString WebEngineBrowser::locationName() const {
    return m_view->title();
}

QString WebEngineBrowser::locationUrl() const {
    return m_view->url().toString();
}

} // namespace quillo
