#include "platform/logging.h"
#include "platform/kept.h"

namespace platform {
// Only critical lines by default, and the program writes none: the warnings it writes show once
// the rules turn the category on.
const QLoggingCategory& lcQuorvane() {
  static const Kept<QLoggingCategory> category("quorvane", QtCriticalMsg);
  return *category;
}
}  // namespace platform
