// A small HTTP server on 127.0.0.1 for the update check's tests: a thread with a plain socket
// loop, and a thread for each connection, that answers each path as told (a status and a body,
// sent at once, slowly, never, or without end, or a head without end) and keeps the heads of the
// requests it got. It
// stops when destroyed, and by itself after a while, so that no test can hang on it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include "app/updatecheck.h"
#include "platform/services.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

enum class Mode {
  AtOnce,       // the whole reply, then the connection closes
  Trickle,      // the head, then the body a byte at a time, `gapMs` apart
  Silent,       // reads the request and sends nothing
  Endless,      // the head, then the body over and over without end, as fast as it is taken
  EndlessHead,  // the status line, then header lines without end, `gapMs` apart or as fast as
                // they are taken
};

struct Answer {
  int status = 200;
  QByteArray body;
  Mode mode = Mode::AtOnce;
  int gapMs = 0;
  QByteArray extraHead = {};  // header lines ("Name: value\r\n") before the blank line
};

class Server {
 public:
  explicit Server(std::chrono::seconds lifetime = std::chrono::seconds(30)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    deadline_ = std::chrono::steady_clock::now() + lifetime;
    thread_ = std::thread([this] { run(); });
  }

  ~Server() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // host:port, as QUORVANE_UPDATE_HOST takes it.
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  int port() const { return port_; }

  void answer(const std::string& path, Answer a) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(a);
  }
  void version(const QByteArray& body) { answer("/download/qv1mac.text", {200, body}); }
  void description(const QByteArray& body) { answer("/download/qvdescription.text", {200, body}); }

  // The heads of the requests, in order, and their paths.
  std::vector<QByteArray> heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
  }
  QStringList paths() const {
    QStringList out;
    for (const QByteArray& head : heads()) out << QString::fromLatin1(head.split(' ').value(1));
    return out;
  }
  void forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    heads_.clear();
  }

  // How many silent connections the client has closed (given up or aborted).
  int givenUp() const { return givenUp_; }

  // How many connections the client closed before their reply was sent whole (silent ones too).
  int closedEarly() const { return closedEarly_; }

  // The most bytes of an endless body that one connection took before the client closed it
  // (what sits in the two ends' socket buffers counts as taken).
  qint64 endlessTaken() const { return endlessTaken_; }

 private:
  bool over() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

  // Waits for the socket to be readable (or writable), a while at most.
  static bool ready(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & events);
  }

  // Sends without ever blocking past the server's end: a client that stops reading and keeps
  // its connection open holds the server only until it stops.
  bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
      if (over()) return false;
      if (!ready(fd, POLLOUT, 50)) continue;
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  void run() {
    while (!over()) {
      if (!ready(listener_, POLLIN, 50)) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      // A connection of its own thread: one the client leaves open (an endless body it stopped
      // reading) never holds up the next request.
      connections_.emplace_back([this, fd] {
        if (!serve(fd) && !over()) ++closedEarly_;
        // A graceful end: the reply's last bytes reach the client before the connection goes.
        ::shutdown(fd, SHUT_WR);
        char rest[256];
        for (int i = 0; i < 20 && ready(fd, POLLIN, 50); ++i)
          if (::recv(fd, rest, sizeof rest, 0) <= 0) break;
        ::close(fd);
      });
    }
    for (std::thread& t : connections_) t.join();
  }

  // Whether the reply went out whole (or the server stopped first).
  bool serve(int fd) {
    QByteArray request;
    while (!request.contains("\r\n\r\n") && !over()) {
      if (!ready(fd, POLLIN, 50)) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      request.append(buffer, n);
    }
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    Answer a{404, "not here"};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      heads_.push_back(head);
      auto it = answers_.find(head.split(' ').value(1).toStdString());
      if (it != answers_.end()) a = it->second;
    }
    if (a.mode == Mode::Silent) {
      // Until the client gives up (its end closes) or the server stops.
      char byte;
      while (!over())
        if (ready(fd, POLLIN, 50) && ::recv(fd, &byte, 1, 0) <= 0) {
          ++givenUp_;
          return false;
        }
      return true;
    }
    if (a.mode == Mode::EndlessHead) {
      const QByteArray status = "HTTP/1.1 " + QByteArray::number(a.status) + " OK\r\n";
      const QByteArray line = "X-Filler: " + QByteArray(60, 'h') + "\r\n";
      const QByteArray lines = a.gapMs > 0 ? line : line.repeated(1024);
      if (!sendAll(fd, status.constData(), status.size())) return false;
      while (sendAll(fd, lines.constData(), lines.size()))
        std::this_thread::sleep_for(std::chrono::milliseconds(a.gapMs));
      return over();
    }
    const QByteArray top =
        "HTTP/1.0 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Other") +
        "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n" + a.extraHead +
        (a.mode == Mode::Endless
             ? QByteArray()
             : "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n") +
        "\r\n";
    if (!sendAll(fd, top.constData(), top.size())) return false;
    switch (a.mode) {
      case Mode::AtOnce:
        return sendAll(fd, a.body.constData(), a.body.size());
      case Mode::Trickle:
        for (char c : a.body) {
          if (over() || !sendAll(fd, &c, 1)) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(a.gapMs));
        }
        break;
      case Mode::Endless: {
        const QByteArray pattern = a.body.isEmpty() ? QByteArray("x") : a.body;
        const QByteArray chunk = pattern.repeated(64 * 1024 / pattern.size() + 1);
        qint64 taken = 0;
        while (sendAll(fd, chunk.constData(), chunk.size())) taken += chunk.size();
        qint64 most = endlessTaken_;
        while (taken > most && !endlessTaken_.compare_exchange_weak(most, taken)) {
        }
        return over();
      }
      case Mode::Silent:
      case Mode::EndlessHead:
        break;
    }
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  std::atomic<int> givenUp_{0};
  std::atomic<int> closedEarly_{0};
  std::atomic<qint64> endlessTaken_{0};
  std::thread thread_;
  std::vector<std::thread> connections_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<QByteArray> heads_;
};

// A 127.0.0.1 port where nothing listens: a request there is refused at once.
inline int refusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A 127.0.0.1 port that listens but whose queue of connections is full: a new connection is
// never completed, so only a connect time-out ends the attempt.
class FullQueue {
 public:
  FullQueue() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 0);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 3; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(fd, F_SETFL, O_NONBLOCK);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~FullQueue() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }
  FullQueue(const FullQueue&) = delete;
  FullQueue& operator=(const FullQueue&) = delete;

  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

// Runs the event loop until no update check is under way; false when `ms` pass first.
inline bool waitForChecks(int ms = 20000) {
  return QTest::qWaitFor([] { return !shell::updateChecksUnderWay(); }, ms);
}

// One GET through the services, its reply waited for (an empty one after `ms`).
inline platform::HttpReply getNow(const platform::HttpRequest& request, int ms = 20000) {
  QObject context;
  std::optional<platform::HttpReply> got;
  platform::httpGet(request, &context, [&got](const platform::HttpReply& reply) { got = reply; });
  (void)QTest::qWaitFor([&got] { return got.has_value(); }, ms);
  return got.value_or(platform::HttpReply{});
}

}  // namespace testserver
