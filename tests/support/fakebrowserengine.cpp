/*
 * navigate and stop log a line and set loading; the page itself changes in arrive, before the
 * events, so their handlers can read it.
 */
#include "fakebrowserengine.h"

using namespace Qt::StringLiterals;

namespace quillo::test {

void FakeBrowserEngine::navigate(const QString& text) {
    calls << u"navigate "_s + text;
    loading = true;
}

void FakeBrowserEngine::stop() {
    calls << u"stop"_s;
    loading = false;
}

void FakeBrowserEngine::arrive(const QString& at, const QString& title) {
    loading = false;
    address = at;
    name = title;
    raiseNavigateComplete();
    raiseDownloadComplete();
}

} // namespace quillo::test
