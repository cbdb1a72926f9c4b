// The HTTP client behind services().httpGet: an asynchronous GET over Qt Network, as plain as our
// update server expects it (Host, "Accept: */*", "Accept-Language: en", no compression, no
// cookies, no redirects followed), through $http_proxy when it is set.
//
// Every request is bounded: it gives up after its time without progress (the caller's), after
// a connect time-out, and after a total limit however steadily the data trickles in; it keeps
// at most its body cap and stops reading there; a response head of more than 16 KiB fails it;
// and a request that ends before its reply is whole has its connection closed at once, so that
// nothing more is read. No server can hang the program, fill its memory or hold up its end.
// Nothing here ever waits: the answer comes on the event thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

namespace platform {

// The result of an HTTP GET: what arrived of the body (empty when nothing did) and the status
// code (0 when no complete reply came).
struct HttpReply {
  QByteArray body;
  int status = 0;
};

// An HTTP GET: the URL, the time without progress after which it gives up, and the most of the
// body that is kept (reading stops there).
struct HttpRequest {
  QString url;
  int timeoutSeconds = 30;
  qsizetype bodyCap = 256 * 1024;
};

using HttpDone = std::function<void(const HttpReply& reply)>;

struct HttpLimits {
  int connectSeconds = 10;  // to open the connection
  int totalSeconds = 60;    // the whole request
  int stallSeconds = 0;     // when above 0, replaces the caller's time without progress
};

// The limits of every GET made through services().httpGet; tests shorten them.
HttpLimits& httpLimits();

// The production GET of services().httpGet: QNetworkAccessManager within httpLimits(), in the
// network module (platform/modules.h); without the module every request fails, later.
// A body cut at the cap is a complete reply; the status is 0 when no complete reply came (no
// server, refused, time-out, broken transfer).
void networkGet(const HttpRequest& request, QObject* context, HttpDone done);

// The network module's entry, quorvane_network_get: starts one GET within `limits`.
using NetworkGetEntry = void(const HttpRequest& request, QObject* context, HttpDone done,
                             const HttpLimits& limits);

}  // namespace platform
