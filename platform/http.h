// The HTTP client behind services().httpGet: a blocking GET over libcurl, as plain as the
// maker's server expects it ("HTTP/1.0", Host, "Accept: */*", "Accept-Language: en").
//
// Every request is bounded: it gives up after its time without progress (the caller's), after
// a connect time-out, and after a total limit however steadily the data trickles in; and it
// keeps at most a cap of the body, so no server can hang the program or fill its memory.
#pragma once

#include <QString>

#include "platform/services.h"

namespace platform {

struct HttpLimits {
    int connectSeconds = 10;  // to open the connection
    int totalSeconds = 60;    // the whole request
    int stallSeconds = 0;     // when above 0, replaces the caller's time without progress
};

// The limits of every GET made through services().httpGet; tests shorten them.
HttpLimits& httpLimits();

// The body cap of a GET made while no HttpBodyCap is alive.
inline constexpr qsizetype kDefaultBodyCap = 256 * 1024;

// While alive, the GETs of this thread keep at most `bytes` of a body and stop reading there.
class HttpBodyCap {
public:
    explicit HttpBodyCap(qsizetype bytes);
    ~HttpBodyCap();
    HttpBodyCap(const HttpBodyCap&) = delete;
    HttpBodyCap& operator=(const HttpBodyCap&) = delete;

private:
    qsizetype saved_;
};

// The libcurl GET itself: the body that arrived (at most the cap) and the status code; the
// status is 0 when no complete reply came (no server, refused, time-out, broken transfer).
// A body cut at the cap is a complete reply.
HttpReply curlGet(const QString& url, int stallSeconds);

// The production GET of services().httpGet: curlGet within httpLimits().
HttpReply boundedGet(const QString& url, int timeoutSeconds);

// An HTTP client: the update checks make their requests through one.
class HttpClient {
public:
    HttpReply get(const QString& url, int timeoutSeconds) const {
        return platform::httpGet(url, timeoutSeconds);
    }
};

}  // namespace platform
