#pragma once
// Small blocking HTTP(S) requests over libcurl, for worker threads only. Only http and
// https are allowed, also on redirects, and every request is bounded by a timeout.
#include <string>

namespace wh {

struct HttpResult {
    bool ok = false;    ///< transfer finished and the status was 2xx
    long status = 0;    ///< HTTP status, 0 when no response came
    std::string body;   ///< response body (capped at maxBytes)
    std::string error;  ///< why it failed, without the address
};

/// GET `url`; fails after `timeoutSeconds` or when the body exceeds `maxBytes`.
HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes = 1 << 20);
/// POST `body` with the given content type to `url`.
HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                    double timeoutSeconds);

}  // namespace wh
