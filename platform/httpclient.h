// An HTTP client: the update checks make their requests through one.
#pragma once

#include <QObject>

#include "platform/http.h"

namespace platform {

// Destroying the client ends the requests it has under way at once; their answers never come.
class HttpClient : public QObject {
 public:
  explicit HttpClient(QObject* parent = nullptr) : QObject(parent) {}
  // Through services().httpGet, so that tests can answer it.
  void get(const HttpRequest& request, HttpDone done);
};

}  // namespace platform
