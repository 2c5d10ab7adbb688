// The browser build has no HTTP client of its own: the page's remote configuration is the
// packaged file, and an analytics collector address is kept for a later upload that never
// comes (the events stay in the store). Every request fails at once, saying so.
#include "engine/services/Http.h"

namespace wh {
namespace {
HttpResult Unavailable() {
    HttpResult r;
    r.error = "no HTTP client in the browser build";
    return r;
}
}  // namespace

HttpResult HttpGet(const std::string&, double, size_t) {
    return Unavailable();
}

HttpResult HttpPost(const std::string&, const std::string&, const std::string&, double) {
    return Unavailable();
}

}  // namespace wh
