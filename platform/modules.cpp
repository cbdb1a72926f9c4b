#include "platform/modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/kept.h"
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

// Why the module's copy `fd` is not loaded, or null when it may be. The loader maps a file by
// what its headers say and touches the pages it mapped: a file shorter than its segments would
// kill the program there (SIGBUS). So only a 64-bit ELF file of this machine's byte order whose
// program headers, segments and section headers all lie inside it is loaded.
const char* refusal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return "cannot be examined";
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

// The largest module file copied: the modules are under 1 MiB in every build type; a file
// far larger in their place is refused rather than copied into memory.
constexpr quint64 kLargestModule = 64 * 1024 * 1024;

// A private memory file holding the bytes of the open regular file `fd`, sealed so that its
// length and bytes can no longer change; -1, with `why` set, when it cannot be made.
int privateCopy(const char* module, int fd, const char*& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = "cannot be examined";
    return -1;
  }
  // Looked at before it is read: a pipe would block the read, a device would never end it.
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return -1;
  }
  const QByteArray name = QByteArrayLiteral("quorvane_") + module;
  // Executable, where the kernel asks for that to be said; older kernels know no such flag.
#ifndef MFD_EXEC
  constexpr unsigned MFD_EXEC = 0x0010U;
#endif
  int copy = ::memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  if (copy < 0 && errno == EINVAL)
    copy = ::memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (copy < 0) {
    why = "no memory file for its copy";
    return -1;
  }
  // To the end of the file as it is while it is read, which need not be the length seen above.
  char buffer[64 * 1024];
  quint64 copied = 0;
  while (!why) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) why = "cannot be read";
      continue;
    }
    copied += static_cast<quint64>(got);
    if (copied > kLargestModule) {
      why = "too large";
      continue;
    }
    for (ssize_t put = 0; put < got && !why;) {
      const ssize_t n = ::write(copy, buffer + put, static_cast<size_t>(got - put));
      if (n > 0)
        put += n;
      else if (n == 0 || errno != EINTR)
        why = "no memory for its copy";
    }
  }
  if (why) {
    ::close(copy);
    return -1;
  }
  // Nothing can change the copy from here on, not even through its descriptor. It is this
  // process's own in any case, so a kernel without seals loads it all the same.
  ::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return copy;
}

// A loaded module: kept for the run, with the memory file it was loaded from, which stays open
// so that its name (/proc/self/fd/N) is never another module's: the loader takes a name it has
// loaded before for the library it already has.
struct Loaded {
  void* handle = nullptr;
  int fd = -1;
};

// Copies, checks and loads a module file; a handle of none, with a line in the log, otherwise.
// The copy is what is checked and loaded: a later write to the file, even one that cuts it
// short, cannot reach the running program; a rename or a removal never could.
Loaded load(const char* module, const QString& file) {
  // Without waiting: a pipe in the module's place must not block the open.
  const int fd =
      ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    qCWarning(lcQuorvane).noquote()
        << "module" << module << "not loaded:" << file << std::strerror(errno);
    return {};
  }
  const char* why = nullptr;
  const int copy = privateCopy(module, fd, why);
  ::close(fd);
  if (copy >= 0) why = refusal(copy);
  if (why) {
    qCWarning(lcQuorvane).noquote() << "module" << module << "refused:" << file << why;
    if (copy >= 0) ::close(copy);
    return {};
  }
  const QByteArray path = "/proc/self/fd/" + QByteArray::number(copy);
  void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    qCWarning(lcQuorvane).noquote()
        << "module" << module << "not loaded:" << file << (error ? error : "");
    ::close(copy);
    return {};
  }
  return {handle, copy};
}

}  // namespace

QFunctionPointer moduleFunction(const char* module, const char* function) {
  // By file, so that a module found in another folder is another library.
  static Kept<std::map<QString, Loaded>> kept;
  std::map<QString, Loaded>& loaded = *kept;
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
