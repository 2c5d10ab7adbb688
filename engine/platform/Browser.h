#pragma once
// Opening a web page in the system's browser, through SDL's URL opener (which starts the
// desktop's handler with the address as one argument, never through a shell).
#include <string>

namespace wh {

/// Hands `url` to the system's URL opener; call on the main thread of a windowed run. Only
/// http and https addresses are passed on. False, with a warning line, when the opener
/// refuses or fails; true means a handler was started, not that the page loaded.
bool OpenInBrowser(const std::string& url);

}  // namespace wh
