#pragma once
// Small blocking HTTP(S) requests over libcurl, for worker threads only. Only http and
// https are allowed, also on redirects; a request to an https address follows redirects to
// https addresses only, never down to plain http. Every request is bounded by a timeout.
#include <string>

namespace wh {

struct HttpResult {
    bool ok = false;    ///< transfer finished and the status was 2xx
    long status = 0;    ///< HTTP status, 0 when no response came
    std::string body;   ///< response body (capped at maxBytes)
    std::string error;  ///< why it failed, without the address
};

/// The protocols a request to `url` may be redirected to, in libcurl's list form: "https"
/// for an https address (any case), else "http,https".
const char* RedirectProtocols(const std::string& url);
/// GET `url`; fails after `timeoutSeconds` or when the body exceeds `maxBytes`.
HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes = 1 << 20);
/// POST `body` with the given content type to `url`.
HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                    double timeoutSeconds);

}  // namespace wh
