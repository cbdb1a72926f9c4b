// The network module (platform/modules.h): the HTTP client of services().httpGet over Qt
// Network, loaded at the first request so that a start does not load Qt Network.
#include <dirent.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <type_traits>
#include <utility>

#include "platform/http.h"
#include "platform/kept.h"

namespace platform {

namespace {

// One manager for the run, made at the first request (nothing of Qt Network starts before),
// owned by the application so that it ends with it.
QNetworkAccessManager& manager() {
  static Kept<QPointer<QNetworkAccessManager>> instance;
  if (!*instance) *instance = new QNetworkAccessManager(QCoreApplication::instance());
  return **instance;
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

// The most a response head may take: its status line and header lines together.
constexpr qint64 kHeadCap = 16 * 1024;
// What Qt may read from a connection ahead of the head it is parsing (its socket buffer when
// it reads through a proxy; nothing on a direct connection, which it reads a byte at a time).
constexpr qint64 kReadAhead = 64 * 1024;
// How often the bytes taken by a head still under way are looked at.
constexpr int kHeadWatchMs = 20;

// The TCP connection of one request, found among the process's open files once the request is
// on its way. Qt Network reads a response head on a thread of its own, without a limit, and
// while the bytes keep coming it never returns to take an abort: a server sending header lines
// without end would keep that thread busy and its memory growing for as long as it sends, and
// hold up the end of the run. The connection's own counters show how much Qt has taken from it,
// and cutting the connection ends Qt's reading at its next byte.
class Connection {
 public:
  Connection() = default;
  ~Connection() { release(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool found() const { return fd_ >= 0; }

  // Looks for the TCP connection to `port` of `peer` (of any address when it is null) that no
  // other request holds.
  void find(const QHostAddress& peer, quint16 port) {
    if (found()) return;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
      char* end = nullptr;
      const long fd = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || fd == ::dirfd(dir)) continue;
      struct stat st {};
      if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
      if (held().count({st.st_dev, st.st_ino})) continue;
      if (!connectedTo(static_cast<int>(fd), peer, port)) continue;
      fd_ = static_cast<int>(fd);
      device_ = st.st_dev;
      inode_ = st.st_ino;
      held().insert({device_, inode_});
      break;
    }
    ::closedir(dir);
  }

  // The bytes Qt has read from the connection so far; -1 when that is not known.
  qint64 taken() const {
    if (!stillOurs()) return -1;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
      return -1;
    int unread = 0;
    if (::ioctl(fd_, SIOCINQ, &unread) != 0) return -1;
    return static_cast<qint64>(info.tcpi_bytes_received) - unread;
  }

  // Resets the connection: the server gets a reset, what was not read yet is dropped, and Qt's
  // next read fails.
  void cut() {
    if (stillOurs()) {
      sockaddr unspecified{};
      unspecified.sa_family = AF_UNSPEC;
      ::connect(fd_, &unspecified, sizeof unspecified);
    }
    release();
  }

 private:
  // The connections that requests hold, by socket.
  static std::set<std::pair<dev_t, ino_t>>& held() {
    static Kept<std::set<std::pair<dev_t, ino_t>>> sockets;
    return *sockets;
  }

  static bool connectedTo(int fd, const QHostAddress& peer, quint16 port) {
    int protocol = 0;
    socklen_t size = sizeof protocol;
    if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) != 0 || protocol != IPPROTO_TCP)
      return false;
    sockaddr_storage address{};
    size = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return false;
    quint16 at = 0;
    if (address.ss_family == AF_INET)
      at = ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    else if (address.ss_family == AF_INET6)
      at = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    else
      return false;
    return at == port &&
           (peer.isNull() || peer.isEqual(QHostAddress(reinterpret_cast<sockaddr*>(&address)),
                                          QHostAddress::ConvertV4MappedToIPv4));
  }

