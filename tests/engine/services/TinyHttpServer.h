#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests: answers every request with a fixed
// status and body (and a Location header, to redirect), or never answers at all (to test
// timeouts).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace whtest {

class TinyHttpServer {
  public:
    /// status 0: accept connections but never answer. A non-empty `location` is sent as the
    /// Location header (with a 3xx status, a redirect).
    TinyHttpServer(int status, std::string body, std::string location = {});
    ~TinyHttpServer();
    std::string Url(const std::string& path = "/") const;
    void SetStatus(int status) { status_ = status; }
    /// Bodies of the requests received so far.
    std::vector<std::string> Requests();

  private:
    void Serve();
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> status_;
    std::string body_;
    std::string location_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace whtest
