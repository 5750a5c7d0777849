#pragma once
// What the browser engine needs from the process before the application
// object exists; the engine itself is loaded much later, on first use.

namespace quillo {

void prepareBrowserEngine();

} // namespace quillo
