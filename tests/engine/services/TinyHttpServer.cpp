/*
 * Answers HTTP requests with a canned response from one background thread on a loopback port. The
 * constructor binds and listens before it starts the thread, so the address is usable at once. The
 * thread handles one connection at a time: it reads the request, stores the body under the mutex,
 * replies and closes. The destructor raises the stop flag and joins the thread before closing the
 * listening socket that the thread polls.
 */
#include "TinyHttpServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace whtest {

TinyHttpServer::TinyHttpServer(int status, std::string body, std::string location)
    : status_(status), body_(std::move(body)), location_(std::move(location)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    // The port was left at 0, so the system picked a free one; it has to be read back for Url.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

TinyHttpServer::~TinyHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
}

std::string TinyHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TinyHttpServer::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TinyHttpServer::Serve() {
    std::vector<int> silent;
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // Waiting at most 20 ms lets an idle loop notice the stop flag soon.
        if (::poll(&p, 1, 20) <= 0) continue;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        if (status_ == 0) {
            silent.push_back(c);  // keep it open and say nothing
            continue;
        }
        std::string req;
        char buf[4096];
        size_t want = std::string::npos;
        while (true) {
            pollfd q{c, POLLIN, 0};
            // Two seconds without data end the reading, and whatever has arrived is still recorded
            // and answered.
            if (::poll(&q, 1, 2000) <= 0) break;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            req.append(buf, size_t(n));
            size_t end = req.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (want == std::string::npos) {
                size_t cl = req.find("Content-Length: ");
                // The full size is the header end, plus 4 for the blank line, plus the declared
                // length: headers ending at 100 with a length of 5 give 109. Without that header
                // the body counts as empty.
                want = end + 4 + (cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16)));
            }
            if (req.size() >= want) break;
        }
        size_t end = req.find("\r\n\r\n");
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(end == std::string::npos ? "" : req.substr(end + 4));
        }
        std::string resp = "HTTP/1.1 " + std::to_string(status_.load()) +
                           " X\r\nContent-Length: " + std::to_string(body_.size()) +
                           (location_.empty() ? "" : "\r\nLocation: " + location_) +
                           "\r\nConnection: close\r\n\r\n" + body_;
        ::send(c, resp.data(), resp.size(), MSG_NOSIGNAL);
        ::close(c);
    }
    // Silent connections close only at shutdown, since an earlier close would end the client's
    // wait before its timeout.
    for (int c : silent) ::close(c);
}

}  // namespace whtest
