/*
 * Passes each GET on to httpGet, with this client as its context.
 */
#include "platform/httpclient.h"

#include <utility>

#include "platform/services.h"

namespace platform {

void HttpClient::get(const HttpRequest& request, HttpDone done) {
  httpGet(request, this, std::move(done));
}

}  // namespace platform
