#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>

#include "platform/logging.h"

namespace platform {

namespace {

QString modulesFolder() {
  const QString set = qEnvironmentVariable("QUORVANE_MODULES");
  if (!set.isEmpty()) return set;
  if (!QCoreApplication::instance()) return {};
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modules"));
}

}  // namespace

QFunctionPointer moduleFunction(const char* module, const char* function) {
  // By file, so that a module found in another folder is another library.
  static std::map<QString, QLibrary*> loaded;
  const QString folder = modulesFolder();
  if (folder.isEmpty()) return nullptr;
  const QString file =
      QDir(folder).filePath(QStringLiteral("libquorvane_%1.so").arg(QLatin1String(module)));
  QLibrary*& library = loaded[file];
  if (!library) {
    auto* candidate = new QLibrary(file);
    if (!candidate->load()) {
      qCWarning(lcQuorvane).noquote()
          << "module" << module << "not loaded:" << candidate->errorString();
      delete candidate;
      loaded.erase(file);
      return nullptr;
    }
    library = candidate;  // kept for the run: its code may be running until the very end
  }
  QFunctionPointer f = library->resolve(function);
  if (!f) qCWarning(lcQuorvane).noquote() << "module" << module << "lacks" << function;
  return f;
}

}  // namespace platform
