#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

thread_local qsizetype bodyCap = kDefaultBodyCap;

struct Transfer {
    QByteArray body;
    qsizetype cap = 0;
    bool capped = false;
};

size_t keepBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const qsizetype room = t->cap - t->body.size();
    if (static_cast<qsizetype>(bytes) <= room) {
        t->body.append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }
    // Enough: keep what fits and make curl stop reading.
    t->body.append(data, std::max<qsizetype>(room, 0));
    t->capped = true;
    return 0;
}

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The HTTP client is the production default of the services' GET from the moment the program
// is loaded; tests may replace it afterwards.
[[maybe_unused]] const bool wired = [] {
    services().httpGet = boundedGet;
    return true;
}();

}  // namespace

HttpLimits& httpLimits() {
    static HttpLimits limits;
    return limits;
}

HttpReply boundedGet(const QString& url, int timeoutSeconds) {
    const int stall = httpLimits().stallSeconds > 0 ? httpLimits().stallSeconds : timeoutSeconds;
    return curlGet(url, stall);
}

HttpBodyCap::HttpBodyCap(qsizetype bytes) : saved_(bodyCap) { bodyCap = bytes; }
HttpBodyCap::~HttpBodyCap() { bodyCap = saved_; }

HttpReply curlGet(const QString& url, int stallSeconds) {
    initialiseCurl();
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;

    Transfer transfer;
    transfer.cap = std::max<qsizetype>(bodyCap, 0);
    const QByteArray address = url.toUtf8();
    const HttpLimits limits = httpLimits();

    curl_slist* headers = curl_slist_append(nullptr, "Accept-Language: en");
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Time-outs by the clock, not by signals: the program has more than one thread in tests.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.totalSeconds));
    // "Without progress": less than a byte a second for the whole stall time.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(stallSeconds, 1)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const bool complete = result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.capped);
    reply.body = std::move(transfer.body);
    reply.status = complete ? static_cast<int>(status) : 0;

    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

}  // namespace platform
