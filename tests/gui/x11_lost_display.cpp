// Losing the display: the X server goes away while the program runs (killed, a broken forwarding
// link, the end of a session). The program must end as a plain Qt program does, with status 1
// and the X plug-in's message, never a signal, and leave the preferences file as it was. Each
// case starts an Xvfb of its own (which picks a free display number itself), starts the program on
// it and kills that server at a chosen moment: as soon as the program has connected, while its
// window is being built, at the window's first showing, while each module is being loaded, and
// once the program is idle.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the case's own under TMPDIR, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lostdisplay.XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Waits up to `timeout` for `pid` to end; its wait status, or none when it is still running.
std::optional<int> waitFor(pid_t pid, milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 || Clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(2));
  }
}

// An Xvfb of the case's own, on the display number it finds free.
class XServer {
 public:
  explicit XServer(const fs::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int log = ::open((folder / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "1024x768x24", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) == 1) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
    number_ = number;
  }
  ~XServer() { kill(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server did not start.
  const std::string& display() const { return display_; }

  // Kills the server at once, as a crash or a lost link would end it, and removes the socket
  // file it had no chance to remove. (Started with -displayfd, it keeps no lock file: the number
  // was its own as long as it held the socket's abstract name.)
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    if (!number_.empty()) ::unlink(("/tmp/.X11-unix/X" + number_).c_str());
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string number_;
  std::string display_;
};

// A second client of the server that is told of the top-level windows other clients create and
// show. It must be closed before the server goes: Xlib ends a program whose server is lost.
class WindowWatch {
 public:
  explicit WindowWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~WindowWatch() { close(); }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  bool ready() const { return display_ != nullptr; }
  void close() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }

  // Waits for a top-level window at least `width` pixels wide to be made.
  bool waitForCreated(int width, milliseconds timeout) {
    return waitFor(timeout, [width](const XEvent& e) {
      return e.type == CreateNotify && e.xcreatewindow.width >= width;
    });
  }
  // Waits for a top-level window to be shown.
  bool waitForMapped(milliseconds timeout) {
    return waitFor(timeout, [](const XEvent& e) { return e.type == MapNotify; });
  }

 private:
  template <class Test>
  bool waitFor(milliseconds timeout, const Test& test) {
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (test(e)) return true;
      }
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      ::poll(&p, 1, 5);
    }
    return false;
  }

  Display* display_;
};

// Whether the process has mapped a file whose name holds `name` (a module's memory copy).
bool maps(pid_t pid, const std::string& name) {
  return readFile("/proc/" + std::to_string(pid) + "/maps").find(name) != std::string::npos;
}

bool waitUntilMapped(pid_t pid, const std::string& name, milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (maps(pid, name)) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

// Starts `program` on `display`, its output in `output`, its preferences in `config`, its runtime
// files in `runtime`. The update checks go to a local port where nothing listens; no session bus.
pid_t startProgram(const std::string& program, const std::string& display, const fs::path& config,
                   const fs::path& runtime, const fs::path& output) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (key != "DISPLAY" && key != "WAYLAND_DISPLAY" && key != "QT_QPA_PLATFORM" &&
        key != "XDG_CONFIG_HOME" && key != "XDG_RUNTIME_DIR" && key != "QUORVANE_UPDATE_HOST" &&
        key != "DBUS_SESSION_BUS_ADDRESS" && key != "QT_LOGGING_RULES")
      env.push_back(entry);
  }
  env.insert(env.end(),
             {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config.string(),
              "XDG_RUNTIME_DIR=" + runtime.string(), "QUORVANE_UPDATE_HOST=127.0.0.1:9",
              "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime / "nobus").string()});
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(program.c_str(),
             std::vector<char*>{const_cast<char*>(program.c_str()), nullptr}.data(), envp.data());
    std::_Exit(127);
  }
  return pid;
}

// The moments, in the order of a run. (Earlier, while Qt's X plug-in is still setting up its
// connection, Qt itself ends every program with an abort: "no Qt platform plugin could be
// initialized".)
enum class Moment {
  BuildingWindow,      // the first font read: the window's texts are being laid out
  BeforeFirstFrame,    // the main window made on the server, not shown yet
  FirstShown,          // the main window mapped
  NetworkModuleLoads,  // the network module's copy mapped, loading
  SoundModuleLoads,    // the sound module's copy mapped, loading
  Idle,                // both modules loaded, the launch check over
};

const char* nameOf(Moment m) {
  switch (m) {
    case Moment::BuildingWindow:
      return "while the window is built";
    case Moment::BeforeFirstFrame:
      return "before the first frame";
    case Moment::FirstShown:
      return "at the first showing";
    case Moment::NetworkModuleLoads:
      return "while the network module loads";
    case Moment::SoundModuleLoads:
      return "while the sound module loads";
    case Moment::Idle:
      return "idle";
  }
  return "";
}

