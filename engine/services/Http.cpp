#include "engine/services/Http.h"

#include "engine/core/LazyLibrary.h"
#include "engine/services/ServiceSettings.h"

#include <curl/curl.h>

namespace wh {
namespace {
// libcurl is opened at the first request, so a run with no remote address never maps it nor
// the TLS, Kerberos and LDAP libraries it pulls in. Its functions are called through these
// pointers (curl.h's type-checking macros do not apply to them).
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  // why it cannot be used; "" when every function is there
};

// Opened and initialised once, on the first request's worker.
const Curl& Api() {
    static const Curl api = [] {
        static LazyLibrary lib(WORDHOOK_CURL_SONAME);
        Curl c;
        auto get = [&]<class F>(F*& f, const char* name) { f = lib.Function<F>(name); };
        get(c.globalInit, "curl_global_init");
        get(c.easyInit, "curl_easy_init");
        get(c.setopt, "curl_easy_setopt");
        get(c.perform, "curl_easy_perform");
        get(c.getinfo, "curl_easy_getinfo");
        get(c.strerror, "curl_easy_strerror");
        get(c.cleanup, "curl_easy_cleanup");
        get(c.slistAppend, "curl_slist_append");
        get(c.slistFreeAll, "curl_slist_free_all");
        if (!c.globalInit || !c.easyInit || !c.setopt || !c.perform || !c.getinfo || !c.strerror ||
            !c.cleanup || !c.slistAppend || !c.slistFreeAll)
            c.error = "no HTTP client: " + lib.Error();
        else
            c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return api;
}

struct Sink {
    std::string* out;
    size_t max;
    bool overflow = false;
};

// Refuses a whole chunk when it would pass the limit: with max 100 and 90 bytes held, 20 more
// abort the transfer and the 90 stay in the body.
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

HttpResult Perform(const std::string& url, const std::string* postBody, const std::string& type,
                   double timeoutSeconds, size_t maxBytes) {
    const Curl& curl = Api();
    HttpResult r;
    if (!curl.error.empty()) {
        r.error = curl.error;
        return r;
    }
    CURL* c = curl.easyInit();
    if (!c) {
        r.error = "cannot start a transfer";
        return r;
    }
    Sink sink{&r.body, maxBytes};
    long ms = long(timeoutSeconds * 1000.0);
    if (ms < 1) ms = 1;
    curl.setopt(c, CURLOPT_URL, url.c_str());
    curl.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl 7.85 and later (Debian 12 has 7.88) name the protocols in a text.
    curl.setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(url));
    curl.setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl.setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl.setopt(c, CURLOPT_TIMEOUT_MS, ms);
    curl.setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl.setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: safe on workers
    curl.setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl.setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_slist* headers = nullptr;
    if (postBody) {
        headers = curl.slistAppend(headers, ("Content-Type: " + type).c_str());
        curl.setopt(c, CURLOPT_HTTPHEADER, headers);
        curl.setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl.setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
    }
    CURLcode rc = curl.perform(c);
    curl.getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (sink.overflow) {
        r.error = "the response is too large";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timed out";
    } else if (rc != CURLE_OK) {
        r.error = curl.strerror(rc);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    curl.slistFreeAll(headers);
    curl.cleanup(c);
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
