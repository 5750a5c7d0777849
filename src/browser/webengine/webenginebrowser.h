#pragma once
// The browser engine on Qt WebEngine: a QWebEngineView with a profile of its
// own that keeps nothing on disk, since the browser window stores nothing.

#include "browser/browserengine.h"

#include <QUrl>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace quillo {

class WebEngineBrowser final : public BrowserEngine {
public:
    // home and search are the pages of the "Home" and "Search" buttons.
    WebEngineBrowser(QUrl home, QUrl search);
    ~WebEngineBrowser() override;

    QWidget* widget() override;
    void navigate(const QString& address) override;
    void goBack() override;
    void goForward() override;
    void refresh() override;
    void goHome() override;
    void goSearch() override;
    void stop() override;
    bool busy() const override;
    QString locationName() const override;
    QString locationUrl() const override;

private:
    void load(const QUrl& url);

    QUrl m_home;
    QUrl m_search;
    // Declared before the view: the view's page must go before its profile.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    // From the request until the end of the load has been reported. The
    // page itself counts as loading only a while after load() returns, and
    // stops counting before loadFinished arrives.
    bool m_loading = false;
};

} // namespace quillo
