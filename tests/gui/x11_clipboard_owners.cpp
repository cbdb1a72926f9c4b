// The list's paste against clipboard owners that misbehave, each a thread of this test with a
// connection of its own to the real X server: one that never answers, one that starts a long
// transfer and stops, one whose parts come every four seconds, one of 200,000 one-byte parts,
// one that offers Latin-1 only, one that announces four gigabytes. The window stands still no
// longer than the read's bound, and beside each the test prints how long Qt's own read of the
// same owner takes where QUORVANE_CLIPBOARD_COMPARE is set. Runs under its own Xvfb (see
// CMakeLists.txt), on the xcb platform.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <thread>
#include <vector>

#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/x11clipboard.h"
#include "test_platform_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Another program holding the clipboard, which answers requests for it as its kind says.
class Owner {
 public:
  enum class Kind {
    Silent,           // never answers
    IncrThenNothing,  // starts a long transfer, sends no part
    ThreeParts,       // three parts of a long transfer, then nothing
    PartEvery4s,      // a part every four seconds, never an end (ten at most, for a test to end)
    TinyParts,        // 200,000 one-byte parts, then the end
    Latin1,           // "6\xe9" as STRING, whatever is asked for
    HugeIncr,         // announces 0xFFFFFFFF bytes, then sends "1\n2\n" in two parts
  };

  explicit Owner(Kind kind) : kind_(kind), c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    clipboard_ = atom(c_, "CLIPBOARD");
    targets_ = atom(c_, "TARGETS");
    utf8_ = atom(c_, "UTF8_STRING");
    incr_ = atom(c_, "INCR");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr),
        &std::free);
    ready_ = owner && owner->owner == window_;
    thread_ = std::thread([this] { run(); });
  }
  ~Owner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  bool ready() const { return ready_; }

 private:
  // A long transfer under way: the requestor's window and property, the parts sent.
  struct Transfer {
    xcb_window_t window;
    xcb_atom_t property;
    int sent = 0;
    Clock::time_point due{};  // of the next part, where parts come by the clock
    bool waiting = false;     // for the clock
  };

  void run() {
    while (!stop_) {
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      ::poll(&fd, 1, 20);
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        handle(*e);
        std::free(e);
      }
      for (Transfer& t : transfers_)
        if (t.waiting && Clock::now() >= t.due) {
          t.waiting = false;
          sendPart(t);
        }
      xcb_flush(c_);
    }
  }

  void handle(const xcb_generic_event_t& e) {
    const int type = e.response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST)
      answer(reinterpret_cast<const xcb_selection_request_event_t&>(e));
    if (type != XCB_PROPERTY_NOTIFY) return;
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.state != XCB_PROPERTY_DELETE) return;
    for (Transfer& t : transfers_)
      if (t.window == p.window && t.property == p.atom) {
        if (kind_ == Kind::PartEvery4s) {
          t.due = Clock::now() + 4s;
          t.waiting = t.sent < 10;
        } else {
          sendPart(t);
        }
      }
  }

  void answer(const xcb_selection_request_event_t& r) {
    if (kind_ == Kind::Silent) return;
    const xcb_atom_t property = r.property == XCB_NONE ? r.target : r.property;
    if (r.target == targets_) {
      const xcb_atom_t offered[] = {targets_,
                                    kind_ == Kind::Latin1 ? xcb_atom_t{XCB_ATOM_STRING} : utf8_};
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 2,
                          offered);
    } else if (kind_ == Kind::Latin1) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_STRING, 8, 2,
                          "6\xe9");
    } else {
      const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &events);
      const uint32_t size = kind_ == Kind::HugeIncr ? 0xFFFFFFFFu : 200'000u;
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1, &size);
      transfers_.push_back({r.requestor, property});
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = r.time;
    notify.requestor = r.requestor;
    notify.selection = r.selection;
    notify.target = r.target;
    notify.property = property;
    xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
  }

  // The next part of a transfer whose requestor has taken the last one; an empty part ends it.
  void sendPart(Transfer& t) {
    if (t.sent < 0) return;  // ended
    QByteArray part;
    switch (kind_) {
      case Kind::IncrThenNothing:
        return;
      case Kind::ThreeParts:
        if (t.sent >= 3) return;
        part = "1\n";
        break;
      case Kind::PartEvery4s:
        part = "4\n";
        break;
      case Kind::TinyParts:
        if (t.sent < 200'000) part = "7";
        break;
      case Kind::HugeIncr:
        if (t.sent < 2) part = t.sent == 0 ? "1\n" : "2\n";
        break;
      default:
        return;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, t.window, t.property, utf8_, 8,
                        static_cast<uint32_t>(part.size()), part.constData());
    t.sent = part.isEmpty() ? -1 : t.sent + 1;
  }

  Kind kind_;
  xcb_connection_t* c_;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE, targets_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE,
             incr_ = XCB_ATOM_NONE;
  xcb_window_t window_ = 0;
  bool ready_ = false;
  std::vector<Transfer> transfers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class ClipboardOwners : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server";
    platform::services().clipboardUtf8 = platform::productionServices().clipboardUtf8;
    platform::recorder().clear();
    w = buildWindow({platform::Row(1, platform::Kind::ListBox, "list", 10, 10, 300, 200)
                         .columns(2)
                         .cellClick([](platform::Window& w, int r, int c, int, int) {
                           w.list("list").editCell(r, c);
                           return false;
                         })});
    std::vector<QString> rows;
    for (int r = 1; r <= 10; ++r) rows.push_back(QString::number(r));
    list().addRows(rows);
    list().setCell(0, 1, "old");
    list().setFocus();
    list().setCurrentIndex(list().model()->index(0, 1));
  }
  void TearDown() override { platform::installRecorders(); }
  platform::ListBox& list() { return w->list("list"); }
  // Ctrl+V on the list: how long the window stood still, in ms.
  qint64 pasteMs() {
    QElapsedTimer standing;
    standing.start();
    QTest::keyClick(&list(), Qt::Key_V, Qt::ControlModifier);
    return standing.elapsed();
  }
  TestWindowPtr w;
};