  // Whether the file found is still open under its number (Qt closes it when it is done).
  bool stillOurs() const {
    struct stat st {};
    return found() && ::fstat(fd_, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == device_ &&
           st.st_ino == inode_;
  }

  void release() {
    if (found()) held().erase({device_, inode_});
    fd_ = -1;
  }

  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The size of a head as the reply holds it: the status line and one line per header.
qint64 headSize(const QNetworkReply& reply) {
  qint64 size = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray().size() +
                sizeof "HTTP/1.1 200 \r\n" - 1;
  for (const QNetworkReply::RawHeaderPair& header : reply.rawHeaderPairs())
    size += header.first.size() + header.second.size() + 4;
  return size + 2;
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
    const QNetworkProxy proxy = proxyFor(url);
    net.setProxy(proxy);
    // The connection goes to the proxy when there is one.
    const bool direct = proxy.type() == QNetworkProxy::NoProxy;
    peer_ = QHostAddress(direct ? url.host() : proxy.hostName());
    port_ = static_cast<quint16>(direct ? url.port(80) : proxy.port());
    reply_ = net.get(head);
    // Qt's network thread takes the body from the socket only while this buffer has room:
    // past the cap nothing more is read, and an endless body costs neither memory nor time.
    reply_->setReadBufferSize(std::max<qsizetype>(cap_, 1));

    arm(connect_, limits.connectSeconds);
    arm(stall_, stall);
    arm(total_, limits.totalSeconds);
    headWatch_.setInterval(kHeadWatchMs);
    connect(&headWatch_, &QTimer::timeout, this, &Transfer::watchHead);
    connect(reply_, &QNetworkReply::requestSent, this, [this] {
      connect_.stop();
      stall_.start();
      // The head is on its way.
      watchHead();
      headWatch_.start();
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
      connect_.stop();
      stall_.start();
      headWatch_.stop();
      headDone_ = true;
      // Too long as Qt read it. Of a head with more lines than it keeps (a hundred) Qt gives
      // none at all: such a head, like one without any line, is no answer of a web server.
      if (reply_->rawHeaderPairs().isEmpty() || headSize(*reply_) > kHeadCap) end(false);
    });
    connect(reply_, &QNetworkReply::readyRead, this, &Transfer::read);
    connect(reply_, &QNetworkReply::finished, this, [this] {
      read();
      end(wholeAnswer(reply_->error()));
    });
  }

  ~Transfer() override {
    if (reply_) dropReply();
  }

 private:
  void arm(QTimer& timer, int seconds) {
    timer.setSingleShot(true);
    timer.setInterval(std::max(seconds, 1) * 1000);
    connect(&timer, &QTimer::timeout, this, [this] { end(false); });
    timer.start();
  }

  // A head that has taken more than its cap from the connection, and whose end Qt has not
  // announced, ends the request. Qt announces a head before it reads on, so the decision waits
  // for what Qt has posted until now: a head that ended in time is heard of first.
  void watchHead() {
    if (ended_ || headDone_) return;
    connection_.find(peer_, port_);
    if (connection_.taken() <= kHeadCap + kReadAhead) return;
    headWatch_.stop();
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!headDone_) end(false);
        },
        Qt::QueuedConnection);
  }

  // Lets the reply go. A request that ends before Qt has finished it reads nothing more: the
  // abort, and the cut for a Qt thread too busy reading to take it.
  void dropReply() {
    reply_->disconnect(this);
    if (!reply_->isFinished()) {
      reply_->abort();
      connection_.cut();
    }
    reply_->deleteLater();
    reply_ = nullptr;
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
    headWatch_.stop();
    HttpReply reply;
    reply.body = std::move(body_);
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    reply.status = complete && status.isValid() ? status.toInt() : 0;
    dropReply();
    HttpDone done = std::move(done_);
    deleteLater();
    done(reply);
  }

  QNetworkReply* reply_ = nullptr;
  QTimer connect_, stall_, total_, headWatch_;
  QHostAddress peer_;
  quint16 port_ = 0;
  Connection connection_;
  bool headDone_ = false;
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
static_assert(std::is_same_v<decltype(quorvane_network_get), platform::NetworkGetEntry>);
