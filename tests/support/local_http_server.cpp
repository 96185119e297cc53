/*
 * Runs a scripted HTTP server on the loopback interface for tests. The constructor binds an
 * ephemeral port and starts one thread running Serve. Serve accepts connections one at a time and
 * passes each to Handle. Handle reads the request, takes the next scripted Answer for its path
 * under mutex_, and writes the head and then the body in the shape the Answer asks for. The
 * destructor sets stop_, which Serve and the streaming loops in Handle check, then joins the
 * thread.
 */
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

LocalHttpServer::LocalHttpServer(int maxRequests) : maxRequests_(maxRequests) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // On any failure listenFd_ stays -1, so Running() reports false and no thread is started.
    if (listenFd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back the one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    // The thread is started last, after port_ is set, so Url() is correct from the moment the
    // constructor returns.
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // stop_ must be set before join: Serve wakes from poll at least every 50 ms and sees it, and
    // streaming answers stop between sends.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

LocalHttpServer::Answer LocalHttpServer::Answer::Redirect(int status, std::string location) {
    Answer a(status);
    a.location = std::move(location);
    return a;
}

LocalHttpServer::Answer LocalHttpServer::Answer::Endless() {
    Answer a;
    a.endless = true;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::Answer::Drip(std::string body, int msApart) {
    Answer a(200, std::move(body));
    a.dripMs = msApart;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::Answer::Unsized(std::string body) {
    Answer a(200, std::move(body));
    a.unsized = true;
    return a;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Script(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::deque<Answer>(answers.begin(), answers.end());
}

int LocalHttpServer::Hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LocalHttpServer::Serve() {
    int served = 0;
    // After maxRequests_ accepted connections the thread ends, and later clients are never
    // answered.
    while (!stop_ && served < maxRequests_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout keeps the loop from blocking in accept, so a set stop_ is noticed
        // promptly.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++served;
        Handle(fd);
        ::close(fd);
    }
}

void LocalHttpServer::Handle(int fd) {
    // Two-second receive and send timeouts keep a silent or stalled client from holding the single
    // serving thread forever.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buffer[2048];
    // Only the head is read, up to the blank line or about 64 KiB; any request body is ignored.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    // The path is the text between the first and second spaces of the request line, for example
    // "/a" from "GET /a HTTP/1.1".
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Answer answer{404, "not found"};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every request is counted, scripted or not, so Hits also sees requests that got the 404.
        ++hits_[path];
        auto it = answers_.find(path);
        if (it != answers_.end() && !it->second.empty()) {
            answer = it->second.front();
            // The last scripted answer is never popped, so it repeats for every later request to
            // that path.
            if (it->second.size() > 1) it->second.pop_front();
        }
    }
    // Unsized answers use HTTP/1.0 and carry no Content-Length, so the body ends only when the
    // connection closes.
    std::string head = std::string(answer.unsized ? "HTTP/1.0 " : "HTTP/1.1 ") +
                       std::to_string(answer.status) + " X\r\nContent-Type: text/plain\r\n";
    if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
    if (!answer.endless && !answer.unsized)
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!Send(fd, head.data(), head.size())) return;
    if (answer.endless) {
        const std::string block(64 * 1024, 'x');
        while (!stop_ && Send(fd, block.data(), block.size())) {
        }
    } else if (answer.dripMs > 0) {
        for (size_t i = 0; i < answer.body.size() && !stop_; ++i) {
            // The pause comes before each byte, so even the first byte arrives msApart late.
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.dripMs));
            if (!Send(fd, answer.body.data() + i, 1)) return;
        }
    } else {
        Send(fd, answer.body.data(), answer.body.size());
    }
}

bool LocalHttpServer::Send(int fd, const char* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a write to a closed client into a failed return instead of a SIGPIPE.
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace testsupport
