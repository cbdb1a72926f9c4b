// Preloaded into a Qt program by tools/startup_bench.sh (LD_PRELOAD). When the program's first
// window has painted and its paint is flushed, it writes "cpu_seconds peak_kib wall_seconds"
// (since exec) to $FIRST_PAINT_REPORT and ends the process at once, so every program is measured
// to the same point: a visible, painted window.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double processStart() {
  // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
  std::ifstream stat("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::size_t pos = close + 2;
  for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = all.find(' ', pos) + 1;
  return std::strtod(all.c_str() + pos, nullptr) / double(sysconf(_SC_CLK_TCK));
}

[[noreturn]] void report() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                     double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  const double wall = double(now.tv_sec) + double(now.tv_nsec) / 1e9 - processStart();
  // With FIRST_PAINT_SMAPS set, the process's memory map at that moment goes there too, to see
  // which files and allocations the resident memory is made of.
  if (const char* path = std::getenv("FIRST_PAINT_SMAPS")) {
    std::ifstream smaps("/proc/self/smaps");
    std::ofstream(path) << smaps.rdbuf();
  }
  if (const char* path = std::getenv("FIRST_PAINT_REPORT")) {
    if (FILE* f = std::fopen(path, "w")) {
      std::fprintf(f, "%.4f %ld %.4f\n", cpu, use.ru_maxrss, wall);
      std::fclose(f);
    }
  }
  std::_Exit(0);
}

class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !armed_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window()->isVisible()) {
        armed_ = true;
        // The rest of this paint pass and its flush to the X server run first.
        QTimer::singleShot(0, [] { report(); });
      }
    }
    return false;
  }

 private:
  bool armed_ = false;
};

void install() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
