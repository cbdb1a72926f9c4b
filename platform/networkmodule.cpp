// The network module (platform/modules.h): the HTTP client of services().httpGet over Qt
// Network, loaded at the first request so that a start does not load Qt Network.
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "platform/http.h"

namespace platform {

namespace {

// One manager for the run, made at the first request (nothing of Qt Network starts before),
// owned by the application so that it ends with it.
QNetworkAccessManager& manager() {
  static QPointer<QNetworkAccessManager> instance;
  if (!instance) {
    instance = new QNetworkAccessManager(QCoreApplication::instance());
  }
  return *instance;
}

// Whether `host` is one that $no_proxy exempts: "*", the host itself or a domain above it.
bool exemptFromProxy(const QString& host) {
  QString list = qEnvironmentVariable("no_proxy");
  if (list.isEmpty()) list = qEnvironmentVariable("NO_PROXY");
  for (QString entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    entry = entry.trimmed().toLower();
    if (entry == QLatin1String("*")) return true;
    if (entry.startsWith(QLatin1Char('.'))) entry.remove(0, 1);
    if (entry.isEmpty()) continue;
    if (host == entry || host.endsWith(QLatin1Char('.') + entry)) return true;
  }
  return false;
}

// The proxy of a request to `url`: $http_proxy ("[http://][user:password@]host[:port]", port
// 1080 when it names none), or none.
QNetworkProxy proxyFor(const QUrl& url) {
  const QString setting = qEnvironmentVariable("http_proxy").trimmed();
  if (setting.isEmpty() || exemptFromProxy(url.host().toLower()))
    return QNetworkProxy(QNetworkProxy::NoProxy);
  const QUrl proxy = QUrl::fromUserInput(
      setting.contains(QLatin1String("://")) ? setting : QStringLiteral("http://") + setting);
  if (!proxy.isValid() || proxy.host().isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
  return QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(),
                       static_cast<quint16>(proxy.port(1080)), proxy.userName(), proxy.password());
}

// Whether a finished reply is a whole answer of the server, whatever its status: transport,
// proxy and protocol failures are not.
bool wholeAnswer(QNetworkReply::NetworkError error) {
  const int code = static_cast<int>(error);
  return error == QNetworkReply::NoError || (code >= 201 && code <= 299) ||
         (code >= 401 && code <= 499);
}

// One GET under way: reads the body as it comes (up to the cap), watches the three time limits
// and hands the reply over once. It lives under the caller's context: when that goes, the
// transfer ends without an answer.
class Transfer : public QObject {
 public:
  Transfer(const HttpRequest& request, QObject* context, HttpDone done, const HttpLimits& limits)
      : QObject(context ? context : QCoreApplication::instance()),
        cap_(std::max<qsizetype>(request.bodyCap, 0)),
        done_(std::move(done)) {
    const int stall = limits.stallSeconds > 0 ? limits.stallSeconds : request.timeoutSeconds;

    const QUrl url(request.url);
    QNetworkRequest head(url);
    head.setRawHeader("Accept", "*/*");
    head.setRawHeader("Accept-Language", "en");
    // Asking for the body as it is keeps Qt from asking for gzip: the caps count the bytes
    // that arrive.
    head.setRawHeader("Accept-Encoding", "identity");
    head.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    head.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    head.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // One request per connection: a check asks once and is done, nothing stays open.
    head.setRawHeader("Connection", "close");
    head.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    head.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkAccessManager& net = manager();
    net.setProxy(proxyFor(url));
    reply_ = net.get(head);
    // Qt's network thread takes the body from the socket only while this buffer has room:
    // past the cap nothing more is read, and an endless body costs neither memory nor time.
    reply_->setReadBufferSize(std::max<qsizetype>(cap_, 1));

    arm(connect_, limits.connectSeconds);
    arm(stall_, stall);
    arm(total_, limits.totalSeconds);
    connect(reply_, &QNetworkReply::requestSent, this, [this] {
      connect_.stop();
      stall_.start();
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
      connect_.stop();
      stall_.start();
    });
    connect(reply_, &QNetworkReply::readyRead, this, &Transfer::read);
    connect(reply_, &QNetworkReply::finished, this, [this] {
      read();
      end(wholeAnswer(reply_->error()));
    });
  }

  ~Transfer() override {
    if (!reply_) return;
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }

 private:
  void arm(QTimer& timer, int seconds) {
    timer.setSingleShot(true);
    timer.setInterval(std::max(seconds, 1) * 1000);
    connect(&timer, &QTimer::timeout, this, [this] { end(false); });
    timer.start();
  }

  void read() {
    if (ended_ || !reply_) return;
    const qint64 available = reply_->bytesAvailable();
    if (available <= 0) return;
    stall_.start();
    const qsizetype room = cap_ - body_.size();
    body_ += reply_->read(std::min<qint64>(available, room));
    // Enough: stop reading; what arrived is the whole reply.
    if (body_.size() >= cap_) end(true);
  }

  void end(bool complete) {
    if (ended_) return;
    ended_ = true;
    connect_.stop();
    stall_.stop();
    total_.stop();
    HttpReply reply;
    reply.body = std::move(body_);
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    reply.status = complete && status.isValid() ? status.toInt() : 0;
    reply_->disconnect(this);
    if (!reply_->isFinished()) reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
    HttpDone done = std::move(done_);
    deleteLater();
    done(reply);
  }

  QNetworkReply* reply_ = nullptr;
  QTimer connect_, stall_, total_;
  QByteArray body_;
  qsizetype cap_;
  bool ended_ = false;
  HttpDone done_;
};

}  // namespace

}  // namespace platform

// The module's entry: starts one GET within `limits` (see platform::networkGet).
extern "C" Q_DECL_EXPORT void quorvane_network_get(const platform::HttpRequest& request,
                                                   QObject* context, platform::HttpDone done,
                                                   const platform::HttpLimits& limits) {
  new platform::Transfer(request, context, std::move(done), limits);
}
