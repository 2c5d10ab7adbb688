#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests: answers every request with a fixed
// status and body, or never answers at all (to test timeouts).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace whtest {

class TinyHttpServer {
  public:
    /// status 0: accept connections but never answer.
    TinyHttpServer(int status, std::string body);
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
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace whtest