// Waits for `moment` in the run of `pid`, watched through `watch`; false when it never came.
bool reach(Moment moment, pid_t pid, WindowWatch& watch) {
  const milliseconds timeout(15000);
  if (moment == Moment::BuildingWindow) return waitUntilMapped(pid, "/fonts/", timeout);
  if (!watch.waitForCreated(100, timeout)) return false;
  if (moment == Moment::BeforeFirstFrame) return true;
  if (!watch.waitForMapped(timeout)) return false;
  watch.close();
  switch (moment) {
    case Moment::FirstShown:
      return true;
    case Moment::NetworkModuleLoads:
      return waitUntilMapped(pid, "quorvane_network", timeout);
    case Moment::SoundModuleLoads:
      return waitUntilMapped(pid, "quorvane_sound", timeout);
    case Moment::Idle:
      if (!waitUntilMapped(pid, "quorvane_network", timeout) ||
          !waitUntilMapped(pid, "quorvane_sound", timeout))
        return false;
      std::this_thread::sleep_for(milliseconds(400));
      return true;
    default:
      return false;
  }
}

// One run: the program on a server of its own, the server killed at `moment`, and how the
// program ended. The preferences file (sound on, launch check off) must be left as it was.
void loseTheDisplay(const std::string& program, Moment moment, int run) {
  SCOPED_TRACE(testing::Message() << program << ", " << nameOf(moment) << ", run " << run);
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const fs::path config = folder.path() / "config", runtime = folder.path() / "runtime";
  fs::create_directories(config);
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path prefs = config / "QuorvanePrefs";
  const std::string switches("\x01\x00", 2);
  std::ofstream(prefs, std::ios::binary) << switches;
  struct stat before {};
  ASSERT_EQ(::stat(prefs.c_str(), &before), 0);

  XServer server(folder.path());
  ASSERT_FALSE(server.display().empty()) << readFile(folder.path() / "xvfb.log");
  WindowWatch watch(server.display());
  ASSERT_TRUE(watch.ready());
  const fs::path output = folder.path() / "output";
  const pid_t pid = startProgram(program, server.display(), config, runtime, output);
  ASSERT_GT(pid, 0);
  const bool reached = reach(moment, pid, watch);
  watch.close();
  const std::optional<int> early = waitFor(pid, milliseconds(0));
  server.kill();
  std::optional<int> status = early ? early : waitFor(pid, milliseconds(20000));
  if (!status) {
    ::kill(pid, SIGKILL);
    status = waitFor(pid, milliseconds(5000));
  }
  const std::string said = readFile(output);
  ASSERT_TRUE(reached) << "the moment never came; the program said:\n" << said;
  ASSERT_FALSE(early) << "the program had ended before its display was lost:\n" << said;
  ASSERT_TRUE(status.has_value()) << "the program did not end without its display";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
      << (WIFSIGNALED(*status) ? "ended by signal " + std::to_string(WTERMSIG(*status))
                               : "exit status " + std::to_string(WEXITSTATUS(*status)))
      << "; the program said:\n"
      << said;
  EXPECT_NE(said.find("The X11 connection broke"), std::string::npos) << said;

  struct stat after {};
  ASSERT_EQ(::stat(prefs.c_str(), &after), 0);
  EXPECT_EQ(readFile(prefs), switches);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the preferences file was written again";
  for (const auto& entry : fs::directory_iterator(config))
    EXPECT_TRUE(entry.path() == prefs || entry.path().filename() == "pulse")
        << "left in the preferences folder: " << entry.path();
}

constexpr int kRunsPerMoment = 3;

TEST(LostDisplay, TheProgramEndsWithStatusOneAtEveryMoment) {
  for (Moment moment : {Moment::BuildingWindow, Moment::BeforeFirstFrame, Moment::FirstShown,
                        Moment::NetworkModuleLoads, Moment::SoundModuleLoads, Moment::Idle})
    for (int run = 0; run < kRunsPerMoment; ++run) loseTheDisplay(QUORVANE_PROGRAM, moment, run);
}

#ifdef QUORVANE_PLAIN_WINDOW
// The yardstick: a plain Qt program with the same window ends with status 1 at the same moments.
TEST(LostDisplay, APlainQtProgramEndsWithStatusOneToo) {
  for (Moment moment : {Moment::BuildingWindow, Moment::BeforeFirstFrame, Moment::FirstShown})
    for (int run = 0; run < kRunsPerMoment; ++run)
      loseTheDisplay(QUORVANE_PLAIN_WINDOW, moment, run);
}
#endif

}  // namespace
