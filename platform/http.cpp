#include "platform/http.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/modules.h"

namespace platform {

HttpLimits& httpLimits() {
  static HttpLimits limits;
  return limits;
}

void networkGet(const HttpRequest& request, QObject* context, HttpDone done) {
  if (auto get =
          reinterpret_cast<NetworkGetEntry*>(moduleFunction("network", "quorvane_network_get"))) {
    get(request, context, std::move(done), httpLimits());
    return;
  }
  // Without the client the request fails as one without a server does: later, from the loop.
  QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                     [done = std::move(done)] { done(HttpReply{}); });
}

}  // namespace platform
