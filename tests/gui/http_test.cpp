/*
 * Calls the blocking Http().Get against servers on the loopback address and checks its result. It
 * checks that ok is set only for 2xx, and checks the status, the whole body, and the error text
 * for time-outs, size limits, redirects, schemes and re-entry. TestServer answers on the event
 * loop that Get runs while it waits, so it serves only during a Get. LocalHttpServer streams from
 * its own thread and serves the limit and redirect tests. HttpLimitsOverride lowers the size or
 * deadline bound for the Get calls that follow it.
 */
#include "platform/gui/services.h"
#include "platform/gui/test_doubles.h"
#include "tests/support/local_http_server.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace gui;

// A small HTTP server on 127.0.0.1, served by the event loop that the blocking Get runs.
class TestServer {
  public:
    // Port 0 lets the system pick a free port, which Url reads back. Each connection keeps its
    // bytes in a shared buffer until the blank line that ends the headers. Then the second
    // space-separated word of the request line, the path, picks the answer.
    TestServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n")) return;
                    const QByteArray path = buffer->split(' ').value(1);
                    Answer(s, path);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    // Counts every request whose headers arrived, including the unanswered /silent ones; /count
    // answers with this number.
    int requests = 0;

  private:
    // Unknown paths get 404. Every answer allows an hour of caching and closes the connection
    // after the write, so the end of the body is also the end of the connection.
    void Answer(QTcpSocket* s, const QByteArray& path) {
        ++requests;
        if (path == "/silent") return; // never answers
        QByteArray status = "200 OK", body;
        if (path == "/ok")
            body = "hello";
        else if (path == "/big")
            body = QByteArray(3'000'000, 'x') + "end";
        else if (path == "/count")
            body = QByteArray::number(requests);
        else if (path == "/created")
            status = "201 Created", body = "made";
        else if (path == "/moved")
            status = "304 Not Modified";
        else
            status = "404 Not Found", body = "nope";
        QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nCache-Control: max-age=3600\r\nConnection: close\r\n\r\n";
        s->write(head + body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
};

TEST(Http, WholeBodyOfA2xxAnswer) {
    TestServer server;
    HttpResult r = Http().Get(server.Url("/ok"), 5000);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    r = Http().Get(server.Url("/created"), 5000);
    EXPECT_TRUE(r.ok) << "any 2xx succeeds";
}

TEST(Http, Non2xxIsAFailure) {
    TestServer server;
    const HttpResult r = Http().Get(server.Url("/missing"), 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.error.empty());
    // A 304 answer carries no Location, so Get has nowhere to go and reports failure.
    EXPECT_FALSE(Http().Get(server.Url("/moved"), 5000).ok) << "3xx without a place to go fails";
}

TEST(Http, SilentServerTimesOut) {
    TestServer server;
    const HttpResult r = Http().Get(server.Url("/silent"), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "time-out: not complete within 300 ms");
}

TEST(Http, LargeBodyArrivesWholeWithProgress) {
    TestServer server;
    int64_t last = -1, total = 0;
    int calls = 0;
    // The body is 3,000,000 x's plus "end", 3,000,003 bytes. The last progress call must report
    // all of it, and the announced total must be the same.
    const HttpResult r = Http().Get(server.Url("/big"), 5000, [&](int64_t received, int64_t of) {
        EXPECT_GE(received, last) << "progress only grows";
        last = received;
        total = of;
        ++calls;
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), 3'000'003u);
    EXPECT_EQ(r.body.substr(r.body.size() - 3), "end");
    EXPECT_GE(calls, 1);
    EXPECT_EQ(last, 3'000'003);
    EXPECT_EQ(total, 3'000'003);
}

TEST(Http, NeverServedFromACache) {
    TestServer server;
    const HttpResult a = Http().Get(server.Url("/count"), 5000);
    const HttpResult b = Http().Get(server.Url("/count"), 5000);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NE(a.body, b.body) << "the second request reached the server despite max-age";
    EXPECT_EQ(server.requests, 2);
}

TEST(Http, CannotBeReenteredWhileRunning) {
    TestServer server;
    HttpResult inner;
    bool tried = false;
    // The progress callback runs inside the outer Get's wait and starts a second Get once. That
    // call fails with an error naming busy, while the outer one still completes.
    const HttpResult outer = Http().Get(server.Url("/big"), 5000, [&](int64_t, int64_t) {
        if (tried) return;
        tried = true;
        inner = Http().Get(server.Url("/ok"), 5000); // as a timer handler inside the wait would
    });
    EXPECT_TRUE(outer.ok) << outer.error;
    ASSERT_TRUE(tried);
    EXPECT_FALSE(inner.ok);
    EXPECT_NE(inner.error.find("busy"), std::string::npos) << inner.error;
    EXPECT_TRUE(Http().Get(server.Url("/ok"), 5000).ok) << "free again afterwards";
}

// The bounds, against a server that streams on its own thread while the Get waits.
using testsupport::LocalHttpServer;
// 1 << 20 is 1,048,576, the number that the size error quotes.
constexpr int64_t kSmallLimit = 1 << 20;

TEST(Http, EndlessBodyIsCutJustPastTheSizeLimit) {
    LocalHttpServer server;
    server.Script("/endless", {LocalHttpServer::Answer::Endless()});
    HttpLimitsOverride limits({kSmallLimit, kHttpDeadlineMs});
    int64_t received = 0;
    const HttpResult r =
        Http().Get(server.Url("/endless"), 5000, [&](int64_t got, int64_t) { received = got; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "too large: more than 1048576 bytes");
    EXPECT_TRUE(r.body.empty());
    EXPECT_GT(received, kSmallLimit);
    // Reading may run up to a further 1 MiB past the limit before the Get stops, and the failed
    // result carries no body.
    EXPECT_LE(received, kSmallLimit + 1024 * 1024) << "read on past the limit";
    EXPECT_EQ(Http().Get(server.Url("/none"), 5000).status, 404) << "the server saw the connection end";
}

// A byte every 20 ms is never a silence, but the whole answer needs 3 s: the caller's time-out and
// the deadline bound each end it however the bytes arrive.
TEST(Http, SlowDripEndsAtTheTimeOutOrTheDeadline) {
    LocalHttpServer server;
    // 150 bytes at one per 20 ms take 3 s. Each row lets a different bound end the transfer at 300
    // ms, so both rows give the same error text and fewer than 150 bytes.
    server.Script("/drip", {LocalHttpServer::Answer::Drip(std::string(150, 'd'), 20)});
    const struct {
        const char* name;
        int timeoutMs;
        HttpLimits limits;
    } rows[] = {
        {"the caller's time-out", 300, {kHttpMaxBytes, kHttpDeadlineMs}},
        {"the deadline bound", 5000, {kHttpMaxBytes, 300}},
    };
    for (const auto& row : rows) {
        HttpLimitsOverride limits(row.limits);
        int64_t received = 0;
        const HttpResult r =
            Http().Get(server.Url("/drip"), row.timeoutMs, [&](int64_t got, int64_t) { received = got; });
        EXPECT_FALSE(r.ok) << row.name;
        EXPECT_EQ(r.error, "time-out: not complete within 300 ms") << row.name;
        EXPECT_LT(received, 150) << row.name;
    }
}

TEST(Http, RedirectsStayOnTheWeb) {
    LocalHttpServer server;
    server.Script("/ok", {{200, "hello"}});
    const struct {
        const char* name;
        std::string location;
        const char* error; // nullptr: the redirect is followed
    } rows[] = {
        {"to the same server", server.Url("/ok"), nullptr},
        {"relative", "/ok", nullptr},
        {"to a local file", "file:///etc/passwd", "not an http or https address"},
        {"to ftp", "ftp://127.0.0.1/data.txt", "not an http or https address"},
        {"to itself, again and again", "/moved", "too many redirects"},
    };
    for (const auto& row : rows) {
        // Each row rescripts /moved with a 302 to the row's location. In the last row /moved
        // points at itself, so Get follows the loop until its redirect count runs out.
        server.Script("/moved", {LocalHttpServer::Answer::Redirect(302, row.location)});
        const HttpResult r = Http().Get(server.Url("/moved"), 5000);
        EXPECT_EQ(r.ok, !row.error) << row.name << ": " << r.error;
        EXPECT_EQ(r.body, row.error ? "" : "hello") << row.name;
        if (row.error) {
            EXPECT_NE(r.error.find(row.error), std::string::npos) << r.error;
        }
    }

    // The rule on its own, for the https addresses the local server cannot serve (it has no TLS).
    const struct {
        const char* name;
        const char* from;
        const char* to;
        bool refused;
    } rules[] = {
        {"https down to http", "https://data.example/a.txt", "http://data.example/a.txt", true},
        {"letter case of the schemes", "HTTPS://data.example/a.txt", "Http://data.example/a.txt", true},
        {"http up to https", "http://data.example/a.txt", "https://data.example/a.txt", false},
        {"https to https", "https://data.example/a.txt", "https://mirror.example/b.txt", false},
        {"http to http", "http://data.example/a.txt", "http://mirror.example/b.txt", false},
        {"https to a local file", "https://data.example/a.txt", "file:///etc/passwd", true},
    };
    // RefusedRedirect returns an empty string for an allowed redirect and the reason otherwise.
    // Schemes compare regardless of letter case. Among these rows, only a move from https to a
    // scheme other than https is refused.
    for (const auto& row : rules)
        EXPECT_EQ(RefusedRedirect(row.from, row.to).empty(), !row.refused)
            << row.name << ": " << RefusedRedirect(row.from, row.to);
}

TEST(Http, OnlyHttpAndHttps) {
    // A file address fails, and the body stays empty.
    const HttpResult r = Http().Get("file:///etc/passwd", 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
}

} // namespace
