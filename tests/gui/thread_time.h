// The processor time of the test's own thread, the one that runs the windows: what the program's
// work costs, whatever else the machine runs. A wall clock on a busy machine counts the time other
// processes take from the thread as well, so the tests judge the program's speed by this clock.
#pragma once

#include <QObject>
#include <QTimer>

#include <time.h>

#include <algorithm>

namespace guitest {

// The processor time this thread has used, in milliseconds.
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest stretch of work the thread did without turning its event loop, in milliseconds of
// its processor time: a timer due every `intervalMs` notes the thread's time at each call. On an
// idle machine this is the longest time the windows stood still; on a busy one the time taken
// from the thread by other processes does not count.
class WorkStretchMeter {
 public:
  explicit WorkStretchMeter(int intervalMs = 1) : last_(threadCpuMs()) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double now = threadCpuMs();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    timer_.start();
  }
  double longestMs() const { return longest_; }

 private:
  QTimer timer_;
  double last_, longest_ = 0;
};

}  // namespace guitest
