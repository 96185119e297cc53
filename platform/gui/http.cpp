#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/gui/services.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

// What Qt may hold of a body beyond what has been read out, so that the count of bytes read
// bounds the memory a download takes.
constexpr qint64 kReadBufferBytes = 256 * 1024;

HttpLimits g_limits;

// Why a redirect may not be followed, empty when it may: it stays on the web and never goes
// from https down to http.
std::string Refused(const QUrl& from, const QUrl& to) {
    const std::string target = rt::FromUnicode(to.toString());
    if (!IsWebAddress(target)) return "redirect refused: " + target + " is not an http or https address";
    if (from.scheme() == "https" && to.scheme() == "http") return "redirect refused: from https to http";
    return {};
}

class QtHttp : public HttpService {
  public:
    HttpResult Get(std::string_view url, int timeoutMs, const HttpProgress& progress) override {
        HttpResult result;
        if (!IsWebAddress(url)) {
            result.error = "not an http or https address";
            return result;
        }
        // A timer or menu handler that runs inside the wait below must not start a second download.
        if (busy_) {
            result.error = "busy: another download is running";
            return result;
        }
        busy_ = true;
        struct Clear {
            bool& flag;
            ~Clear() { flag = false; }
        } clear{busy_};
        const HttpLimits limits = g_limits;

        // A manager per request with no cache attached: nothing is ever served from a cache.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(rt::ToUnicode(url), QUrl::TolerantMode));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        // The caller's time-out bounds the whole transfer, not only a silence: an answer that
        // trickles in must not hold the window longer than a silent one.
        const int deadlineMs = timeoutMs > 0 ? std::min(timeoutMs, limits.deadlineMs) : limits.deadlineMs;

        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        reply->setReadBufferSize(kReadBufferBytes);
        QEventLoop loop;
        std::exception_ptr failure;
        std::string stopped; // why the download was ended here, when it was
        QByteArray body;
        auto stop = [&](std::string why) {
            if (stopped.empty()) stopped = std::move(why);
            if (!reply->isFinished()) reply->abort();
        };
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        auto take = [&] {
            body += reply->readAll();
            if (body.size() > limits.maxBytes)
                stop("too large: more than " + std::to_string(limits.maxBytes) + " bytes");
        };
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
        int redirects = 0;
        QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
            const std::string refused = Refused(reply->url(), to);
            if (!refused.empty()) {
                stop(refused);
                return;
            }
            ++redirects;
            emit reply->redirectAllowed();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        // Precise: callers count whole transfers against their own time, and a coarse timer may
        // fire 5% early.
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            stop("time-out: not complete within " + std::to_string(deadlineMs) + " ms");
        });
        deadline.start(deadlineMs);
        if (progress) {
            QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                             [&](qint64 received, qint64 total) {
                                 try {
                                     progress(received, total);
                                 } catch (...) {
                                     failure = std::current_exception();
                                     reply->abort();
                                 }
                             });
        }
        if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (failure) std::rethrow_exception(failure);

        if (reply->isOpen()) take();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!stopped.empty()) {
            result.error = stopped;
            return result;
        }
        result.body.assign(body.constData(), size_t(body.size()));
        if (reply->error() != QNetworkReply::NoError) {
            // Qt itself ends a redirect to a scheme it has no transport for; say what was refused.
            const QByteArray location = reply->rawHeader("Location");
            const std::string refused =
                location.isEmpty() ? std::string() : Refused(reply->url(), reply->url().resolved(QUrl(location)));
            result.error = refused.empty() ? rt::FromUnicode(reply->errorString()) : refused;
        } else if (redirects > 0 && (result.status < 200 || (result.status >= 300 && result.status <= 399))) {
            // Qt may end a redirect loop itself, without an error and with no final answer.
            result.error = "too many redirects";
        } else if (result.status < 200 || result.status > 299) {
            result.error = "HTTP status " + std::to_string(result.status);
        } else {
            result.ok = true;
        }
        return result;
    }

  private:
    bool busy_ = false;
};

} // namespace

HttpService& RealHttp() {
    static QtHttp real;
    return real;
}

std::string RefusedRedirect(std::string_view from, std::string_view to) {
    return Refused(QUrl(rt::ToUnicode(from), QUrl::TolerantMode), QUrl(rt::ToUnicode(to), QUrl::TolerantMode));
}

HttpLimits SetHttpLimits(HttpLimits limits) {
    std::swap(g_limits, limits);
    return limits;
}

} // namespace gui