// Qt's own read of the clipboard, timed, for comparison.
qint64 qtReadMs() {
  QElapsedTimer reading;
  reading.start();
  (void)QGuiApplication::clipboard()->text();
  return reading.elapsed();
}

// Owners that never finish: the paste gives up within the read's bound, asks Qt nothing more,
// and leaves the list as it was, with nothing to tell.
TEST_F(ClipboardOwners, AnOwnerThatNeverFinishesHoldsTheWindowNoLongerThanTheBound) {
  const std::pair<Owner::Kind, const char*> owners[] = {
      {Owner::Kind::Silent, "never answers"},
      {Owner::Kind::IncrThenNothing, "INCR announced, then nothing"},
      {Owner::Kind::ThreeParts, "3 parts, then nothing"},
      {Owner::Kind::PartEvery4s, "a part every 4 s, never ending"},
      {Owner::Kind::TinyParts, "200,000 one-byte parts"},
  };
  for (const auto& [kind, what] : owners) {
    SCOPED_TRACE(what);
    qint64 ms = 0;
    {
      Owner owner(kind);
      ASSERT_TRUE(owner.ready());
      ms = pasteMs();
    }
    std::cout << "owner that " << what << ": the list's paste held the window " << ms << " ms";
    if (qEnvironmentVariableIsSet("QUORVANE_CLIPBOARD_COMPARE")) {
      Owner owner(kind);
      ASSERT_TRUE(owner.ready());
      std::cout << "; Qt's own read " << qtReadMs() << " ms";
    }
    std::cout << "\n";
    EXPECT_LT(ms, platform::x11::kClipboardBudgetMs + 1000) << "ms the window stood still";
    EXPECT_EQ(list().cell(0, 1), "old");
    EXPECT_EQ(list().cell(1, 1), "");
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
  }
}

// Text offered as STRING is Latin-1: it lands as the characters it stands for.
TEST_F(ClipboardOwners, Latin1TextLandsAsItsCharacters) {
  Owner owner(Owner::Kind::Latin1);
  ASSERT_TRUE(owner.ready());
  list().setCell(0, 1, "");
  EXPECT_LT(pasteMs(), 2000);
  EXPECT_EQ(list().cell(0, 1), QString::fromUtf8("6é"));
}

// A transfer that announces 0xFFFFFFFF bytes and sends four: read as sent, in a process whose
// address space could not hold what was announced.
TEST_F(ClipboardOwners, AnAnnouncedSizeIsNeverAllocated) {
  Owner owner(Owner::Kind::HugeIncr);
  ASSERT_TRUE(owner.ready());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for what the process has and a little more, far less than four gigabytes.
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 size = 0;
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) size = line.mid(7).trimmed().split(' ')[0].toLongLong();
    const rlim_t most = static_cast<rlim_t>(size + 512 * 1024) * 1024;
    const rlimit limit{most, most};
    if (size == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    try {
      const platform::x11::ClipboardRead read = platform::x11::readClipboard(c, 100);
      _exit(read.outcome == platform::x11::ClipboardRead::Outcome::Text &&
                    read.held.text == "1\n2\n"
                ? 0
                : 1);
    } catch (const std::bad_alloc&) {
      _exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the reader ended with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read wrongly, 2: no limit set, 3: out of memory";

  // And through the list, without a limit.
  EXPECT_LT(pasteMs(), 2000);
  EXPECT_EQ(list().cell(0, 1), "1");
  EXPECT_EQ(list().cell(1, 1), "2");
  EXPECT_EQ(list().cell(2, 1), "");
}

}  // namespace
