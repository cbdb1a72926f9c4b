// The kernel's account of this process (/proc/self/status), as the tests that bound the
// program's memory read it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace guitest {

// A field of the account ("VmRSS:", "VmHWM:", ...) in KiB; -1 where it cannot be read.
inline qint64 statusKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
  return -1;
}

}  // namespace guitest
