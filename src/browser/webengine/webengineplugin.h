#pragma once
// The root object of the Qt WebEngine plugin: makes one engine per browser
// window, with the Home and Search pages the build was configured with.

#include "browser/browserengine.h"

#include <QObject>

namespace quillo {

class WebEnginePlugin final : public QObject, public BrowserEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLO_BROWSER_ENGINE_FACTORY_IID)
    Q_INTERFACES(quillo::BrowserEngineFactory)
public:
    std::unique_ptr<BrowserEngine> createEngine() override;
};

} // namespace quillo
