#pragma once
// The page display behind the home page browser window. The window only
// calls these operations and listens to the two completion events; the real
// engine lives in a plugin that is loaded on first use, a fake drives the
// window in tests.

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

namespace quillo {

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    // The page display; the window embeds it. The engine owns it.
    virtual QWidget* widget() = 0;

    // Starts loading the address as text and returns at once.
    virtual void navigate(const QString& address) = 0;
    // Each does nothing when there is nowhere to go.
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void refresh() = 0;
    virtual void goHome() = 0;
    virtual void goSearch() = 0;
    virtual void stop() = 0;

    // Whether a page is still loading.
    virtual bool busy() const = 0;
    // The current page's title, for display.
    virtual QString locationName() const = 0;
    // The current page's address as text.
    virtual QString locationUrl() const = 0;

    // The window sets these once; the engine calls them on the UI thread.
    // Download complete: a load has ended, whether it finished, failed or
    // was stopped.
    std::function<void()> onDownloadComplete;
    // Navigate complete: a page has arrived at its (final) address.
    std::function<void()> onNavigateComplete;

protected:
    void raiseDownloadComplete() {
        if (onDownloadComplete)
            onDownloadComplete();
    }
    void raiseNavigateComplete() {
        if (onNavigateComplete)
            onNavigateComplete();
    }
};

// The root object of an engine plugin.
class BrowserEngineFactory {
public:
    virtual ~BrowserEngineFactory() = default;
    // A new engine, or null when the engine cannot start.
    virtual std::unique_ptr<BrowserEngine> createEngine() = 0;
};

} // namespace quillo

#define QUILLO_BROWSER_ENGINE_FACTORY_IID "org.quillo.BrowserEngineFactory/1.0"
Q_DECLARE_INTERFACE(quillo::BrowserEngineFactory, QUILLO_BROWSER_ENGINE_FACTORY_IID)
