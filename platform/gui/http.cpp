#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <exception>
#include <memory>

#include "platform/gui/services.h"
#include "platform/rt/text.h"

namespace gui {

namespace {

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

        // A manager per request with no cache attached: nothing is ever served from a cache.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(rt::ToUnicode(url), QUrl::TolerantMode));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        if (timeoutMs > 0) request.setTransferTimeout(timeoutMs);

        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QEventLoop loop;
        std::exception_ptr failure;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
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

        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        result.body.assign(body.constData(), size_t(body.size()));
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            result.error = "time-out";
        } else if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString().toStdString();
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

} // namespace gui
