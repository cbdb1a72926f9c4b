// The list's paste against clipboard owners that misbehave, each a thread of this test with a
// connection of its own to the real X server: one that never answers, one that starts a long
// transfer and stops, one whose parts come every four seconds, one of 200,000 one-byte parts,
// one that offers Latin-1 only, one that announces four gigabytes, one that streams one line
// without end, one that refuses UTF-8 late, one that lists 100,000 targets. The window stands
// still no longer than the read's bound, and beside each the test prints how long Qt's own read
// of the same owner takes where QUORVANE_CLIPBOARD_COMPARE is set (always, for the last three,
// whose checks are against it). Runs under its own Xvfb (see CMakeLists.txt), on the xcb
// platform.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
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
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/listbox.h"
#include "platform/services.h"
#include "platform/x11clipboard.h"
#include "process_status.h"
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
    StringOnly,       // refuses UTF8_STRING, lists STRING and gives "6\xe9" as it
    StreamedLine,     // one line of 1 MiB parts, each as soon as the last is read, 32 GiB in all
    LateRefusal,      // answers every request after 4.5 s: TARGETS, and no UTF8_STRING
    ManyTargets,      // refuses UTF8_STRING at once and lists 100,000 targets, none of text
  };

  explicit Owner(Kind kind) : kind_(kind), c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    clipboard_ = atom(c_, "CLIPBOARD");
    targets_ = atom(c_, "TARGETS");
    utf8_ = atom(c_, "UTF8_STRING");
    incr_ = atom(c_, "INCR");
    if (kind == Kind::ManyTargets) {
      // Asked for together, the answers awaited after.
      std::vector<xcb_intern_atom_cookie_t> cookies;
      for (int i = 1; i < 100'000; ++i) {
        const std::string name = "QUORVANE_TEST_TARGET_" + std::to_string(i);
        cookies.push_back(xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.data()));
      }
      manyTargets_.push_back(targets_);
      for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, cookie, nullptr), &std::free);
        if (reply) manyTargets_.push_back(reply->atom);
      }
    }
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
  // How many windows have asked for the clipboard: one for a read alone, more where Qt asked too.
  std::size_t requestors() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return requestors_.size();
  }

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
      for (auto late = lateAnswers_.begin(); late != lateAnswers_.end();)
        if (Clock::now() >= late->second) {
          reply(late->first);
          late = lateAnswers_.erase(late);
        } else {
          ++late;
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
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      requestors_.insert(r.requestor);
    }
    if (kind_ == Kind::Silent) return;
    if (kind_ == Kind::LateRefusal) {
      lateAnswers_.push_back({r, Clock::now() + 4500ms});
      return;
    }
    reply(r);
  }

  void reply(const xcb_selection_request_event_t& r) {
    xcb_atom_t property = r.property == XCB_NONE ? r.target : r.property;
    const bool stringOnly = kind_ == Kind::Latin1 || kind_ == Kind::StringOnly;
    if (r.target == targets_ && kind_ == Kind::ManyTargets) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                          static_cast<uint32_t>(manyTargets_.size()), manyTargets_.data());
    } else if (r.target == targets_) {
      const xcb_atom_t offered[] = {targets_, stringOnly ? xcb_atom_t{XCB_ATOM_STRING} : utf8_};
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 2,
                          offered);
    } else if ((kind_ == Kind::StringOnly && r.target != XCB_ATOM_STRING) ||
               kind_ == Kind::LateRefusal || kind_ == Kind::ManyTargets) {
      property = XCB_NONE;  // refused
    } else if (stringOnly) {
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
      case Kind::StreamedLine:
        if (t.sent < kStreamedParts) part = QByteArray(1 << 20, '7');
        break;
      default:
        return;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, t.window, t.property, utf8_, 8,
                        static_cast<uint32_t>(part.size()), part.constData());
    t.sent = part.isEmpty() ? -1 : t.sent + 1;
  }

  static constexpr int kStreamedParts = 32 * 1024;

  Kind kind_;
  xcb_connection_t* c_;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE, targets_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE,
             incr_ = XCB_ATOM_NONE;
  xcb_window_t window_ = 0;
  bool ready_ = false;
  std::vector<Transfer> transfers_;
  std::vector<std::pair<xcb_selection_request_event_t, Clock::time_point>> lateAnswers_;
  std::vector<xcb_atom_t> manyTargets_;
  mutable std::mutex mutex_;
  std::set<xcb_window_t> requestors_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Qt's own read of the clipboard, timed, for comparison.
qint64 qtReadMs() {
  QElapsedTimer reading;
  reading.start();
  (void)QGuiApplication::clipboard()->text();
  return reading.elapsed();
}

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
  // Ctrl+V against an owner of `kind`, which the read asks once and Qt not at all after it, and
  // Qt's own read of another owner of that kind: `ms` and `qtMs`.
  void pasteAndQtRead(Owner::Kind kind, qint64& ms, qint64& qtMs) {
    {
      Owner owner(kind);
      ASSERT_TRUE(owner.ready());
      ms = pasteMs();
      EXPECT_EQ(owner.requestors(), 1u) << "Qt was asked after the read";
    }
    Owner owner(kind);
    ASSERT_TRUE(owner.ready());
    qtMs = qtReadMs();
  }
  // The list as SetUp left it, and nothing told.
  void expectListUntouched() {
    EXPECT_EQ(list().cell(0, 1), "old");
    EXPECT_EQ(list().cell(1, 1), "");
    EXPECT_TRUE(platform::recorder().messages.isEmpty());
  }
  TestWindowPtr w;
};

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
    expectListUntouched();
  }
}

