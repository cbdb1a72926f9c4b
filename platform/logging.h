// The program's logging category, "quorvane": off unless turned on, e.g. with
// QT_LOGGING_RULES="quorvane=true". Unexpected errors that the user is not shown leave a line.
#pragma once

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(lcQuorvane)
}  // namespace platform
