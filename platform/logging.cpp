#include "platform/logging.h"

namespace platform {
// Only critical lines by default, and the program writes none: the warnings it writes show once
// the rules turn the category on.
Q_LOGGING_CATEGORY(lcQuorvane, "quorvane", QtCriticalMsg)
}  // namespace platform