// Text offered as STRING is Latin-1: it lands as the characters it stands for, whether the
// owner answers a request for UTF-8 with it or refuses that and lists STRING; the read asks for
// it itself, and Qt is not asked.
TEST_F(ClipboardOwners, Latin1TextLandsAsItsCharacters) {
  const std::pair<Owner::Kind, const char*> owners[] = {
      {Owner::Kind::Latin1, "STRING whatever is asked for"},
      {Owner::Kind::StringOnly, "STRING listed, UTF8_STRING refused"},
  };
  for (const auto& [kind, what] : owners) {
    SCOPED_TRACE(what);
    Owner owner(kind);
    ASSERT_TRUE(owner.ready());
    list().setCell(0, 1, "");
    EXPECT_LT(pasteMs(), 2000);
    EXPECT_EQ(list().cell(0, 1), QString::fromUtf8("6é"));
    EXPECT_EQ(owner.requestors(), 1u);
  }
}

// Reads the clipboard in a child process whose address space holds what it has and `roomMiB`
// more: 0 where `good` takes the read, 1 where not, 2 where no limit could be set, 3 where memory
// ran out. `grownKiB` gets how far the child's resident memory grew during the read at most.
template <class Good>
int readWithLittleRoom(qint64 roomMiB, qint64 mostLines, Good good, qint64* grownKiB = nullptr) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(pipeEnds[0]);
    const qint64 size = guitest::statusKiB("VmSize:"), resident = guitest::statusKiB("VmRSS:");
    const rlim_t most = static_cast<rlim_t>(size + roomMiB * 1024) * 1024;
    const rlimit limit{most, most};
    if (size <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    int status = 1;
    try {
      status = good(platform::x11::readClipboard(c, mostLines)) ? 0 : 1;
    } catch (const std::bad_alloc&) {
      status = 3;
    }
    const qint64 grown = guitest::statusKiB("VmHWM:") - resident;
    (void)!write(pipeEnds[1], &grown, sizeof grown);
    _exit(status);
  }
  close(pipeEnds[1]);
  qint64 grown = -1;
  (void)!read(pipeEnds[0], &grown, sizeof grown);
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  if (grownKiB) *grownKiB = grown;
  return WEXITSTATUS(status);
}

// One line streamed in 1 MiB parts, each as soon as the last is taken, far more than can be read
// in the time: the read stops at its bound however fast the parts come, holds no more of the
// line than a cell takes (a child whose address space has 64 MiB to spare reads it), pastes
// nothing, and keeps the window no longer than Qt's own read of the same owner does.
TEST_F(ClipboardOwners, ALineStreamedWithoutEndStopsAtTheBoundInLittleMemory) {
  qint64 grownKiB = 0;
  {
    Owner owner(Owner::Kind::StreamedLine);
    ASSERT_TRUE(owner.ready());
    EXPECT_EQ(readWithLittleRoom(
                  64, 10'000,
                  [](const platform::x11::ClipboardRead& read) {
                    return read.outcome == platform::x11::ClipboardRead::Outcome::TimedOut;
                  },
                  &grownKiB),
              0)
        << "1: not timed out, 2: no limit set, 3: out of memory";
  }
  qint64 ms = 0, qtMs = 0;
  ASSERT_NO_FATAL_FAILURE(pasteAndQtRead(Owner::Kind::StreamedLine, ms, qtMs));
  std::cout << "owner that streams one line: the read grew by " << grownKiB / 1024
            << " MiB at most; the list's paste held the window " << ms << " ms; Qt's own read "
            << qtMs << " ms\n";
  EXPECT_LT(ms, qtMs + 1000) << "ms the window stood still";
  expectListUntouched();
}

// An owner that refuses UTF-8 only after 4.5 s, and one whose list of targets is 100,000 long
// with no text in it: the paste ends with nothing, within the bound, and Qt, which would wait for
// the owner again or name every target, is not asked.
TEST_F(ClipboardOwners, ALateRefusalOrAHugeListOfTargetsEndsThePasteWithoutAskingQt) {
  const std::pair<Owner::Kind, const char*> owners[] = {
      {Owner::Kind::LateRefusal, "refuses UTF-8 after 4.5 s"},
      {Owner::Kind::ManyTargets, "lists 100,000 targets"},
  };
  for (const auto& [kind, what] : owners) {
    SCOPED_TRACE(what);
    qint64 ms = 0, qtMs = 0;
    ASSERT_NO_FATAL_FAILURE(pasteAndQtRead(kind, ms, qtMs));
    std::cout << "owner that " << what << ": the list's paste held the window " << ms
              << " ms; Qt's own read " << qtMs << " ms\n";
    EXPECT_LT(ms, std::max<qint64>(qtMs, platform::x11::kClipboardBudgetMs) + 1000)
        << "ms the window stood still";
    expectListUntouched();
  }
}

// A transfer that announces 0xFFFFFFFF bytes and sends four: read as sent, in a process whose
// address space could not hold what was announced.
TEST_F(ClipboardOwners, AnAnnouncedSizeIsNeverAllocated) {
  Owner owner(Owner::Kind::HugeIncr);
  ASSERT_TRUE(owner.ready());
  EXPECT_EQ(readWithLittleRoom(512, 100,
                               [](const platform::x11::ClipboardRead& read) {
                                 return read.outcome ==
                                            platform::x11::ClipboardRead::Outcome::Text &&
                                        read.held.text == "1\n2\n";
                               }),
            0)
      << "1: read wrongly, 2: no limit set, 3: out of memory";

  // And through the list, without a limit.
  EXPECT_LT(pasteMs(), 2000);
  EXPECT_EQ(list().cell(0, 1), "1");
  EXPECT_EQ(list().cell(1, 1), "2");
  EXPECT_EQ(list().cell(2, 1), "");
}

}  // namespace
