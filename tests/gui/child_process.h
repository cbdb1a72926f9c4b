// For cases that run in a child process of their own (EXPECT_EXIT), so that a crash or a hang
// fails the case and not the test program: the child's end with its verdict, and the lines of
// the "quorvane" log it wrote.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace childtest {

// Ends the child at once: code 0 when `ok`, else code 1 with `why` on its error output.
[[noreturn]] inline void finish(bool ok, const std::string& why) {
  if (!ok) std::fprintf(stderr, "failed: %s\n", why.c_str());
  std::fflush(stderr);
  std::_Exit(ok ? 0 : 1);
}

// The lines of the "quorvane" log, once recordTheLog has turned it on.
inline QStringList& logged() {
  static QStringList lines;
  return lines;
}

// Turns the "quorvane" log on in this process and records its lines from here on.
inline void recordTheLog() {
  QLoggingCategory::setFilterRules(QStringLiteral("quorvane=true"));
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::strcmp(context.category, "quorvane") == 0) logged() << text;
  });
}

}  // namespace childtest
