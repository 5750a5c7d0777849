/*
 * Builds a new WebEngineBrowser on each call from two build-time addresses and gives the caller
 * ownership.
 */
#include "webengineplugin.h"

#include "webenginebrowser.h"

namespace quillo {

std::unique_ptr<BrowserEngine> WebEnginePlugin::createEngine() {
    return std::make_unique<WebEngineBrowser>(QUrl(QStringLiteral(QUILLO_BROWSER_HOME_URL)),
                                              QUrl(QStringLiteral(QUILLO_BROWSER_SEARCH_URL)));
}

} // namespace quillo
