#include "platform/modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>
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

// Whether `count` entries of `entrySize` bytes from `offset` lie inside a file of `size` bytes.
bool inside(quint64 offset, quint64 count, quint64 entrySize, quint64 size) {
  return offset <= size && count <= (size - offset) / entrySize;
}

// Why the open module file `fd` is not loaded, or null when it may be. The loader maps a file
// by what its headers say and touches the pages it mapped: a file shorter than its segments
// would kill the program there (SIGBUS), a pipe would block it for good. So only a regular
// 64-bit ELF file of this machine's byte order whose program headers, segments and section
// headers all lie inside it is loaded.
const char* refusal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return "cannot be examined";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const auto size = static_cast<quint64>(st.st_size);
  Elf64_Ehdr header{};
  if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return "shorter than an ELF header";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
  constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != kByteOrder)
    return "not a 64-bit ELF file of this machine's byte order";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return "program headers of an unexpected form";
  if (!inside(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), size))
    return "program headers past the end of the file";
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    const off_t at = static_cast<off_t>(header.e_phoff + i * sizeof(Elf64_Phdr));
    if (::pread(fd, &segment, sizeof segment, at) != static_cast<ssize_t>(sizeof segment))
      return "program headers cannot be read";
    if (!inside(segment.p_offset, segment.p_filesz, 1, size))
      return "a segment past the end of the file";
  }
  if (header.e_shoff != 0 || header.e_shnum != 0) {
    if (header.e_shentsize != sizeof(Elf64_Shdr)) return "section headers of an unexpected form";
    if (!inside(header.e_shoff, 1, sizeof(Elf64_Shdr), size))
      return "section headers past the end of the file";
    // Too many sections for the header to count: the first entry holds their number.
    quint64 sections = header.e_shnum;
    if (sections == 0) {
      Elf64_Shdr first{};
      if (::pread(fd, &first, sizeof first, static_cast<off_t>(header.e_shoff)) !=
          static_cast<ssize_t>(sizeof first))
        return "section headers cannot be read";
      sections = first.sh_size;
    }
    if (!inside(header.e_shoff, sections, sizeof(Elf64_Shdr), size))
      return "section headers past the end of the file";
  }
  return nullptr;
}

// A loaded module: kept for the run, with the file it was checked in, which stays open so
// that the file loaded is the file checked even if its name comes to mean another one.
struct Loaded {
  void* handle = nullptr;
  int fd = -1;
};

// Opens, checks and loads a module file; a handle of none, with a line in the log, otherwise.
Loaded load(const char* module, const QString& file) {
  // Without waiting: a pipe in the module's place must not block the open.
  const int fd =
      ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    qCWarning(lcQuorvane).noquote()
        << "module" << module << "not loaded:" << file << std::strerror(errno);
    return {};
  }
  if (const char* why = refusal(fd)) {
    qCWarning(lcQuorvane).noquote() << "module" << module << "refused:" << file << why;
    ::close(fd);
    return {};
  }
  // Through the open file itself: what was checked is what is loaded.
  const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
  void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    qCWarning(lcQuorvane).noquote()
        << "module" << module << "not loaded:" << file << (error ? error : "");
    ::close(fd);
    return {};
  }
  return {handle, fd};
}

}  // namespace

QFunctionPointer moduleFunction(const char* module, const char* function) {
  // By file, so that a module found in another folder is another library.
  static std::map<QString, Loaded> loaded;
  const QString folder = modulesFolder();
  if (folder.isEmpty()) return nullptr;
  const QString file =
      QDir(folder).filePath(QStringLiteral("libquorvane_%1.so").arg(QLatin1String(module)));
  auto it = loaded.find(file);
  if (it == loaded.end()) {
    const Loaded library = load(module, file);
    if (!library.handle) return nullptr;
    // Kept for the run: its code may be running until the very end.
    it = loaded.emplace(file, library).first;
  }
  auto f = reinterpret_cast<QFunctionPointer>(::dlsym(it->second.handle, function));
  if (!f) qCWarning(lcQuorvane).noquote() << "module" << module << "lacks" << function;
  return f;
}

}  // namespace platform
