// A small HTTP server on 127.0.0.1 for tests: an ephemeral port, a thread that answers each
// request from a script by path, at most maxRequests requests, stopped when destroyed. Besides
// whole answers it can redirect, stream without end, drip a body slowly and send a body without a
// length that ends where the connection closes.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LocalHttpServer {
  public:
    struct Answer {
        Answer(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
        static Answer Redirect(int status, std::string location);
        // Bytes without end and with no length, until the client leaves.
        static Answer Endless();
        // The body one byte at a time, msApart apart.
        static Answer Drip(std::string body, int msApart);
        // HTTP/1.0 with no length: the body is what comes before the connection closes.
        static Answer Unsized(std::string body);

        int status;
        std::string body;
        std::string location; // a Location header
        bool endless = false;
        int dripMs = 0;
        bool unsized = false;
    };
    explicit LocalHttpServer(int maxRequests = 64);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return listenFd_ >= 0; }
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // Answers for a path in turn; the last one repeats. Unknown paths get 404.
    void Script(const std::string& path, std::vector<Answer> answers);
    int Hits(const std::string& path) const;

  private:
    void Serve();
    void Handle(int fd);
    static bool Send(int fd, const char* data, size_t size);

    int listenFd_ = -1;
    int port_ = 0;
    int maxRequests_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> answers_;
    std::map<std::string, int> hits_;
    std::thread thread_;
};

} // namespace testsupport
