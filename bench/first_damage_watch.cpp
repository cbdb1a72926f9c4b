// Measures a program's start-up from outside, as the X server sees it: starts the program given
// on its command line and waits for the first damage (XDamage) of a window of that program, the
// moment its first frame has reached the X server. There it stops the process (SIGSTOP), reads
// its CPU time and memory from /proc, lists the files it has mapped, and ends it (SIGKILL).
//
//   first_damage_watch REPORT MAPS -- program [arguments...]
//
// REPORT gets one line: "stat_cpu_seconds sched_cpu_seconds peak_kib rss_kib wall_seconds".
// stat_cpu_seconds is utime + stime of /proc/PID/stat (clock ticks, so steps of 10 ms);
// sched_cpu_seconds is the same CPU time to the nanosecond, the sum of the first field of every
// thread's /proc/PID/task/TID/schedstat (threads that have ended are missing from it); peak_kib
// and rss_kib are VmHWM and VmRSS of /proc/PID/status; wall_seconds runs from the fork. MAPS gets
// the process's mapped files and memory files, one a line. The exit status is 0 when a damage
// was seen within 20 seconds, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fields of /proc/PID/stat from the third on (the state, ...), at [0]: the second, the
// program's name in brackets, may hold blanks. None when the process is gone.
std::vector<std::string> statFields(pid_t pid) {
  const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos || close + 2 > stat.size()) return fields;
  std::istringstream rest(stat.substr(close + 2));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// utime + stime (fields 14 and 15) of /proc/PID/stat, in seconds.
double statCpu(pid_t pid) {
  const std::vector<std::string> f = statFields(pid);
  if (f.size() < 13) return -1;
  return double(std::stoull(f[11]) + std::stoull(f[12])) / double(sysconf(_SC_CLK_TCK));
}

// The CPU time of every live thread, from the scheduler's own count, in seconds.
double schedCpu(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  unsigned long long total = 0;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    total += std::strtoull(readAll(tasks + "/" + e->d_name + "/schedstat").c_str(), nullptr, 10);
  }
  closedir(dir);
  return double(total) / 1e9;
}

long statusKib(const std::string& status, const char* key) {
  const auto at = status.find(key);
  return at == std::string::npos ? -1
                                 : std::strtol(status.c_str() + at + std::strlen(key), nullptr, 10);
}

void writeMaps(pid_t pid, const char* path) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    // address, permissions, offset, device and inode, then the name, if any
    std::istringstream fields(line);
    std::string skip, name;
    for (int n = 0; n < 5; ++n) fields >> skip;
    std::getline(fields >> std::ws, name);
    if (name.rfind('/', 0) == 0 || name.rfind("memfd:", 0) == 0) files.insert(name);
  }
  std::ofstream out(path);
  for (const std::string& f : files) out << f << '\n';
}

// The _NET_WM_PID of a window, or 0.
unsigned long windowPid(Display* display, Window window) {
  static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return pid;
}

int quietErrors(Display*, XErrorEvent*) { return 0; }  // a window gone before its damage is made

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: %s REPORT MAPS -- program [arguments...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_damage_watch: no X display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_damage_watch: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(quietErrors);
  const Window root = DefaultRootWindow(display);
  // Every window made on the screen from here on is announced, and watched for damage.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double started = now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  std::set<Window> watched;
  auto watch = [&](Window w) {
    if (watched.insert(w).second) XDamageCreate(display, w, XDamageReportNonEmpty);
  };
  bool seen = false;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (!seen && now() - started < 20) {
    if (!XPending(display)) {
      if (waitpid(child, nullptr, WNOHANG) == child) break;  // ended without a frame
      poll(&connection, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == CreateNotify) {
      watch(e.xcreatewindow.window);
    } else if (e.type == MapNotify) {
      watch(e.xmap.window);
    } else if (e.type == damageEvent + XDamageNotify) {
      const Window w = reinterpret_cast<XDamageNotifyEvent&>(e).drawable;
      // Stopped first, then asked whose window it is: the figures are the ones at the damage.
      const double at = now();
      kill(child, SIGSTOP);
      if (windowPid(display, w) != static_cast<unsigned long>(child)) {
        kill(child, SIGCONT);
        continue;
      }
      // The stop has reached every thread once the process shows as stopped.
      for (int i = 0; i < 1000; ++i) {
        const std::vector<std::string> f = statFields(child);
        if (!f.empty() && f[0] == "T") break;
        usleep(100);
      }
      const std::string status = readAll("/proc/" + std::to_string(child) + "/status");
      const double stat = statCpu(child), sched = schedCpu(child);
      writeMaps(child, argv[2]);
      if (FILE* f = std::fopen(argv[1], "w")) {
        std::fprintf(f, "%.4f %.4f %ld %ld %.4f\n", stat, sched, statusKib(status, "VmHWM:"),
                     statusKib(status, "VmRSS:"), at - started);
        std::fclose(f);
      }
      seen = true;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return seen ? 0 : 1;
}
