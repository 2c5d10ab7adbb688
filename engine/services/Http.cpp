#include "engine/services/Http.h"

#include "engine/services/ServiceSettings.h"

#include <curl/curl.h>

#include <mutex>

namespace wh {
namespace {
struct Sink {
    std::string* out;
    size_t max;
    bool overflow = false;
};

size_t Write(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    size_t len = size * n;
    if (s->out->size() + len > s->max) {
        s->overflow = true;
        return 0;  // aborts the transfer
    }
    s->out->append(data, len);
    return len;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResult Perform(const std::string& url, const std::string* postBody, const std::string& type,
                   double timeoutSeconds, size_t maxBytes) {
    GlobalInit();
    HttpResult r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = "cannot start a transfer";
        return r;
    }
    Sink sink{&r.body, maxBytes};
    long ms = long(timeoutSeconds * 1000.0);
    if (ms < 1) ms = 1;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl 7.85 and later (Debian 12 has 7.88) name the protocols in a text.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(url));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: safe on workers
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_slist* headers = nullptr;
    if (postBody) {
        headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
    }
    CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (sink.overflow) {
        r.error = "the response is too large";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timed out";
    } else if (rc != CURLE_OK) {
        r.error = curl_easy_strerror(rc);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return r;
}
}  // namespace

const char* RedirectProtocols(const std::string& url) {
    // A redirect from https to http would send the request, and take the answer, in clear.
    return AddressScheme(url) == "https" ? "https" : "http,https";
}

HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    return Perform(url, nullptr, {}, timeoutSeconds, maxBytes);
}

HttpResult HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                    double timeoutSeconds) {
    return Perform(url, &body, contentType, timeoutSeconds, 1 << 16);
}

}  // namespace wh
